// Host geometry against one render of the same shape, for every catalogue
// class on the rectangle 0,0,240,160: the render (AdjustShape), reading the
// outline (Outline::Of), then Contains, PerimeterPoint, DistanceTo and
// Bounds on it, each over 16 points spread across the shape's bounds. After
// the run a table gives each class's times and the ratios to its render;
// with --benchmark_repetitions the medians are used.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "median_reporter.h"
#include "pavlshape/catalog/geometry.h"

namespace {

using namespace pavlshape::catalog;

// The index is the kind passed to Run and the slot in main's t array, so this order has to match
// the switch in Run. The words also start the benchmark names that main looks up after the run.
const char* const kKinds[] = {"render", "outline", "contains", "perimeter", "distance", "bounds"};

struct Fixture {
  std::unique_ptr<CLiveShape> shape;
  CRect rect = DefaultRect();
  std::vector<CPoint> points;
};

// Builds an initialized shape and a 4 by 4 grid of query points over its bounds widened by 10 on
// each side. With left 0 and width 240 the x values are -10 + 260 * (1, 3, 5, 7) / 8, which
// integer division makes 22, 87, 152 and 217. A grid point falls outside the bounds only along a
// side shorter than 60.
Fixture MakeFixture(const Entry& e) {
  Fixture f{e.make(false), DefaultRect(), {}};
  CRect r = f.rect;
  f.shape->Initialize(&r);
  const CRect b = Outline::Of(*f.shape, f.rect).Bounds();
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      f.points.push_back(
          CPoint(b.left - 10 + (b.Width() + 20) * (2 * i + 1) / 8, b.top - 10 + (b.Height() + 20) * (2 * j + 1) / 8));
    }
  }
  return f;
}

// The fixture and the outline are made before the timed loop, so kinds 2 to 5 time the query alone
// and kind 1 the building of the outline. Each iteration takes one point, going round the 16.
void Run(benchmark::State& state, const Entry* e, int kind) {
  Fixture f = MakeFixture(*e);
  const Outline outline = Outline::Of(*f.shape, f.rect);
  std::size_t next = 0;
  for (auto _ : state) {
    const CPoint& p = f.points[next];
    next = (next + 1) % f.points.size();
    switch (kind) {
      case 0: {
        // AdjustShape takes a pointer it could write through, so each pass gives it a fresh copy
        // and f.rect stays as it was.
        CRect r = f.rect;
        f.shape->AdjustShape(&r);
        break;
      }
      case 1:
        benchmark::DoNotOptimize(Outline::Of(*f.shape, f.rect));
        break;
      case 2:
        benchmark::DoNotOptimize(outline.Contains(p));
        break;
      case 3:
        benchmark::DoNotOptimize(outline.PerimeterPoint(p));
        break;
      case 4:
        benchmark::DoNotOptimize(outline.DistanceTo(p));
        break;
      default:
        benchmark::DoNotOptimize(outline.Bounds());
    }
  }
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: 1, 2, 4, 9 gives
// 3.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  for (const Entry& e : Catalog()) {
    for (int kind = 0; kind < 6; ++kind) {
      // Each registration keeps the entry's address, so the catalogue's entries must stay in place
      // until the run ends.
      benchmark::RegisterBenchmark((std::string(kKinds[kind]) + "/" + e.name).c_str(), Run, &e, kind)->MinTime(0.02);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  pavlshape::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%-32s %9s %9s %9s %9s %9s %9s   %s\n", "ns per call", "render", "outline", "contains", "perim",
              "distance", "bounds", "contains/render perim/render (outline+contains)/render");
  std::vector<double> contains_ratio, perimeter_ratio, fresh_ratio;
  for (const Entry& e : Catalog()) {
    double t[6];
    bool all = true;
    for (int kind = 0; kind < 6; ++kind) {
      // The reporter files times under the function name alone, so the suffix MinTime adds to the
      // printed name does not matter here.
      t[kind] = reporter.time(std::string(kKinds[kind]) + "/" + e.name);
      all = all && t[kind] > 0;
    }
    // A benchmark left out by a filter reads as 0. Its class is skipped, which also keeps a zero
    // render time out of the divisions.
    if (!all) continue;
    contains_ratio.push_back(t[2] / t[0]);
    perimeter_ratio.push_back(t[3] / t[0]);
    fresh_ratio.push_back((t[1] + t[2]) / t[0]);
    std::printf("%-32s %9.0f %9.0f %9.0f %9.0f %9.0f %9.0f   %6.2f %6.2f %6.2f\n", e.name, t[0], t[1], t[2], t[3], t[4],
                t[5], contains_ratio.back(), perimeter_ratio.back(), fresh_ratio.back());
  }
  // With no complete class there is nothing to summarize, and max would dereference the end of an
  // empty vector.
  if (!contains_ratio.empty()) {
    auto max = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    std::printf("\nover %zu classes, ratio to one render: median / max\n", contains_ratio.size());
    std::printf("  contains            %.2f / %.2f\n", Median(contains_ratio), max(contains_ratio));
    std::printf("  perimeter point     %.2f / %.2f\n", Median(perimeter_ratio), max(perimeter_ratio));
    std::printf("  outline + contains  %.2f / %.2f\n", Median(fresh_ratio), max(fresh_ratio));
  }
  return 0;
}
