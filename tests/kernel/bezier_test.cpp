#include "pavlshape/bezier.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "kernel/bezier_p.h"
#include "support.h"

namespace {

TEST(BezierPoint, MidpointOfStraightSegment) {
  tagPOINT pts[4] = {{0, 0}, {0, 0}, {90, 0}, {90, 0}};
  tagPOINT out{};
  _BezierPoint(nullptr, pts, 3, &out, 0.5);
  EXPECT_EQ(out, (tagPOINT{45, 0}));
}

// The node list builder takes segment midpoints from the integer form; it
// must give _BezierPoint's point at t = 0.5 to the last unit, including
// negative sums (truncation toward zero) and the ends of the 32-bit range.
TEST(BezierPoint, IntegerMidpointMatchesTheKernel) {
  const std::int32_t lo = INT_MIN;
  const std::int32_t hi = INT_MAX;
  const tagPOINT cases[][4] = {
      {{0, 0}, {0, 0}, {90, 0}, {90, 0}},
      {{0, 0}, {-1, 0}, {-2, 0}, {-3, 5}},
      {{-7, 3}, {-7, 3}, {-6, 4}, {-6, 4}},
      {{1, -1}, {2, -2}, {2, -2}, {4, -3}},
      {{lo, hi}, {lo, hi}, {lo, hi}, {lo, hi}},
      {{hi, lo}, {hi, lo}, {lo, hi}, {lo, hi}},
      {{lo, lo}, {hi, hi}, {hi, lo}, {lo + 1, hi - 1}},
      {{-123457, 98765}, {40000, -3}, {-99999, 77777}, {12, -65537}},
  };
  for (const auto& c : cases) {
    tagPOINT pts[4] = {c[0], c[1], c[2], c[3]};
    tagPOINT expected{};
    _BezierPoint(nullptr, pts, 3, &expected, 0.5);
    const tagPOINT got = pavlshape::detail::bezier_midpoint(pts);
    EXPECT_EQ(got, expected) << c[0].x << "," << c[0].y << " .. " << c[3].x << "," << c[3].y;
  }
}

TEST(SplitBezier, WritesFivePointsInPlace) {
  struct Case {
    const char* name;
    tagPOINT in[4];
    tagPOINT out[5];
  };
  const Case cases[] = {
      {"even thirds", {{0, 0}, {30, 0}, {60, 0}, {90, 0}}, {{15, 0}, {30, 0}, {45, 0}, {60, 0}, {75, 0}}},
      // Offsets truncate toward zero; the split point -1.5 truncates to -1.
      {"negative", {{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}}, {{0, 0}, {-1, 0}, {-1, 0}, {-2, 0}, {-3, 0}}},
      // 22.5 from P0 gives 22; -22.5 from P3 gives 68.
      {"controls on anchors", {{0, 0}, {0, 0}, {90, 0}, {90, 0}}, {{0, 0}, {22, 0}, {45, 0}, {68, 0}, {90, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tagPOINT pts[8] = {{7, 7}, c.in[0], c.in[1], c.in[2], c.in[3], c.in[3], c.in[3], {9, 9}};
    // The caller has moved P3 three places up already (index 4 -> 7 stands in).
    EXPECT_EQ(_SplitBezier(nullptr, pts, 4, 0.5), 3u);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(pts[2 + k], c.out[k]) << k;
    EXPECT_EQ(pts[7], (tagPOINT{9, 9}));
    EXPECT_EQ(pts[0], (tagPOINT{7, 7}));
  }
}

TEST(SplitBezier, RefusesBadArguments) {
  tagPOINT pts[7] = {{0, 0}, {30, 0}, {60, 0}, {90, 0}, {90, 0}, {90, 0}, {90, 0}};
  EXPECT_EQ(_SplitBezier(nullptr, nullptr, 3, 0.5), 0u);
  EXPECT_EQ(_SplitBezier(nullptr, pts, 2, 0.5), 0u);
  EXPECT_EQ(_SplitBezier(nullptr, pts, -1, 0.5), 0u);
  EXPECT_EQ(_SplitBezier(nullptr, pts, 3, std::nan("")), 0u);
  EXPECT_EQ(_SplitBezier(nullptr, pts, 3, std::numeric_limits<double>::infinity()), 0u);
  EXPECT_EQ(pts[1], (tagPOINT{30, 0}));
  // Wild but finite parameters saturate instead of overflowing.
  tagPOINT big[7] = {{INT_MAX, 0}, {-INT_MAX, 0}, {INT_MAX, 0}, {-INT_MAX, 0}};
  EXPECT_EQ(_SplitBezier(nullptr, big, 3, 1e300), 3u);
}

TEST(LineLength, RoundedPlusOne) {
  EXPECT_EQ(_LineLength(0, 0, 3, 4), 6u);
  EXPECT_EQ(_LineLength(0, 0, -3, -4), 6u);
  EXPECT_EQ(_LineLength(5, 5, 5, 5), 1u);
  EXPECT_EQ(_LineLength(0, 0, 1, 1), 2u);
  EXPECT_EQ(_LineLength(INT_MIN, INT_MIN, INT_MAX, INT_MAX), UINT_MAX);
  EXPECT_EQ(_LineLength(INT_MIN, 0, INT_MAX, 0), UINT_MAX);
}

}  // namespace
