// Arc generation and flattening, with cairo's and Anti-Grain Geometry's
// flatteners on the same quarter circle as yardsticks. After the run the
// ratios of our flattening to theirs are printed.
#include <agg_curves.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/trig_p.h"
#include "kernel/arc_p.h"
#include "kernel/flatten_p.h"
#include "median_reporter.h"
#include "pavlshape/alloc.h"
#include "pavlshape/bezier.h"

namespace {

// The point buffer lives on the stack at the kernel's maximum size, so no allocation enters the
// timing. The second DoNotOptimize keeps the written points from being discarded as unused.
void arc(benchmark::State& state, float start, float end) {
  for (auto _ : state) {
    CPoint p[pavlshape::detail::kArcMaxPoints];
    benchmark::DoNotOptimize(pavlshape::detail::arc_to_bezier_into(0, 0, 100, 100, start, end, 0, 1, p));
    benchmark::DoNotOptimize(p);
  }
}
void BM_ArcQuarter(benchmark::State& s) { arc(s, 0, 90); }
void BM_ArcHalf(benchmark::State& s) { arc(s, 0, 180); }
void BM_ArcFullTurn(benchmark::State& s) { arc(s, 0, 360); }
void BM_ArcPartial(benchmark::State& s) { arc(s, 30, 200); }
BENCHMARK(BM_ArcQuarter);
BENCHMARK(BM_ArcHalf);
BENCHMARK(BM_ArcFullTurn);
BENCHMARK(BM_ArcPartial);

// Sine and cosine per call over the angles shapes form: every half degree of
// a turn, through float as the arc code takes them, so the cost includes the
// occasional argument that needs the long evaluation.
struct TrigAngles {
  std::vector<double> x;
  TrigAngles() {
    // Half degrees are exact in float, so rounding first enters with the conversion to radians: h
    // = 180 gives 90 degrees, about 1.5708.
    for (int h = 0; h < 720; ++h) x.push_back(static_cast<double>(0.5f * static_cast<float>(h)) * 0.017453292519944444);
  }
};
// Filled before main runs, so the table is never built inside a timed loop.
const TrigAngles kTrigAngles;

template <typename F>
void trig(benchmark::State& state, F f) {
  const std::vector<double>& xs = kTrigAngles.x;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(xs[i]));
    // Wrapping by comparison avoids a division in the loop, which would weigh on so short a call.
    if (++i == xs.size()) i = 0;
  }
}
void BM_TrigSin(benchmark::State& s) { trig(s, pavlshape::detail::det_sin); }
void BM_TrigCos(benchmark::State& s) { trig(s, pavlshape::detail::det_cos); }
// Returning the sum makes both results count as used and gives the call the one-argument form that
// trig expects.
void BM_TrigSincos(benchmark::State& s) {
  trig(s, [](double x) {
    double sn = 0.0, cs = 0.0;
    pavlshape::detail::det_sincos(x, &sn, &cs);
    return sn + cs;
  });
}
BENCHMARK(BM_TrigSin);
BENCHMARK(BM_TrigCos);
BENCHMARK(BM_TrigSincos);

// One cubic segment with its first and last points doubled: from (100, 0) through the controls
// (100, 55) and (55, 100) to (0, 100). The cairo and Anti-Grain runs at radius 100 use the same
// 55.
SSPOINT kQuarter[6] = {{100, 0}, {100, 0}, {100, 55}, {55, 100}, {0, 100}, {0, 100}};

using pavlshape::detail::FlattenKernel;

// Each pass receives a newly allocated polyline in out and must free it, so the time covers
// allocation and release as well as the flattening. The curve is the same on every pass, so the
// value of last after the loop stands for all of them.
void flatten(benchmark::State& state, SSPOINT* curve, ULONG count, FlattenKernel kernel = FlattenKernel::kBest) {
  ULONG last = 0;
  for (auto _ : state) {
    SSPOINT* out = nullptr;
    benchmark::DoNotOptimize(pavlshape::detail::curve_to_polyline(kernel, 0x8000, curve, count, 2, &out, &last));
    benchmark::DoNotOptimize(out);
    ShapeFree(out);
  }
  state.counters["points"] = static_cast<double>(last);
}

