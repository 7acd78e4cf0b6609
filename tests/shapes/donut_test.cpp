#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pavlshape/pavlshape.h"
#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using namespace shape_checks;

template <class T>
struct Probe : T {
  std::int32_t radius() const { return this->radius_; }
  void set_flip_honour() { this->SetFlipHonour(true); }
};

// Every point of a polyline within [lo, hi] of (cx, cy).
void expect_ring(const Points& pts, double cx, double cy, double lo, double hi) {
  for (const tagPOINT& p : pts) {
    const double d = std::hypot(p.x - cx, p.y - cy);
    EXPECT_GE(d, lo) << p.x << "," << p.y;
    EXPECT_LE(d, hi) << p.x << "," << p.y;
  }
}

// --- donut -------------------------------------------------------------------

TEST(Donut, Defaults) {
  CShapeDonut d;
  EXPECT_EQ(d.GetShapeType(), 10);
  EXPECT_EQ(d.IsCurve(), 1);
  EXPECT_EQ(d.GetGlyphPercent(0, 0), 0.3f);
  EXPECT_EQ(d.GetGlyphPercentMin(0, 0), 0.0f);
  EXPECT_EQ(d.GetGlyphPercentMax(0, 0), 0.5f);
  EXPECT_EQ(d.GetGlyphCnt(), 1u);
  EXPECT_EQ(d.GetGlyphDof(0), 1);
}

TEST(Donut, TwoCirclesOnASquare) {
  Probe<CShapeDonut> d;
  CRect r(0, 0, 100, 100);
  ASSERT_EQ(d.Initialize(&r), 1);
  EXPECT_EQ(d.radius(), 30);
  const Conversion o = converted(d, true);
  ASSERT_EQ(o.sizes, (std::vector<unsigned int>{15, 15}));
  // Four quarters from angle 0: radius 50 with k = round(50 * 0.552141) = 28,
  // radius 30 with k = round(16.56) = 17.
  const Points outer = {{50, 0},    {50, 0},    {50, 28}, {28, 50},  {0, 50},   {-28, 50}, {-50, 28}, {-50, 0},
                        {-50, -28}, {-28, -50}, {0, -50}, {28, -50}, {50, -28}, {50, 0},   {50, 0}};
  const Points inner = {{30, 0},    {30, 0},    {30, 17}, {17, 30},  {0, 30},   {-17, 30}, {-30, 17}, {-30, 0},
                        {-30, -17}, {-17, -30}, {0, -30}, {17, -30}, {30, -17}, {30, 0},   {30, 0}};
  EXPECT_EQ(o.subpaths[0], shifted(outer, 50, 50));
  EXPECT_EQ(o.subpaths[1], shifted(inner, 50, 50));
  // The render publishes the same two subpaths.
  unsigned int* sizes = nullptr;
  ASSERT_EQ(d.GetSubpathNum(&sizes), 2u);
  EXPECT_EQ(sizes[0], 15u);
  EXPECT_EQ(sizes[1], 15u);
  // Glyph on the inner radius below the centre; the star's container.
  CPoint* g = nullptr;
  ASSERT_EQ(d.GetGlyphPts(&g), 1u);
  EXPECT_EQ(g[0], CPoint(50, 80));
  CRect c;
  d.GetContainerRect(&c);
  EXPECT_EQ(c, CRect(29, 29, 71, 71));  // trunc(100 * 0.3 * 0.7071) = 21
}

TEST(Donut, EllipsesOnAWideRectangle) {
  CShapeDonut d;
  CRect r(0, 0, 200, 100);
  ASSERT_EQ(d.Initialize(&r), 1);
  const Conversion o = converted(d, true);
  ASSERT_EQ(o.sizes.size(), 2u);
  // Radii 100 and 60 in the square, half-axes (100, 50) and (60, 30) in the world.
  EXPECT_EQ(anchors(o.subpaths[0]), (Points{{200, 50}, {100, 100}, {0, 50}, {100, 0}, {200, 50}}));
  EXPECT_EQ(anchors(o.subpaths[1]), (Points{{160, 50}, {100, 80}, {40, 50}, {100, 20}, {160, 50}}));
}

TEST(Donut, StraightFormIsTheFlattenedRing) {
  CShapeDonut d;
  CRect r(0, 0, 100, 100);
  d.Initialize(&r);
  const Conversion o = converted(d, false);
  ASSERT_EQ(o.sizes.size(), 2u);
  for (const Points& sp : o.subpaths) {
    ASSERT_GT(sp.size(), 4u);
    EXPECT_EQ(sp.front(), sp.back());
  }
  EXPECT_EQ(o.subpaths[0].front(), (tagPOINT{100, 50}));
  EXPECT_EQ(o.subpaths[1].front(), (tagPOINT{80, 50}));
  // Staircase steps stay within a unit and a half of each circle.
  expect_ring(o.subpaths[0], 50, 50, 48.5, 51.5);
  expect_ring(o.subpaths[1], 50, 50, 28.5, 31.5);
}

