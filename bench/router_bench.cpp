// Whole routings of generated scenes (grids and random placements) and a
// 60-step drag of one shape with an incremental re-route per step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "pavlshape/router/router.h"
#include "scene.h"

namespace {

using pavlshape::router::Box;
using pavlshape::router::Router;
namespace rt = pavlshape::router::testing;

enum Kind { kGrid, kRandom, kLocal };

// The seed is fixed, so a given kind and size is the same scene in every run.
rt::Scene MakeScene(int kind, int shapes, int links) {
  if (kind == kLocal) return rt::LocalGridScene(shapes, links, 11);
  return kind == kGrid ? rt::GridScene(shapes, links, 11) : rt::RandomScene(shapes, links, 11);
}

void Whole(benchmark::State& state, int kind) {
  const rt::Scene scene = MakeScene(kind, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    // A new router on each pass leaves nothing to reuse, so Update routes the whole scene. Loading
    // the scene is part of the measured time.
    Router router;
    rt::Load(router, scene);
    benchmark::DoNotOptimize(router.Update());
  }
  state.counters["shapes"] = static_cast<double>(scene.boxes.size());
  state.counters["connectors"] = static_cast<double>(scene.links.size());
}

// Links between random pairs anywhere in the scene, and between neighbours.
void BM_WholeGrid(benchmark::State& state) { Whole(state, kGrid); }
void BM_WholeRandom(benchmark::State& state) { Whole(state, kRandom); }
void BM_WholeGridLocal(benchmark::State& state) { Whole(state, kLocal); }

void Sizes(benchmark::internal::Benchmark* b) {
  // Each pair is shapes, then links, read back as state.range(0) and state.range(1).
  b->Args({25, 25})->Args({100, 100})->Args({300, 300})->Args({300, 1000})->Args({500, 1000})->Args({1000, 1000});
  b->Args({1000, 2000})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_WholeGrid)->Apply(Sizes);
BENCHMARK(BM_WholeRandom)->Apply(Sizes);
BENCHMARK(BM_WholeGridLocal)->Apply(Sizes)->Args({3000, 3000})->Args({5000, 5000});

// One shape dragged across the scene in 60 steps; every step moves it and
// re-routes. The counters give the median and 95th percentile per step.
void Drag(benchmark::State& state, int kind) {
  const rt::Scene scene = MakeScene(kind, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Router router;
  rt::Load(router, scene);
  // The first full routing is done before the loop, so the steps measure only the incremental
  // work.
  router.Update();
  // The box index serves as the obstacle id here, and the link index as the connector id below, so
  // this depends on Load adding both in scene order to an empty router.
  const int moved = static_cast<int>(scene.boxes.size() / 2);
  const Box start = scene.boxes[static_cast<std::size_t>(moved)];
  std::vector<std::size_t> glued;  // connectors whose ends follow the shape
  for (std::size_t i = 0; i < scene.links.size(); ++i) {
    if (scene.links[i].from.obstacle == moved || scene.links[i].to.obstacle == moved) glued.push_back(i);
  }
  std::vector<double> steps;
  int step = 0;
  for (auto _ : state) {
    // Offsets are measured from the starting position, not from the previous step, so nothing
    // accumulates. Step 0 is the start itself, step 59 is at (1711, 1003), and step 60 would begin
    // again.
    const std::int32_t dx = (step % 60) * 29, dy = (step % 60) * 17;
    const auto t0 = std::chrono::steady_clock::now();
    router.MoveObstacle(moved, {start.left + dx, start.top + dy, start.right + dx, start.bottom + dy});
    for (std::size_t i : glued) {
      // Works on a copy of the original link, which is why the full offset can be added each time.
      // An end on another shape keeps its place.
      rt::Link link = scene.links[i];
      for (pavlshape::router::End* e : {&link.from, &link.to}) {
        if (e->obstacle == moved) e->point = {e->point.x + dx, e->point.y + dy};
      }
      router.SetEnds(static_cast<int>(i), link.from, link.to);
    }
    benchmark::DoNotOptimize(router.Update());
    steps.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++step;
  }
  std::sort(steps.begin(), steps.end());
  state.counters["median_ms"] = steps[steps.size() / 2];
  // With 60 sorted samples the median is taken at index 30 and the 95th percentile at index 57,
  // the third largest.
  state.counters["p95_ms"] = steps[std::min(steps.size() - 1, steps.size() * 95 / 100)];
}

void BM_DragGrid(benchmark::State& state) { Drag(state, kGrid); }
void BM_DragRandom(benchmark::State& state) { Drag(state, kRandom); }
// Exactly 60 iterations make one full pass of the drag, so each offset is sampled once per run.
BENCHMARK(BM_DragGrid)->Args({300, 300})->Args({1000, 1000})->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragRandom)->Args({300, 300})->Args({1000, 1000})->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
