#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pavlshape/pavlshape.h"
#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using namespace shape_checks;

constexpr double kPi = 3.14159265358979323846;

struct Probe : CShapeBlockArc {
  using CShapeBlockArc::_ConvertToPolycurve;
  using CShapeBlockArc::_ConvertToPolyline;
  std::int32_t radius() const { return radius_; }
  std::int32_t size() const { return size_; }
  double angle() const { return angle_; }
  float x_stretch() const { return x_stretch_; }
  float y_stretch() const { return y_stretch_; }
  CPoint center() const { return CPoint(center_x_, center_y_); }
  void set_flip_honour() { SetFlipHonour(true); }
};

TEST(BlockArc, Defaults) {
  Probe s;
  EXPECT_EQ(s.GetShapeType(), 112);
  EXPECT_EQ(s.IsCurve(), 1);
  EXPECT_EQ(s.GetGlyphCnt(), 1u);
  EXPECT_EQ(s.angle(), kPi);
  EXPECT_EQ(s.GetGlyphPercent(0, 0), 0.25f);
  EXPECT_EQ(s.GetGlyphPercentMin(0, 0), 0.0f);
  EXPECT_EQ(s.GetGlyphPercentMax(0, 0), 0.5f);
  EXPECT_EQ(s.GetGlyphPercent(0, 1), static_cast<float>(kPi));
  EXPECT_EQ(s.GetGlyphPercentMin(0, 1), static_cast<float>(kPi / 2));
  EXPECT_EQ(s.GetGlyphPercentMax(0, 1), static_cast<float>(3 * kPi / 2));
  EXPECT_EQ(s.GetGlyphDof(0), 2);
  EXPECT_EQ(s.GetGlyphDof(1), 0);
  EXPECT_EQ(s.GetGlyphPercent(1, 0), 0.0f);
  EXPECT_EQ(s.GetGlyphPercent(0, 2), 0.0f);
  // Square-space members are defined before the first sizing.
  EXPECT_EQ(s.size(), 0);
  EXPECT_EQ(s.radius(), 0);
  EXPECT_EQ(s.x_stretch(), 1.0f);
  EXPECT_EQ(s.y_stretch(), 1.0f);
}

TEST(BlockArc, DefaultOnTheWorkedRectangle) {
  Probe s;
  CRect r(0, 0, 200, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.size(), 200);
  EXPECT_EQ(s.center(), CPoint(100, 50));
  EXPECT_EQ(s.x_stretch(), 1.0f);
  EXPECT_EQ(s.y_stretch(), 2.0f);
  EXPECT_EQ(s.radius(), 50);
  // Inner arc 0..180 on radius 50 (k = 28), outer on 100 (k = 55), squashed
  // to half height about (100, 50): 28 / 2 + 50 = 64, 55 / 2 + 50 = 77.5 -> 78.
  const Points want = {{150, 50},  {150, 50}, {150, 64}, {128, 75}, {100, 75}, {72, 75},  {50, 64},
                       {50, 50},   {50, 50},  {0, 50},   {0, 50},   {0, 78},   {45, 100}, {100, 100},
                       {155, 100}, {200, 78}, {200, 50}, {200, 50}, {200, 50}, {150, 50}, {150, 50}};
  EXPECT_EQ(polycurve(s), want);
  EXPECT_EQ(raw_points(s), want);
  EXPECT_EQ(anchors(want), (Points{{150, 50}, {100, 75}, {50, 50}, {0, 50}, {100, 100}, {200, 50}, {150, 50}}));
  EXPECT_EQ(glyph0(s), CPoint(50, 50));
  EXPECT_EQ(s.GetSubpathNum(nullptr), 1u);
}

