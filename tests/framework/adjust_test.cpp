/*
 * Checks how shapes with one or two draggable glyphs turn drags and setter calls into percents,
 * and percents into integer sizes and glyph positions. The two subclasses expose the computed
 * sizes; each test usually initialises one on a rectangle, changes it and reads the state back.
 * Drags and the named percent setters clamp to a range, while SetGlyphPercent stores its value raw
 * and leaves the sizes stale until AdjustShape runs. With two glyphs the ranges are linked: the X
 * percent is the ceiling of Y, and the Y percent is the floor of X.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pavlshape/smart.h"
#include "support.h"

namespace {

// One adjustment with bounds chosen by the test; exposes the sizes.
class One : public CShapeSmart1Glyph {
 public:
  One(float p, float lo, float hi) : CShapeSmart1Glyph(CLiveShape::SHAPETYPE(0)) {
    x_percent_ = p;
    x_min_ = lo;
    x_max_ = hi;
  }
  int xs() const { return x_size_; }
  int ys() const { return y_size_; }
  int w() const { return width_; }
};

class Two : public CShapeSmart2Glyph {
 public:
  Two() : CShapeSmart2Glyph(CLiveShape::SHAPETYPE(21)) {}
  int xs() const { return x_size_; }
  int ys() const { return y_size_; }
  int zs() const { return z_size_; }
  int w() const { return width_; }
  int h() const { return height_; }
};

// An index past the end fails the test and yields (-1, -1), so the array is never read out of
// bounds.
tagPOINT glyph(CLiveShape& s, unsigned int g) {
  CPoint* p = nullptr;
  const unsigned int n = s.GetGlyphPts(&p);
  EXPECT_LT(g, n);
  return g < n ? p[g] : tagPOINT{-1, -1};
}

TEST(OneAdjustment, DragSetsClampedPercentAndSize) {
  One s(0.5f, 0.0f, 1.0f);
  CRect r(100, 0, 300, 40);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(glyph(s, 0), (tagPOINT{200, 40}));
  CPoint to(150, 999);
  // Only x counts: (150 - 100) / 200 = 0.25. The glyph stays on the bottom edge at y 40 whatever y
  // the drag carries.
  s.DragGlyph(0, &to);
  EXPECT_EQ(s.GetXPercent(), 0.25f);
  EXPECT_EQ(s.xs(), 50);
  EXPECT_EQ(glyph(s, 0), (tagPOINT{150, 40}));

  struct Case {
    int x;
    float percent;
  };
  // Over a width of 200 from x 100, x 50 gives -0.25 and x 900 gives 4, so both clamp to an end of
  // the range.
  const Case cases[] = {{50, 0.0f}, {300, 1.0f}, {900, 1.0f}, {100, 0.0f}};
  for (const Case& c : cases) {
    CPoint p(c.x, 0);
    s.DragGlyph(7, &p);  // every index drags glyph 0
    EXPECT_EQ(s.GetXPercent(), c.percent) << c.x;
  }
}

TEST(OneAdjustment, SetterClampsAndGlyphSetterDoesNot) {
  One s(0.2f, 0.1f, 0.5f);
  CRect r(0, 0, 100, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  s.SetXPercent(0.1f);
  EXPECT_EQ(s.GetXPercent(), 0.1f);
  s.SetXPercent(0.5f);
  EXPECT_EQ(s.GetXPercent(), 0.5f);
  s.SetXPercent(2.0f);
  EXPECT_EQ(s.GetXPercent(), 0.5f);
  // NaN compares false with both limits, yet it must not be stored: it settles at the minimum.
  s.SetXPercent(std::nanf(""));
  EXPECT_EQ(s.GetXPercent(), 0.1f);
  EXPECT_EQ(s.xs(), 10);

  s.SetGlyphPercent(0, 0, 2.0f);
  EXPECT_EQ(s.GetGlyphPercent(0, 0), 2.0f);
  EXPECT_EQ(s.xs(), 10);  // stale until the next sizing
  EXPECT_EQ(s.GetGlyphPercent(1, 0), 0.0f);
  EXPECT_EQ(s.GetGlyphPercent(0, 1), 0.0f);
  EXPECT_EQ(s.GetGlyphPercentMax(0, 0), 0.5f);
  EXPECT_EQ(s.GetGlyphDof(0), 1);
  EXPECT_EQ(s.GetGlyphDof(1), 0);
  // Sizing uses the stored percent as it is, past the 0.5 maximum: 100 * 2 = 200.
  s.AdjustShape(&r);
  EXPECT_EQ(s.xs(), 200);

  // Unclamped percents of any size reach the sizes safely.
  s.SetGlyphPercent(0, 0, std::numeric_limits<float>::infinity());
  s.AdjustShape(&r);
  // The infinite product must saturate, because converting it straight to int is undefined
  // behaviour.
  EXPECT_EQ(s.xs(), std::numeric_limits<int>::max());
  s.SetGlyphPercent(0, 0, std::nanf(""));
  s.AdjustShape(&r);
  EXPECT_EQ(s.xs(), 0);
}

TEST(OneAdjustment, SizesTruncateTowardZero) {
  struct Case {
    CRect rect;
    bool honour;
    float percent;
    int size;
  };
  // Half of 101 is 50.5, which becomes 50; the mirrored -50.5 becomes -50, where rounding down
  // would give -51.
  const Case cases[] = {
      {{0, 0, 101, 10}, false, 0.5f, 50},
      {{101, 0, 0, 10}, true, 0.5f, -50},  // mirrored and honoured: negative width
      {{101, 0, 0, 10}, false, 0.5f, 50},  // mirrored, not honoured
      {{0, 0, 10, 10}, false, 0.7f, 6},    // 0.7f is slightly below 0.7
  };
  for (const Case& c : cases) {
    One s(c.percent, 0.0f, 1.0f);
    s.SetFlipHonour(c.honour);
    CRect r = c.rect;
    ASSERT_EQ(s.Initialize(&r), 1);
    EXPECT_EQ(s.xs(), c.size);
  }
}

TEST(OneAdjustment, HonouredMirrorNeedsDragsLeftOfTheEdge) {
  One s(0.25f, 0.0f, 1.0f);
  s.SetFlipHonour(true);
  CRect r(200, 0, 0, 10);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.w(), -200);
  EXPECT_EQ(glyph(s, 0), (tagPOINT{-50, 10}));
  CPoint left(-100, 0);
  // With a width of -200 measured from x 0, -100 / -200 = 0.5.
  s.DragGlyph(0, &left);
  EXPECT_EQ(s.GetXPercent(), 0.5f);
  CPoint inside(50, 0);
  // A point inside the rectangle gives 50 / -200 = -0.25, which clamps to the minimum.
  s.DragGlyph(0, &inside);
  EXPECT_EQ(s.GetXPercent(), 0.0f);
}

// Without Initialize there is no width to divide by, but the percent must still end within its
// limits.
TEST(OneAdjustment, NeverSizedShapeClampsDrags) {
  One s(0.5f, 0.1f, 0.9f);
  CPoint right(10, 0);
  s.DragGlyph(0, &right);
  EXPECT_EQ(s.GetXPercent(), 0.9f);
  CPoint origin(0, 0);
  s.DragGlyph(0, &origin);
  EXPECT_EQ(s.GetXPercent(), 0.1f);
}

TEST(TwoAdjustments, DefaultsSizesAndGlyphs) {
  Two s;
  CRect r(0, 0, 300, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.w(), 100);
  EXPECT_EQ(s.h(), 0);
  EXPECT_EQ(s.xs(), 20);
  EXPECT_EQ(s.ys(), 10);
  EXPECT_EQ(s.zs(), 20);
  // Glyph 0 is the X size left of the centre line, 150 - 20, on the bottom edge. Glyph 1 is at 150
  // - 10 and 100 - 20, so it carries both Y and Z.
  EXPECT_EQ(glyph(s, 0), (tagPOINT{130, 100}));
  EXPECT_EQ(glyph(s, 1), (tagPOINT{140, 80}));
  EXPECT_EQ(s.GetShapeType(), CLiveShape::SHAPETYPE(21));
}

TEST(TwoAdjustments, DragsKeepYBelowX) {
  Two s;
  CRect r(0, 0, 300, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  // (150 - 125) / 100 = 0.25, and the ceiling of Y moves along with it.
  CPoint g0(125, 0);
  s.DragGlyph(0, &g0);
  EXPECT_EQ(s.GetXPercent(), 0.25f);
  EXPECT_EQ(s.GetYPercentMax(), 0.25f);
  CPoint g0b(145, 0);
  s.DragGlyph(0, &g0b);
  EXPECT_EQ(s.GetXPercent(), 0.1f);  // the X minimum is the Y percent

  // On the centre line at the bottom both percents come out as 0, so Y and Z rise to their
  // minimums of 0.02 and 0.05.
  CPoint g1(150, 100);
  s.DragGlyph(1, &g1);
  EXPECT_EQ(s.GetYPercent(), 0.02f);
  EXPECT_EQ(s.GetXPercentMin(), 0.02f);
  EXPECT_EQ(s.GetZPercent(), 0.05f);
  EXPECT_EQ(s.ys(), 1);  // 100 * 0.02f truncates to 1
  EXPECT_EQ(s.zs(), 5);

  CPoint other(0, 0);
  s.DragGlyph(2, &other);
  EXPECT_EQ(s.GetYPercent(), 0.02f);
  EXPECT_EQ(s.GetXPercent(), 0.1f);
}

TEST(TwoAdjustments, SettersFollowTheLinks) {
  Two s;
  CRect r(0, 0, 300, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  s.SetXPercent(0.15f);
  // The ceiling of Y is now the X percent, so 0.3 is cut to 0.15.
  s.SetYPercent(0.3f);
  EXPECT_EQ(s.GetYPercent(), 0.15f);
  s.SetZPercent(std::nanf(""));
  EXPECT_EQ(s.GetZPercent(), 0.05f);

  s.SetGlyphPercent(1, 1, 0.9f);
  EXPECT_EQ(s.GetZPercent(), 0.9f);
  EXPECT_EQ(s.GetGlyphPercent(1, 1), 0.9f);
  // Writing Y through the glyph setter skips both the clamp and the link, so the floor of X keeps
  // its earlier value.
  s.SetGlyphPercent(1, 0, 0.7f);
  EXPECT_EQ(s.GetXPercentMin(), 0.15f);  // no link update
  EXPECT_EQ(s.GetGlyphPercent(0, 1), 0.0f);
  EXPECT_EQ(s.GetGlyphPercent(2, 0), 0.0f);
  EXPECT_EQ(s.GetGlyphPercentMin(1, 0), 0.02f);
  EXPECT_EQ(s.GetGlyphPercentMax(1, 1), 0.25f);
  EXPECT_EQ(s.GetGlyphDof(1), 2);
  EXPECT_EQ(s.GetGlyphDof(2), 0);
  EXPECT_EQ(s.GetWPercent(), 0.0f);
}

TEST(TwoAdjustments, CopyKeepsPercentsAndType) {
  Two s;
  CRect r(0, 0, 300, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  s.SetZPercent(0.25f);
  Two copy(s);
  EXPECT_EQ(copy.GetZPercent(), 0.25f);
  // The size is copied along with the percent, with no new sizing: 100 * 0.25 = 25.
  EXPECT_EQ(copy.zs(), 25);
  EXPECT_EQ(copy.GetShapeType(), CLiveShape::SHAPETYPE(21));
  Two assigned;
  assigned = s;
  EXPECT_EQ(assigned.GetZPercent(), 0.25f);
}

}  // namespace
