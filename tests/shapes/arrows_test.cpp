/*
 * Checks the straight arrow shapes against outlines, containers and drag points worked out by
 * hand. A shape is built and given a rectangle, its two percents become whole-number sizes, and
 * the points derived from those sizes are compared with literals. Setters and drags change the
 * percents, and later assertions depend on the state that earlier calls left in the shape. Shared
 * property checks run over the list from kinds(). The closing table repeats the comparison on an
 * odd-sized rectangle with negative coordinates, plain and mirrored, including two drags for each
 * case.
 */
#include "pavlshape/arrows.h"

#include <gtest/gtest.h>

#include <cmath>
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

// Exposes the sizes and the container of an arrow for the tests.
template <class T>
class Probe : public T {
 public:
  // The base class depends on the template parameter, so the member has to be reached through
  // this->; an unqualified x_size_ would not be looked up there and would fail to compile.
  int xs() const { return this->x_size_; }
  int ys() const { return this->y_size_; }
};

// The ordinary rectangle of the worked examples: w = 600, h = 300,
// cx = 400, cy = 350.
const CRect kRect(100, 200, 700, 500);

// Each entry pairs a factory type with a label, its type number and the point count of every
// subpath. The counts match the literal outlines below: 8 for a one-headed arrow, 11 for a
// two-headed one, 8 + 5 + 5 for the striped arrow and 9 for the notched one, closing points
// included. The never-sized, sweep and unclamped-percent checks run only on what is listed here,
// so an arrow missing from the list is not covered by them.
std::vector<Kind> kinds() {
  // The list is built afresh on each call, so no test can pass altered entries on to another.
  return {
      arrow_checks::kind<CShapeArrowRight>("right", 15, 1, {8}),
      arrow_checks::kind<CShapeArrowLeft>("left", 16, 1, {8}),
      arrow_checks::kind<CShapeArrowUp>("up", 17, 1, {8}),
      arrow_checks::kind<CShapeArrowDown>("down", 18, 1, {8}),
      arrow_checks::kind<CShapeArrowLeftRight>("left-right", 19, 1, {11}),
      arrow_checks::kind<CShapeArrowUpDown>("up-down", 20, 1, {11}),
      arrow_checks::kind<CShapeArrowStripedRight>("striped", 25, 1, {8, 5, 5}),
      arrow_checks::kind<CShapeArrowNotchedRight>("notched", 26, 1, {9}),
  };
}

// The shapes are queried straight after construction, without Initialize, which pins the percents
// and their limits as constructor state that does not depend on a rectangle.
TEST(StraightArrows, DefaultsAndTypes) {
  struct Case {
    // Ownership through the base pointer lets one table hold eight different classes, and every
    // query below goes through the CLiveShape interface.
    std::unique_ptr<CLiveShape> s;
    std::int32_t type;
    // The order is value, minimum, maximum for each axis. The limits keep the parts of an arrow
    // from vanishing. Right stops at 0.95, which leaves at least 5% of the width to the head,
    // while Left starts at 0.05 because its tip is on the left edge. The two-headed arrows stop at
    // 0.45 along their length, so two heads of 45% still leave 10% for the shaft.
    float x, x_lo, x_hi, y, y_lo, y_hi;
  };
  Case cases[] = {
      {std::make_unique<CShapeArrowRight>(), 15, 0.5f, 0.0f, 0.95f, 0.25f, 0.0f, 0.45f},
      {std::make_unique<CShapeArrowLeft>(), 16, 0.5f, 0.05f, 1.0f, 0.25f, 0.0f, 0.45f},
      {std::make_unique<CShapeArrowUp>(), 17, 0.25f, 0.0f, 0.45f, 0.5f, 0.05f, 1.0f},
      {std::make_unique<CShapeArrowDown>(), 18, 0.25f, 0.0f, 0.45f, 0.5f, 0.0f, 0.95f},
      {std::make_unique<CShapeArrowLeftRight>(), 19, 0.25f, 0.05f, 0.45f, 0.25f, 0.0f, 0.45f},
      {std::make_unique<CShapeArrowUpDown>(), 20, 0.25f, 0.0f, 0.45f, 0.25f, 0.05f, 0.45f},
      {std::make_unique<CShapeArrowStripedRight>(), 25, 0.5f, 0.0f, 0.95f, 0.25f, 0.0f, 0.45f},
      {std::make_unique<CShapeArrowNotchedRight>(), 26, 0.5f, 0.0f, 0.95f, 0.25f, 0.0f, 0.45f},
  };
  // Case holds a unique_ptr and cannot be copied, so the loop has to bind by reference.
  for (Case& c : cases) {
    SCOPED_TRACE(c.type);
    CLiveShape& s = *c.s;
    EXPECT_EQ(s.GetShapeType(), c.type);
    // Exact comparison is intended: the expected values are float literals, and a percent held or
    // computed in another precision, such as 0.95 as a double, would not compare equal.
    EXPECT_EQ(s.GetXPercent(), c.x);
    EXPECT_EQ(s.GetXPercentMin(), c.x_lo);
    EXPECT_EQ(s.GetXPercentMax(), c.x_hi);
    EXPECT_EQ(s.GetYPercent(), c.y);
    EXPECT_EQ(s.GetYPercentMin(), c.y_lo);
    EXPECT_EQ(s.GetYPercentMax(), c.y_hi);
    // These outlines consist of straight segments, and each arrow has a single handle that serves
    // both axes.
    EXPECT_EQ(s.HasCurve(), 0);
    EXPECT_EQ(s.GetGlyphCnt(), 1u);
  }
}

// The base class is built directly with a number that none of the eight arrows uses. It has to
// keep that number, and both the Y percent and its limits have to be zero until a derived class
// sets them.
TEST(StraightArrows, BareBaseStartsAtZero) {
  CShapeArrow s(CLiveShape::SHAPETYPE(99));
  EXPECT_EQ(s.GetShapeType(), 99);
  EXPECT_EQ(s.GetYPercent(), 0.0f);
  EXPECT_EQ(s.GetYPercentMin(), 0.0f);
  EXPECT_EQ(s.GetYPercentMax(), 0.0f);
  CRect r = kRect;
  // The call gets a pointer to a local copy, so kRect stays intact for the other tests whatever
  // Initialize does with its argument.
  ASSERT_EQ(s.Initialize(&r), 1);
  // Its outline is the plain rectangle and its container the first rectangle.
  EXPECT_EQ(raw_points(s), (Points{{100, 200}, {700, 200}, {700, 500}, {100, 500}, {100, 200}}));
  EXPECT_EQ(container(s), kRect);
  // The degrees of freedom do not follow from the percent range: the handle still reports two axes
  // here, although the Y range is just 0 to 0.
  EXPECT_EQ(s.GetGlyphDof(0), 2);
}