void BM_FlattenQuarter(benchmark::State& state) { flatten(state, kQuarter, 6); }
BENCHMARK(BM_FlattenQuarter);

void BM_FlattenFullCircle(benchmark::State& state) {
  CPoint p[pavlshape::detail::kArcMaxPoints];
  // The arc is generated once, outside the loop, and copied into the point type that flatten
  // takes; only the flattening is timed.
  const unsigned n = pavlshape::detail::arc_to_bezier_into(0, 0, 100, 100, 0, 360, 0, 1, p);
  std::vector<SSPOINT> circle;
  for (unsigned i = 0; i < n; ++i) circle.push_back({p[i].x, p[i].y});
  flatten(state, circle.data(), static_cast<ULONG>(circle.size()));
}
BENCHMARK(BM_FlattenFullCircle);

// Larger quarter circles (controls at round(0.552141 r), as the arc kernel
// makes them): ours with the library's kernels and, for comparison in the
// same run, with the level-by-level 32-bit lanes (the portable path), and
// (radius 1000) with the SSE2 lanes alone.
struct BigQuarter {
  SSPOINT points[6];
  explicit BigQuarter(int r) {
    // Adding 0.5 before the cast rounds a positive value to nearest: radius 1000 gives 552 and
    // radius 100000 gives 55214.
    const int k = static_cast<int>(0.552141 * r + 0.5);
    const SSPOINT c[6] = {{r, 0}, {r, 0}, {r, k}, {k, r}, {0, r}, {0, r}};
    for (int i = 0; i < 6; ++i) points[i] = c[i];
  }
};
// The cairo and Anti-Grain benchmarks read their control offset from points[2].y of these objects,
// so all three libraries flatten the same curve.
BigQuarter kQuarter1000(1000), kQuarter100000(100000);
void BM_FlattenQuarter1000(benchmark::State& s) { flatten(s, kQuarter1000.points, 6); }
void BM_FlattenQuarter1000Before(benchmark::State& s) { flatten(s, kQuarter1000.points, 6, FlattenKernel::kLanes32); }
void BM_FlattenQuarter1000Sse2(benchmark::State& s) { flatten(s, kQuarter1000.points, 6, FlattenKernel::kSse2); }
void BM_FlattenQuarter100000(benchmark::State& s) { flatten(s, kQuarter100000.points, 6); }
void BM_FlattenQuarter100000Before(benchmark::State& s) {
  flatten(s, kQuarter100000.points, 6, FlattenKernel::kLanes32);
}
BENCHMARK(BM_FlattenQuarter1000);
BENCHMARK(BM_FlattenQuarter1000Before);
BENCHMARK(BM_FlattenQuarter1000Sse2);
BENCHMARK(BM_FlattenQuarter100000);
BENCHMARK(BM_FlattenQuarter100000Before);