TEST(Donut, ZeroAndNegativeRadiusGiveTheCentre) {
  struct Case {
    const char* name;
    bool unclamped;
    float percent;
  };
  const Case cases[] = {{"zero", false, 0.0f}, {"negative, unclamped", true, -0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CShapeDonut d;
    CRect r(0, 0, 100, 100);
    d.Initialize(&r);
    if (c.unclamped) {
      d.SetGlyphPercent(0, 0, c.percent);
    } else {
      d.SetRadiusPercent(c.percent);
    }
    d.AdjustShape(&r);
    const Conversion curve = converted(d, true);
    ASSERT_EQ(curve.sizes, (std::vector<unsigned int>{15, 6}));  // the kernel's zero-radius result
    EXPECT_EQ(curve.subpaths[1], Points(6, tagPOINT{50, 50}));
    const Conversion flat = converted(d, false);
    ASSERT_EQ(flat.sizes.size(), 2u);
    EXPECT_EQ(flat.subpaths[1], Points(2, tagPOINT{50, 50}));
  }
}

TEST(Donut, CopiesAreIndependent) {
  CShapeDonut a;
  CRect r(0, 0, 100, 100);
  a.Initialize(&r);
  CShapeDonut b(a);
  CShapeDonut c;
  c = a;
  CPoint centre(50, 50);
  a.DragGlyph(0, &centre);
  EXPECT_EQ(b.GetGlyphPercent(0, 0), 0.3f);
  EXPECT_EQ(c.GetShapeType(), 10);
  EXPECT_NE(raw_points(a), raw_points(b));
  EXPECT_EQ(raw_points(b), raw_points(c));
}

// --- no-symbol ---------------------------------------------------------------

TEST(NoSymbol, Defaults) {
  CShapeNoSymbol n;
  EXPECT_EQ(n.GetShapeType(), 11);
  EXPECT_EQ(n.IsCurve(), 1);
  EXPECT_EQ(n.GetGlyphPercent(0, 0), 0.3f);
  EXPECT_EQ(n.GetGlyphPercentMin(0, 0), 0.2f);
  EXPECT_EQ(n.GetGlyphPercentMax(0, 0), 0.5f);
  n.SetRadiusPercent(0.1f);
  EXPECT_EQ(n.GetGlyphPercent(0, 0), 0.2f);
}

TEST(NoSymbol, HolesOnASquare) {
  CShapeNoSymbol n;
  CRect r(0, 0, 100, 100);
  ASSERT_EQ(n.Initialize(&r), 1);
  const Conversion o = converted(n, true);
  // D = asin(0.2 / 0.6) = 19.4712 degrees: arc A from -25.53 to 115.53 and
  // arc B from 154.47 to 295.53, three pieces each (3 * 3 + 3 points), plus
  // the closing triplet.
  ASSERT_EQ(o.sizes, (std::vector<unsigned int>{15, 15, 15}));
  // Arc ends on radius 30: 30 * (cos, sin) of the four angles, rounded.
  const Points a = anchors(o.subpaths[1]);
  EXPECT_EQ(a.front(), (tagPOINT{50 + 27, 50 - 13}));
  EXPECT_EQ(a[a.size() - 2], (tagPOINT{50 - 13, 50 + 27}));
  EXPECT_EQ(a.back(), a.front());  // closed along the chord
  const Points b = anchors(o.subpaths[2]);
  EXPECT_EQ(b.front(), (tagPOINT{50 - 27, 50 + 13}));
  EXPECT_EQ(b[b.size() - 2], (tagPOINT{50 + 13, 50 - 27}));
  EXPECT_EQ(b.back(), b.front());
  // The closing triplet is three copies of the first anchor.
  const Points& sa = o.subpaths[1];
  EXPECT_EQ(Points(sa.end() - 3, sa.end()), Points(3, a.front()));
  // The outer circle is the plain one.
  EXPECT_EQ(anchors(o.subpaths[0]), (Points{{100, 50}, {50, 100}, {0, 50}, {50, 0}, {100, 50}}));
}

TEST(NoSymbol, HalfPercentGivesHalfDisks) {
  CShapeNoSymbol n;
  CRect r(0, 0, 100, 100);
  n.Initialize(&r);
  n.SetRadiusPercent(0.5f);
  n.AdjustShape(&r);
  const Conversion o = converted(n, true);
  ASSERT_EQ(o.sizes.size(), 3u);
  // D = 0: A from -45 to 135, B from 135 to 315, radius 50: ends at 50 * 0.7071 = 35.36.
  const Points a = anchors(o.subpaths[1]);
  EXPECT_EQ(a.front(), (tagPOINT{85, 15}));
  EXPECT_EQ(a[a.size() - 2], (tagPOINT{15, 85}));
  const Points b = anchors(o.subpaths[2]);
  EXPECT_EQ(b.front(), (tagPOINT{15, 85}));
  EXPECT_EQ(b[b.size() - 2], (tagPOINT{85, 15}));
}

TEST(NoSymbol, StraightFormRepeatsTheFirstPoint) {
  CShapeNoSymbol n;
  CRect r(0, 0, 100, 100);
  n.Initialize(&r);
  const Conversion o = converted(n, false);
  ASSERT_EQ(o.sizes.size(), 3u);
  EXPECT_EQ(o.subpaths[0].front(), o.subpaths[0].back());
  for (size_t i = 1; i < 3; ++i) {
    const Points& sp = o.subpaths[i];
    ASSERT_GT(sp.size(), 3u);
    EXPECT_EQ(sp.back(), sp.front());
    EXPECT_NE(sp[sp.size() - 2], sp.front());  // exactly one repeated point
  }
  EXPECT_EQ(o.subpaths[1].front(), (tagPOINT{77, 37}));
  expect_ring(o.subpaths[0], 50, 50, 48.5, 51.5);
}

TEST(NoSymbol, DragToTheCentreStoresTheMinimum) {
  CShapeNoSymbol n;
  CRect r(0, 0, 5, 5);
  n.Initialize(&r);
  CPoint centre(2, 2);
  n.DragGlyph(0, &centre);
  EXPECT_EQ(n.GetGlyphPercent(0, 0), 0.2f);  // 1 / 5 at most the minimum
}

TEST(NoSymbol, MirroredOnOneAxisSwapsTheDiagonal) {
  struct Case {
    const char* name;
    CRect raw;
    bool honour;
    tagPOINT first_anchor_a;
  };
  const Case cases[] = {
      {"x mirrored", CRect(100, 0, 0, 100), true, {50 - 27, 50 - 13}},
      {"y mirrored", CRect(0, 100, 100, 0), true, {50 - 27, 50 - 13}},
      {"both mirrored", CRect(100, 100, 0, 0), true, {50 + 27, 50 - 13}},
      {"x mirrored, bit clear", CRect(100, 0, 0, 100), false, {50 + 27, 50 - 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe<CShapeNoSymbol> n;
    if (c.honour) n.set_flip_honour();
    CRect r = c.raw;
    ASSERT_EQ(n.Initialize(&r), 1);
    for (bool curve : {true, false}) {
      const Conversion o = converted(n, curve);
      ASSERT_EQ(o.sizes.size(), 3u);
      EXPECT_EQ(curve ? anchors(o.subpaths[1]).front() : o.subpaths[1].front(), c.first_anchor_a);
      // The outer circle is never mirrored.
      EXPECT_EQ(o.subpaths[0][curve ? 1 : 0], (tagPOINT{100, 50}));
    }
  }
}

// Percents stored unclamped below 1/6, at or below 0, or NaN have no bar
// angle: both holes collapse onto the centre instead of feeding NaN angles
// to the arc kernel.
TEST(NoSymbol, NoBarAngleCollapsesTheHoles) {
  const float percents[] = {0.1f, 0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -0.2f};
  for (float p : percents) {
    SCOPED_TRACE(p);
    CShapeNoSymbol n;
    CRect r(0, 0, 100, 100);
    n.Initialize(&r);
    n.SetGlyphPercent(0, 0, p);
    n.AdjustShape(&r);
    const Conversion curve = converted(n, true);
    ASSERT_EQ(curve.sizes, (std::vector<unsigned int>{15, 9, 9}));
    EXPECT_EQ(curve.subpaths[1], Points(9, tagPOINT{50, 50}));
    EXPECT_EQ(curve.subpaths[2], Points(9, tagPOINT{50, 50}));
    const Conversion flat = converted(n, false);
    ASSERT_EQ(flat.sizes.size(), 3u);
    EXPECT_EQ(flat.subpaths[1], Points(3, tagPOINT{50, 50}));
    EXPECT_EQ(flat.subpaths[2], Points(3, tagPOINT{50, 50}));
    // The render publishes them as well.
    unsigned int* sizes = nullptr;
    EXPECT_EQ(n.GetSubpathNum(&sizes), 3u);
  }
}

TEST(NoSymbol, NegativeRadiusWithABarAngleIsRadiusZero) {
  // p = -0.5 gives asin(-1) = -90 degrees, a finite angle, but R = -49.
  CShapeNoSymbol n;
  CRect r(0, 0, 100, 100);
  n.Initialize(&r);
  n.SetGlyphPercent(0, 0, -0.5f);
  n.AdjustShape(&r);
  const Conversion curve = converted(n, true);
  ASSERT_EQ(curve.sizes, (std::vector<unsigned int>{15, 9, 9}));
  EXPECT_EQ(curve.subpaths[1], Points(9, tagPOINT{50, 50}));
}

}  // namespace
