/*
 * Checks the integer geometry of CShapeWave against outlines worked out by hand, from the
 * amplitude percentage to the rendered points. The tests follow one path: Initialize takes a
 * rectangle, the percentage times the height gives the truncated amplitude Ys, and the outline,
 * glyph and container follow from Ys. A drag or SetXPercent refreshes Ys at once, whereas
 * SetGlyphPercent only stores its value until AdjustShape runs. Below, l, t, r and b are the
 * rectangle's edges, H is its signed height and e is a third of its width, rounded up.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "pavlshape/pavlshape.h"
#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using namespace shape_checks;

// The using-declarations make the inherited converters callable from the tests, and ys() and xs()
// read the computed sizes without a render.
struct Probe : CShapeWave {
  using CShapeWave::_ConvertToPolycurve;
  using CShapeWave::_ConvertToPolyline;
  std::int32_t ys() const { return y_size_; }
  std::int32_t xs() const { return x_size_; }
  void set_flip_honour() { SetFlipHonour(true); }
};

// Each corner stands three times, as incoming control, node and outgoing control. With controls on
// their nodes the edges are straight, and the last triple repeats the first to close the outline.
const Points kRectangle300x100 = {{0, 0},     {0, 0},   {0, 0},   {300, 0}, {300, 0}, {300, 0}, {300, 100}, {300, 100},
                                  {300, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 0},   {0, 0},   {0, 0}};

TEST(Wave, Defaults) {
  CShapeWave s;
  EXPECT_EQ(s.GetShapeType(), 73);
  EXPECT_EQ(s.IsCurve(), 1);
  EXPECT_EQ(s.GetXPercent(), 0.25f);
  EXPECT_EQ(s.GetXPercentMin(), 0.0f);
  // These limits bound a drag, as the Drags cases show, but not SetGlyphPercent.
  EXPECT_EQ(s.GetXPercentMax(), 0.95f);
  EXPECT_EQ(s.GetGlyphCnt(), 1u);
  EXPECT_EQ(s.GetGlyphDof(0), 1);
  EXPECT_EQ(s.GetGlyphDof(1), 0);
  EXPECT_EQ(s.GetYPercent(), 0.0f);
}

TEST(Wave, WorkedRectangle) {
  Probe s;
  CRect r(0, 0, 300, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.ys(), 25);  // trunc(100 * 0.25); e = (300 + 2) / 3 = 100
  // The lower wave runs from (0, 75) to (300, 100) with its controls at b + 2 Ys = 150 and b - 3
  // Ys = 25. The upper one returns from (300, 25) to (0, 0) with controls at t - 2 Ys = -50 and t
  // + 3 Ys = 75.
  const Points want = {{0, 0},     {0, 0},    {0, 0},    {0, 75},    {0, 75},   {100, 150}, {200, 25}, {300, 100},
                       {300, 100}, {300, 25}, {300, 25}, {200, -50}, {100, 75}, {0, 0},     {0, 0}};
  EXPECT_EQ(polycurve(s), want);
  EXPECT_EQ(raw_points(s), want);  // curve mode renders the single curve
  EXPECT_EQ(s.GetSubpathNum(nullptr), 1u);
  EXPECT_EQ(glyph0(s), CPoint(0, 75));
  // At or below the threshold the container keeps the full width and loses Ys at the top and at
  // the bottom.
  EXPECT_EQ(container(s), CRect(0, 25, 300, 75));
  EXPECT_EQ(s.xs(), 0);  // the X size is never computed
}

TEST(Wave, WaveLengthRoundsUp) {
  Probe s;
  CRect r(0, 0, 301, 100);
  s.Initialize(&r);
  const Points p = polycurve(s);
  EXPECT_EQ(p[5], (tagPOINT{101, 150}));  // e = (301 + 2) / 3 = 101
  EXPECT_EQ(p[6], (tagPOINT{200, 25}));   // r - e
}

TEST(Wave, CentredContainerAboveTheThreshold) {
  Probe s;
  CRect r(0, 0, 300, 100);
  s.Initialize(&r);
  s.SetXPercent(0.6f);
  EXPECT_EQ(s.ys(), 60);
  // f = 1 - 0.6f just below 0.4: 300 * f * 0.2f just below 24, 100 * f * 0.2f just below 8.
  EXPECT_EQ(container(s), CRect(127, 43, 173, 57));
  // The comparison is with the double 0.49, which the float 0.49 exceeds:
  // trunc(300 * 0.51 * 0.2) = 30, trunc(100 * 0.51 * 0.2) = 10.
  s.SetXPercent(0.49f);
  EXPECT_EQ(container(s), CRect(120, 40, 180, 60));
  s.SetXPercent(0.48f);  // Ys = trunc(47.99999...) = 47
  EXPECT_EQ(container(s), CRect(0, 47, 300, 53));
}

TEST(Wave, ZeroAmplitudeIsThePlainRectangle) {
  Probe s;
  CRect r(0, 0, 300, 100);
  s.Initialize(&r);
  CPoint to(123, 100);  // onto b
  // The drag gives (b - y) / H = (100 - 100) / 100 = 0, and x = 123 plays no part.
  s.DragGlyph(0, &to);
  EXPECT_EQ(s.GetXPercent(), 0.0f);
  EXPECT_EQ(s.ys(), 0);
  EXPECT_EQ(raw_points(s), kRectangle300x100);
}

TEST(Wave, Drags) {
  struct Case {
    const char* name;
    unsigned int glyph;
    CPoint to;
    float want;
  };
  const Case cases[] = {
      {"toward t", 0, CPoint(0, 60), 0.4f},  // (100 - 60) / 100
      {"far toward t", 0, CPoint(0, -1000), 0.95f},
      {"below b", 0, CPoint(0, 150), 0.0f},
      {"x and glyph number ignored", 5, CPoint(9999, 60), 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh shape for each case, so that no drag starts from the result of the one before.
    Probe s;
    CRect r(0, 0, 300, 100);
    s.Initialize(&r);
    CPoint to = c.to;
    s.DragGlyph(c.glyph, &to);
    EXPECT_FLOAT_EQ(s.GetXPercent(), c.want);
  }
}

TEST(Wave, GlyphPercentStoresUnclamped) {
  Probe s;
  CRect r(0, 0, 300, 100);
  s.Initialize(&r);
  s.SetGlyphPercent(0, 0, 2.0f);
  EXPECT_EQ(s.GetGlyphPercent(0, 0), 2.0f);
  EXPECT_EQ(s.ys(), 25);  // stale until the next resize
  s.AdjustShape(&r);
  EXPECT_EQ(s.ys(), 200);
  // An index beyond the wave's single glyph reads as 0.
  EXPECT_EQ(s.GetGlyphPercent(1, 0), 0.0f);
  s.SetXPercent(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(s.GetXPercent(), 0.0f);
}

TEST(Wave, NaNPercentGivesACollapsedCentredContainer) {
  // NaN fails "at most 0.49"; the centred form's products are NaN and
  // convert to 0.
  Probe s;
  CRect r(0, 0, 300, 100);
  s.Initialize(&r);
  s.SetGlyphPercent(0, 0, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(container(s), CRect(150, 50, 150, 50));
  s.AdjustShape(&r);
  EXPECT_EQ(s.ys(), 0);
  EXPECT_EQ(raw_points(s), kRectangle300x100);
}

TEST(Wave, HugeUnclampedAmplitudeSaturates) {
  Probe s;
  CRect r(0, -kShapeCoordMax, 10, kShapeCoordMax);
  s.Initialize(&r);
  s.SetGlyphPercent(0, 0, 1e30f);
  s.AdjustShape(&r);
  // The product is far above the 32-bit range, so Ys is pinned to the maximum instead of wrapping,
  // and the sums built on it must saturate too.
  EXPECT_EQ(s.ys(), std::numeric_limits<std::int32_t>::max());
  const Points p = polycurve(s);
  EXPECT_EQ(p[5].y, std::numeric_limits<std::int32_t>::max());  // b + 2 Ys
  EXPECT_EQ(p[6].y, std::numeric_limits<std::int32_t>::min());  // b - 3 Ys
  EXPECT_EQ(glyph0(s).y, kShapeCoordMax - std::numeric_limits<std::int32_t>::max());
}

TEST(Wave, VerticalFlipHonoured) {
  Probe s;
  s.set_flip_honour();
  // The edges still read t = 0 and b = 100, but H is -100, so Ys is negative and b - Ys lands
  // below the rectangle at 125.
  CRect r(0, 100, 300, 0);  // flip code 2
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.ys(), -25);
  EXPECT_EQ(polycurve(s)[3], (tagPOINT{0, 125}));  // (l, b - Ys)
  EXPECT_EQ(glyph0(s), CPoint(0, 125));
  CPoint to(0, 150);  // b - y = -50, over H = -100
  s.DragGlyph(0, &to);
  EXPECT_FLOAT_EQ(s.GetXPercent(), 0.5f);
}

TEST(Wave, StraightFormIsTheFlattenedWave) {
  Probe s;
  CRect r(0, 0, 300, 100);
  s.Initialize(&r);
  const Points p = polyline(s);
  ASSERT_GT(p.size(), 5u);
  EXPECT_EQ(p.front(), (tagPOINT{0, 0}));
  EXPECT_EQ(p.back(), (tagPOINT{0, 0}));  // closed: the curve ends where it starts
  EXPECT_EQ(p[1], (tagPOINT{0, 75}));     // straight down the l edge
  // The same outline as a one-subpath poly-polyline.
  CPoint* pp = nullptr;
  unsigned int* sizes = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(s._ConvertToPolyPolyline(&pp, &sizes, &n), 1);
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(to_points(pp, sizes[0]), p);
  // The caller owns both arrays and releases them with ShapeFree.
  ShapeFree(pp);
  ShapeFree(sizes);
  // With zero amplitude the flattened rectangle is its five corners.
  CPoint to(0, 100);
  s.DragGlyph(0, &to);
  EXPECT_EQ(polyline(s), (Points{{0, 0}, {300, 0}, {300, 100}, {0, 100}, {0, 0}}));
}

TEST(Wave, CopiesAreIndependent) {
  Probe s;
  CRect r(0, 0, 300, 100);
  s.Initialize(&r);
  CShapeWave copy(s);
  CShapeWave assigned;
  assigned = s;
  CPoint to(0, 100);
  s.DragGlyph(0, &to);
  EXPECT_EQ(copy.GetXPercent(), 0.25f);
  EXPECT_EQ(assigned.GetShapeType(), 73);
  EXPECT_NE(raw_points(copy), raw_points(s));
  // Rebuilding the copy from its own percentage must still give b - Ys = 75, untouched by the drag
  // on s.
  copy.AdjustShape(&r);
  EXPECT_EQ(raw_points(copy)[3], (tagPOINT{0, 75}));
}

}  // namespace
