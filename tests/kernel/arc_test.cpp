#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "kernel/arc_p.h"
#include "kernel/kernel_reference.h"
#include "support.h"

namespace {

using kernel_reference::loop_normalise;

// The points stay empty when ok is 0, so a rejected arc compares equal to an empty list.
struct Arc {
  int ok = 0;
  Points points;
};

// The kernel's points, checked to stay within kArcMaxPoints and to leave
// every point past the count it returns (all of them when it fails) unwritten.
Arc make_arc(int cx, int cy, unsigned rx, unsigned ry, float start, float end, int closure, int forward = 1) {
  const tagPOINT kUnwritten{-7, -7};
  CPoint out[pavlshape::detail::kArcMaxPoints + 1];
  for (CPoint& p : out) p = CPoint(kUnwritten.x, kUnwritten.y);
  const unsigned n = pavlshape::detail::arc_to_bezier_into(cx, cy, rx, ry, start, end, closure, forward, out);
  EXPECT_LE(n, pavlshape::detail::kArcMaxPoints);
  for (unsigned j = n; j < pavlshape::detail::kArcMaxPoints + 1; ++j)
    EXPECT_EQ(to_points(out + j, 1), Points{kUnwritten}) << j;
  Arc a;
  a.ok = n != 0 ? 1 : 0;
  if (a.ok) a.points = to_points(out, n);
  return a;
}

Points repeat(tagPOINT p, int times) { return Points(static_cast<std::size_t>(times), p); }

Points concat(std::initializer_list<Points> parts) {
  Points out;
  for (const Points& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The documented examples. k = round(100 * 0.552141) = 55 throughout for
// radius 100.
TEST(ArcToBezier, DocumentedExamples) {
  // Closure 0 leaves the arc open, 1 makes a pie and 2 a chord; forward 0 reverses the order. An
  // open arc of n pieces has 3n + 3 points, a chord adds 3 and a pie 6, so one quarter gives 6, 9
  // or 12.
  struct Case {
    const char* name;
    int cx, cy;
    unsigned rx, ry;
    float start, end;
    int closure, forward;
    Points expected;
  };
  // The first and last anchors appear twice because the list starts and ends with a control point,
  // and at an open end that control lies on its anchor.
  const Points quarter = {{100, 0}, {100, 0}, {100, 55}, {55, 100}, {0, 100}, {0, 100}};
  // Four quarter pieces turned q times: anchors (100,0), (0,100), (-100,0), (0,-100), (100,0).
  const Points full = {{100, 0},    {100, 0},    {100, 55}, {55, 100},  {0, 100},   {-55, 100}, {-100, 55}, {-100, 0},
                       {-100, -55}, {-55, -100}, {0, -100}, {55, -100}, {100, -55}, {100, 0},   {100, 0}};
  // Two rows are easy to misread. Zero radii give six copies of the centre even though a pie was
  // asked for. For 89.5 to 90 the handle is 100 * 0.5 * 0.0061349 = 0.31 long, so x runs 0.87,
  // 0.57, 0.31, 0 and rounds to 1, 1, 0, 0.
  const Case cases[] = {
      {"quarter", 0, 0, 100, 100, 0, 90, 0, 1, quarter},
      {"half",
       0,
       0,
       100,
       100,
       0,
       180,
       0,
       1,
       {{100, 0}, {100, 0}, {100, 55}, {55, 100}, {0, 100}, {-55, 100}, {-100, 55}, {-100, 0}, {-100, 0}}},
      {"full turn", 0, 0, 100, 100, 0, 360, 0, 1, full},
      // A full circle is never closed: pie and chord are ignored.
      {"full turn pie", 0, 0, 100, 100, 0, 360, 1, 1, full},
      {"full turn chord", 0, 0, 100, 100, 0, 360, 2, 1, full},
      {"start equals end after normalising", 0, 0, 100, 100, -360, 720, 1, 1, full},
      // First handle 100 * 45 * 0.0061349 = 27.6; second factor g ~ 0.256 gives
      // (100 (cos 45 + g sin 45), 100 (sin 45 - g cos 45)) = (88.8, 52.6).
      {"0 to 45", 0, 0, 100, 100, 0, 45, 0, 1, {{100, 0}, {100, 0}, {100, 28}, {89, 53}, {71, 71}, {71, 71}}},
      // Below 5 degrees both handles use g0 = 3 * 0.0061349.
      {"0 to 3", 0, 0, 100, 100, 0, 3, 0, 1, {{100, 0}, {100, 0}, {100, 2}, {100, 3}, {100, 5}, {100, 5}}},
      {"pie", 10, 20, 100, 100, 0, 90, 1, 1,
       concat({{{110, 20}, {110, 20}, {110, 75}, {65, 120}, {10, 120}, {10, 120}},
               repeat({10, 20}, 3),
               repeat({110, 20}, 3)})},
      {"reversed chord", 10, 20, 100, 100, 0, 90, 2, 0,
       concat({{{10, 120}, {10, 120}, {65, 120}, {110, 75}, {110, 20}, {110, 20}}, repeat({10, 120}, 3)})},
      // On the circle of the larger radius: k = round(200 * 0.552141) = 110.
      {"radii 200 and 50",
       0,
       0,
       200,
       50,
       0,
       90,
       0,
       1,
       {{200, 0}, {200, 0}, {200, 110}, {110, 200}, {0, 200}, {0, 200}}},
      // Straight pieces on the vertical axis at sin 0, sin 90, sin 180.
      {"radii 0 and 50",
       0,
       0,
       0,
       50,
       0,
       180,
       0,
       1,
       {{0, 0}, {0, 0}, {0, 0}, {0, 50}, {0, 50}, {0, 50}, {0, 0}, {0, 0}, {0, 0}}},
      // Likewise on the horizontal axis at cos 0, cos 90, cos 180, offset by the centre.
      {"radii 50 and 0",
       3,
       4,
       50,
       0,
       0,
       180,
       0,
       1,
       {{53, 4}, {53, 4}, {53, 4}, {3, 4}, {3, 4}, {3, 4}, {-47, 4}, {-47, 4}, {-47, 4}}},
      {"zero radii", 5, -7, 0, 0, 17, 33, 1, 1, repeat({5, -7}, 6)},
      // 270 to 450 after normalising: two quarters, q = 3 then q = 0.
      {"-90 to 90",
       0,
       0,
       100,
       100,
       -90,
       90,
       0,
       1,
       {{0, -100}, {0, -100}, {55, -100}, {100, -55}, {100, 0}, {100, 55}, {55, 100}, {0, 100}, {0, 100}}},
      {"89.5 to 90", 0, 0, 100, 100, 89.5f, 90, 0, 1, {{1, 100}, {1, 100}, {1, 100}, {0, 100}, {0, 100}, {0, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Arc a = make_arc(c.cx, c.cy, c.rx, c.ry, c.start, c.end, c.closure, c.forward);
    EXPECT_EQ(a.ok, 1);
    EXPECT_EQ(a.points, c.expected);
  }
}

TEST(ArcToBezier, RejectsWhatCannotBeNormalisedOrClosed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    float start, end;
    int closure;
  };
  const Case cases[] = {
      {"NaN start", nan, 90, 0},
      {"NaN end", 0, nan, 0},
      {"infinite start", inf, 90, 0},
      {"-inf end", 0, -inf, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(make_arc(0, 0, 100, 100, c.start, c.end, c.closure).ok, 0);
  }
}

// Values outside 0 to 2 must act like 0, on both sides of the range, instead of failing the call.
TEST(ArcToBezier, InvalidClosureGivesAnOpenArc) {
  const Arc open = make_arc(0, 0, 100, 100, 0, 90, 0);
  for (int closure : {3, -1, 1000}) {
    const Arc a = make_arc(0, 0, 100, 100, 0, 90, closure);
    EXPECT_EQ(a.ok, 1) << closure;
    EXPECT_EQ(a.points, open.points) << closure;
  }
}

TEST(ArcToBezier, HugeAnglesAreReducedQuickly) {
  // 1e30f is the integer 1000000015047466219876688855040, which is 120 modulo
  // 360 (exact integer arithmetic); -1e30f is then 240.
  const auto t0 = std::chrono::steady_clock::now();
  // Taking 360 off 1e30f in float changes nothing, since neighbouring floats are much further
  // apart there. A plain subtraction loop would never end, which is what the time limit below
  // guards against.
  EXPECT_EQ(make_arc(1, 2, 100, 100, 1e30f, 0, 0).points, make_arc(1, 2, 100, 100, 120, 0, 0).points);
  EXPECT_EQ(make_arc(1, 2, 100, 100, 0, -1e30f, 0).points, make_arc(1, 2, 100, 100, 0, 240, 0).points);
  // For the largest finite floats only success is checked, not the points.
  EXPECT_EQ(make_arc(1, 2, 100, 100, std::numeric_limits<float>::max(), 7, 0).ok, 1);
  EXPECT_EQ(make_arc(1, 2, 100, 100, -std::numeric_limits<float>::max(), 7, 0).ok, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));

  // From 2^24 the angle is reduced in double first; up to 2^27 the float loop
  // is exact, so both must agree there, including on either side of 2^24.
  const float angles[] = {16777215.0f, -16777215.0f, 16777216.0f, -16777216.0f,  16777218.0f,
                          20000000.0f, -33554430.0f, 67108856.0f, -100000000.0f, 16777216.0f * 7.5f};
  // Each angle is tried as start and as end. Below 2^27 neighbouring floats are at most 8 apart
  // and 360 is a multiple of 8, so the loop's subtractions lose nothing. At radius 1000 an error
  // of about 0.06 degrees already moves a point by one unit.
  for (float a : angles) {
    SCOPED_TRACE(a);
    const float reduced = loop_normalise(a);
    EXPECT_EQ(make_arc(0, 0, 1000, 1000, a, 10, 0).points, make_arc(0, 0, 1000, 1000, reduced, 10, 0).points);
    EXPECT_EQ(make_arc(0, 0, 1000, 1000, 10, a, 0).points, make_arc(0, 0, 1000, 1000, 10, reduced, 0).points);
  }
}

TEST(ArcToBezier, LargeRadiiDoNotOverflow) {
  // 2^27 * 0.552141 = 74107110.56, rounded to 74107111.
  const int r = 1 << 27;
  const int k = 74107111;
  // The small radius 5 has no effect on the points: both axes use the larger one.
  const Arc a = make_arc(1 << 26, -(1 << 26), 1u << 27, 5, 0, 90, 0);
  const int cx = 1 << 26, cy = -(1 << 26);
  EXPECT_EQ(a.points,
            (Points{{cx + r, cy}, {cx + r, cy}, {cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r}, {cx, cy + r}}));

  // Radii beyond the 32-bit coordinates saturate instead of wrapping.
  const int kMax = std::numeric_limits<int>::max();
  const int kMin = std::numeric_limits<int>::min();
  // A half turn has two pieces, so the pie has 3 * 2 + 3 + 6 = 15 points, with anchors at 1, 4 and
  // 7. The middle anchor keeps x = 2^26 because its offset there is 0; only y saturates.
  const Arc b = make_arc(1 << 26, 0, 0xffffffffu, 0xffffffffu, 0, 180, 1);
  ASSERT_EQ(b.ok, 1);
  ASSERT_EQ(b.points.size(), 15u);
  EXPECT_EQ(b.points[1], (tagPOINT{kMax, 0}));
  EXPECT_EQ(b.points[4], (tagPOINT{1 << 26, kMax}));
  EXPECT_EQ(b.points[7], (tagPOINT{kMin, 0}));
}

// Whole quarter pieces are exact, so a full turn is known for any radius and
// centre: the cases straddle the bounds below which the kernel skips the
// clamp, and the last ones must saturate.
TEST(ArcToBezier, FullTurnsAroundTheClampBounds) {
  // The limits are held in 64 bits so that sat compares the true sum before narrowing it.
  const std::int64_t kMax = std::numeric_limits<int>::max();
  const std::int64_t kMin = std::numeric_limits<int>::min();
  auto sat = [&](std::int64_t v) { return static_cast<int>(v > kMax ? kMax : (v < kMin ? kMin : v)); };
  struct Case {
    unsigned rho;
    int cx, cy;
  };
  // The first row reaches 2^30 + 2^29, which still fits in an int. The fifth reaches 2^31 + 2^29
  // and must stop at kMax, and the last falls to -(2^31 + 2^30) and must stop at kMin.
  const Case cases[] = {
      {1u << 29, 1 << 30, -(1 << 30)},        {1u << 29, -(1 << 30), 1 << 30},
      {(1u << 29) + 1, 1 << 30, 1 << 30},     {1u << 29, (1 << 30) + 1, -(1 << 30) - 1},
      {(1u << 30) + (1u << 29), 1 << 30, -5}, {0x80000000u, -(1 << 30), (1 << 30) + 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rho << " at " << c.cx << "," << c.cy);
    const std::int64_t r = c.rho;
    const std::int64_t k = static_cast<std::int64_t>(static_cast<double>(c.rho) * 0.552141 + 0.5);
    // (x, y) offsets of the 13 points, quarter by quarter from angle 0.
    const std::int64_t offsets[13][2] = {{r, 0},   {r, k},   {k, r},  {0, r},  {-k, r}, {-r, k}, {-r, 0},
                                         {-r, -k}, {-k, -r}, {0, -r}, {k, -r}, {r, -k}, {r, 0}};
    Points expected;
    for (const auto& o : offsets) expected.push_back({sat(c.cx + o[0]), sat(c.cy + o[1])});
    // Doubling the two end anchors turns the 13 points into the 15 of an open arc of four pieces.
    expected.insert(expected.begin(), expected.front());
    expected.push_back(expected.back());
    EXPECT_EQ(make_arc(c.cx, c.cy, c.rho, c.rho, 0, 360, 0).points, expected);
  }
}

// Random arcs checked against properties that hold for every input: the
// layout and closure tails, the end anchors on the circle at the normalised
// angles, anchors within rounding of the circle, and reversal.
TEST(ArcToBezier, GeneratedArcsKeepTheirInvariants) {
  std::mt19937 rng(20240601);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // One draw in five is a multiple of 90, where pieces begin and end, and one in five is a half
  // degree; the rest are spread over several turns either way.
  auto angle = [&]() -> float {
    switch (pick(0, 4)) {
      case 0:
        return static_cast<float>(90 * pick(-8, 8));
      case 1:
        return static_cast<float>(pick(-720, 720)) + 0.5f;
      default:
        return std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(rng);
    }
  };
  constexpr double kDegToRad = 0.017453292519944444;
  // Rounds halves away from zero, as the cast truncates: 2.5 gives 3 and -2.5 gives -3.
  auto rnd = [](double v) { return static_cast<int64_t>(v >= 0 ? v + 0.5 : v - 0.5); };

  for (int iter = 0; iter < 5000; ++iter) {
    // Centre and radii stay within 2^26, so anchors stay within 2^27 and the checks below need no
    // saturation.
    const int cx = pick(-(1 << 26), 1 << 26);
    const int cy = pick(-(1 << 26), 1 << 26);
    unsigned rx = 0, ry = 0;
    // Both radii are never zero together: that case has a fixed six-point answer, which the tail
    // arithmetic below would not describe.
    switch (pick(0, 4)) {
      case 0:
        rx = ry = static_cast<unsigned>(pick(1, 1 << 20));
        break;
      case 1:
        rx = 0;
        ry = static_cast<unsigned>(pick(1, 5000));
        break;
      case 2:
        rx = static_cast<unsigned>(pick(1, 5000));
        ry = 0;
        break;
      default:
        rx = static_cast<unsigned>(pick(1, 1 << 26));
        ry = static_cast<unsigned>(pick(1, 1 << 26));
    }
    const float start = angle();
    // One arc in six spans at most about 0.03 degrees, to reach very short pieces and ends that
    // may round onto the start.
    float end = pick(0, 5) == 0 ? start + std::uniform_real_distribution<float>(0.0f, 0.03f)(rng) : angle();
    const int closure = pick(0, 2);
    SCOPED_TRACE(::testing::Message() << "centre " << cx << "," << cy << " radii " << rx << "," << ry << " angles "
                                      << start << " to " << end << " closure " << closure);

    const Arc a = make_arc(cx, cy, rx, ry, start, end, closure);
    ASSERT_EQ(a.ok, 1);
    const float s = loop_normalise(start);
    float e = loop_normalise(end);
    int effective_closure = closure;
    // An end at or before the start is moved on by one turn, so 270 to 90 becomes 270 to 450.
    // Equal angles mean a full turn, which ignores the closure.
    if (s >= e) {
      if (s == e) effective_closure = 0;
      e += 360.0f;
    }
    // The tail counts every point beyond three per piece: 3 for an open arc, 6 for a chord, 9 for
    // a pie.
    const int tail = effective_closure == 1 ? 9 : (effective_closure == 2 ? 6 : 3);
    const int size = static_cast<int>(a.points.size());
    ASSERT_EQ((size - tail) % 3, 0);
    const int pieces = (size - tail) / 3;
    ASSERT_GE(pieces, 1);
    // Five pieces occur when a nearly full turn starts inside a quarter: 45 to 404 is cut at 90,
    // 180, 270 and 360.
    ASSERT_LE(pieces, 5);
    // Index of the final anchor, as the first sits at 1 and the others follow every third point: 4
    // for one piece.
    const int last = 3 * pieces + 1;

    EXPECT_EQ(a.points[0], a.points[1]);
    EXPECT_EQ(a.points[static_cast<std::size_t>(last)], a.points[static_cast<std::size_t>(last + 1)]);
    // A pie goes to the centre three times and then to the start three times; a chord only has the
    // three starts.
    for (int i = 0; i < tail - 3; ++i) {
      const bool centre = effective_closure == 1 && i < 3;
      EXPECT_EQ(a.points[static_cast<std::size_t>(last + 2 + i)], (centre ? tagPOINT{cx, cy} : a.points[0])) << i;
    }

    const double rho = static_cast<double>(rx > ry ? rx : ry);
    // With one radius zero the arc collapses onto the other axis, so that coordinate's offset is
    // 0.
    auto on_circle = [&](float deg) {
      const double t = static_cast<double>(deg) * kDegToRad;
      const double px = rx == 0 ? 0.0 : (ry == 0 ? static_cast<double>(rx) : rho) * std::cos(t);
      const double py = ry == 0 ? 0.0 : (rx == 0 ? static_cast<double>(ry) : rho) * std::sin(t);
      return tagPOINT{static_cast<int32_t>(cx + rnd(px)), static_cast<int32_t>(cy + rnd(py))};
    };
    EXPECT_EQ(a.points[1], on_circle(s));
    EXPECT_EQ(a.points[static_cast<std::size_t>(last)], on_circle(e));
    if (rx != 0 && ry != 0) {
      for (int i = 1; i <= last; i += 3) {
        const double d = std::hypot(a.points[static_cast<std::size_t>(i)].x - static_cast<double>(cx),
                                    a.points[static_cast<std::size_t>(i)].y - static_cast<double>(cy));
        // Rounding moves each coordinate by at most 0.5, hence the anchor by at most about 0.71,
        // which is within 1.
        EXPECT_NEAR(d, rho, 1.0) << "anchor " << i;
      }
    }

    // Reversal mirrors indices 1 to last, controls included. The closing points are not compared,
    // since they then return to the other end.
    const Arc r = make_arc(cx, cy, rx, ry, start, end, closure, 0);
    ASSERT_EQ(r.points.size(), a.points.size());
    for (int i = 1; i <= last; ++i) {
      EXPECT_EQ(r.points[static_cast<std::size_t>(i)], a.points[static_cast<std::size_t>(last + 1 - i)]) << i;
    }
    if (HasFailure()) break;
  }
}

// Arcs of every length, radius and closure stay within kArcMaxPoints and
// write nothing past the points they report (make_arc checks both); they fail
// exactly where an angle is not finite and a radius is not zero.
TEST(ArcToBezier, NeverWritesPastItsCount) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    unsigned rx, ry;
    float start, end;
    int closure, forward;
  };
  std::vector<Case> cases = {
      {100, 100, 0, 0, 0, 1},   {100, 100, 0, 360, 1, 1},           {0, 0, 30, 60, 1, 1},
      {0, 0, nan, 60, 0, 1},    {100, 100, nan, 60, 0, 1},          {0, 50, 10, 200, 2, 0},
      {50, 0, 350, 10, 1, 1},   {1000, 800, 101.25f, 78.75f, 0, 1}, {1000, 800, 10, 10.01f, 1, 0},
      {7, 9, -1e30f, 45, 2, 1}, {0xffffffffu, 5, 0, 180, 1, 1},     {100, 100, 45, 135, 7, 1},
  };
  std::mt19937 rng(77);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int i = 0; i < 500; ++i) {
    // Starts on whole and half quarter turns reach every table entry.
    cases.push_back({static_cast<unsigned>(pick(0, 3) == 0 ? 0 : pick(1, 1 << 20)),
                     static_cast<unsigned>(pick(1, 1 << 20)), static_cast<float>(45 * pick(-16, 16)),
                     static_cast<float>(pick(-720, 720)) + 0.25f * static_cast<float>(pick(0, 3)), pick(0, 2),
                     pick(0, 1)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rx << "," << c.ry << " " << c.start << " to " << c.end << " closure "
                                      << c.closure << " forward " << c.forward);
    const Arc a = make_arc(-3, 4, c.rx, c.ry, c.start, c.end, c.closure, c.forward);
    EXPECT_EQ(a.ok, std::isfinite(c.start) || (c.rx == 0 && c.ry == 0) ? 1 : 0);
    if (HasFailure()) break;
  }
}

}  // namespace
