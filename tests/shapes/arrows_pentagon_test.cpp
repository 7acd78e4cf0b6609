/*
 * Pins down two arrow shapes, a pentagon and a chevron, whose outlines both depend on a single
 * adjustable fraction, the X percent. One table of class descriptions feeds the property checks
 * shared with the other arrows, while the remaining tests build the shapes directly and compare
 * exact coordinates. A shape is constructed, optionally told to honour flips, given its rectangle
 * by Initialize, changed by a setter or a drag, and laid out again by AdjustShape before its
 * points are read. Each case constructs its own shapes, so no state passes from one test to
 * another.
 */
#include "pavlshape/arrows_pentagon.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "shapes/arrow_checks.h"
#include "shapes/literal_cases.h"
#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using arrow_checks::Kind;
using namespace shape_checks;

// w = 600, h = 300, cy = 350.
const CRect kRect(100, 200, 700, 500);

// The numbers are the type code, the glyph count and the points per subpath. The closing point, a
// repeat of the first, is counted, so the pentagon's five corners give 6 and the chevron's six
// give 7. No coupled check is passed, because a lone percent has no other percent to limit it.
std::vector<Kind> kinds() {
  return {
      arrow_checks::kind<CShapeArrowPentagon>("pentagon", 27, 1, {6}),
      arrow_checks::kind<CShapeArrowChevron>("chevron", 28, 1, {7}),
  };
}

// Reads the shapes before any Initialize, so the values checked are those the constructor leaves.
TEST(PentagonArrows, DefaultsAndTypes) {
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    std::unique_ptr<CLiveShape> s = k.make();
    EXPECT_EQ(s->GetShapeType(), k.type);
    EXPECT_EQ(s->GetXPercent(), 0.75f);
    EXPECT_EQ(s->GetXPercentMin(), 0.0f);
    EXPECT_EQ(s->GetXPercentMax(), 1.0f);
    EXPECT_EQ(s->GetGlyphDof(0), 1);
    // Index 1 is one past the sole glyph; an index out of range must report zero axes.
    EXPECT_EQ(s->GetGlyphDof(1), 0);
    EXPECT_EQ(s->HasCurve(), 0);
  }
}

// The base of the point lies at left + xs = 100 + 450 = 550, and the tip stays at the right edge
// at mid-height, (700, 350). The chevron's notch is at right - xs = 700 - 450 = 250.
TEST(PentagonArrows, OutlinesOnTheOrdinaryRectangle) {
  // xs = trunc(600 * 0.75) = 450
  CShapeArrowPentagon p;
  CRect r = kRect;
  ASSERT_EQ(p.Initialize(&r), 1);
  EXPECT_EQ(raw_points(p), (Points{{100, 500}, {550, 500}, {700, 350}, {550, 200}, {100, 200}, {100, 500}}));
  // The pentagon's container ends at the base of the point, x = 550, and leaves out the tip at
  // 700.
  EXPECT_EQ(container(p), CRect(100, 200, 550, 500));
  tagPOINT* g = nullptr;
  ASSERT_EQ(p.GetGlyphPts(&g), 1u);
  EXPECT_EQ(g[0], (tagPOINT{550, 500}));

  CShapeArrowChevron c;
  ASSERT_EQ(c.Initialize(&r), 1);
  EXPECT_EQ(raw_points(c),
            (Points{{100, 500}, {550, 500}, {700, 350}, {550, 200}, {100, 200}, {250, 350}, {100, 500}}));
  // The chevron's container is the rectangle of the last Initialize.
  CRect bigger(0, 0, 800, 600);
  c.AdjustShape(&bigger);
  EXPECT_EQ(container(c), kRect);
}