// Hand-computed from the outline formulas on (100, 200, 700, 500).
TEST(StraightArrows, OutlinesAndContainersOnTheOrdinaryRectangle) {
  // With l, t, r, b as the rectangle's edges, the handle is at (l + xs, b - ys) for all eight
  // arrows. For "right" the head's base is at l + xs = 100 + 300 = 400, and the shaft runs between
  // t + ys = 200 + 75 = 275 and b - ys = 500 - 75 = 425.
  struct Case {
    const char* name;
    std::unique_ptr<CLiveShape> s;
    // The order of the points matters, not just the set. A contour repeats its first point at the
    // end, and the striped arrow lists its three contours one after another.
    Points outline;
    // This is the part of the shaft without the heads. For "right" it ends at the head's base, x =
    // 400; for "notched" it also starts only at the notch, x = 100 + 150 = 250, and for "striped"
    // at the solid body, behind the stripes.
    CRect box;
    // A wrong sign or a swapped edge in the handle formula shows up here even when the outline is
    // right.
    tagPOINT glyph;
  };
  // clang-format off
  Case cases[] = {
      // xs = 300, ys = 75
      {"right",
       std::make_unique<CShapeArrowRight>(),
       {{100, 275}, {400, 275}, {400, 200}, {700, 350}, {400, 500}, {400, 425}, {100, 425}, {100, 275}},
       CRect(100, 275, 400, 425),
       {400, 425}},
      // xs = 300, ys = 75
      {"left",
       std::make_unique<CShapeArrowLeft>(),
       {{700, 275}, {400, 275}, {400, 200}, {100, 350}, {400, 500}, {400, 425}, {700, 425}, {700, 275}},
       CRect(400, 275, 700, 425),
       {400, 425}},
      // xs = 150, ys = 150
      {"up",
       std::make_unique<CShapeArrowUp>(),
       {{250, 200}, {250, 350}, {100, 350}, {400, 500}, {700, 350}, {550, 350}, {550, 200}, {250, 200}},
       CRect(250, 200, 550, 350),
       {250, 350}},
      // xs = 150, ys = 150
      {"down",
       std::make_unique<CShapeArrowDown>(),
       {{250, 500}, {250, 350}, {100, 350}, {400, 200}, {700, 350}, {550, 350}, {550, 500}, {250, 500}},
       CRect(250, 350, 550, 500),
       {250, 350}},
      // xs = 150, ys = 75
      {"left-right",
       std::make_unique<CShapeArrowLeftRight>(),
       {{100, 350}, {250, 200}, {250, 275}, {550, 275}, {550, 200}, {700, 350}, {550, 500}, {550, 425}, {250, 425},
        {250, 500}, {100, 350}},
       CRect(250, 275, 550, 425),
       {250, 425}},
      // xs = 150, ys = 75
      {"up-down",
       std::make_unique<CShapeArrowUpDown>(),
       {{400, 500}, {100, 425}, {250, 425}, {250, 275}, {100, 275}, {400, 200}, {700, 275}, {550, 275}, {550, 425},
        {700, 425}, {400, 500}},
       CRect(250, 275, 550, 425),
       {250, 425}},
      // xs = 300, ys = 75; x1 = 130, x2 = 160, x4 = 220, x5 = 250
      {"striped",
       std::make_unique<CShapeArrowStripedRight>(),
       {{250, 425}, {400, 425}, {400, 500}, {700, 350}, {400, 200}, {400, 275}, {250, 275}, {250, 425}, {160, 425},
        {220, 425}, {220, 275}, {160, 275}, {160, 425}, {100, 425}, {130, 425}, {130, 275}, {100, 275}, {100, 425}},
       CRect(250, 275, 400, 425),
       {400, 425}},
      // notch (300 - 150) * (600 - 300) / 300 = 150
      {"notched",
       std::make_unique<CShapeArrowNotchedRight>(),
       {{100, 275}, {400, 275}, {400, 200}, {700, 350}, {400, 500}, {400, 425}, {100, 425}, {250, 350}, {100, 275}},
       CRect(250, 275, 400, 425),
       {400, 425}},
  };
  // clang-format on
  for (Case& c : cases) {
    // The label goes into every failure message inside this iteration; without it a mismatch in
    // the shared assertions would not tell which arrow it belongs to.
    SCOPED_TRACE(c.name);
    CLiveShape& s = *c.s;
    CRect r = kRect;
    // ASSERT leaves the whole test, not just this iteration, because an outline or a container of
    // a shape that failed to initialize means nothing.
    ASSERT_EQ(s.Initialize(&r), 1);
    EXPECT_EQ(raw_points(s), c.outline);
    EXPECT_EQ(container(s), c.box);
    // The call hands back a pointer to the points and returns their count. The count is asserted
    // first, since reading g[0] is valid only if there is a point.
    tagPOINT* g = nullptr;
    ASSERT_EQ(s.GetGlyphPts(&g), 1u);
    EXPECT_EQ(g[0], c.glyph);
  }
}

// The striped arrow is the one kind here with more than one contour: the body with the head, then
// the stripe next to it, then the stripe at the tail end. The sizes must come in the same order as
// the points, because callers use them to cut the flat point array into contours.
TEST(StraightArrows, StripedArrowReportsThreeSubpaths) {
  CShapeArrowStripedRight s;
  init(s, kRect);
  unsigned int* sizes = nullptr;
  ASSERT_EQ(s.GetSubpathNum(&sizes), 3u);
  EXPECT_EQ(sizes[0], 8u);
  EXPECT_EQ(sizes[1], 5u);
  EXPECT_EQ(sizes[2], 5u);
  // No attribute values: the first node of every subpath has attribute 0.
  tagPOINT* pts = nullptr;
  NODETYPE* flags = nullptr;
  // The outline accounts for 8 + 5 + 5 = 18 nodes, and 15 further nodes follow it. The indices
  // checked next are running sums of the subpath sizes: 0, then 8, then 8 + 5 = 13. A change to a
  // subpath size therefore has to be carried over to these indices.
  ASSERT_EQ(s.GetShape(&pts, &flags), 18u + 15u);
  EXPECT_EQ(flags[0].subpathAttribute, 0);
  EXPECT_EQ(flags[8].subpathAttribute, 0);
  EXPECT_EQ(flags[13].subpathAttribute, 0);
}

TEST(StraightArrows, SizesTruncateOnTheSinglePrecisionPercent) {
  // hand-computed: 600 * 0.95f = 569.99.. and 300 * 0.45f = 134.99..
  Probe<CShapeArrowRight> s;
  init(s, CRect(0, 0, 600, 300));
  // Both values are exactly the upper limits, so the setters store them unchanged and what is
  // tested is the conversion to sizes.
  s.SetXPercent(0.95f);
  s.SetYPercent(0.45f);
  EXPECT_EQ(s.xs(), 569);
  EXPECT_EQ(s.ys(), 134);

  // Up and down on the ordinary rectangle: xs = 150, ys = 150; tips (400, 500)
  // and (400, 200).
  Probe<CShapeArrowUp> up;
  // On kRect the two shapes have the same sizes and the same handle and differ in the edge their
  // tip touches. Point 3 is the tip in both outlines: Up has it at the rectangle's bottom value,
  // 500, and Down at its top value, 200.
  init(up, kRect);
  EXPECT_EQ(up.xs(), 150);
  EXPECT_EQ(up.ys(), 150);
  EXPECT_EQ(raw_points(up)[3], (tagPOINT{400, 500}));
  CShapeArrowDown down;
  init(down, kRect);
  EXPECT_EQ(raw_points(down)[3], (tagPOINT{400, 200}));
}

