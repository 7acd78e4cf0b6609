#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "core/alloc_p.h"
#include "kernel/flatten_p.h"
#include "kernel/kernel_reference.h"
#include "pavlshape/alloc.h"
#include "pavlshape/bezier.h"
#include "support.h"

// Found by argument-dependent lookup, so in the namespace of SSPOINT.
inline void PrintTo(const SSPOINT& p, std::ostream* os) { *os << "{" << p.x << ", " << p.y << "}"; }
inline bool operator==(const SSPOINT& a, const SSPOINT& b) { return a.x == b.x && a.y == b.y; }

namespace {

using std::int64_t;

using Curve = std::vector<SSPOINT>;

struct Flat {
  int ok = 0;
  Curve points;
  std::size_t capacity = 0;  // in points
};

using kernel_reference::reference;
using kernel_reference::RefResult;
using pavlshape::detail::FlattenKernel;

// Every subdivision kernel of this build, the library's choice first (on a
// processor with AVX2 those are the 16- and 8-lane kernels, and kSse2 the 8-
// and 4-lane ones, so both are compared).
const std::vector<FlattenKernel> kKernels = [] {
  std::vector<FlattenKernel> all;
  for (FlattenKernel k : {FlattenKernel::kBest, FlattenKernel::kSse2, FlattenKernel::kLanes32, FlattenKernel::kScalar})
    if (pavlshape::detail::flatten_kernel_available(k)) all.push_back(k);
  return all;
}();

Flat flatten_with(FlattenKernel kernel, const Curve& in, long tolerance = 2, unsigned flags = 0x8000) {
  SSPOINT* out = reinterpret_cast<SSPOINT*>(0x1);  // must be overwritten
  ULONG n = 12345;
  Flat f;
  SSPOINT* data = const_cast<SSPOINT*>(in.data());
  const ULONG size = static_cast<ULONG>(in.size());
  const LONG tol = static_cast<LONG>(tolerance);
  f.ok = kernel == FlattenKernel::kBest
             ? _CurveToPolyline(flags, data, size, tol, &out, &n)
             : pavlshape::detail::curve_to_polyline(kernel, flags, data, size, tol, &out, &n);
  if (f.ok) {
    f.points.assign(out, out + n);
    f.capacity = pavlshape::detail::block_size(out) / sizeof(SSPOINT);
    ShapeFree(out);
  } else {
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(n, 0u);
  }
  // The engine's own entry, on its point type, gives the same points in a
  // block of exactly their number.
  std::vector<CPoint> engine_in;
  for (const SSPOINT& p : in) engine_in.emplace_back(p.x, p.y);
  CPoint* engine_out = reinterpret_cast<CPoint*>(0x1);
  unsigned int engine_n = 12345;
  const int engine_ok = pavlshape::detail::flatten_points(in.empty() ? nullptr : engine_in.data(), size, tol,
                                                          &engine_out, &engine_n, flags, kernel);
  EXPECT_EQ(engine_ok, f.ok);
  if (engine_ok) {
    Curve same;
    for (unsigned int i = 0; i < engine_n; ++i) same.push_back({engine_out[i].x, engine_out[i].y});
    EXPECT_EQ(same, f.points);
    EXPECT_EQ(pavlshape::detail::block_size(engine_out), engine_n * sizeof(CPoint));
    ShapeFree(engine_out);
  } else {
    EXPECT_EQ(engine_out, nullptr);
    EXPECT_EQ(engine_n, 0u);
  }
  return f;
}

Flat flatten(const Curve& in, long tolerance = 2, unsigned flags = 0x8000) {
  return flatten_with(FlattenKernel::kBest, in, tolerance, flags);
}

const Curve kQuarter = {{100, 0}, {100, 0}, {100, 55}, {55, 100}, {0, 100}, {0, 100}};

Curve shifted(const Curve& c, int dx, int dy) {
  Curve out;
  for (const SSPOINT& p : c) out.push_back({p.x + dx, p.y + dy});
  return out;
}

TEST(CurveToPolyline, QuarterCircleAtTheLibraryTolerance) {
  // Threshold 2 >> 8 = 0: 1 + 1024 points emitted, and merging leaves an
  // axis-parallel staircase of 119 points, in a block that reports one more.
  const RefResult ref = reference(kQuarter, 2, 0x8000);
  EXPECT_EQ(ref.counted, 1025u);
  for (FlattenKernel kernel : kKernels) {
    SCOPED_TRACE(static_cast<int>(kernel));
    const Flat f = flatten_with(kernel, kQuarter, 2);
    ASSERT_EQ(f.ok, 1);
    ASSERT_EQ(f.points.size(), 119u);
    EXPECT_EQ(f.capacity, 120u);
    const Curve head = {{100, 0}, {100, 10}, {99, 10}, {99, 17}, {98, 17}, {98, 22}};
    const Curve tail = {{17, 99}, {10, 99}, {10, 100}, {0, 100}};
    EXPECT_EQ(Curve(f.points.begin(), f.points.begin() + 6), head);
    EXPECT_EQ(Curve(f.points.end() - 4, f.points.end()), tail);
    // The staircase only ever moves toward the end of the quarter.
    for (std::size_t i = 1; i < f.points.size(); ++i) {
      EXPECT_LE(f.points[i].x, f.points[i - 1].x) << i;
      EXPECT_GE(f.points[i].y, f.points[i - 1].y) << i;
    }
    // The smiley face's tolerance 4 is the same threshold.
    EXPECT_EQ(flatten_with(kernel, kQuarter, 4).points, f.points);
  }
}

TEST(CurveToPolyline, QuarterCircleWithCoarserThresholds) {
  EXPECT_EQ(flatten(kQuarter, 512).points.size(), 73u);  // threshold 2
  // Threshold 512, two whole units.
  const Curve nine = {{100, 0}, {98, 20}, {92, 39}, {83, 56}, {71, 71}, {56, 83}, {39, 92}, {20, 98}, {0, 100}};
  const Flat f = flatten(kQuarter, 131072);
  EXPECT_EQ(f.points, nine);
  EXPECT_EQ(f.capacity, 10u);
}

TEST(CurveToPolyline, ClosingBitAddsTheWayBack) {
  // The closing segment's controls (the last outgoing and first incoming
  // control) lie on its anchors: it adds (100, 0).
  Curve expected = flatten(kQuarter, 2).points;
  expected.push_back({100, 0});
  EXPECT_EQ(flatten(kQuarter, 2, 0x8000 | 0x4000).points, expected);
  // No other bit is examined.
  EXPECT_EQ(flatten(kQuarter, 2, 0).points, flatten(kQuarter, 2, 0xffffbfffu).points);
}

TEST(CurveToPolyline, StraightAndDegenerateCurves) {
  struct Case {
    const char* name;
    Curve in;
    Curve expected;
  };
  // The base curve of the rectangle (0, 0, 100, 50): each corner three times.
  Curve rect;
  for (SSPOINT p : {SSPOINT{0, 0}, SSPOINT{100, 0}, SSPOINT{100, 50}, SSPOINT{0, 50}, SSPOINT{0, 0}}) {
    for (int i = 0; i < 3; ++i) rect.push_back(p);
  }
  const Case cases[] = {
      {"rectangle", rect, {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}},
      // With a single point in the output nothing is merged.
      {"one repeated anchor", {{7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8}}, {{7, 8}, {7, 8}}},
      {"three points", {{1, 1}, {5, 6}, {9, 9}}, {{5, 6}, {5, 6}}},
      // Collinear straight runs collapse to their ends, a reversal stays.
      {"run and reversal",
       {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {10, 10}, {10, 10}, {20, 20}, {20, 20}, {20, 20}, {5, 5}, {5, 5}, {5, 5}},
       {{0, 0}, {20, 20}, {5, 5}}},
      {"vertical run down", {{0, 9}, {0, 9}, {0, 9}, {0, 4}, {0, 4}, {0, 4}, {0, 1}, {0, 1}, {0, 1}}, {{0, 9}, {0, 1}}},
      // 65538 * 65536 and 1 * 131072 agree modulo 2^32: 32-bit products
      // would take (131072, 65538) for a point on the line through the first two.
      {"products beyond 32 bits",
       {{0, 0}, {0, 0}, {0, 0}, {65536, 1}, {65536, 1}, {65536, 1}, {131072, 65538}, {131072, 65538}, {131072, 65538}},
       {{0, 0}, {65536, 1}, {131072, 65538}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Flat f = flatten(c.in);
    EXPECT_EQ(f.ok, 1);
    EXPECT_EQ(f.points, c.expected);
    // Three points are answered with an array of exactly two.
    EXPECT_EQ(f.capacity, c.expected.size() + (c.in.size() == 3 ? 0 : 1));
  }
}

TEST(CurveToPolyline, RejectsInvalidInput) {
  const Curve six(6, SSPOINT{1, 2});
  for (std::size_t n : {0u, 1u, 2u, 4u, 5u, 7u, 8u, 10u}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(flatten(Curve(n, SSPOINT{1, 2})).ok, 0);
  }
  SSPOINT* out = nullptr;
  ULONG n = 0;
  EXPECT_EQ(_CurveToPolyline(0x8000, nullptr, 6, 2, &out, &n), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(_CurveToPolyline(0x8000, const_cast<SSPOINT*>(six.data()), 6, 2, nullptr, &n), 0);
  EXPECT_EQ(_CurveToPolyline(0x8000, const_cast<SSPOINT*>(six.data()), 6, 2, &out, nullptr), 0);
}

TEST(CurveToPolyline, FarCoordinatesDoNotOverflow) {
  // Halving sums commutes with adding an integer to both terms, so a moved
  // curve flattens to the moved points; x 256 and the sums overflow 32 bits
  // far below these offsets.
  const Curve base = flatten(kQuarter, 2).points;
  const Curve coarse = flatten(kQuarter, 131072).points;
  const int offsets[][2] = {{1 << 26, -(1 << 26)}, {1 << 30, -(1 << 30)}, {2147483647 - 100, -2147483647 - 1}};
  for (const auto& o : offsets) {
    SCOPED_TRACE(o[0]);
    EXPECT_EQ(flatten(shifted(kQuarter, o[0], o[1]), 2).points, shifted(base, o[0], o[1]));
    EXPECT_EQ(flatten(shifted(kQuarter, o[0], o[1]), 131072).points, shifted(coarse, o[0], o[1]));
  }
  // A curve spanning the whole coordinate range stays within it.
  const int lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  const Curve wide = {{lo, lo}, {lo, lo}, {hi, lo}, {lo, hi}, {hi, hi}, {hi, hi}};
  const Flat f = flatten(wide, 2);
  ASSERT_EQ(f.ok, 1);
  EXPECT_EQ(f.points.front(), (SSPOINT{lo, lo}));
  EXPECT_EQ(f.points.back(), (SSPOINT{hi, hi}));
  EXPECT_EQ(f.points, reference(wide, 2, 0).points);
}

// Random curves of every size class, compared point for point with the
// literal reference, with and without the closing bit and at thresholds of
// zero, negative and positive; plus the invariants of every polyline.
TEST(CurveToPolyline, GeneratedCurvesMatchTheLiteralAlgorithm) {
  std::mt19937 rng(77);
  auto pick = [&rng](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
  const int64_t spans[] = {3, 300, 100000, int64_t{1} << 22, int64_t{1} << 26, int64_t{1} << 31};
  const long tolerances[] = {2, 0, -1, -100000, 255, 256, 512, 1000, 5000, 131072, 1 << 20};
  for (int iter = 0; iter < 1500; ++iter) {
    const int64_t span = spans[pick(0, 5)];
    const int64_t lo = std::max<int64_t>(std::numeric_limits<int32_t>::min(), -span);
    const int64_t hi = std::min<int64_t>(std::numeric_limits<int32_t>::max(), span);
    const int64_t ox = span >= (int64_t{1} << 31) ? 0 : pick(-(int64_t{1} << 30), int64_t{1} << 30);
    const int64_t oy = span >= (int64_t{1} << 31) ? 0 : pick(-(int64_t{1} << 30), int64_t{1} << 30);
    auto point = [&]() {
      return SSPOINT{static_cast<int32_t>(ox + pick(lo, hi)), static_cast<int32_t>(oy + pick(lo, hi))};
    };
    const int anchors = static_cast<int>(pick(2, 4));
    Curve c;
    for (int a = 0; a < anchors; ++a) {
      const SSPOINT anchor = point();
      const bool straight = pick(0, 3) == 0;
      c.push_back(straight ? anchor : point());
      c.push_back(anchor);
      c.push_back(straight ? anchor : point());
    }
    if (pick(0, 9) == 0) c[2] = c[1];  // a half-straight segment is still curved
    const long tol = tolerances[pick(0, 10)];
    const unsigned flags = pick(0, 2) == 0 ? 0xc000u : 0x8000u;
    SCOPED_TRACE(::testing::Message() << "iteration " << iter << " span " << span << " tolerance " << tol << " flags "
                                      << flags);

    const RefResult ref = reference(c, tol, flags);
    for (FlattenKernel kernel : kKernels) {
      SCOPED_TRACE(static_cast<int>(kernel));
      const Flat f = flatten_with(kernel, c, tol, flags);
      ASSERT_EQ(f.ok, 1);
      ASSERT_EQ(f.points, ref.points);
      EXPECT_EQ(f.capacity, f.points.size() + 1);
      EXPECT_LE(f.points.size(), ref.counted);
      EXPECT_EQ(f.points.front(), c[1]);
      EXPECT_EQ(f.points.back(), (flags & 0x4000) ? c[1] : c[c.size() - 2]);
    }
  }
}

// Curves within the 16-bit lanes whose straight runs cross from lane to
// lane, or that pause for whole lanes, alone and after a straight segment
// far away, open and closed: every kernel must give the literal points.
TEST(CurveToPolyline, NarrowRunsAcrossTheLanes) {
  struct Case {
    const char* name;
    SSPOINT p0, p1, p2, p3;
  };
  const Case cases[] = {
      {"one diagonal run", {0, 0}, {85, 85}, {170, 170}, {255, 255}},
      {"diagonal at uneven speed", {0, 255}, {200, 55}, {240, 15}, {255, 0}},
      {"run, reversal and back", {0, 0}, {255, 0}, {255, 0}, {100, 0}},
      {"pause over the first lanes", {0, 0}, {0, 0}, {0, 0}, {3, 2}},
      {"pause in the middle", {0, 0}, {9, 0}, {0, 0}, {9, 1}},
      {"staircase", {0, 0}, {0, 255}, {255, 0}, {255, 255}},
  };
  for (const Case& c : cases) {
    for (const bool after_line : {false, true}) {
      for (const unsigned flags : {0x8000u, 0xc000u}) {
        SCOPED_TRACE(::testing::Message() << c.name << (after_line ? " after a line" : "") << " flags " << flags);
        Curve in;
        if (after_line) {
          const SSPOINT far = {c.p0.x - 100000, c.p0.y + 70000};
          in = {far, far, far, c.p0, c.p0};
        } else {
          in = {c.p0, c.p0};
        }
        in.insert(in.end(), {c.p1, c.p2, c.p3, c.p3});
        const RefResult ref = reference(in, 2, flags);
        for (FlattenKernel kernel : kKernels) {
          SCOPED_TRACE(static_cast<int>(kernel));
          const Flat f = flatten_with(kernel, in, 2, flags);
          ASSERT_EQ(f.ok, 1);
          EXPECT_EQ(f.points, ref.points);
        }
      }
    }
  }
}

// Small curves around the width and height at which the 16-bit lanes stop
// (255 units): every point in one box whose corners some segment reaches,
// at any position including the ends of the 32-bit range, several segments
// so that later segments start on merged output. Every kernel must give the
// literal points.
TEST(CurveToPolyline, GeneratedSmallCurvesAtTheLaneLimits) {
  std::mt19937 rng(2024);
  auto pick = [&rng](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
  const int64_t extents[] = {1, 2, 3, 17, 100, 128, 254, 255, 256, 257, 300};
  const long tolerances[] = {2, 4, 0, -7};
  const int64_t lo32 = std::numeric_limits<int32_t>::min(), hi32 = std::numeric_limits<int32_t>::max();
  for (int iter = 0; iter < 1500; ++iter) {
    const int64_t ex = extents[pick(0, 10)], ey = pick(0, 1) ? ex : extents[pick(0, 10)];
    const int where = static_cast<int>(pick(0, 3));
    const int64_t ox = where == 0 ? lo32 : where == 1 ? hi32 - ex : pick(-(int64_t{1} << 30), int64_t{1} << 30);
    const int64_t oy = where == 0 ? hi32 - ey : where == 1 ? lo32 : pick(-(int64_t{1} << 30), int64_t{1} << 30);
    auto at = [&](int64_t dx, int64_t dy) {
      return SSPOINT{static_cast<int32_t>(ox + dx), static_cast<int32_t>(oy + dy)};
    };
    // Corners and edges often, so that the extreme fixed-point values occur.
    auto coord = [&](int64_t e) {
      const int64_t r = pick(0, 5);
      return r == 0 ? 0 : r == 1 ? e : pick(0, e);
    };
    auto point = [&]() { return at(coord(ex), coord(ey)); };
    const int anchors = static_cast<int>(pick(2, 5));
    Curve c;
    for (int a = 0; a < anchors; ++a) {
      const SSPOINT anchor = point();
      const bool straight = pick(0, 4) == 0;
      c.push_back(straight ? anchor : point());
      c.push_back(anchor);
      c.push_back(straight ? anchor : point());
    }
    if (pick(0, 1) == 0) {  // the first segment spans the whole box
      c[1] = at(0, ey);
      c[2] = at(ex, 0);
      c[3] = at(ex, ey);
    }
    const long tol = tolerances[pick(0, 3)];
    const unsigned flags = pick(0, 2) == 0 ? 0xc000u : 0x8000u;
    SCOPED_TRACE(::testing::Message() << "iteration " << iter << " extent " << ex << " x " << ey << " at " << ox << ", "
                                      << oy << " tolerance " << tol << " flags " << flags);
    const RefResult ref = reference(c, tol, flags);
    for (FlattenKernel kernel : kKernels) {
      SCOPED_TRACE(static_cast<int>(kernel));
      const Flat f = flatten_with(kernel, c, tol, flags);
      ASSERT_EQ(f.ok, 1);
      ASSERT_EQ(f.points, ref.points);
      EXPECT_EQ(f.capacity, f.points.size() + 1);
    }
  }
}

// Curves around the extents at which the wide 32-bit lanes change their
// merge (32767 units) and stop (2^23 - 1: twice 256 times the extent must
// stay below 2^32), and where the level-by-level lanes stop (2^22 from the
// start): box corners hit often, so that the largest fixed-point sums
// occur, at any position including the ends of the 32-bit range, with and
// without the closing bit, at thresholds zero or less and above zero.
TEST(CurveToPolyline, GeneratedWideCurvesAtTheLaneLimits) {
  std::mt19937 rng(4099);
  auto pick = [&rng](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
  const int64_t m23 = int64_t{1} << 23, m22 = int64_t{1} << 22;
  const int64_t extents[] = {256, 257,     1000,    32766,   32767, 32768,   32769,           m22 - 1,
                             m22, m22 + 1, m23 - 2, m23 - 1, m23,   m23 + 1, int64_t{1} << 26};
  constexpr int kExtents = sizeof extents / sizeof extents[0];
  const long tolerances[] = {2, 4, 0, -7, 256, 1000, 1 << 16};
  const int64_t lo32 = std::numeric_limits<int32_t>::min(), hi32 = std::numeric_limits<int32_t>::max();
  for (int iter = 0; iter < 600; ++iter) {
    const int64_t ex = extents[pick(0, kExtents - 1)], ey = pick(0, 1) ? ex : extents[pick(0, kExtents - 1)];
    const int where = static_cast<int>(pick(0, 3));
    const int64_t ox = where == 0 ? lo32 : where == 1 ? hi32 - ex : pick(-(int64_t{1} << 30), int64_t{1} << 30);
    const int64_t oy = where == 0 ? hi32 - ey : where == 1 ? lo32 : pick(-(int64_t{1} << 30), int64_t{1} << 30);
    auto at = [&](int64_t dx, int64_t dy) {
      return SSPOINT{static_cast<int32_t>(ox + dx), static_cast<int32_t>(oy + dy)};
    };
    auto coord = [&](int64_t e) {
      const int64_t r = pick(0, 5);
      return r == 0 ? 0 : r == 1 ? e : pick(0, e);
    };
    auto point = [&]() { return at(coord(ex), coord(ey)); };
    const int anchors = static_cast<int>(pick(2, 4));
    Curve c;
    for (int a = 0; a < anchors; ++a) {
      const SSPOINT anchor = point();
      const bool straight = pick(0, 4) == 0;
      c.push_back(straight ? anchor : point());
      c.push_back(anchor);
      c.push_back(straight ? anchor : point());
    }
    if (pick(0, 1) == 0) {  // the first segment spans the whole box, two controls on its far side
      c[1] = at(0, ey);
      c[2] = at(ex, 0);
      c[3] = at(ex, ey);
    }
    const long tol = tolerances[pick(0, 6)];
    const unsigned flags = pick(0, 2) == 0 ? 0xc000u : 0x8000u;
    SCOPED_TRACE(::testing::Message() << "iteration " << iter << " extent " << ex << " x " << ey << " at " << ox << ", "
                                      << oy << " tolerance " << tol << " flags " << flags);
    const RefResult ref = reference(c, tol, flags);
    for (FlattenKernel kernel : kKernels) {
      SCOPED_TRACE(static_cast<int>(kernel));
      const Flat f = flatten_with(kernel, c, tol, flags);
      ASSERT_EQ(f.ok, 1);
      ASSERT_EQ(f.points, ref.points);
      EXPECT_EQ(f.capacity, f.points.size() + 1);
    }
  }
}

// The quarter circles of radius 1000 and 100000 (controls at
// round(0.552141 r)) on either side of the wide lanes' merge limit: every
// kernel gives the literal points, which end on the anchors and only move
// toward the end of the quarter.
TEST(CurveToPolyline, LargeQuarterCircles) {
  for (int r : {1000, 100000}) {
    SCOPED_TRACE(r);
    const int k = r == 1000 ? 552 : 55214;  // hand-computed: round(0.552141 r)
    const Curve quarter = {{r, 0}, {r, 0}, {r, k}, {k, r}, {0, r}, {0, r}};
    const RefResult ref = reference(quarter, 2, 0x8000);
    ASSERT_EQ(ref.counted, 1025u);
    for (FlattenKernel kernel : kKernels) {
      SCOPED_TRACE(static_cast<int>(kernel));
      const Flat f = flatten_with(kernel, quarter, 2);
      ASSERT_EQ(f.points, ref.points);
      EXPECT_EQ(f.points.front(), (SSPOINT{r, 0}));
      EXPECT_EQ(f.points.back(), (SSPOINT{0, r}));
      for (std::size_t i = 1; i < f.points.size(); ++i) {
        EXPECT_LE(f.points[i].x, f.points[i - 1].x) << i;
        EXPECT_GE(f.points[i].y, f.points[i - 1].y) << i;
      }
    }
  }
}

}  // namespace
