/*
 * Checks the library's rectangle, matrix, number conversion and block allocation helpers against
 * results worked out by hand or by plain scalar code. The matrix tests stack stretch and translate
 * calls into one transform, run integer points through it in place and compare exact coordinates.
 * The conversion tests hold the fast forms against reference_trunc and reference_sat, which spell
 * out the rule for NaN and for values beyond 32 bits. The tests share no state, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/alloc_p.h"
#include "core/numeric_p.h"
#include "core/platform_p.h"
#include "support.h"

namespace {

using namespace pavlshape::detail;

// Left and top edges belong to the rectangle, right and bottom do not: with a right edge of 10, x
// = 9 is inside and x = 10 is outside, so two rectangles sharing an edge never both claim a point.
TEST(Platform, PtInRectIsHalfOpen) {
  const RECT r{0, 0, 10, 5};
  EXPECT_TRUE(PtInRect(&r, tagPOINT{0, 0}));
  EXPECT_TRUE(PtInRect(&r, tagPOINT{9, 4}));
  EXPECT_FALSE(PtInRect(&r, tagPOINT{10, 0}));
  EXPECT_FALSE(PtInRect(&r, tagPOINT{0, 5}));
  CRect c(5, 6, 1, 2);
  // Left 5 and right 1 are swapped, as are top 6 and bottom 2, which gives (1, 2, 5, 6).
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
  // Points are overwritten in place: (300, 80) becomes (300 - 150, 80 - 40) = (150, 40).
  UTLTransformPointValidate(pts, &to_square, 3);
  EXPECT_EQ(pts[0], CPoint(-150, -40));
  EXPECT_EQ(pts[1], CPoint(150, 40));
  // The same array goes back through the opposite move, so the third point travels (-7, 13) to
  // (-157, -27) and home again.
  UTLTransformPointValidate(pts, &to_world, 3);
  EXPECT_EQ(pts[2], CPoint(-7, 13));
}

TEST(Matrix, MovesFirstThenStretchesAndRoundsHalfAway) {
  Matrix m;
  UTLGetIdentityMatrix(&m);
  // The call made last acts on the point first, so stretching here and translating next gives (p -
  // offset) * scale. Swapping the two calls would scale the offset differently and change the
  // results below.
  UTLStretchMatrix(&m, 0.5, 2.0, 0, 0);
  UTLTranslateMatrix(&m, -100, -50);
  CPoint pts[2] = {CPoint(103, 50), CPoint(97, 51)};
  UTLTransformPointValidate(pts, &m, 2);
  EXPECT_EQ(pts[0], CPoint(2, 0));   // (103 - 100) * 0.5 = 1.5 rounds to 2
  EXPECT_EQ(pts[1], CPoint(-2, 2));  // (97 - 100) * 0.5 = -1.5 rounds to -2

  Matrix back;
  UTLGetIdentityMatrix(&back);
  UTLTranslateMatrix(&back, 100, 50);
  // Undoing m needs the reverse order as well as the inverse factors: the stretch now acts first,
  // so (3, 4) gives 3 * 2 + 100 = 106 and 4 * 0.5 + 50 = 52.
  UTLStretchMatrix(&back, 2.0, 0.5, 0, 0);
  CPoint p(3, 4);
  UTLTransformPointValidate(&p, &back, 1);
  EXPECT_EQ(p, CPoint(106, 52));
}

// The transform (vectorised where the target allows) gives exactly the
// scalar formula with round_i32 per coordinate: halves either side of zero,
// signed zeros, saturation beyond 32 bits and NaN from an unusable stretch.
// Scale-and-move matrices (zeros off the diagonal, of either sign) take a
// shorter form two points at a time, so each matrix is applied both to one
// point and to the whole grid in one call (an odd count: pairs and a last
// single point); a NaN off the diagonal, or a zero on one side of it only,
// must not take that form.
TEST(Matrix, TransformMatchesScalarRoundingAtEveryEdge) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Each row aims at one edge. With 0.5 on the diagonal, 3 becomes 1.5 and rounds to 2. An
  // infinite entry times coordinate 0 is NaN and must give 0. With NaN off the diagonal both
  // results are 0, whereas a form that skipped those entries would still return 2 for 3.
  const Matrix matrices[] = {
      {0.5, 0.0, 0.0, 0.5, 0.0, 0.0},       {0.5, 0.25, -0.25, 0.5, -0.5, 0.5},
      {-1.0, 0.0, 0.0, -1.0, 0.0, -0.0},    {1e3, 1e3, -1e3, 1e3, 0.0, 0.0},
      {3.0e4, 0.0, 0.0, -3.0e4, 1.0, -1.0}, {nan, 0.0, 0.0, 1.0, 0.0, 0.0},
      {1.0, 0.0, 0.0, 1.0, inf, -inf},      {1.0 / 3.0, 2.0 / 3.0, 0.1, 0.7, 0.5, -0.5},
      {2.0, -0.0, -0.0, -3.0, -0.0, 0.5},   {-0.0, 0.0, -0.0, 0.0, -0.0, -0.0},
      {inf, 0.0, 0.0, -inf, 0.0, 0.0},      {0.5, nan, nan, 0.5, 0.0, 0.0},
      {0.5, 0.0, 0.25, 0.5, 0.5, 0.0},      {0.5, -0.75, 0.0, 0.5, 0.0, -0.5},
      {1.5, 0.0, 0.0, 1.5, nan, 0.0},       {1.0, 0.0, 0.0, 1.0, 0.5, -0.5},
  };
  // Thirteen values make a grid of 169 points, which is 84 pairs and one left over. Keep the
  // number of values odd, or the last single point is no longer exercised. The smallest value is
  // written as a subtraction because 2147483648 does not fit a 32-bit int.
  const std::int32_t coords[] = {
      0, 1, -1, 3, -3, 7, -7, 99999, -99999, 67108864, -67108864, 2147483647, -2147483647 - 1};
  for (const Matrix& m : matrices) {
    std::vector<CPoint> grid;
    for (std::int32_t x : coords) {
      for (std::int32_t y : coords) grid.push_back(CPoint(x, y));
    }
    // The copy is transformed while grid keeps the inputs, which the loop below needs to compute
    // what to expect.
    std::vector<CPoint> all = grid;
    UTLTransformPointValidate(all.data(), &m, static_cast<unsigned int>(all.size()));
    for (std::size_t i = 0; i < grid.size(); ++i) {
      CPoint p = grid[i];
      UTLTransformPointValidate(&p, &m, 1);
      const double dx = grid[i].x;
      const double dy = grid[i].y;
      // Summed in double from left to right, since another grouping could change the last bit and
      // push a half to the other side. The expected value relies on round_i32, which the Numeric
      // tests check on their own.
      const CPoint expected(round_i32(m.a * dx + m.b * dy + m.tx), round_i32(m.c * dx + m.d * dy + m.ty));
      EXPECT_EQ(p, expected) << "matrix " << m.a << ' ' << m.b << ' ' << m.c << ' ' << m.d << ' ' << m.tx << ' ' << m.ty
                             << " point " << grid[i].x << ',' << grid[i].y;
      EXPECT_EQ(all[i], expected) << "in one call: matrix " << m.a << ' ' << m.b << ' ' << m.c << ' ' << m.d << ' '
                                  << m.tx << ' ' << m.ty << " point " << grid[i].x << ',' << grid[i].y;
    }
  }
}

// The branch-free conversions against the rules they replace, written out
// here as plain comparisons: NaN, infinities, signed zeros, halves and the
// values either side of each 32-bit bound.
std::int32_t reference_trunc(double v) {
  // NaN has to be caught first: it fails both comparisons below, and casting it to an integer is
  // undefined.
  if (std::isnan(v)) return 0;
  // The bounds are tested before the cast because casting a double outside the 32-bit range is
  // undefined. 2147483647.5 already stops here.
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

std::int32_t reference_sat(std::int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

TEST(Numeric, BranchFreeConversionsMatchTheComparisonsAtEveryEdge) {
  const double inf = std::numeric_limits<double>::infinity();
  const double doubles[] = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            0.9999999999999999,
                            -0.9999999999999999,
                            2.5,
                            -2.5,
                            std::numeric_limits<double>::denorm_min(),
                            -std::numeric_limits<double>::denorm_min(),
                            2147483646.5,
                            2147483646.9999998,
                            2147483647.0,
                            std::nextafter(2147483647.0, inf),
                            2147483647.5,
                            2147483648.0,
                            -2147483647.5,
                            std::nextafter(-2147483648.0, 0.0),
                            -2147483648.0,
                            std::nextafter(-2147483648.0, -inf),
                            -2147483648.5,
                            -2147483649.0,
                            4.0e18,
                            -4.0e18,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::lowest(),
                            inf,
                            -inf,
                            std::numeric_limits<double>::quiet_NaN(),
                            -std::numeric_limits<double>::quiet_NaN()};
  for (double v : doubles) {
    EXPECT_EQ(trunc_i32(v), reference_trunc(v)) << v;
    // Rounding is a half added away from zero, then truncation: -2.5 becomes -3.0 and gives -3.
    // NaN fails the comparison, stays NaN through the subtraction and gives 0.
    EXPECT_EQ(round_i32(v), reference_trunc(v >= 0.0 ? v + 0.5 : v - 0.5)) << v;
    for (double w : doubles) {
      // Pairing each value with each other one shows that neither coordinate disturbs the other,
      // for instance NaN beside an ordinary number.
      EXPECT_EQ(trunc_point(v, w), CPoint(reference_trunc(v), reference_trunc(w))) << v << ',' << w;
    }
  }
  const float floats[] = {0.0f,
                          -0.0f,
                          0.5f,
                          -0.5f,
                          1.5f,
                          -1.5f,
                          0.49999997f,
                          -0.49999997f,
                          8388607.5f,
                          -8388607.5f,
                          16777215.0f,
                          2147483520.0f,
                          2147483648.0f,
                          -2147483648.0f,
                          -2147483904.0f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  // The shapes round single-precision values through the double rule.
  for (float f : floats) {
    // Widening before adding the half matters. 0.49999997f + 0.5f is 1.0f in single precision and
    // would round to 1, while the double sum stays below 1 and gives 0.
    const double v = f;
    EXPECT_EQ(round_i32(f), reference_trunc(v >= 0.0 ? v + 0.5 : v - 0.5)) << f;
  }

  const std::int64_t wides[] = {0,
                                1,
                                -1,
                                INT32_MAX - 1LL,
                                INT32_MAX,
                                INT32_MAX + 1LL,
                                INT32_MIN + 1LL,
                                INT32_MIN,
                                INT32_MIN - 1LL,
                                (1LL << 53) + 1,
                                -(1LL << 53) - 1,
                                std::numeric_limits<std::int64_t>::max(),
                                std::numeric_limits<std::int64_t>::min()};
  for (std::int64_t x : wides) {
    EXPECT_EQ(sat_i32(x), reference_sat(x)) << x;
    for (std::int64_t y : wides) {
      EXPECT_EQ(sat_point(x, y), CPoint(reference_sat(x), reference_sat(y))) << x << ',' << y;
    }
  }
}

// Each line is a point followed by a direction. Line A passes through (7, 0) along (0, 10), and
// line B from the origin along (10, 5) is at y = 7 * 5 / 10 = 3.5 there.
TEST(Matrix, IntersectionKeepsLineAsX) {
  // Vertical line A at x = 7 and a sloped line B.
  EXPECT_EQ(UTLIntersectLines(7, 0, 0, 10, 0, 0, 10, 5), CPoint(7, 4));  // y = 3.5 rounds up
  // The mirrored case gives y = -3.5, which rounds away from zero to -4. The length of A's
  // direction, 1 here and 10 above, has no effect.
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
  // The sum of two INT32_MAX values does not fit 32 bits, so it has to be formed in a wider type
  // or avoided.
  EXPECT_EQ(half_sum(INT32_MAX, INT32_MAX), INT32_MAX);
  // Halves are cut toward zero: -1.5 gives -1, where an arithmetic right shift would give -2.
  EXPECT_EQ(half_sum(-3, 0), -1);
  EXPECT_EQ(half_sum(-1, 0), 0);
  EXPECT_EQ(half_sum(-3, -4), -3);
  EXPECT_EQ(half_sum(3, 4), 3);
  EXPECT_EQ(half_sum(INT32_MIN, INT32_MAX), 0);
  EXPECT_EQ(half_sum(INT32_MIN, INT32_MIN), INT32_MIN);
  EXPECT_EQ(half_sum(INT32_MIN, -1), -1073741824);
  // A NaN percent falls to the lower bound instead of passing through the clamp.
  EXPECT_EQ(clamp_percent(std::nanf(""), 0.1f, 0.5f), 0.1f);
  EXPECT_EQ(clamp_percent(2.0f, 0.1f, 0.5f), 0.5f);
  // Dividing by zero yields a finite float limit, so no infinity or NaN reaches later arithmetic.
  // The 0 over 0 case takes the lowest value, not the highest.
  EXPECT_EQ(percent_of(5, 0), std::numeric_limits<float>::max());
  EXPECT_EQ(percent_of(0, 0), std::numeric_limits<float>::lowest());
}

TEST(Allocator, BlocksRememberTheirSize) {
  int* a = alloc_array<int>(7);
  ASSERT_NE(a, nullptr);
  // Capacity counts elements, not bytes: 7 here, although the ints take more room.
  EXPECT_EQ(capacity_of(a), 7u);
  int* b = duplicate_block(a);
  EXPECT_EQ(capacity_of(b), 7u);
  // release also clears the caller's pointer. The duplicate is a separate block and still needs
  // its own ShapeFree.
  release(a);
  EXPECT_EQ(a, nullptr);
  ShapeFree(b);
  ShapeFree(nullptr);
  // The byte count, a quarter of the size_t range times sizeof(double), overflows. The request
  // must fail with null, not wrap to a smaller size.
  EXPECT_EQ(alloc_array<double>(std::numeric_limits<std::size_t>::max() / 4), nullptr);
  // A request for zero bytes still returns a real block that must be freed, so null can only mean
  // failure.
  void* empty = ShapeAlloc(0);
  EXPECT_NE(empty, nullptr);
  ShapeFree(empty);
}

}  // namespace