// A drag turns the pointer position into two percents and clamps each axis separately. For (900,
// 100) the raw values are 800 / 600 and 400 / 300, both about 1.33, which become 0.95 and 0.45.
// For (50, 600) both are negative and become 0. The cases at the coordinate limits must end at the
// same values as points only slightly outside.
TEST(StraightArrows, DragSetsBothPercentsAndClamps) {
  struct Case {
    CPoint to;
    float x, y;
    int xs, ys;
  };
  // hand-computed on (100, 200, 700, 500): X = (x - 100) / 600, Y = (500 - y) / 300
  const Case cases[] = {
      {CPoint(160, 470), 0.1f, 0.1f, 60, 30},
      {CPoint(900, 100), 0.95f, 0.45f, 569, 134},
      {CPoint(50, 600), 0.0f, 0.0f, 0, 0},
      {CPoint(-kShapeCoordMax, kShapeCoordMax), 0.0f, 0.0f, 0, 0},
      {CPoint(kShapeCoordMax, -kShapeCoordMax), 0.95f, 0.45f, 569, 134},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
    // A fresh shape for every case keeps one drag from hiding a mistake in the next.
    Probe<CShapeArrowRight> s;
    init(s, kRect);
    // The case is const, so the drag gets a pointer to a modifiable copy of the point.
    CPoint p = c.to;
    s.DragGlyph(0, &p);
    // The quotient has to be the float nearest to the true value: 60 / 600 must equal 0.1f bit for
    // bit, not just approximately.
    EXPECT_EQ(s.GetXPercent(), c.x);
    EXPECT_EQ(s.GetYPercent(), c.y);
    // Sizes come from the stored percent, not from the pointer, so the handle may land one unit
    // short of it. In the closing table a drag to x = -27 gives 274 / 501, stored as 0.546906173f,
    // slightly below the true quotient. Multiplied by 501 and truncated that is 273, and the
    // handle ends up at -301 + 273 = -28.
    EXPECT_EQ(s.xs(), c.xs);
    EXPECT_EQ(s.ys(), c.ys);
  }
  // The drag renders: the new outline follows at once.
  CShapeArrowRight s;
  init(s, kRect);
  CPoint p(160, 470);
  // No call stands between the drag and the reads below. With xs = 60 and ys = 30 the head's base
  // moves to 100 + 60 = 160 and the shaft edges to 200 + 30 = 230 and 500 - 30 = 470, so stale
  // points from the default sizes would fail at once.
  s.DragGlyph(0, &p);
  EXPECT_EQ(raw_points(s),
            (Points{{100, 230}, {160, 230}, {160, 200}, {700, 350}, {160, 500}, {160, 470}, {100, 470}, {100, 230}}));
  CPoint* g = nullptr;
  ASSERT_EQ(s.GetGlyphPts(&g), 1u);
  EXPECT_EQ(g[0], (tagPOINT{160, 470}));
  // Every glyph index drags glyph 0.
  CPoint q(400, 425);
  // The point (400, 425) is the handle's default position, so the percents go from 0.1 back to 300
  // / 600 = 0.5 and 75 / 300 = 0.25. A drag thus accepts an index that the percent queries answer
  // with zeros.
  s.DragGlyph(7, &q);
  EXPECT_EQ(s.GetXPercent(), 0.5f);
  EXPECT_EQ(s.GetYPercent(), 0.25f);
}

// These accessors address a percent by handle index and axis, where axis 0 is X and axis 1 is Y.
// Any other tested combination, negative indices included, reads as 0 for the value and both
// limits instead of falling back to handle 0.
TEST(StraightArrows, GlyphPercentInterface) {
  Probe<CShapeArrowRight> s;
  init(s, kRect);
  EXPECT_EQ(s.GetGlyphDof(0), 2);
  EXPECT_EQ(s.GetGlyphDof(1), 0);
  EXPECT_EQ(s.GetGlyphDof(-1), 0);
  struct Cell {
    int glyph, axis;
    float value, lo, hi;
  };
  // Two rows are the real axes of handle 0; the rest step just outside the valid range, with axis
  // 2, handle 1 and handle -1.
  const Cell cells[] = {{0, 0, 0.5f, 0.0f, 0.95f}, {0, 1, 0.25f, 0.0f, 0.45f},
                        {0, 2, 0, 0, 0},           {1, 0, 0, 0, 0},
                        {1, 1, 0, 0, 0},           {-1, 0, 0, 0, 0}};
  for (const Cell& c : cells) {
    SCOPED_TRACE(std::to_string(c.glyph) + "/" + std::to_string(c.axis));
    EXPECT_EQ(s.GetGlyphPercent(c.glyph, c.axis), c.value);
    EXPECT_EQ(s.GetGlyphPercentMin(c.glyph, c.axis), c.lo);
    EXPECT_EQ(s.GetGlyphPercentMax(c.glyph, c.axis), c.hi);
  }
  // Stored as given, sizes untouched until the next resize.
  s.SetGlyphPercent(0, 1, 0.7f);
  // 0.9f lies within the X limits, whereas the 0.7f stored for Y just before is above the maximum
  // of 0.45. Unlike SetYPercent, this path does not clamp.
  s.SetGlyphPercent(0, 0, 0.9f);
  // This call and the next name a handle or an axis that does not exist. They must have no effect,
  // which the reads below confirm: neither percent has become 0.3.
  s.SetGlyphPercent(1, 0, 0.3f);
  s.SetGlyphPercent(0, 2, 0.3f);
  EXPECT_EQ(s.GetYPercent(), 0.7f);
  EXPECT_EQ(s.GetGlyphPercent(0, 1), 0.7f);
  EXPECT_EQ(s.GetXPercent(), 0.9f);
  // Still the sizes of the default percents, 600 * 0.5 and 300 * 0.25. Percents and sizes are out
  // of step until AdjustShape runs, so code that stores percents this way has to resize
  // afterwards.
  EXPECT_EQ(s.xs(), 300);
  EXPECT_EQ(s.ys(), 75);
  CRect r = kRect;
  // The rectangle is the same as before, so the change in the sizes comes from the stored percents
  // alone. The Y size of 209 also shows that resizing does not pull 0.7 back to the limit.
  s.AdjustShape(&r);
  // hand-computed: 0.9f and 0.7f lie just below 0.9 and 0.7, so
  // trunc(600 * 0.9f) = 539 and trunc(300 * 0.7f) = 209
  EXPECT_EQ(s.xs(), 539);
  EXPECT_EQ(s.ys(), 209);
}

