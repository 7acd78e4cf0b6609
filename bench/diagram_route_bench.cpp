// A drag in a routed diagram: one shape of a 300-shape grid moved a step per
// iteration, with 300 connectors between random sites. The same edit with
// straight connectors (the edit without routing), with orthogonal ones
// (re-routing what the step touches), and followed by a save's settling
// (a routing from scratch), side by side.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "diagram/route_scene.h"
#include "median_reporter.h"

namespace {

using namespace pavlshape::diagram;

Diagram Grid(bool orthogonal) {
  Diagram d = test::Scene(21, 20, 15, 300);
  if (!orthogonal) {
    for (const std::string& id : d.ConnectorIds()) d.SetRoute(id, RouteKind::kStraight);
  }
  return d;
}

void Drag(benchmark::State& state, bool orthogonal, bool settle) {
  Diagram d = Grid(orthogonal);
  const std::string dragged = "s157";  // inside the grid
  int step = 0;
  std::size_t rerouted = 0;
  for (auto _ : state) {
    d.Move({dragged}, step % 20 < 10 ? 6 : -6, step % 40 < 20 ? 4 : -4);
    rerouted += d.Rerouted().size();
    if (settle) benchmark::DoNotOptimize(d.ToJson());
    ++step;
  }
  state.counters["rerouted"] = benchmark::Counter(static_cast<double>(rerouted), benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("DragStraight/300", Drag, false, false)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("DragOrthogonal/300", Drag, true, false)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("DragAndSettle/300", Drag, true, true)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  pavlshape::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double straight = reporter.time("DragStraight/300"), ortho = reporter.time("DragOrthogonal/300");
  const double settle = reporter.time("DragAndSettle/300");
  if (straight > 0 && ortho > 0) std::printf("\northogonal step / straight step: %.2fx\n", ortho / straight);
  if (ortho > 0 && settle > 0) std::printf("step and settle / orthogonal step: %.2fx\n", settle / ortho);
  return 0;
}
