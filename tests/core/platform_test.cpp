#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/alloc_p.h"
#include "core/numeric_p.h"
#include "core/platform_p.h"
#include "support.h"

namespace {

using namespace pavlshape::detail;

TEST(Platform, PtInRectIsHalfOpen) {
  const RECT r{0, 0, 10, 5};
  EXPECT_TRUE(PtInRect(&r, tagPOINT{0, 0}));
  EXPECT_TRUE(PtInRect(&r, tagPOINT{9, 4}));
  EXPECT_FALSE(PtInRect(&r, tagPOINT{10, 0}));
  EXPECT_FALSE(PtInRect(&r, tagPOINT{0, 5}));
  CRect c(5, 6, 1, 2);
  c.NormalizeRect();
  EXPECT_EQ(c, CRect(1, 2, 5, 6));
}

TEST(Matrix, WorldToSquareAndBackWithUnitStretch) {
  // Identity; stretch; translate: the translation acts first.
  Matrix to_square;
  UTLGetIdentityMatrix(&to_square);
  UTLStretchMatrix(&to_square, 1.0, 1.0, 0, 0);
  UTLTranslateMatrix(&to_square, -150, -40);
  Matrix to_world;
  UTLGetIdentityMatrix(&to_world);
  UTLTranslateMatrix(&to_world, 150, 40);
  UTLStretchMatrix(&to_world, 1.0, 1.0, 0, 0);

  CPoint pts[3] = {CPoint(0, 0), CPoint(300, 80), CPoint(-7, 13)};
  UTLTransformPointValidate(pts, &to_square, 3);
  EXPECT_EQ(pts[0], CPoint(-150, -40));
  EXPECT_EQ(pts[1], CPoint(150, 40));
  UTLTransformPointValidate(pts, &to_world, 3);
  EXPECT_EQ(pts[2], CPoint(-7, 13));
}

TEST(Matrix, MovesFirstThenStretchesAndRoundsHalfAway) {
  Matrix m;
  UTLGetIdentityMatrix(&m);
  UTLStretchMatrix(&m, 0.5, 2.0, 0, 0);
  UTLTranslateMatrix(&m, -100, -50);
  CPoint pts[2] = {CPoint(103, 50), CPoint(97, 51)};
  UTLTransformPointValidate(pts, &m, 2);
  EXPECT_EQ(pts[0], CPoint(2, 0));   // (103 - 100) * 0.5 = 1.5 rounds to 2
  EXPECT_EQ(pts[1], CPoint(-2, 2));  // (97 - 100) * 0.5 = -1.5 rounds to -2

  Matrix back;
  UTLGetIdentityMatrix(&back);
  UTLTranslateMatrix(&back, 100, 50);
  UTLStretchMatrix(&back, 2.0, 0.5, 0, 0);
  CPoint p(3, 4);
  UTLTransformPointValidate(&p, &back, 1);
  EXPECT_EQ(p, CPoint(106, 52));
}

// The transform (vectorised where the target allows) gives exactly the
// scalar formula with round_i32 per coordinate: halves either side of zero,
// signed zeros, saturation beyond 32 bits and NaN from an unusable stretch.
TEST(Matrix, TransformMatchesScalarRoundingAtEveryEdge) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Matrix matrices[] = {
      {0.5, 0.0, 0.0, 0.5, 0.0, 0.0},  {0.5, 0.25, -0.25, 0.5, -0.5, 0.5},          {-1.0, 0.0, 0.0, -1.0, 0.0, -0.0},
      {1e3, 1e3, -1e3, 1e3, 0.0, 0.0}, {3.0e4, 0.0, 0.0, -3.0e4, 1.0, -1.0},        {nan, 0.0, 0.0, 1.0, 0.0, 0.0},
      {1.0, 0.0, 0.0, 1.0, inf, -inf}, {1.0 / 3.0, 2.0 / 3.0, 0.1, 0.7, 0.5, -0.5},
  };
  const std::int32_t coords[] = {
      0, 1, -1, 3, -3, 7, -7, 99999, -99999, 67108864, -67108864, 2147483647, -2147483647 - 1};
  for (const Matrix& m : matrices) {
    for (std::int32_t x : coords) {
      for (std::int32_t y : coords) {
        CPoint p(x, y);
        UTLTransformPointValidate(&p, &m, 1);
        const double dx = x;
        const double dy = y;
        EXPECT_EQ(p, CPoint(round_i32(m.a * dx + m.b * dy + m.tx), round_i32(m.c * dx + m.d * dy + m.ty)))
            << "matrix " << m.a << ' ' << m.b << ' ' << m.c << ' ' << m.d << ' ' << m.tx << ' ' << m.ty << " point "
            << x << ',' << y;
      }
    }
  }
}

TEST(Matrix, IntersectionKeepsLineAsX) {
  // Vertical line A at x = 7 and a sloped line B.
  EXPECT_EQ(UTLIntersectLines(7, 0, 0, 10, 0, 0, 10, 5), CPoint(7, 4));  // y = 3.5 rounds up
  EXPECT_EQ(UTLIntersectLines(-7, 0, 0, 1, 0, 0, 10, 5), CPoint(-7, -4));
  // Parallel lines give line A's point.
  EXPECT_EQ(UTLIntersectLines(3, 4, 0, 1, 9, 9, 0, 5), CPoint(3, 4));
}

TEST(Numeric, ConversionsAreSaturatingAndNeverUndefined) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(trunc_i32(std::nan("")), 0);
  EXPECT_EQ(trunc_i32(inf), INT32_MAX);
  EXPECT_EQ(trunc_i32(-inf), INT32_MIN);
  EXPECT_EQ(trunc_i32(-2.9), -2);
  EXPECT_EQ(round_i32(2.5), 3);
  EXPECT_EQ(round_i32(-2.5), -3);
  EXPECT_EQ(round_i32(1e300), INT32_MAX);
  EXPECT_EQ(half_sum(INT32_MAX, INT32_MAX), INT32_MAX);
  EXPECT_EQ(half_sum(-3, 0), -1);
  EXPECT_EQ(half_sum(-1, 0), 0);
  EXPECT_EQ(half_sum(-3, -4), -3);
  EXPECT_EQ(half_sum(3, 4), 3);
  EXPECT_EQ(half_sum(INT32_MIN, INT32_MAX), 0);
  EXPECT_EQ(half_sum(INT32_MIN, INT32_MIN), INT32_MIN);
  EXPECT_EQ(half_sum(INT32_MIN, -1), -1073741824);
  EXPECT_EQ(clamp_percent(std::nanf(""), 0.1f, 0.5f), 0.1f);
  EXPECT_EQ(clamp_percent(2.0f, 0.1f, 0.5f), 0.5f);
  EXPECT_EQ(percent_of(5, 0), std::numeric_limits<float>::max());
  EXPECT_EQ(percent_of(0, 0), std::numeric_limits<float>::lowest());
}

TEST(Allocator, BlocksRememberTheirSize) {
  int* a = alloc_array<int>(7);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(capacity_of(a), 7u);
  int* b = duplicate_block(a);
  EXPECT_EQ(capacity_of(b), 7u);
  release(a);
  EXPECT_EQ(a, nullptr);
  ShapeFree(b);
  ShapeFree(nullptr);
  EXPECT_EQ(alloc_array<double>(std::numeric_limits<std::size_t>::max() / 4), nullptr);
  void* empty = ShapeAlloc(0);
  EXPECT_NE(empty, nullptr);
  ShapeFree(empty);
}

}  // namespace