// Every ordered comparison with NaN is false, so a clamp that only replaces values found below the
// minimum or above the maximum would let NaN through into the sizes. The setters have to map it to
// the minimum, which for Up is 0.05 on the Y axis and 0 on the X axis.
TEST(StraightArrows, SettersClampAndNaNGivesTheMinimum) {
  Probe<CShapeArrowUp> s;
  init(s, kRect);
  s.SetYPercent(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(s.GetYPercent(), 0.05f);
  s.SetXPercent(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(s.GetXPercent(), 0.0f);
  // Two is above Up's Y maximum, which is 1.0 because the tip is on the edge opposite to where the
  // shaft starts.
  s.SetYPercent(2.0f);
  EXPECT_EQ(s.GetYPercent(), 1.0f);
  // The limit itself is a legal value and must be kept as it is, so the range is inclusive.
  s.SetYPercent(0.05f);
  EXPECT_EQ(s.GetYPercent(), 0.05f);
  s.SetXPercent(0.3f);
  // SetXPercent recomputes both sizes; hand-computed trunc(600 * 0.3f) = 180,
  // trunc(300 * 0.05f) = 15
  EXPECT_EQ(s.xs(), 180);
  // Both literals lie slightly above their decimal values: 0.05f is about 0.0500000007, so 300 *
  // 0.05f truncates to 15 and not to 14. This is the opposite of 0.95f, where truncation loses a
  // unit.
  EXPECT_EQ(s.ys(), 15);
}

// With an X percent of 0 the shaft has no length, and its start coincides with the head's base.
// The duplicate point stays in the outline instead of being merged, so indices and subpath sizes
// remain valid for every percent.
TEST(StraightArrows, DegenerateShaftKeepsThePointCount) {
  CShapeArrowRight s;
  init(s, kRect);
  s.SetXPercent(0.0f);
  // A null rectangle is accepted, and the shape keeps the one it already has: the points checked
  // below still start at x = 100 and y = 200 + 75 = 275.
  s.AdjustShape(nullptr);
  const Points p = raw_points(s);
  // The size is asserted before the elements are indexed, because a shorter vector would make the
  // accesses below undefined.
  ASSERT_EQ(p.size(), 8u);
  EXPECT_EQ(p[0], p[1]);
  EXPECT_EQ(p[0], (tagPOINT{100, 275}));
}

// The offsets are fractions of xs: the tail stripe covers 0 to 1/10, the next stripe 1/5 to 2/5,
// and the body starts at 1/2. The same offsets appear on the rectangle of height 300 above, so the
// height plays no part. Fractions are cut off: in the closing table xs = 213 gives 21, 42, 85 and
// 106.
TEST(StraightArrows, StripesOnALongBody) {
  // xs = 300 on (0, 0, 600, 100): stripes 0..30 and 60..120, body from 150
  CShapeArrowStripedRight s;
  init(s, CRect(0, 0, 600, 100));
  const Points p = raw_points(s);
  ASSERT_EQ(p.size(), 18u);
  // Indices 0, 8 and 13 are the first points of the three subpaths, and 9 and 14 are the opposite
  // sides of the two stripes. The stripe nearest the tail comes last.
  EXPECT_EQ(p[0].x, 150);
  EXPECT_EQ(p[8].x, 60);
  EXPECT_EQ(p[9].x, 120);
  EXPECT_EQ(p[13].x, 0);
  EXPECT_EQ(p[14].x, 30);
}

// The notch depth is (h - 2 * ys) * (w - xs) / h, which gives the notch the same slope as the
// head: the head covers half the height over w - xs, and the shaft's half height takes a
// proportional part of that. The outline rounds the depth and the container drops its fraction, so
// the two may differ by one unit and must not share one rounded value.
TEST(StraightArrows, NotchRoundsWhileTheContainerTruncates) {
  // (0, 0, 10, 8): xs = 5, ys = 2, (8 - 4) * (10 - 5) / 8 = 2.5
  CShapeArrowNotchedRight s;
  init(s, CRect(0, 0, 10, 8));
  // Point 7 is the notch, at x = 2.5 rounded to 3 and at the middle height, 8 / 2 = 4.
  EXPECT_EQ(raw_points(s)[7], (tagPOINT{3, 4}));
  // The left edge is 2.5 cut down to 2. The others are t + ys = 2, l + xs = 5 and b - ys = 8 - 2 =
  // 6.
  EXPECT_EQ(container(s), CRect(2, 2, 5, 6));
}

// The product is 2500000000, while the largest signed 32-bit value is 2147483647. The
// multiplication therefore needs a wider type before the division by 100000 brings the result back
// into range.
TEST(StraightArrows, NotchedContainerOnALargeRectangle) {
  // (H - 2 ys) * (W - xs) = 50000 * 50000 leaves 32 bits; the quotient
  // 25000 does not.
  CShapeArrowNotchedRight s;
  init(s, CRect(0, 0, 100000, 100000));
  EXPECT_EQ(container(s), CRect(25000, 25000, 50000, 75000));
  // The outline has its own rounding path, so it is checked for the same large product separately
  // from the container.
  EXPECT_EQ(raw_points(s)[7], (tagPOINT{25000, 50000}));
}

// A shape may be asked for its points before it has received a rectangle. Width and height are
// then zero, and the height is the divisor in the notch formula, which is why the notched arrow
// gets its own checks after the common ones.
TEST(StraightArrows, NeverSizedShapesAreSafe) {
  for (const Kind& k : kinds()) arrow_checks::never_sized(k);
  // No division by zero: the notch and its container offset are 0.
  CShapeArrowNotchedRight s;
  CPoint* pts = nullptr;
  unsigned int* sizes = nullptr;
  unsigned int n = 0;
  // The conversion has to succeed and return real arrays even for an unsized shape; if it reported
  // failure, the read of pts[7] would have nothing valid behind it. Index 7 is the notch, the one
  // point whose position needs the division.
  ASSERT_EQ(s._ConvertToPolyPolyline(&pts, &sizes, &n), 1);
  EXPECT_EQ(pts[7].x, 0);
  // Both arrays from the conversion belong to the caller and are released with ShapeFree, one call
  // for each.
  ShapeFree(pts);
  ShapeFree(sizes);
  // The container works out the notch offset separately from the outline, so its division needs
  // its own check.
  EXPECT_EQ(container(s).left, 0);
}

// When flips are honoured, the edges are still put in order, with l = 100 and r = 700, but the
// width keeps its sign. The head's base is then l + xs = 100 - 300 = -200, outside the rectangle,
// while the tip stays at r = 700. The height is not mirrored here, so ys stays positive.
TEST(StraightArrows, HonouredFlipSignsTheSizes) {
  // Flip code 1 honoured: W = -600, xs = -300, ys = 75; the head's base lies
  // left of l and the glyph follows it.
  Probe<CShapeArrowRight> s;
  // The switch is set before Initialize, because the sizes are read right after that call and
  // already have to carry the sign.
  s.SetFlipHonour(true);
  CRect raw(700, 200, 100, 500);
  ASSERT_EQ(s.Initialize(&raw), 1);
  EXPECT_EQ(s.xs(), -300);
  EXPECT_EQ(s.ys(), 75);
  EXPECT_EQ(
      raw_points(s),
      (Points{{100, 275}, {-200, 275}, {-200, 200}, {700, 350}, {-200, 500}, {-200, 425}, {100, 425}, {100, 275}}));
  // A drag left of l gives a positive percent: (40 - 100) / -600 = 0.1
  CPoint p(40, 470);
  // The negative width cancels the negative distance, so a percent stays positive in a mirrored
  // shape and the usual limits of 0 to 0.95 still fit. For Y the result is (500 - 470) / 300 =
  // 0.1.
  s.DragGlyph(0, &p);
  EXPECT_EQ(s.GetXPercent(), 0.1f);
  EXPECT_EQ(s.GetYPercent(), 0.1f);

  // Not honoured, the mirrored rectangle behaves like its normal form.
  CShapeArrowRight plain;
  // This rectangle is mirrored on both axes and the switch is left at its default. The head's base
  // is at 100 + 300 = 400 and the shaft edge at 200 + 75 = 275, just as for kRect.
  CRect raw2(700, 500, 100, 200);
  ASSERT_EQ(plain.Initialize(&raw2), 1);
  EXPECT_EQ(raw_points(plain)[1], (tagPOINT{400, 275}));
}

// The literal tests cover chosen rectangles; here every kind goes through the shared sweep, using
// the type number and subpath sizes recorded in kinds().
TEST(StraightArrows, PropertiesHoldEverywhere) {
  for (const Kind& k : kinds()) arrow_checks::sweep(k);
}

TEST(StraightArrows, UnclampedPercentsStayDefined) {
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
TEST(StraightArrows, OddRectangleNegativeCoordinatesAndHonouredFlips) {
  // clang-format off
  const literal_cases::Case cases[] = {
      {"CShapeArrowRight",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowRight()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{-301, -54}, {-51, -54}, {-51, -104}, {200, -3}, {-51, 97}, {-51, 47}, {-301, 47}, {-301, -54}}},
       CRect(-301, -54, -51, 47),
       {{-51, 47}},
       {{0,
         {-88, 70},
         {0.0f, 0.425149709f, 0.134328365f, 0.0f},
         {{{-301, -77}, {-88, -77}, {-88, -104}, {200, -3}, {-88, 97}, {-88, 70}, {-301, 70}, {-301, -77}}},
         CRect(-301, -77, -88, 70),
         {{-88, 70}}},
        {0,
         {-27, 25},
         {0.0f, 0.546906173f, 0.358208954f, 0.0f},
         {{{-301, -33}, {-28, -33}, {-28, -104}, {200, -3}, {-28, 97}, {-28, 26}, {-301, 26}, {-301, -33}}},
         CRect(-301, -33, -28, 26),
         {{-28, 26}}}}},
      {"CShapeArrowRight honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowRight()); },
       CRect(200, 97, -301, -104),
       true,
       {{{-301, -154}, {-551, -154}, {-551, -104}, {200, -3}, {-551, 97}, {-551, 147}, {-301, 147}, {-301, -154}}},
       CRect(-301, -154, -551, 147),
       {{-551, 147}},
       {{0,
         {-588, 170},
         {0.0f, 0.57285428f, 0.363184094f, 0.0f},
         {{{-301, -177}, {-587, -177}, {-587, -104}, {200, -3}, {-587, 97}, {-587, 170}, {-301, 170}, {-301, -177}}},
         CRect(-301, -177, -587, 170),
         {{-587, 170}}},
        {0,
         {-526, 125},
         {0.0f, 0.449101806f, 0.139303476f, 0.0f},
         {{{-301, -131}, {-526, -131}, {-526, -104}, {200, -3}, {-526, 97}, {-526, 124}, {-301, 124}, {-301, -131}}},
         CRect(-301, -131, -526, 124),
         {{-526, 124}}}}},
      {"CShapeArrowRight honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowRight()); },
       CRect(200, -104, -301, 97),
       true,
       {{{-301, -54}, {-551, -54}, {-551, -104}, {200, -3}, {-551, 97}, {-551, 47}, {-301, 47}, {-301, -54}}},
       CRect(-301, -54, -551, 47),
       {{-551, 47}},
       {{0,
         {-588, 70},
         {0.0f, 0.57285428f, 0.134328365f, 0.0f},
         {{{-301, -77}, {-587, -77}, {-587, -104}, {200, -3}, {-587, 97}, {-587, 70}, {-301, 70}, {-301, -77}}},
         CRect(-301, -77, -587, 70),
         {{-587, 70}}},
        {0,
         {-526, 25},
         {0.0f, 0.449101806f, 0.358208954f, 0.0f},
         {{{-301, -33}, {-526, -33}, {-526, -104}, {200, -3}, {-526, 97}, {-526, 26}, {-301, 26}, {-301, -33}}},
         CRect(-301, -33, -526, 26),
         {{-526, 26}}}}},
      {"CShapeArrowRight honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowRight()); },
       CRect(-301, 97, 200, -104),
       true,
       {{{-301, -154}, {-51, -154}, {-51, -104}, {200, -3}, {-51, 97}, {-51, 147}, {-301, 147}, {-301, -154}}},
       CRect(-301, -154, -51, 147),
       {{-51, 147}},
       {{0,
         {-88, 170},
         {0.0f, 0.425149709f, 0.363184094f, 0.0f},
         {{{-301, -177}, {-88, -177}, {-88, -104}, {200, -3}, {-88, 97}, {-88, 170}, {-301, 170}, {-301, -177}}},
         CRect(-301, -177, -88, 170),
         {{-88, 170}}},
        {0,
         {-27, 125},
         {0.0f, 0.546906173f, 0.139303476f, 0.0f},
         {{{-301, -131}, {-28, -131}, {-28, -104}, {200, -3}, {-28, 97}, {-28, 124}, {-301, 124}, {-301, -131}}},
         CRect(-301, -131, -28, 124),
         {{-28, 124}}}}},
      {"CShapeArrowLeft",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowLeft()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{200, -54}, {-51, -54}, {-51, -104}, {-301, -3}, {-51, 97}, {-51, 47}, {200, 47}, {200, -54}}},
       CRect(-51, -54, 200, 47),
       {{-51, 47}},
       {{0,
         {-88, 70},
         {0.0f, 0.425149709f, 0.134328365f, 0.0f},
         {{{200, -77}, {-88, -77}, {-88, -104}, {-301, -3}, {-88, 97}, {-88, 70}, {200, 70}, {200, -77}}},
         CRect(-88, -77, 200, 70),
         {{-88, 70}}},
        {0,
         {-27, 25},
         {0.0f, 0.546906173f, 0.358208954f, 0.0f},
         {{{200, -33}, {-28, -33}, {-28, -104}, {-301, -3}, {-28, 97}, {-28, 26}, {200, 26}, {200, -33}}},
         CRect(-28, -33, 200, 26),
         {{-28, 26}}}}},
      {"CShapeArrowLeft honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowLeft()); },
       CRect(200, 97, -301, -104),
       true,
       {{{200, -154}, {-551, -154}, {-551, -104}, {-301, -3}, {-551, 97}, {-551, 147}, {200, 147}, {200, -154}}},
       CRect(-551, -154, 200, 147),
       {{-551, 147}},
       {{0,
         {-588, 170},
         {0.0f, 0.57285428f, 0.363184094f, 0.0f},
         {{{200, -177}, {-587, -177}, {-587, -104}, {-301, -3}, {-587, 97}, {-587, 170}, {200, 170}, {200, -177}}},
         CRect(-587, -177, 200, 170),
         {{-587, 170}}},
        {0,
         {-526, 125},
         {0.0f, 0.449101806f, 0.139303476f, 0.0f},
         {{{200, -131}, {-526, -131}, {-526, -104}, {-301, -3}, {-526, 97}, {-526, 124}, {200, 124}, {200, -131}}},
         CRect(-526, -131, 200, 124),
         {{-526, 124}}}}},
      {"CShapeArrowUp",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowUp()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{-176, -104}, {-176, -3}, {-301, -3}, {-50, 97}, {200, -3}, {75, -3}, {75, -104}, {-176, -104}}},
       CRect(-176, -104, 75, -3),
       {{-176, -3}},
       {{0,
         {-213, 20},
         {0.0f, 0.175648704f, 0.383084565f, 0.0f},
         {{{-213, -104}, {-213, 21}, {-301, 21}, {-50, 97}, {200, 21}, {112, 21}, {112, -104}, {-213, -104}}},
         CRect(-213, -104, 112, 21),
         {{-213, 21}}},
        {0,
         {-152, -24},
         {0.0f, 0.297405183f, 0.601990044f, 0.0f},
         {{{-153, -104}, {-153, -23}, {-301, -23}, {-50, 97}, {200, -23}, {52, -23}, {52, -104}, {-153, -104}}},
         CRect(-153, -104, 52, -23),
         {{-153, -23}}}}},
      {"CShapeArrowUp honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowUp()); },
       CRect(200, 97, -301, -104),
       true,
       {{{-426, -104}, {-426, 197}, {-301, 197}, {-50, 97}, {200, 197}, {325, 197}, {325, -104}, {-426, -104}}},
       CRect(-426, -104, 325, 197),
       {{-426, 197}},
       {{0,
         {-463, 220},
         {0.0f, 0.323353291f, 0.611940324f, 0.0f},
         {{{-462, -104}, {-462, 220}, {-301, 220}, {-50, 97}, {200, 220}, {361, 220}, {361, -104}, {-462, -104}}},
         CRect(-462, -104, 361, 220),
         {{-462, 220}}},
        {0,
         {-401, 175},
         {0.0f, 0.199600801f, 0.388059705f, 0.0f},
         {{{-401, -104}, {-401, 175}, {-301, 175}, {-50, 97}, {200, 175}, {300, 175}, {300, -104}, {-401, -104}}},
         CRect(-401, -104, 300, 175),
         {{-401, 175}}}}},
      {"CShapeArrowDown",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowDown()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{-176, 97}, {-176, -3}, {-301, -3}, {-50, -104}, {200, -3}, {75, -3}, {75, 97}, {-176, 97}}},
       CRect(-176, -3, 75, 97),
       {{-176, -3}},
       {{0,
         {-213, 20},
         {0.0f, 0.175648704f, 0.383084565f, 0.0f},
         {{{-213, 97}, {-213, 21}, {-301, 21}, {-50, -104}, {200, 21}, {112, 21}, {112, 97}, {-213, 97}}},
         CRect(-213, 21, 112, 97),
         {{-213, 21}}},
        {0,
         {-152, -24},
         {0.0f, 0.297405183f, 0.601990044f, 0.0f},
         {{{-153, 97}, {-153, -23}, {-301, -23}, {-50, -104}, {200, -23}, {52, -23}, {52, 97}, {-153, 97}}},
         CRect(-153, -23, 52, 97),
         {{-153, -23}}}}},
      {"CShapeArrowDown honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowDown()); },
       CRect(200, 97, -301, -104),
       true,
       {{{-426, 97}, {-426, 197}, {-301, 197}, {-50, -104}, {200, 197}, {325, 197}, {325, 97}, {-426, 97}}},
       CRect(-426, 197, 325, 97),
       {{-426, 197}},
       {{0,
         {-463, 220},
         {0.0f, 0.323353291f, 0.611940324f, 0.0f},
         {{{-462, 97}, {-462, 220}, {-301, 220}, {-50, -104}, {200, 220}, {361, 220}, {361, 97}, {-462, 97}}},
         CRect(-462, 220, 361, 97),
         {{-462, 220}}},
        {0,
         {-401, 175},
         {0.0f, 0.199600801f, 0.388059705f, 0.0f},
         {{{-401, 97}, {-401, 175}, {-301, 175}, {-50, -104}, {200, 175}, {300, 175}, {300, 97}, {-401, 97}}},
         CRect(-401, 175, 300, 97),
         {{-401, 175}}}}},
      {"CShapeArrowLeftRight",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowLeftRight()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{-301, -3}, {-176, -104}, {-176, -54}, {75, -54}, {75, -104}, {200, -3}, {75, 97}, {75, 47}, {-176, 47},
         {-176, 97}, {-301, -3}}},
       CRect(-176, -54, 75, 47),
       {{-176, 47}},
       {{0,
         {-213, 70},
         {0.0f, 0.175648704f, 0.134328365f, 0.0f},
         {{{-301, -3}, {-213, -104}, {-213, -77}, {112, -77}, {112, -104}, {200, -3}, {112, 97}, {112, 70}, {-213, 70},
           {-213, 97}, {-301, -3}}},
         CRect(-213, -77, 112, 70),
         {{-213, 70}}},
        {0,
         {-152, 25},
         {0.0f, 0.297405183f, 0.358208954f, 0.0f},
         {{{-301, -3}, {-153, -104}, {-153, -33}, {52, -33}, {52, -104}, {200, -3}, {52, 97}, {52, 26}, {-153, 26},
           {-153, 97}, {-301, -3}}},
         CRect(-153, -33, 52, 26),
         {{-153, 26}}}}},
      {"CShapeArrowLeftRight honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowLeftRight()); },
       CRect(200, 97, -301, -104),
       true,
       {{{-301, -3}, {-426, -104}, {-426, -154}, {325, -154}, {325, -104}, {200, -3}, {325, 97}, {325, 147},
         {-426, 147}, {-426, 97}, {-301, -3}}},
       CRect(-426, -154, 325, 147),
       {{-426, 147}},
       {{0,
         {-463, 170},
         {0.0f, 0.323353291f, 0.363184094f, 0.0f},
         {{{-301, -3}, {-462, -104}, {-462, -177}, {361, -177}, {361, -104}, {200, -3}, {361, 97}, {361, 170},
           {-462, 170}, {-462, 97}, {-301, -3}}},
         CRect(-462, -177, 361, 170),
         {{-462, 170}}},
        {0,
         {-401, 125},
         {0.0f, 0.199600801f, 0.139303476f, 0.0f},
         {{{-301, -3}, {-401, -104}, {-401, -131}, {300, -131}, {300, -104}, {200, -3}, {300, 97}, {300, 124},
           {-401, 124}, {-401, 97}, {-301, -3}}},
         CRect(-401, -131, 300, 124),
         {{-401, 124}}}}},
      {"CShapeArrowUpDown",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowUpDown()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{-50, 97}, {-301, 47}, {-176, 47}, {-176, -54}, {-301, -54}, {-50, -104}, {200, -54}, {75, -54}, {75, 47},
         {200, 47}, {-50, 97}}},
       CRect(-176, -54, 75, 47),
       {{-176, 47}},
       {{0,
         {-213, 70},
         {0.0f, 0.175648704f, 0.134328365f, 0.0f},
         {{{-50, 97}, {-301, 70}, {-213, 70}, {-213, -77}, {-301, -77}, {-50, -104}, {200, -77}, {112, -77}, {112, 70},
           {200, 70}, {-50, 97}}},
         CRect(-213, -77, 112, 70),
         {{-213, 70}}},
        {0,
         {-152, 25},
         {0.0f, 0.297405183f, 0.358208954f, 0.0f},
         {{{-50, 97}, {-301, 26}, {-153, 26}, {-153, -33}, {-301, -33}, {-50, -104}, {200, -33}, {52, -33}, {52, 26},
           {200, 26}, {-50, 97}}},
         CRect(-153, -33, 52, 26),
         {{-153, 26}}}}},
      {"CShapeArrowUpDown honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowUpDown()); },
       CRect(200, 97, -301, -104),
       true,
       {{{-50, 97}, {-301, 147}, {-426, 147}, {-426, -154}, {-301, -154}, {-50, -104}, {200, -154}, {325, -154},
         {325, 147}, {200, 147}, {-50, 97}}},
       CRect(-426, -154, 325, 147),
       {{-426, 147}},
       {{0,
         {-463, 170},
         {0.0f, 0.323353291f, 0.363184094f, 0.0f},
         {{{-50, 97}, {-301, 170}, {-462, 170}, {-462, -177}, {-301, -177}, {-50, -104}, {200, -177}, {361, -177},
           {361, 170}, {200, 170}, {-50, 97}}},
         CRect(-462, -177, 361, 170),
         {{-462, 170}}},
        {0,
         {-401, 125},
         {0.0f, 0.199600801f, 0.139303476f, 0.0f},
         {{{-50, 97}, {-301, 124}, {-401, 124}, {-401, -131}, {-301, -131}, {-50, -104}, {200, -131}, {300, -131},
           {300, 124}, {200, 124}, {-50, 97}}},
         CRect(-401, -131, 300, 124),
         {{-401, 124}}}}},
      {"CShapeArrowStripedRight",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowStripedRight()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{-176, 47}, {-51, 47}, {-51, 97}, {200, -3}, {-51, -104}, {-51, -54}, {-176, -54}, {-176, 47}},
        {{-251, 47}, {-201, 47}, {-201, -54}, {-251, -54}, {-251, 47}},
        {{-301, 47}, {-276, 47}, {-276, -54}, {-301, -54}, {-301, 47}}},
       CRect(-176, -54, -51, 47),
       {{-51, 47}},
       {{0,
         {-88, 70},
         {0.0f, 0.425149709f, 0.134328365f, 0.0f},
         {{{-195, 70}, {-88, 70}, {-88, 97}, {200, -3}, {-88, -104}, {-88, -77}, {-195, -77}, {-195, 70}},
          {{-259, 70}, {-216, 70}, {-216, -77}, {-259, -77}, {-259, 70}},
          {{-301, 70}, {-280, 70}, {-280, -77}, {-301, -77}, {-301, 70}}},
         CRect(-195, -77, -88, 70),
         {{-88, 70}}},
        {0,
         {-27, 25},
         {0.0f, 0.546906173f, 0.358208954f, 0.0f},
         {{{-165, 26}, {-28, 26}, {-28, 97}, {200, -3}, {-28, -104}, {-28, -33}, {-165, -33}, {-165, 26}},
          {{-247, 26}, {-192, 26}, {-192, -33}, {-247, -33}, {-247, 26}},
          {{-301, 26}, {-274, 26}, {-274, -33}, {-301, -33}, {-301, 26}}},
         CRect(-165, -33, -28, 26),
         {{-28, 26}}}}},
      {"CShapeArrowStripedRight honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowStripedRight()); },
       CRect(200, 97, -301, -104),
       true,
       {{{-426, 147}, {-551, 147}, {-551, 97}, {200, -3}, {-551, -104}, {-551, -154}, {-426, -154}, {-426, 147}},
        {{-351, 147}, {-401, 147}, {-401, -154}, {-351, -154}, {-351, 147}},
        {{-301, 147}, {-326, 147}, {-326, -154}, {-301, -154}, {-301, 147}}},
       CRect(-426, -154, -551, 147),
       {{-551, 147}},
       {{0,
         {-588, 170},
         {0.0f, 0.57285428f, 0.363184094f, 0.0f},
         {{{-444, 170}, {-587, 170}, {-587, 97}, {200, -3}, {-587, -104}, {-587, -177}, {-444, -177}, {-444, 170}},
          {{-358, 170}, {-415, 170}, {-415, -177}, {-358, -177}, {-358, 170}},
          {{-301, 170}, {-329, 170}, {-329, -177}, {-301, -177}, {-301, 170}}},
         CRect(-444, -177, -587, 170),
         {{-587, 170}}},
        {0,
         {-526, 125},
         {0.0f, 0.449101806f, 0.139303476f, 0.0f},
         {{{-413, 124}, {-526, 124}, {-526, 97}, {200, -3}, {-526, -104}, {-526, -131}, {-413, -131}, {-413, 124}},
          {{-346, 124}, {-391, 124}, {-391, -131}, {-346, -131}, {-346, 124}},
          {{-301, 124}, {-323, 124}, {-323, -131}, {-301, -131}, {-301, 124}}},
         CRect(-413, -131, -526, 124),
         {{-526, 124}}}}},
      {"CShapeArrowStripedRight honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowStripedRight()); },
       CRect(200, -104, -301, 97),
       true,
       {{{-426, 47}, {-551, 47}, {-551, 97}, {200, -3}, {-551, -104}, {-551, -54}, {-426, -54}, {-426, 47}},
        {{-351, 47}, {-401, 47}, {-401, -54}, {-351, -54}, {-351, 47}},
        {{-301, 47}, {-326, 47}, {-326, -54}, {-301, -54}, {-301, 47}}},
       CRect(-426, -54, -551, 47),
       {{-551, 47}},
       {{0,
         {-588, 70},
         {0.0f, 0.57285428f, 0.134328365f, 0.0f},
         {{{-444, 70}, {-587, 70}, {-587, 97}, {200, -3}, {-587, -104}, {-587, -77}, {-444, -77}, {-444, 70}},
          {{-358, 70}, {-415, 70}, {-415, -77}, {-358, -77}, {-358, 70}},
          {{-301, 70}, {-329, 70}, {-329, -77}, {-301, -77}, {-301, 70}}},
         CRect(-444, -77, -587, 70),
         {{-587, 70}}},
        {0,
         {-526, 25},
         {0.0f, 0.449101806f, 0.358208954f, 0.0f},
         {{{-413, 26}, {-526, 26}, {-526, 97}, {200, -3}, {-526, -104}, {-526, -33}, {-413, -33}, {-413, 26}},
          {{-346, 26}, {-391, 26}, {-391, -33}, {-346, -33}, {-346, 26}},
          {{-301, 26}, {-323, 26}, {-323, -33}, {-301, -33}, {-301, 26}}},
         CRect(-413, -33, -526, 26),
         {{-526, 26}}}}},
      {"CShapeArrowStripedRight honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowStripedRight()); },
       CRect(-301, 97, 200, -104),
       true,
       {{{-176, 147}, {-51, 147}, {-51, 97}, {200, -3}, {-51, -104}, {-51, -154}, {-176, -154}, {-176, 147}},
        {{-251, 147}, {-201, 147}, {-201, -154}, {-251, -154}, {-251, 147}},
        {{-301, 147}, {-276, 147}, {-276, -154}, {-301, -154}, {-301, 147}}},
       CRect(-176, -154, -51, 147),
       {{-51, 147}},
       {{0,
         {-88, 170},
         {0.0f, 0.425149709f, 0.363184094f, 0.0f},
         {{{-195, 170}, {-88, 170}, {-88, 97}, {200, -3}, {-88, -104}, {-88, -177}, {-195, -177}, {-195, 170}},
          {{-259, 170}, {-216, 170}, {-216, -177}, {-259, -177}, {-259, 170}},
          {{-301, 170}, {-280, 170}, {-280, -177}, {-301, -177}, {-301, 170}}},
         CRect(-195, -177, -88, 170),
         {{-88, 170}}},
        {0,
         {-27, 125},
         {0.0f, 0.546906173f, 0.139303476f, 0.0f},
         {{{-165, 124}, {-28, 124}, {-28, 97}, {200, -3}, {-28, -104}, {-28, -131}, {-165, -131}, {-165, 124}},
          {{-247, 124}, {-192, 124}, {-192, -131}, {-247, -131}, {-247, 124}},
          {{-301, 124}, {-274, 124}, {-274, -131}, {-301, -131}, {-301, 124}}},
         CRect(-165, -131, -28, 124),
         {{-28, 124}}}}},
      {"CShapeArrowNotchedRight",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowNotchedRight()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{-301, -54}, {-51, -54}, {-51, -104}, {200, -3}, {-51, 97}, {-51, 47}, {-301, 47}, {-175, -3}, {-301, -54}}},
       CRect(-175, -54, -51, 47),
       {{-51, 47}},
       {{0,
         {-88, 70},
         {0.0f, 0.425149709f, 0.134328365f, 0.0f},
         {{{-301, -77}, {-88, -77}, {-88, -104}, {200, -3}, {-88, 97}, {-88, 70}, {-301, 70}, {-90, -3}, {-301, -77}}},
         CRect(-91, -77, -88, 70),
         {{-88, 70}}},
        {0,
         {-27, 25},
         {0.0f, 0.546906173f, 0.358208954f, 0.0f},
         {{{-301, -33}, {-28, -33}, {-28, -104}, {200, -3}, {-28, 97}, {-28, 26}, {-301, 26}, {-234, -3}, {-301, -33}}},
         CRect(-235, -33, -28, 26),
         {{-28, 26}}}}},
      {"CShapeArrowNotchedRight honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowNotchedRight()); },
       CRect(200, 97, -301, -104),
       true,
       {{{-301, -154}, {-551, -154}, {-551, -104}, {200, -3}, {-551, 97}, {-551, 147}, {-301, 147}, {-427, -3},
         {-301, -154}}},
       CRect(-427, -154, -551, 147),
       {{-551, 147}},
       {{0,
         {-588, 170},
         {0.0f, 0.57285428f, 0.363184094f, 0.0f},
         {{{-301, -177}, {-587, -177}, {-587, -104}, {200, -3}, {-587, 97}, {-587, 170}, {-301, 170}, {-360, -3},
           {-301, -177}}},
         CRect(-359, -177, -587, 170),
         {{-587, 170}}},
        {0,
         {-526, 125},
         {0.0f, 0.449101806f, 0.139303476f, 0.0f},
         {{{-301, -131}, {-526, -131}, {-526, -104}, {200, -3}, {-526, 97}, {-526, 124}, {-301, 124}, {-503, -3},
           {-301, -131}}},
         CRect(-502, -131, -526, 124),
         {{-526, 124}}}}},
      {"CShapeArrowNotchedRight honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowNotchedRight()); },
       CRect(200, -104, -301, 97),
       true,
       {{{-301, -54}, {-551, -54}, {-551, -104}, {200, -3}, {-551, 97}, {-551, 47}, {-301, 47}, {-427, -3},
         {-301, -54}}},
       CRect(-427, -54, -551, 47),
       {{-551, 47}},
       {{0,
         {-588, 70},
         {0.0f, 0.57285428f, 0.134328365f, 0.0f},
         {{{-301, -77}, {-587, -77}, {-587, -104}, {200, -3}, {-587, 97}, {-587, 70}, {-301, 70}, {-458, -3},
           {-301, -77}}},
         CRect(-458, -77, -587, 70),
         {{-587, 70}}},
        {0,
         {-526, 25},
         {0.0f, 0.449101806f, 0.358208954f, 0.0f},
         {{{-301, -33}, {-526, -33}, {-526, -104}, {200, -3}, {-526, 97}, {-526, 26}, {-301, 26}, {-382, -3},
           {-301, -33}}},
         CRect(-382, -33, -526, 26),
         {{-526, 26}}}}},
      {"CShapeArrowNotchedRight honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowNotchedRight()); },
       CRect(-301, 97, 200, -104),
       true,
       {{{-301, -154}, {-51, -154}, {-51, -104}, {200, -3}, {-51, 97}, {-51, 147}, {-301, 147}, {-175, -3},
         {-301, -154}}},
       CRect(-175, -154, -51, 147),
       {{-51, 147}},
       {{0,
         {-88, 170},
         {0.0f, 0.425149709f, 0.363184094f, 0.0f},
         {{{-301, -177}, {-88, -177}, {-88, -104}, {200, -3}, {-88, 97}, {-88, 170}, {-301, 170}, {-222, -3},
           {-301, -177}}},
         CRect(-223, -177, -88, 170),
         {{-88, 170}}},
        {0,
         {-27, 125},
         {0.0f, 0.546906173f, 0.139303476f, 0.0f},
         {{{-301, -131}, {-28, -131}, {-28, -104}, {200, -3}, {-28, 97}, {-28, 124}, {-301, 124}, {-134, -3},
           {-301, -131}}},
         CRect(-135, -131, -28, 124),
         {{-28, 124}}}}},
  };
  // clang-format on
  for (const literal_cases::Case& c : cases) literal_cases::check(c);
}

}  // namespace