// At either extreme some corners coincide, yet they must stay in the outline as separate points,
// since callers index them by position: 1 is the lower end of the base, 5 the chevron's notch.
TEST(PentagonArrows, ExtremesKeepThePointCount) {
  struct Case {
    float x;
    tagPOINT base, notch;
  };
  // X 1.0: the point's base at r, notch at (l, cy); X 0: base at l, notch at the tip
  const Case cases[] = {{1.0f, {700, 500}, {100, 350}}, {0.0f, {100, 500}, {700, 350}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    CShapeArrowPentagon p;
    CShapeArrowChevron v;
    CRect r = kRect;
    ASSERT_EQ(p.Initialize(&r), 1);
    ASSERT_EQ(v.Initialize(&r), 1);
    p.SetXPercent(c.x);
    v.SetXPercent(c.x);
    // The points are read after a fresh layout, so that they reflect the percent just set.
    p.AdjustShape(&r);
    v.AdjustShape(&r);
    const Points pp = raw_points(p);
    const Points vp = raw_points(v);
    ASSERT_EQ(pp.size(), 6u);
    ASSERT_EQ(vp.size(), 7u);
    EXPECT_EQ(pp[1], c.base);
    EXPECT_EQ(vp[5], c.notch);
  }
}

// The first two cases share x = 400 and differ in y, above and below the rectangle, and both must
// give (400 - 100) / 600 = 0.5. At x = 40 the quotient is -0.1, which clamps to 0.
TEST(PentagonArrows, DragUsesOnlyTheX) {
  struct Case {
    CPoint to;
    float x;
  };
  // (x - 100) / 600, clamped to [0, 1]
  const Case cases[] = {
      {CPoint(400, 10), 0.5f}, {CPoint(400, 900), 0.5f}, {CPoint(40, 350), 0.0f}, {CPoint(kShapeCoordMax, 350), 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
    CShapeArrowChevron s;
    CRect r = kRect;
    ASSERT_EQ(s.Initialize(&r), 1);
    CPoint p = c.to;
    s.DragGlyph(0, &p);
    EXPECT_EQ(s.GetXPercent(), c.x);
  }
  CShapeArrowPentagon s;
  CRect r = kRect;
  ASSERT_EQ(s.Initialize(&r), 1);
  // The two ways of setting the percent differ: the glyph interface stores 3.0 as given, while the
  // named setter replaces NaN with 0, the lower limit.
  s.SetGlyphPercent(0, 0, 3.0f);
  EXPECT_EQ(s.GetGlyphPercent(0, 0), 3.0f);
  s.SetXPercent(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(s.GetXPercent(), 0.0f);
}

TEST(PentagonArrows, HonouredFlipSignsTheSize) {
  // Flip code 1 honoured: W = -600, xs = -450.
  CShapeArrowPentagon s;
  // Must come before Initialize, because the outline is read straight after it with no further
  // AdjustShape.
  s.SetFlipHonour(true);
  CRect raw(700, 200, 100, 500);
  ASSERT_EQ(s.Initialize(&raw), 1);
  // The negative size is added to the normalised left edge: 100 - 450 = -350, outside the
  // rectangle. The container takes the same x as its right side, so its right is less than its
  // left and it must not be treated as a normalised rectangle.
  EXPECT_EQ(raw_points(s)[1], (tagPOINT{-350, 500}));
  EXPECT_EQ(container(s), CRect(100, 200, -350, 500));
}

TEST(PentagonArrows, NeverSizedShapesAreSafe) {
  for (const Kind& k : kinds()) arrow_checks::never_sized(k);
}

// Seven rectangles, four flip codes and both honour settings make 56 runs for each class.
TEST(PentagonArrows, PropertiesHoldEverywhere) {
  for (const Kind& k : kinds()) arrow_checks::sweep(k);
}

// Checks point counts and closed outlines, not coordinates, since no particular position is
// promised for such percents.
TEST(PentagonArrows, UnclampedPercentsStayDefined) {
  for (const Kind& k : kinds()) arrow_checks::unclamped_percents_render(k);
}

}  // namespace

namespace {

// Values computed outside the repository from the formulas (commit 6ac0fa3).
// Single-precision percents, truncation toward zero, on an odd-sized rectangle
// with negative coordinates, (-301, -104, 200, 97): w = 501, h = 201,
// cx = -101 / 2 = -50 and cy = -7 / 2 = -3 (truncated, not floored), given
// plainly and mirrored with the flip-honour bit set, then dragged off the
// glyphs and beyond.
TEST(PentagonArrows, OddRectangleNegativeCoordinatesAndHonouredFlips) {
  // Each case lists the raw rectangle, the honour flag, the expected outline, container and
  // glyphs, then drags with the four percents (X second) and the same three results. At first xs =
  // trunc(501 * 0.75) = 375, so the base is at -301 + 375 = 74. Dragging to x = 37 stores 338 /
  // 501, whose single-precision product with 501 falls just short of 338 and truncates to 337, so
  // the glyph lands at 36. Honoured, -713 likewise lands at -712. Both honoured flips expect
  // identical numbers, because the vertical flip does not alter these outlines.
  const literal_cases::Case cases[] = {
      {"CShapeArrowPentagon",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowPentagon()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{-301, 97}, {74, 97}, {200, -3}, {74, -104}, {-301, -104}, {-301, 97}}},
       CRect(-301, -104, 74, 97),
       {{74, 97}},
       {{0,
         {37, 120},
         {0.0f, 0.674650669f, 0.0f, 0.0f},
         {{{-301, 97}, {36, 97}, {200, -3}, {36, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, 36, 97),
         {{36, 97}}},
        {0,
         {-964, 97},
         {0.0f, 0.0f, 0.0f, 0.0f},
         {{{-301, 97}, {-301, 97}, {200, -3}, {-301, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, -301, 97),
         {{-301, 97}}}}},
      {"CShapeArrowPentagon honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowPentagon()); },
       CRect(200, 97, -301, -104),
       true,
       {{{-301, 97}, {-676, 97}, {200, -3}, {-676, -104}, {-301, -104}, {-301, 97}}},
       CRect(-301, -104, -676, 97),
       {{-676, 97}},
       {{0,
         {-713, 120},
         {0.0f, 0.82235527f, 0.0f, 0.0f},
         {{{-301, 97}, {-712, 97}, {200, -3}, {-712, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, -712, 97),
         {{-712, 97}}},
        {0,
         {-1712, 97},
         {0.0f, 1.0f, 0.0f, 0.0f},
         {{{-301, 97}, {-802, 97}, {200, -3}, {-802, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, -802, 97),
         {{-802, 97}}}}},
      {"CShapeArrowPentagon honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowPentagon()); },
       CRect(200, -104, -301, 97),
       true,
       {{{-301, 97}, {-676, 97}, {200, -3}, {-676, -104}, {-301, -104}, {-301, 97}}},
       CRect(-301, -104, -676, 97),
       {{-676, 97}},
       {{0,
         {-713, 120},
         {0.0f, 0.82235527f, 0.0f, 0.0f},
         {{{-301, 97}, {-712, 97}, {200, -3}, {-712, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, -712, 97),
         {{-712, 97}}},
        {0,
         {-1712, 97},
         {0.0f, 1.0f, 0.0f, 0.0f},
         {{{-301, 97}, {-802, 97}, {200, -3}, {-802, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, -802, 97),
         {{-802, 97}}}}},
      {"CShapeArrowChevron",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowChevron()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{-301, 97}, {74, 97}, {200, -3}, {74, -104}, {-301, -104}, {-175, -3}, {-301, 97}}},
       CRect(-301, -104, 200, 97),
       {{74, 97}},
       {{0,
         {37, 120},
         {0.0f, 0.674650669f, 0.0f, 0.0f},
         {{{-301, 97}, {36, 97}, {200, -3}, {36, -104}, {-301, -104}, {-137, -3}, {-301, 97}}},
         CRect(-301, -104, 200, 97),
         {{36, 97}}},
        {0,
         {-964, 97},
         {0.0f, 0.0f, 0.0f, 0.0f},
         {{{-301, 97}, {-301, 97}, {200, -3}, {-301, -104}, {-301, -104}, {200, -3}, {-301, 97}}},
         CRect(-301, -104, 200, 97),
         {{-301, 97}}}}},
      {"CShapeArrowChevron honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowChevron()); },
       CRect(200, 97, -301, -104),
       true,
       {{{-301, 97}, {-676, 97}, {200, -3}, {-676, -104}, {-301, -104}, {575, -3}, {-301, 97}}},
       CRect(-301, -104, 200, 97),
       {{-676, 97}},
       {{0,
         {-713, 120},
         {0.0f, 0.82235527f, 0.0f, 0.0f},
         {{{-301, 97}, {-712, 97}, {200, -3}, {-712, -104}, {-301, -104}, {611, -3}, {-301, 97}}},
         CRect(-301, -104, 200, 97),
         {{-712, 97}}},
        {0,
         {-1712, 97},
         {0.0f, 1.0f, 0.0f, 0.0f},
         {{{-301, 97}, {-802, 97}, {200, -3}, {-802, -104}, {-301, -104}, {701, -3}, {-301, 97}}},
         CRect(-301, -104, 200, 97),
         {{-802, 97}}}}},
      {"CShapeArrowChevron honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowChevron()); },
       CRect(200, -104, -301, 97),
       true,
       {{{-301, 97}, {-676, 97}, {200, -3}, {-676, -104}, {-301, -104}, {575, -3}, {-301, 97}}},
       CRect(-301, -104, 200, 97),
       {{-676, 97}},
       {{0,
         {-713, 120},
         {0.0f, 0.82235527f, 0.0f, 0.0f},
         {{{-301, 97}, {-712, 97}, {200, -3}, {-712, -104}, {-301, -104}, {611, -3}, {-301, 97}}},
         CRect(-301, -104, 200, 97),
         {{-712, 97}}},
        {0,
         {-1712, 97},
         {0.0f, 1.0f, 0.0f, 0.0f},
         {{{-301, 97}, {-802, 97}, {200, -3}, {-802, -104}, {-301, -104}, {701, -3}, {-301, 97}}},
         CRect(-301, -104, 200, 97),
         {{-802, 97}}}}},
  };
  for (const literal_cases::Case& c : cases) literal_cases::check(c);
}

}  // namespace