// A tall rectangle stretches x by 2: world x = square x / 2 + cx, rounded
// half away from zero.
TEST(BlockArc, DefaultOnATallRectangle) {
  Probe s;
  CRect r(0, 0, 100, 200);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.size(), 200);
  EXPECT_EQ(s.center(), CPoint(50, 100));
  EXPECT_EQ(s.x_stretch(), 2.0f);
  EXPECT_EQ(s.y_stretch(), 1.0f);
  EXPECT_EQ(s.radius(), 50);
  // Hand-computed: inner arc radius 50 (k = 28), outer 100 (k = 55), both
  // 0 to 180 degrees; 28 / 2 + 50 = 64, -28 / 2 + 50 = 36, 55 / 2 + 50 = 77.5
  // -> 78, -55 / 2 + 50 = 22.5 -> 23.
  const Points want = {{75, 100}, {75, 100},  {75, 128},  {64, 150},  {50, 150},  {36, 150}, {25, 128},
                       {25, 100}, {25, 100},  {0, 100},   {0, 100},   {0, 155},   {23, 200}, {50, 200},
                       {78, 200}, {100, 155}, {100, 100}, {100, 100}, {100, 100}, {75, 100}, {75, 100}};
  EXPECT_EQ(polycurve(s), want);
  EXPECT_EQ(glyph0(s), CPoint(25, 100));  // square (-50, 0)

  // World (25, 150) is square (-50, 50): angle 3 pi / 4, length round(70.71) + 1
  // = 72, percent 72 / 200 and R = trunc(200 * 0.36f + 0.5) = 72; the glyph at
  // (trunc(72 cos), trunc(72 sin)) = (-50, 50) maps back onto the pointer.
  CPoint to(25, 150);
  s.DragGlyph(0, &to);
  EXPECT_DOUBLE_EQ(s.angle(), 3 * kPi / 4);
  EXPECT_FLOAT_EQ(s.GetGlyphPercent(0, 0), 0.36f);
  EXPECT_EQ(s.radius(), 72);
  EXPECT_EQ(glyph0(s), CPoint(25, 150));
}

TEST(BlockArc, DegreesAreTruncated) {
  Probe s;
  CRect r(0, 0, 100, 100);
  s.Initialize(&r);
  s.SetAngle(2.0);  // 114.59 degrees: the arch spans 66 to 114
  s.AdjustShape(&r);
  const Points a = anchors(polycurve(s));
  // Inner arc ends on radius 25: 25 * (cos 66, sin 66) = (10.17, 22.84).
  // Two pieces, 66 to 90 and 90 to 114.
  EXPECT_EQ(a.front(), (tagPOINT{60, 73}));
  EXPECT_EQ(a[1], (tagPOINT{50, 75}));
  EXPECT_EQ(a[2], (tagPOINT{40, 73}));
  // The glyph keeps the exact angle: trunc(25 * cos 2) = -10, trunc(25 * sin 2) = 22.
  EXPECT_EQ(glyph0(s), CPoint(40, 72));
}

TEST(BlockArc, LimitsMakeAFullRing) {
  const struct {
    const char* name;
    double angle;
    tagPOINT seam_inner;
  } cases[] = {
      {"minimum: 90 to 90", kPi / 2, {50, 75}},        // inner start anchor at 90 degrees
      {"maximum: -90 to 270", 3 * kPi / 2, {50, 25}},  // at 270 degrees
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Probe s;
    CRect r(0, 0, 100, 100);
    s.Initialize(&r);
    s.SetAngle(c.angle);
    s.AdjustShape(&r);
    const Points p = polycurve(s);
    ASSERT_EQ(p.size(), 15u + 15u + 3u);  // two whole circles and the seam
    const Points a = anchors(p);
    EXPECT_EQ(a.front(), c.seam_inner);
    EXPECT_EQ(a.back(), c.seam_inner);
  }
}

TEST(BlockArc, SetAngleClamps) {
  const struct {
    double in, want;
  } cases[] = {{2.0, 2.0},
               {0.0, kPi / 2},
               {kPi / 2, kPi / 2},
               {10.0, 3 * kPi / 2},
               {std::numeric_limits<double>::quiet_NaN(), kPi / 2},
               {-std::numeric_limits<double>::infinity(), kPi / 2}};
  for (const auto& c : cases) {
    Probe s;
    s.SetAngle(c.in);
    EXPECT_EQ(s.angle(), c.want) << c.in;
  }
}