// cairo: build the path and copy it flattened at tolerance 0.1.
void cairo_quarter(benchmark::State& state, double r, double k) {
  // cairo needs a target to create a context, but nothing is drawn, so a single pixel is enough.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_set_tolerance(cr, 0.1);
  int points = 0;
  for (auto _ : state) {
    // Clears the path of the previous pass, which would otherwise grow with every iteration; the
    // tolerance set above stays in force.
    cairo_new_path(cr);
    cairo_move_to(cr, r, 0);
    cairo_curve_to(cr, r, k, k, r, 0, r);
    cairo_path_t* path = cairo_copy_path_flat(cr);
    benchmark::DoNotOptimize(path->data);
    // A flattened open path holds only move and line elements, each a header followed by one
    // point, so 34 entries mean 17 points.
    points = path->num_data / 2;
    cairo_path_destroy(path);
  }
  state.counters["points"] = points;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
void BM_CairoQuarter(benchmark::State& s) { cairo_quarter(s, 100, 55); }
void BM_CairoQuarter1000(benchmark::State& s) { cairo_quarter(s, 1000, kQuarter1000.points[2].y); }
void BM_CairoQuarter100000(benchmark::State& s) { cairo_quarter(s, 100000, kQuarter100000.points[2].y); }
BENCHMARK(BM_CairoQuarter);
BENCHMARK(BM_CairoQuarter1000);
BENCHMARK(BM_CairoQuarter100000);

// Anti-Grain Geometry: the recursive subdivider at approximation scale 5,
// every vertex read back.
void agg_quarter(benchmark::State& state, double r, double k) {
  agg::curve4_div curve;
  // Set once, since the curve object and its scale are kept for all iterations; init then
  // subdivides the curve anew on each pass.
  curve.approximation_scale(5.0);
  int points = 0;
  for (auto _ : state) {
    curve.init(r, 0, r, k, k, r, 0, r);
    curve.rewind(0);
    double x = 0, y = 0, sum = 0;
    // Reset on each pass so that the counter reports the vertices of one curve, not the total over
    // all iterations.
    points = 0;
    while (!agg::is_stop(curve.vertex(&x, &y))) {
      // The sum gives every coordinate a use, so the compiler cannot drop the reads.
      sum += x + y;
      ++points;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["points"] = points;
}
void BM_AggCurve4DivQuarter(benchmark::State& s) { agg_quarter(s, 100, 55); }
void BM_AggCurve4DivQuarter1000(benchmark::State& s) { agg_quarter(s, 1000, kQuarter1000.points[2].y); }
void BM_AggCurve4DivQuarter100000(benchmark::State& s) { agg_quarter(s, 100000, kQuarter100000.points[2].y); }
BENCHMARK(BM_AggCurve4DivQuarter);
BENCHMARK(BM_AggCurve4DivQuarter1000);
BENCHMARK(BM_AggCurve4DivQuarter100000);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  pavlshape::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // These names must match the registered functions exactly, because an unknown name yields 0 and
  // the comparison is then left out without a message. No unit is set on these benchmarks, so the
  // times are in nanoseconds, as the text printed below says.
  const double ours = reporter.time("BM_FlattenQuarter");
  const double cairo = reporter.time("BM_CairoQuarter");
  const double agg = reporter.time("BM_AggCurve4DivQuarter");
  if (ours > 0 && cairo > 0 && agg > 0) {
    std::printf("\nquarter circle: ours %.0f ns, cairo %.0f ns, agg curve4_div %.0f ns\n", ours, cairo, agg);
    std::printf("ours / cairo = %.2f (below 1 is faster)\n", ours / cairo);
    std::printf("ours / agg   = %.2f (target at most 1)\n", ours / agg);
  }
  // The radius completes the function names: "1000" reads BM_FlattenQuarter1000,
  // BM_FlattenQuarter1000Before, BM_CairoQuarter1000 and BM_AggCurve4DivQuarter1000. A new radius
  // needs all four registered, or its line is not printed.
  for (const char* r : {"1000", "100000"}) {
    const std::string sr = r;
    const double now = reporter.time("BM_FlattenQuarter" + sr);
    const double before = reporter.time("BM_FlattenQuarter" + sr + "Before");
    const double c = reporter.time("BM_CairoQuarter" + sr);
    const double a = reporter.time("BM_AggCurve4DivQuarter" + sr);
    if (now > 0 && before > 0 && c > 0 && a > 0) {
      std::printf(
          "quarter circle r=%s: ours %.0f ns (level-by-level lanes %.0f ns), cairo %.0f ns, agg %.0f ns; "
          "ours / cairo = %.2f, ours / agg = %.2f\n",
          r, now, before, c, a, now / c, now / a);
    }
  }
  const double circle = reporter.time("BM_FlattenFullCircle");
  if (circle > 0) std::printf("full circle (4 segments): ours %.0f ns\n", circle);
  return 0;
}