TEST(BlockArc, SetRadiusPercentClampsAndRecomputes) {
  Probe s;
  CRect r(0, 0, 200, 100);
  s.Initialize(&r);
  s.SetRadiusPercent(0.7f);
  EXPECT_EQ(s.GetGlyphPercent(0, 0), 0.5f);
  EXPECT_EQ(s.radius(), 100);
  s.SetRadiusPercent(-1.0f);
  EXPECT_EQ(s.radius(), 0);
  s.SetRadiusPercent(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(s.GetGlyphPercent(0, 0), 0.0f);
}

TEST(BlockArc, GlyphDragSetsAngleAndRadius) {
  struct Case {
    const char* name;
    CPoint to;
    double want_angle;
    float want_percent;
  };
  // On (0, 0, 100, 100): centre (50, 50), unit stretches.
  const Case cases[] = {
      {"left of the centre", CPoint(20, 50), kPi, 0.31f},            // (-30, 0): length 31
      {"straight down", CPoint(50, 80), kPi / 2, 0.31f},             // atan2 = pi / 2, the minimum
      {"onto the positive x axis", CPoint(80, 50), kPi / 2, 0.31f},  // a = 0
      {"lower right", CPoint(60, 60), kPi / 2, 0.15f},               // pi / 4, length 14 + 1
      {"upper right", CPoint(60, 40), 3 * kPi / 2, 0.15f},           // 7 pi / 4
      {"onto the centre", CPoint(50, 50), kPi / 2, 0.01f},           // angle undefined: atan2 gives 0
      {"outside the circle", CPoint(50, -1000), 3 * kPi / 2, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe s;
    CRect r(0, 0, 100, 100);
    s.Initialize(&r);
    CPoint to = c.to;
    s.DragGlyph(7, &to);  // the glyph number is not looked at
    EXPECT_DOUBLE_EQ(s.angle(), c.want_angle);
    EXPECT_FLOAT_EQ(s.GetGlyphPercent(0, 0), c.want_percent);
  }
  Probe s;
  CRect r(0, 0, 100, 100);
  s.Initialize(&r);
  CPoint to(50, -1000);
  s.DragGlyph(0, &to);
  EXPECT_EQ(s.radius(), 50);  // trunc(100 * 0.5 + 0.5)
}

TEST(BlockArc, GlyphPercentStoresUnclamped) {
  Probe s;
  CRect r(0, 0, 100, 100);
  s.Initialize(&r);
  s.SetGlyphPercent(0, 0, 0.9f);
  s.SetGlyphPercent(0, 1, 6.0f);
  EXPECT_EQ(s.GetGlyphPercent(0, 0), 0.9f);
  EXPECT_EQ(s.angle(), 6.0);
  EXPECT_EQ(s.radius(), 25);  // not recomputed until the next resize
  s.SetGlyphPercent(1, 0, 0.1f);
  s.SetGlyphPercent(0, 2, 0.1f);
  EXPECT_EQ(s.GetGlyphPercent(0, 0), 0.9f);
  s.AdjustShape(&r);
  EXPECT_EQ(s.radius(), 90);
}

// An angle stored unclamped that is not finite renders and places the glyph
// as the minimum angle does; a huge finite one saturates to whole degrees.
TEST(BlockArc, WildAnglesStayDefined) {
  Probe ref;
  CRect r(0, 0, 100, 100);
  ref.Initialize(&r);
  ref.SetAngle(kPi / 2);
  ref.AdjustShape(&r);
  const float wild[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()};
  for (float v : wild) {
    SCOPED_TRACE(v);
    Probe s;
    s.Initialize(&r);
    s.SetGlyphPercent(0, 1, v);
    s.AdjustShape(&r);
    EXPECT_EQ(raw_points(s), raw_points(ref));
    EXPECT_EQ(glyph0(s), glyph0(ref));
  }
  for (float v : {1e30f, -1e30f, 1e7f}) {
    SCOPED_TRACE(v);
    Probe s;
    s.Initialize(&r);
    s.SetGlyphPercent(0, 1, v);
    s.AdjustShape(&r);
    const Points p = polycurve(s);
    ASSERT_GE(p.size(), 15u);
    EXPECT_EQ(p.size() % 3, 0u);
    // Within the circle's Bezier hull: controls reach at most 1.14 radii out.
    for (const tagPOINT& q : p) EXPECT_LE(std::hypot(q.x - 50, q.y - 50), 58.0);
  }
}

TEST(BlockArc, NegativeRadiusDrawsTheInnerArcOnTheCentre) {
  Probe s;
  CRect r(0, 0, 100, 100);
  s.Initialize(&r);
  s.SetGlyphPercent(0, 0, -0.3f);
  s.AdjustShape(&r);
  const Points p = polycurve(s);
  ASSERT_EQ(p.size(), 6u + 9u + 3u);  // zero-radius result, the outer half circle, the seam
  EXPECT_EQ(Points(p.begin(), p.begin() + 6), Points(6, tagPOINT{50, 50}));
}

TEST(BlockArc, VerticalFlipOpensTheOtherWay) {
  Probe s;
  s.set_flip_honour();
  CRect r(0, 100, 200, 0);  // flip code 2
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.y_stretch(), -2.0f);
  EXPECT_EQ(anchors(polycurve(s)), (Points{{150, 50}, {100, 25}, {50, 50}, {0, 50}, {100, 0}, {200, 50}, {150, 50}}));
  // The glyph at pi lies on the horizontal axis either way; a drag mirrors:
  // world (100, 35) is square (0, 30), straight down, the minimum.
  EXPECT_EQ(glyph0(s), CPoint(50, 50));
  CPoint to(100, 35);
  s.DragGlyph(0, &to);
  EXPECT_DOUBLE_EQ(s.angle(), kPi / 2);
  EXPECT_FLOAT_EQ(s.GetGlyphPercent(0, 0), 0.155f);  // 31 / 200
}

TEST(BlockArc, UnsizedShapeIsSafe) {
  // Before any sizing S = 0: a drag gives the maximum radius, and both arcs
  // are the kernel's zero-radius result on the origin.
  Probe s;
  CPoint to(5, 5);
  s.DragGlyph(0, &to);
  EXPECT_EQ(s.GetGlyphPercent(0, 0), 0.5f);
  EXPECT_DOUBLE_EQ(s.angle(), kPi / 2);  // pi / 4 clamps to the minimum
  EXPECT_EQ(polycurve(s), Points(15, tagPOINT{0, 0}));
}

TEST(BlockArc, ContainerIsTheInitialRectangle) {
  Probe s;
  CRect r(0, 0, 200, 100);
  s.Initialize(&r);
  CRect bigger(0, 0, 300, 300);
  s.AdjustShape(&bigger);
  CRect c;
  s.GetContainerRect(&c);
  EXPECT_EQ(c, CRect(0, 0, 200, 100));
}

TEST(BlockArc, StraightFormIsTheFlattenedArch) {
  Probe s;
  CRect r(0, 0, 200, 100);
  s.Initialize(&r);
  CPoint* p = nullptr;
  unsigned int* sizes = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(s._ConvertToPolyPolyline(&p, &sizes, &n), 1);
  ASSERT_EQ(n, 1u);
  const Points pts = to_points(p, sizes[0]);
  ShapeFree(p);
  ShapeFree(sizes);
  ASSERT_GT(pts.size(), 7u);
  EXPECT_EQ(pts.front(), (tagPOINT{150, 50}));
  EXPECT_EQ(pts.back(), (tagPOINT{150, 50}));
  // The radial edges survive flattening as straight runs.
  bool has_left_edge = false;
  for (size_t i = 1; i < pts.size(); ++i) {
    if (pts[i - 1] == (tagPOINT{50, 50}) && pts[i] == (tagPOINT{0, 50})) has_left_edge = true;
  }
  EXPECT_TRUE(has_left_edge);
}

TEST(BlockArc, CopiesAreIndependent) {
  Probe s;
  CRect r(0, 0, 200, 100);
  s.Initialize(&r);
  s.SetAngle(2.0);
  CShapeBlockArc copy(s);
  CShapeBlockArc assigned;
  assigned = s;
  CShapeBlockArc& self = assigned;
  assigned = self;
  CPoint to(100, 90);
  s.DragGlyph(0, &to);
  EXPECT_EQ(copy.GetGlyphPercent(0, 1), 2.0f);
  EXPECT_EQ(assigned.GetGlyphPercent(0, 1), 2.0f);
  EXPECT_EQ(assigned.GetShapeType(), 112);
  EXPECT_NE(s.GetGlyphPercent(0, 1), 2.0f);
}

}  // namespace
