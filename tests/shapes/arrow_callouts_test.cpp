/*
 * Checks the arrow callout shapes: a box with one, two or four arrows whose proportions come from
 * four percents, W, X, Y and Z. A typical test builds a shape, calls Initialize with a rectangle
 * and compares the outline, container, glyphs and limits with hand-computed values. Initialize
 * turns the percents into the integer sizes ws, xs, ys and zs. The clamped setters and the drags
 * also move the limits of the other percents, so the order of calls inside a test matters. The
 * kinds() table feeds the concrete callouts to the shared arrow_checks helpers, and a closing
 * table holds literal results for one odd-sized rectangle and a chain of drags.
 */
#include "pavlshape/arrow_callouts.h"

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

// Derives from the shape under test so that a test can read the sizes it stores, not just the
// outline drawn from them. The members belong to a base that depends on T, so the accessors need
// this->; without it the names are looked up before T is known and the template does not compile.
// They return what is stored at that moment, so after SetGlyphPercent they still give the sizes of
// the last resize.
template <class T>
class Probe : public T {
 public:
  // The length in the direction of the arrow, which need not be the rectangle's width: on (100,
  // 200, 700, 500) the right callout holds 600 here, while the up callout, which points along y,
  // holds 300. An honoured flip along that axis makes it negative.
  int along() const { return this->width_; }
  // The length across the arrow, which X and Y are fractions of. For the up callout on the same
  // rectangle this is the x extent, 600, and an honoured mirror in x turns it into -600. The quad
  // holds the same value here and in along().
  int across() const { return this->height_; }
  // How far the box edge lies behind the arrow tip, W times along(). For the right callout 600 *
  // 0.5 = 300, which puts the edge at r - 300 = 400.
  int ws() const { return this->w_size_; }
  // Half the width of the arrow head, counted from the centre line: 75 with cy = 350 puts the head
  // corners at y = 425 and 275.
  int xs() const { return this->x_size_; }
  // Half the width of the shaft, also counted from the centre line: 45 with cy = 350 gives the
  // shaft sides at y = 395 and 305.
  int ys() const { return this->y_size_; }
  // The length of the head, Z times along(). For the right callout 600 * 0.25 = 150, so the head
  // starts at r - 150 = 550, between the box edge at 400 and the tip at 700.
  int zs() const { return this->z_size_; }
};

// w = 600, h = 300, cx = 400, cy = 350.
const CRect kRect(100, 200, 700, 500);

// X minimum = Y, Y maximum = X, W minimum = Z, Z maximum = W.
void callout_coupling(CLiveShape& s) {
  // This pair keeps Y <= X, so the shaft is never wider than the head while the percents come
  // through the clamped setters or drags. Exact float equality is right here, because a limit
  // takes the other percent's value unchanged. EXPECT rather than ASSERT lets a failure in one
  // pair leave the others to be reported.
  EXPECT_EQ(s.GetXPercentMin(), s.GetYPercent());
  EXPECT_EQ(s.GetYPercentMax(), s.GetXPercent());
  // This pair keeps Z <= W, so the head is never longer than the whole arrow and its base cannot
  // slip inside the box. When Z equals W the shaft has length zero, which is allowed.
  EXPECT_EQ(s.GetWPercentMin(), s.GetZPercent());
  EXPECT_EQ(s.GetZPercentMax(), s.GetWPercent());
}

// And for the quad: X maximum = 0.5 - W, W maximum = 0.5 - X.
void quad_coupling(CLiveShape& s) {
  // The quad keeps the two pairs of the other callouts, so those are checked first and the sum
  // rule is added on top.
  callout_coupling(s);
  // W and X are fractions of the same length in the quad, so W + X <= 0.5 keeps the head corners
  // of one arrow from passing the box edge behind the neighbouring arrow. At 0.25 each on a length
  // of 300 they just meet: the box starts at y = 200 + 75 = 275 and the left head's corner is at
  // 350 - 75 = 275.
  EXPECT_EQ(s.GetXPercentMax(), 0.5f - s.GetWPercent());
  // The expected value repeats the single-precision subtraction instead of using a decimal
  // literal, since 0.5f - 0.3f is not the same float as 0.2f.
  EXPECT_EQ(s.GetWPercentMax(), 0.5f - s.GetXPercent());
}

// The seven concrete callouts, as input for the checks they share. The bare CShapeArrowCallout is
// left out, because it draws a plain rectangle and has no arrow outline; it has its own test
// below. A fresh table is built on each call, and a test gets its shapes from an entry through
// make().
std::vector<Kind> kinds() {
  // An entry gives a trace name, the shape type, the glyph count, the outline's point count and
  // the coupling check. The point counts include the closing point that repeats the first one: 12
  // for one arrow, 19 for two and 33 for four, as in the outlines listed further down. The name
  // "quad" is also compared in the flip test, so renaming it here means changing it there.
  return {
      arrow_checks::kind<CShapeArrowCalloutRight>("right", 29, 3, {12}, callout_coupling),
      arrow_checks::kind<CShapeArrowCalloutLeft>("left", 30, 3, {12}, callout_coupling),
      arrow_checks::kind<CShapeArrowCalloutUp>("up", 31, 3, {12}, callout_coupling),
      arrow_checks::kind<CShapeArrowCalloutDown>("down", 32, 3, {12}, callout_coupling),
      arrow_checks::kind<CShapeArrowCalloutLeftRight>("left-right", 33, 3, {19}, callout_coupling),
      arrow_checks::kind<CShapeArrowCalloutUpDown>("up-down", 34, 3, {19}, callout_coupling),
      arrow_checks::kind<CShapeArrowCalloutQuad>("quad", 35, 3, {33}, quad_coupling),
  };
}

// The expected state of one percent on a new shape: its value and the two limits around it.
struct Limits {
  // Compared with exact equality, so the entries need the f suffix: 0.15 as a double differs from
  // the float that the getter returns.
  float v, lo, hi;
};

// A new shape must have the right percents and limits before any Initialize, since no rectangle is
// given here. The limits also show the coupling at work: a bound that follows another percent has
// to start at that percent's default.
TEST(ArrowCallouts, DefaultsAndTypes) {
  struct Case {
    // Owned through the base pointer, so that different shape classes fit in one table and are
    // read through the same interface.
    std::unique_ptr<CLiveShape> s;
    std::int32_t type;
    // The fields are in the order W, X, Y, Z, and the rows below are positional, so swapping two
    // sets of limits compiles without complaint.
    Limits w, x, y, z;
  };
  // The one-arrow set. Four of the bounds are other percents' defaults: W's minimum 0.25 is Z, X's
  // minimum 0.15 is Y, Y's maximum 0.25 is X and Z's maximum 0.5 is W. Changing a default
  // therefore means changing the matching bound as well.
  const Limits w1{0.5f, 0.25f, 0.95f}, x1{0.25f, 0.15f, 0.5f}, y1{0.15f, 0.02f, 0.25f}, z1{0.25f, 0.02f, 0.5f};
  // With two arrows on one length, W stops at 0.45 so that some box remains between them: 600 * (1
  // - 2 * 0.45) leaves 60. The linked bounds follow the smaller defaults, with W's minimum 0.15
  // equal to Z and Z's maximum 0.25 equal to W.
  const Limits w2{0.25f, 0.15f, 0.45f}, z2{0.15f, 0.02f, 0.25f};
  // A plain array, because the unique_ptr makes Case move-only and a std::vector could not copy
  // such rows out of an initializer list. The rows with types 90 to 92 pass a type to the
  // constructor, which must change the reported type and leave the percents alone. In the quad row
  // the W and X maxima are 0.25, that is 0.5 minus the other's default.
  Case cases[] = {
      {std::make_unique<CShapeArrowCalloutRight>(), 29, w1, x1, y1, z1},
      {std::make_unique<CShapeArrowCalloutLeft>(), 30, w1, x1, y1, z1},
      {std::make_unique<CShapeArrowCalloutUp>(), 31, w1, x1, y1, z1},
      {std::make_unique<CShapeArrowCalloutDown>(), 32, w1, x1, y1, z1},
      {std::make_unique<CShapeArrowCalloutLeftRight>(), 33, w2, x1, y1, z2},
      {std::make_unique<CShapeArrowCalloutUpDown>(), 34, w2, x1, y1, z2},
      {std::make_unique<CShapeArrowCalloutQuad>(), 35, {0.25f, 0.15f, 0.25f}, {0.25f, 0.15f, 0.25f}, y1, z2},
      {std::make_unique<CShapeArrowCalloutLeft>(CLiveShape::SHAPETYPE(90)), 90, w1, x1, y1, z1},
      {std::make_unique<CShapeArrowCalloutUp>(CLiveShape::SHAPETYPE(91)), 91, w1, x1, y1, z1},
      {std::make_unique<CShapeArrowCallout>(CLiveShape::SHAPETYPE(92)), 92, w1, x1, y1, z1},
  };
  for (Case& c : cases) {
    // Names the failing row by its expected type, which is unique in the table, where the class
    // alone would not be: left and up appear twice.
    SCOPED_TRACE(c.type);
    CLiveShape& s = *c.s;
    EXPECT_EQ(s.GetShapeType(), c.type);
    EXPECT_EQ(s.GetWPercent(), c.w.v);
    EXPECT_EQ(s.GetWPercentMin(), c.w.lo);
    EXPECT_EQ(s.GetWPercentMax(), c.w.hi);
    EXPECT_EQ(s.GetXPercent(), c.x.v);
    EXPECT_EQ(s.GetXPercentMin(), c.x.lo);
    EXPECT_EQ(s.GetXPercentMax(), c.x.hi);
    EXPECT_EQ(s.GetYPercent(), c.y.v);
    EXPECT_EQ(s.GetYPercentMin(), c.y.lo);
    EXPECT_EQ(s.GetYPercentMax(), c.y.hi);
    EXPECT_EQ(s.GetZPercent(), c.z.v);
    EXPECT_EQ(s.GetZPercentMin(), c.z.lo);
    EXPECT_EQ(s.GetZPercentMax(), c.z.hi);
    // Holds for the bare base too, although that one draws no arrow for the glyphs to sit on.
    EXPECT_EQ(s.GetGlyphCnt(), 3u);
    EXPECT_EQ(s.HasCurve(), 0);
  }
}

// Pins the four stored sizes on a rectangle where the products come out whole, so that a wrong
// factor or a wrong base length shows up without any rounding in the way. The two lengths differ,
// 600 and 300, so a size taken from the wrong one is off by a factor of two.
TEST(ArrowCallouts, SizesOfTheRightCallout) {
  // La = 600, Lc = 300: ws = 300, zs = 150, xs = trunc(75 + 0.5), ys = trunc(300 * 0.15f)
  Probe<CShapeArrowCalloutRight> s;
  // The shape gets the address of a local copy, so kRect keeps its value for the other tests
  // whatever happens to the rectangle behind the pointer.
  CRect r = kRect;
  // ASSERT, because the sizes read below mean nothing if the shape refused the rectangle.
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.along(), 600);
  EXPECT_EQ(s.across(), 300);
  // W and Z work on the length along the arrow: 600 * 0.5 = 300 here and 600 * 0.25 = 150 for zs.
  EXPECT_EQ(s.ws(), 300);
  EXPECT_EQ(s.zs(), 150);
  // X and Y work on the length across. Here 300 * 0.25 + 0.5 = 75.5 truncates to 75, so the added
  // half does not show; the next test picks lengths where it does.
  EXPECT_EQ(s.xs(), 75);
  // 0.15f is slightly above 0.15, so the product is about 45.000002 and truncates to 45. A percent
  // just below 0.15 would give 44.
  EXPECT_EQ(s.ys(), 45);
}

// Tells the rounding of xs from the plain truncation of ys by varying the length across. An
// outline test alone could miss a change here, because on many lengths both rules agree.
TEST(ArrowCallouts, OnlyTheHeadWidthRounds) {
  struct Case {
    std::int32_t across;
    // Only some rows separate the two rules. For 302, 75.5 + 0.5 = 76 where truncation would give
    // 75. For 2, 0.5 + 0.5 = 1 where truncation would give 0, while ys = trunc(0.3) stays 0. For
    // 301, 75.25 + 0.5 still truncates to 75, which shows that nothing is rounded up too early.
    int xs, ys;
  };
  // hand-computed: xs = trunc(Lc * 0.25 + 0.5), ys = trunc(Lc * 0.15f)
  const Case cases[] = {{301, 75, 45}, {302, 76, 45}, {300, 75, 45}, {2, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.across);
    Probe<CShapeArrowCalloutRight> s;
    // The length along the arrow stays at 600, so just the two sizes that depend on the length
    // across can vary between the rows.
    CRect r(0, 0, 600, c.across);
    ASSERT_EQ(s.Initialize(&r), 1);
    EXPECT_EQ(s.xs(), c.xs);
    EXPECT_EQ(s.ys(), c.ys);
  }
}

// Hand-computed from the outline formulas on (100, 200, 700, 500).
TEST(ArrowCallouts, OutlinesBoxesAndGlyphs) {
  // One row for each concrete callout, all on the same rectangle with its default percents. The
  // sizes named above the rows can be traced into the points. For the right callout r - zs = 550
  // and cy + ys = 395 give the corner where the shaft meets the head, and cy + xs = 425 gives the
  // head corner beyond it.
  struct Case {
    const char* name;
    std::unique_ptr<CLiveShape> s;
    // In outline order with the first point repeated at the end. The whole list is compared, so
    // the starting corner and the direction of travel are part of what is fixed here and not just
    // the shape of the figure. The up callout has its tip at y = 500, the rectangle's larger y,
    // and the down callout at y = 200.
    Points outline;
    // The box without its arrows. For the quad it is inset by ws = 75 on all four sides: (175,
    // 275, 625, 425).
    CRect box;
    // Glyph 0 sits on a box edge, glyph 1 level with the tip at the head's half width, and glyph 2
    // where the shaft meets the head. For the right callout these are (r - ws, b), (r, cy + xs)
    // and (r - zs, cy + ys), which are the positions the drags below work back from.
    Points glyphs;
  };
  // clang-format off
  Case cases[] = {
      // ws 300, zs 150, xs 75, ys 45
      {"right",
       std::make_unique<CShapeArrowCalloutRight>(),
       {{100, 500}, {400, 500}, {400, 395}, {550, 395}, {550, 425}, {700, 350}, {550, 275}, {550, 305}, {400, 305},
        {400, 200}, {100, 200}, {100, 500}},
       CRect(100, 200, 400, 500),
       {{400, 500}, {700, 425}, {550, 395}}},
      {"left",
       std::make_unique<CShapeArrowCalloutLeft>(),
       {{700, 500}, {400, 500}, {400, 395}, {250, 395}, {250, 425}, {100, 350}, {250, 275}, {250, 305}, {400, 305},
        {400, 200}, {700, 200}, {700, 500}},
       CRect(400, 200, 700, 500),
       {{400, 500}, {100, 425}, {250, 395}}},
      // La = 300, Lc = 600: ws 150, zs 75, xs 150, ys 90
      {"up",
       std::make_unique<CShapeArrowCalloutUp>(),
       {{100, 200}, {100, 350}, {310, 350}, {310, 425}, {250, 425}, {400, 500}, {550, 425}, {490, 425}, {490, 350},
        {700, 350}, {700, 200}, {100, 200}},
       CRect(100, 200, 700, 350),
       {{100, 350}, {250, 500}, {310, 425}}},
      {"down",
       std::make_unique<CShapeArrowCalloutDown>(),
       {{100, 500}, {100, 350}, {310, 350}, {310, 275}, {250, 275}, {400, 200}, {550, 275}, {490, 275}, {490, 350},
        {700, 350}, {700, 500}, {100, 500}},
       CRect(100, 350, 700, 500),
       {{100, 350}, {250, 200}, {310, 275}}},
      // La = 600, Lc = 300: ws 150, zs 90, xs 75, ys 45
      {"left-right",
       std::make_unique<CShapeArrowCalloutLeftRight>(),
       {{100, 350}, {190, 425}, {190, 395}, {250, 395}, {250, 500}, {550, 500}, {550, 395}, {610, 395}, {610, 425},
        {700, 350}, {610, 275}, {610, 305}, {550, 305}, {550, 200}, {250, 200}, {250, 305}, {190, 305}, {190, 275},
        {100, 350}},
       CRect(250, 200, 550, 500),
       {{250, 500}, {100, 425}, {190, 395}}},
      // La = 300, Lc = 600: ws 75, zs 45, xs 150, ys 90
      {"up-down",
       std::make_unique<CShapeArrowCalloutUpDown>(),
       {{400, 500}, {550, 455}, {490, 455}, {490, 425}, {700, 425}, {700, 275}, {490, 275}, {490, 245}, {550, 245},
        {400, 200}, {250, 245}, {310, 245}, {310, 275}, {100, 275}, {100, 425}, {310, 425}, {310, 455}, {250, 455},
        {400, 500}},
       CRect(100, 275, 700, 425),
       {{100, 425}, {250, 500}, {310, 455}}},
      // La = Lc = 300: ws 75, zs 45, xs 75, ys 45
      {"quad",
       std::make_unique<CShapeArrowCalloutQuad>(),
       {{100, 350}, {145, 425}, {145, 395}, {175, 395}, {175, 425}, {355, 425}, {355, 455}, {325, 455}, {400, 500},
        {475, 455}, {445, 455}, {445, 425}, {625, 425}, {625, 395}, {655, 395}, {655, 425}, {700, 350}, {655, 275},
        {655, 305}, {625, 305}, {625, 275}, {445, 275}, {445, 245}, {475, 245}, {400, 200}, {325, 245}, {355, 245},
        {355, 275}, {175, 275}, {175, 305}, {145, 305}, {145, 275}, {100, 350}},
       CRect(175, 275, 625, 425),
       {{100, 425}, {325, 500}, {355, 455}}},
  };
  // clang-format on
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLiveShape& s = *c.s;
    // A new copy for each row, so no row can see a rectangle touched by the one before it.
    CRect r = kRect;
    ASSERT_EQ(s.Initialize(&r), 1);
    // Outline, container and glyphs are checked separately with EXPECT, so that one run shows
    // which of the three has drifted from the sizes.
    EXPECT_EQ(raw_points(s), c.outline);
    EXPECT_EQ(container(s), c.box);
    EXPECT_EQ(glyphs(s), c.glyphs);
  }
}

// The common base has the percents and glyph interface but no arrow. Its outline falls back to the
// rectangle, and a derived callout has to supply its own points.
TEST(ArrowCallouts, BareBaseDrawsTheRectangle) {
  // The base is given its type explicitly; the number reappears as its shape type in the defaults
  // test.
  CShapeArrowCallout s(CLiveShape::SHAPETYPE(92));
  CRect r = kRect;
  ASSERT_EQ(s.Initialize(&r), 1);
  // Starts at (l, t) and closes on it with five points. That differs from the right callout, whose
  // list starts at (l, b).
  EXPECT_EQ(raw_points(s), (Points{{100, 200}, {700, 200}, {700, 500}, {100, 500}, {100, 200}}));
  EXPECT_EQ(container(s), kRect);
  // The glyph answers come from the base, so glyph 2 still has its two degrees of freedom here
  // even though no head is drawn.
  EXPECT_EQ(s.GetGlyphDof(2), 2);
}

// Covers the numbered access to the percents: a glyph and an axis select W, X, Y or Z. Reading
// goes through the same table as the named getters, but writing skips the clamp and the coupling,
// which is what sets SetGlyphPercent apart from SetWPercent and its siblings.
TEST(ArrowCallouts, GlyphPercentInterface) {
  Probe<CShapeArrowCalloutRight> s;
  CRect r = kRect;
  ASSERT_EQ(s.Initialize(&r), 1);
  // Glyphs 0 and 1 each move one percent and glyph 2 moves two. The zeros at 3 and 4 lie past the
  // last glyph and must not be read as a free axis.
  const int dof[] = {1, 1, 2, 0, 0};
  for (int g = 0; g < 5; ++g) EXPECT_EQ(s.GetGlyphDof(g), dof[g]) << g;
  // A negative index needs its own check, because a test for the upper bound alone would let it
  // through.
  EXPECT_EQ(s.GetGlyphDof(-1), 0);
  struct Cell {
    // The axis counts from 0 within a glyph. It has a meaning above 0 for glyph 2 alone, where 0
    // selects Y and 1 selects Z.
    int glyph, axis;
    float value, lo, hi;
  };
  // The first four cells are the valid pairs, in the order W, X, Y, Z, with the limits of the
  // one-arrow defaults. The rest are a wrong axis on a one-axis glyph, a glyph past the end and an
  // axis past the end; value and both limits are 0 for these.
  const Cell cells[] = {
      {0, 0, 0.5f, 0.25f, 0.95f},
      {1, 0, 0.25f, 0.15f, 0.5f},
      {2, 0, 0.15f, 0.02f, 0.25f},
      {2, 1, 0.25f, 0.02f, 0.5f},
      {0, 1, 0, 0, 0},
      {1, 1, 0, 0, 0},
      {3, 0, 0, 0, 0},
      {2, 2, 0, 0, 0},
  };
  for (const Cell& c : cells) {
    // Shown as glyph/axis, so "2/1" in a failure message points to the Z cell.
    SCOPED_TRACE(std::to_string(c.glyph) + "/" + std::to_string(c.axis));
    EXPECT_EQ(s.GetGlyphPercent(c.glyph, c.axis), c.value);
    EXPECT_EQ(s.GetGlyphPercentMin(c.glyph, c.axis), c.lo);
    EXPECT_EQ(s.GetGlyphPercentMax(c.glyph, c.axis), c.hi);
  }
  // Stored unclamped, sizes untouched.
  s.SetGlyphPercent(0, 0, 2.0f);
  // 0.9 is above X's maximum of 0.5, so the value read back later shows whether a clamp was
  // applied. The same goes for the other writes: W takes 2.0 against 0.95, Y 0.8 against 0.25 and
  // Z 0.7 against 0.5.
  s.SetGlyphPercent(1, 0, 0.9f);
  s.SetGlyphPercent(2, 0, 0.8f);
  s.SetGlyphPercent(2, 1, 0.7f);
  // This write and the next name pairs that do not exist. They come after the valid ones on
  // purpose: had either been routed to W or X, the 2.0 or 0.9 read back below would have become
  // 0.1.
  s.SetGlyphPercent(0, 1, 0.1f);
  s.SetGlyphPercent(3, 0, 0.1f);
  EXPECT_EQ(s.GetWPercent(), 2.0f);
  EXPECT_EQ(s.GetXPercent(), 0.9f);
  EXPECT_EQ(s.GetYPercent(), 0.8f);
  EXPECT_EQ(s.GetZPercent(), 0.7f);
  EXPECT_EQ(s.GetWPercentMin(), 0.25f);  // the links are not updated
  // Still 600 * 0.5 from Initialize, although W now reads 2.0. Percent and size disagree until the
  // shape is sized again, so code that uses SetGlyphPercent has to resize before it relies on the
  // outline.
  EXPECT_EQ(s.ws(), 300);
  EXPECT_EQ(s.xs(), 75);
}

// Runs several drags on one shape without resetting it. The steps depend on each other: a drag
// leaves behind a percent that is the limit for the next one, so reordering them changes the
// expected numbers.
TEST(ArrowCallouts, DragsKeepTheCoupledLimits) {
  // Right callout on (100, 200, 700, 500): La = 600, Lc = 300, cy = 350.
  Probe<CShapeArrowCalloutRight> s;
  CRect r = kRect;
  ASSERT_EQ(s.Initialize(&r), 1);
  // Glyph 2: Y asks 100 / 300 but stops at the Y maximum, the current X;
  // Z = 200 / 600 stays below its maximum, the current W.
  CPoint g2(500, 450);
  // Glyph 2 sits at (r - zs, cy + ys), so one point sets two percents: x gives Z = (700 - 500) /
  // 600 and y gives Y = (450 - 350) / 300.
  s.DragGlyph(2, &g2);
  EXPECT_EQ(s.GetYPercent(), 0.25f);
  // Y has risen from 0.15 to 0.25, and X's minimum must rise with it. X itself is 0.25, so head
  // and shaft now have the same width and X has no room to shrink.
  EXPECT_EQ(s.GetXPercentMin(), 0.25f);
  // The quotient is taken in double and then narrowed, which gives 0.33333334f. The comparison is
  // exact, so the expected value has to be formed in the same way.
  EXPECT_EQ(s.GetZPercent(), static_cast<float>(200.0 / 600.0));
  EXPECT_EQ(s.GetWPercentMin(), s.GetZPercent());
  // A drag brings the sizes up to date at once, unlike SetGlyphPercent: ys = trunc(300 * 0.25f) =
  // 75, up from 45.
  EXPECT_EQ(s.ys(), 75);
  EXPECT_EQ(s.zs(), 200);  // hand-computed: 600 * 0.33333334f = 200.0000006
  // Glyph 0 asks W = 100 / 600, below its minimum, the current Z.
  CPoint g0(600, 500);
  s.DragGlyph(0, &g0);
  // W ends at 0.33333334, the value Z got from the previous drag. Had glyph 0 been dragged first,
  // the minimum would still have been 0.25 and W would have stopped there.
  EXPECT_EQ(s.GetWPercent(), s.GetZPercent());
  // The link works in the other direction too. With W and Z equal, the shaft has shrunk to nothing
  // and neither percent can pass the other.
  EXPECT_EQ(s.GetZPercentMax(), s.GetWPercent());
  // 600 * 0.33333334f truncates to 200, the same as zs, so the box edge and the base of the head
  // share x = 500.
  EXPECT_EQ(s.ws(), 200);
  // Glyph 1 asks X = 30 / 300, below its minimum, the current Y.
  CPoint g1(700, 380);
  s.DragGlyph(1, &g1);
  // The request was 0.1. Without the raised minimum it would have stopped at 0.15, the starting Y,
  // and the head would have been narrower than the shaft.
  EXPECT_EQ(s.GetXPercent(), 0.25f);
  // The drag renders: the box now ends at r - ws.
  EXPECT_EQ(raw_points(s)[1], (tagPOINT{500, 500}));
  // Glyph numbers above 2 do nothing.
  CPoint any(100, 200);
  // The point given is a valid place for a glyph, so percents that stay put show that the index
  // was rejected and not that the drag happened to be clamped. The one-glyph polygons act
  // differently: there, any index drags glyph 0.
  s.DragGlyph(3, &any);
  EXPECT_EQ(s.GetWPercent(), s.GetZPercent());
  EXPECT_EQ(s.GetXPercent(), 0.25f);
  // Far outside: each percent stops at a limit.
  CPoint far(-kShapeCoordMax, kShapeCoordMax);
  // The point lies at the coordinate bound. Glyph 0 measures from r, so x far to the left asks for
  // a huge W, and W must come to rest on its fixed maximum without the arithmetic going wrong on
  // the way.
  s.DragGlyph(0, &far);
  EXPECT_EQ(s.GetWPercent(), 0.95f);
  // Glyph 1 measures from cy, so y at the upper bound asks for a huge X. It stops at 0.5, where
  // the head spans the full length across: 2 * 0.5 * 300.
  s.DragGlyph(1, &far);
  EXPECT_EQ(s.GetXPercent(), 0.5f);
}

// Follows the sum rule W + X <= 0.5 through a chain of setter calls. The maxima are read between
// the calls, because each accepted value changes the room left for the other percent.
TEST(ArrowCallouts, QuadKeepsWAndXWithinAHalf) {
  Probe<CShapeArrowCalloutQuad> s;
  // Wider than high, so that the test can tell whether both lengths come from the shorter side,
  // 300, or from the sides themselves.
  CRect r(0, 0, 600, 300);
  ASSERT_EQ(s.Initialize(&r), 1);
  // La = Lc = 300 both ways.
  EXPECT_EQ(s.along(), 300);
  // Equal lengths are what make the four arrows alike, and they let W and X be added in the sum
  // rule, as both are fractions of the same 300.
  EXPECT_EQ(s.across(), 300);
  // W and X both at 0.25: neither can grow.
  s.SetWPercent(0.4f);
  // The request for 0.4 stops at 0.5 - X = 0.25. Growing one percent first requires shrinking the
  // other; a setter never pushes its neighbour aside to make room.
  EXPECT_EQ(s.GetWPercent(), 0.25f);
  s.SetXPercent(0.4f);
  EXPECT_EQ(s.GetXPercent(), 0.25f);
  EXPECT_EQ(s.GetXPercentMax(), 0.25f);
  // Within its limits, since the minimum is Z = 0.15, so it is stored as given. Lowering W by 0.05
  // frees the same amount for X.
  s.SetWPercent(0.2f);
  EXPECT_EQ(s.GetXPercentMax(), 0.3f);
  s.SetXPercent(0.4f);
  // Clamped from 0.4 to the new maximum, so the pair now sits on the bound again with W = 0.2 and
  // X = 0.3.
  EXPECT_EQ(s.GetXPercent(), 0.3f);
  // 0.5f - 0.3f is a float a little above 0.2f
  EXPECT_EQ(s.GetWPercentMax(), 0.5f - 0.3f);
  // X bounds two percents at once: its rise has just lowered what W may reach and raised what Y
  // may reach from 0.25 to 0.3.
  EXPECT_EQ(s.GetYPercentMax(), 0.3f);
  s.SetWPercent(0.3f);
  // The stored value is the computed limit itself. Comparing with 0.2f would fail by the small
  // difference noted above.
  EXPECT_EQ(s.GetWPercent(), 0.5f - 0.3f);
}

// With the flip-honour bit set, a mirrored rectangle gives a negative length on the mirrored axis,
// and the sizes taken from it turn negative as well. Which sizes those are depends on the
// callout's direction, so the same mirror in x is tried on a right callout, where it runs along
// the arrow, and on an up callout, where it runs across.
TEST(ArrowCallouts, HonouredFlipNegatesTheMirroredLength) {
  // Right callout, flip code 1: La = -600, so ws = -300, zs = -150 and the
  // arrow lies beyond r.
  Probe<CShapeArrowCalloutRight> right;
  // Set before Initialize, so that the first sizing already sees it.
  right.SetFlipHonour(true);
  // Left and right are exchanged. The outline below still uses l = 100 and r = 700, so the
  // rectangle has been put in order and the mirror survives just in the sign of the length.
  CRect raw(700, 200, 100, 500);
  ASSERT_EQ(right.Initialize(&raw), 1);
  EXPECT_EQ(right.along(), -600);
  EXPECT_EQ(right.ws(), -300);
  EXPECT_EQ(right.zs(), -150);
  // The length across is the y extent here, which is not mirrored, so X and Y keep their positive
  // sizes.
  EXPECT_EQ(right.xs(), 75);
  // r - ws = 700 + 300 = 1000: subtracting a negative size moves the box edge past r, where the
  // plain shape has it at 400.
  EXPECT_EQ(raw_points(right)[1], (tagPOINT{1000, 500}));
  // r - zs = 700 + 150 = 850 and cy + ys = 350 + 45 = 395. The base of the head lies to the right
  // of the tip at 700, so the head points left.
  EXPECT_EQ(raw_points(right)[3], (tagPOINT{850, 395}));
  // The container follows the box edge, so it is wider than the rectangle given: 900 against 600.
  // Callers must not assume that it lies inside the shape's rectangle.
  EXPECT_EQ(container(right), CRect(100, 200, 1000, 500));

  // Up callout, flip code 1: Lc = -600 instead; xs = trunc(-150 + 0.5) = -149,
  // ys = trunc(-90.0000036) = -90.
  Probe<CShapeArrowCalloutUp> up;
  up.SetFlipHonour(true);
  CRect raw2(700, 200, 100, 500);
  ASSERT_EQ(up.Initialize(&raw2), 1);
  EXPECT_EQ(up.along(), 300);
  EXPECT_EQ(up.across(), -600);
  // Adding 0.5 before truncating toward zero does not round negative values to the nearest: -150
  // becomes -149.5 and then -149, while the unmirrored shape has exactly 150. Mirrored head
  // corners can therefore be one unit off from a true mirror image.
  EXPECT_EQ(up.xs(), -149);
  EXPECT_EQ(up.ys(), -90);
  // cx - xs = 400 + 149 = 549. The plain shape has this glyph at 400 - 150 = 250, on the other
  // side of the centre line.
  EXPECT_EQ(glyphs(up)[1], (tagPOINT{549, 500}));

  // Not honoured, and for the quad even when honoured, the flip has no effect.
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    // The reference outline comes from the rectangle in normal order, so the comparison does not
    // depend on how the flag is set for it.
    std::unique_ptr<CLiveShape> plain = k.make();
    CRect r = kRect;
    ASSERT_EQ(plain->Initialize(&r), 1);
    // The three mirrored forms. Code 1 mirrors x, as in the cases above, and code 3 mirrors both
    // axes.
    for (unsigned int code = 1; code < 4; ++code) {
      std::unique_ptr<CLiveShape> s = k.make();
      // True for the quad alone. The other kinds show that an unhonoured flip changes nothing, and
      // the quad shows that even an honoured one does not, because it takes the same positive
      // length both ways. The string has to match the name in kinds(), or the quad would be tested
      // with the flag off and still pass.
      s->SetFlipHonour(k.name == "quad");
      CRect m = arrow_checks::mirrored(kRect, code);
      ASSERT_EQ(s->Initialize(&m), 1);
      EXPECT_EQ(raw_points(*s), raw_points(*plain)) << "flip " << code;
    }
  }
}

// NaN compares false with everything, so a clamp written as two plain comparisons would store it
// and spread it into the sizes. The setters must give the current minimum instead. Because
// minimums are linked, the order of the calls decides which number that is.
TEST(ArrowCallouts, NaNPercentsGiveTheMinimum) {
  CShapeArrowCalloutLeftRight s;
  CRect r = kRect;
  ASSERT_EQ(s.Initialize(&r), 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Comes before Z is lowered, so W falls to Z's default of 0.15 and not to the 0.02 it would get
  // two steps later.
  s.SetWPercent(nan);
  EXPECT_EQ(s.GetWPercent(), 0.15f);  // the W minimum is Z
  // Z has a fixed minimum of its own, so NaN takes it to 0.02 whatever the other percents are, and
  // W's minimum follows it down.
  s.SetZPercent(nan);
  EXPECT_EQ(s.GetZPercent(), 0.02f);
  EXPECT_EQ(s.GetWPercentMin(), 0.02f);
  // Has to come before X, whose minimum is Y. With Y at 0.02 first, X can drop to 0.02 as well;
  // the other way round X would stop at 0.15.
  s.SetYPercent(nan);
  EXPECT_EQ(s.GetYPercent(), 0.02f);
  s.SetXPercent(nan);
  EXPECT_EQ(s.GetXPercent(), 0.02f);
}

// Covers a callout that is used without a call to Initialize, when no rectangle has set its
// lengths or sizes. The concrete kinds go through the shared helper; the bare base is not in the
// table.
TEST(ArrowCallouts, NeverSizedShapesAreSafe) {
  for (const Kind& k : kinds()) arrow_checks::never_sized(k);
}

// Complements the hand-computed cases: the table's entries carry the glyph count, the point count
// and the coupling check, so rules can be tested without listing points. A callout added to
// kinds() is picked up here and in the neighbouring tests without further changes.
TEST(ArrowCallouts, PropertiesHoldEverywhere) {
  for (const Kind& k : kinds()) arrow_checks::sweep(k);
}

// SetGlyphPercent stores what it is given, so a later resize can meet percents outside their
// limits and pairs in the wrong order. By the size formula W = 2.0 on a length of 600 asks for ws
// = 1200, a box edge well beyond the far side of the rectangle. The shared helper takes such
// percents through each kind.
TEST(ArrowCallouts, UnclampedPercentsStayDefined) {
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
TEST(ArrowCallouts, OddRectangleNegativeCoordinatesAndHonouredFlips) {
  // clang-format off
  const literal_cases::Case cases[] = {
      {"CShapeArrowCalloutRight",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutRight()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{-301, 97}, {-50, 97}, {-50, 27}, {75, 27}, {75, 47}, {200, -3}, {75, -53}, {75, -33}, {-50, -33}, {-50, -104},
         {-301, -104}, {-301, 97}}},
       CRect(-301, -104, -50, 97),
       {{-50, 97}, {200, 47}, {75, 27}},
       {{0,
         {-81, 116},
         {0.560878217f, 0.25f, 0.150000006f, 0.25f},
         {{{-301, 97}, {-80, 97}, {-80, 27}, {75, 27}, {75, 47}, {200, -3}, {75, -53}, {75, -33}, {-80, -33},
           {-80, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, -80, 97),
         {{-80, 97}, {200, 47}, {75, 27}}},
        {1,
         {211, 40},
         {0.560878217f, 0.213930354f, 0.150000006f, 0.25f},
         {{{-301, 97}, {-80, 97}, {-80, 27}, {75, 27}, {75, 40}, {200, -3}, {75, -46}, {75, -33}, {-80, -33},
           {-80, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, -80, 97),
         {{-80, 97}, {200, 40}, {75, 27}}},
        {2,
         {62, 36},
         {0.560878217f, 0.213930354f, 0.194029853f, 0.275449097f},
         {{{-301, 97}, {-80, 97}, {-80, 36}, {63, 36}, {63, 40}, {200, -3}, {63, -46}, {63, -42}, {-80, -42},
           {-80, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, -80, 97),
         {{-80, 97}, {200, 40}, {63, 36}}},
        {2,
         {263, 236},
         {0.560878217f, 0.213930354f, 0.213930354f, 0.0199999996f},
         {{{-301, 97}, {-80, 97}, {-80, 40}, {190, 40}, {190, 40}, {200, -3}, {190, -46}, {190, -46}, {-80, -46},
           {-80, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, -80, 97),
         {{-80, 97}, {200, 40}, {190, 40}}}}},
      {"CShapeArrowCalloutRight honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutRight()); },
       CRect(200, 97, -301, -104),
       true,
       {{{-301, 97}, {450, 97}, {450, -33}, {325, -33}, {325, -52}, {200, -3}, {325, 46}, {325, 27}, {450, 27},
         {450, -104}, {-301, -104}, {-301, 97}}},
       CRect(-301, -104, 450, 97),
       {{450, 97}, {200, -52}, {325, -33}},
       {{0,
         {419, 116},
         {0.437125742f, 0.25f, 0.150000006f, 0.25f},
         {{{-301, 97}, {418, 97}, {418, -33}, {325, -33}, {325, -52}, {200, -3}, {325, 46}, {325, 27}, {418, 27},
           {418, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, 418, 97),
         {{418, 97}, {200, -52}, {325, -33}}},
        {1,
         {211, -59},
         {0.437125742f, 0.278606951f, 0.150000006f, 0.25f},
         {{{-301, 97}, {418, 97}, {418, -33}, {325, -33}, {325, -58}, {200, -3}, {325, 52}, {325, 27}, {418, 27},
           {418, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, 418, 97),
         {{418, 97}, {200, -58}, {325, -33}}},
        {2,
         {312, -24},
         {0.437125742f, 0.278606951f, 0.104477614f, 0.223552898f},
         {{{-301, 97}, {418, 97}, {418, -24}, {312, -24}, {312, -58}, {200, -3}, {312, 52}, {312, 18}, {418, 18},
           {418, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, 418, 97),
         {{418, 97}, {200, -58}, {312, -24}}},
        {2,
         {512, 176},
         {0.437125742f, 0.278606951f, 0.0199999996f, 0.437125742f},
         {{{-301, 97}, {418, 97}, {418, -7}, {418, -7}, {418, -58}, {200, -3}, {418, 52}, {418, 1}, {418, 1},
           {418, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, 418, 97),
         {{418, 97}, {200, -58}, {418, -7}}}}},
      {"CShapeArrowCalloutRight honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutRight()); },
       CRect(200, -104, -301, 97),
       true,
       {{{-301, 97}, {450, 97}, {450, 27}, {325, 27}, {325, 47}, {200, -3}, {325, -53}, {325, -33}, {450, -33},
         {450, -104}, {-301, -104}, {-301, 97}}},
       CRect(-301, -104, 450, 97),
       {{450, 97}, {200, 47}, {325, 27}},
       {{0,
         {419, 116},
         {0.437125742f, 0.25f, 0.150000006f, 0.25f},
         {{{-301, 97}, {418, 97}, {418, 27}, {325, 27}, {325, 47}, {200, -3}, {325, -53}, {325, -33}, {418, -33},
           {418, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, 418, 97),
         {{418, 97}, {200, 47}, {325, 27}}},
        {1,
         {211, 40},
         {0.437125742f, 0.213930354f, 0.150000006f, 0.25f},
         {{{-301, 97}, {418, 97}, {418, 27}, {325, 27}, {325, 40}, {200, -3}, {325, -46}, {325, -33}, {418, -33},
           {418, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, 418, 97),
         {{418, 97}, {200, 40}, {325, 27}}},
        {2,
         {312, 36},
         {0.437125742f, 0.213930354f, 0.194029853f, 0.223552898f},
         {{{-301, 97}, {418, 97}, {418, 36}, {312, 36}, {312, 40}, {200, -3}, {312, -46}, {312, -42}, {418, -42},
           {418, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, 418, 97),
         {{418, 97}, {200, 40}, {312, 36}}},
        {2,
         {512, 236},
         {0.437125742f, 0.213930354f, 0.213930354f, 0.437125742f},
         {{{-301, 97}, {418, 97}, {418, 40}, {418, 40}, {418, 40}, {200, -3}, {418, -46}, {418, -46}, {418, -46},
           {418, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, 418, 97),
         {{418, 97}, {200, 40}, {418, 40}}}}},
      {"CShapeArrowCalloutRight honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutRight()); },
       CRect(-301, 97, 200, -104),
       true,
       {{{-301, 97}, {-50, 97}, {-50, -33}, {75, -33}, {75, -52}, {200, -3}, {75, 46}, {75, 27}, {-50, 27}, {-50, -104},
         {-301, -104}, {-301, 97}}},
       CRect(-301, -104, -50, 97),
       {{-50, 97}, {200, -52}, {75, -33}},
       {{0,
         {-81, 116},
         {0.560878217f, 0.25f, 0.150000006f, 0.25f},
         {{{-301, 97}, {-80, 97}, {-80, -33}, {75, -33}, {75, -52}, {200, -3}, {75, 46}, {75, 27}, {-80, 27},
           {-80, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, -80, 97),
         {{-80, 97}, {200, -52}, {75, -33}}},
        {1,
         {211, -59},
         {0.560878217f, 0.278606951f, 0.150000006f, 0.25f},
         {{{-301, 97}, {-80, 97}, {-80, -33}, {75, -33}, {75, -58}, {200, -3}, {75, 52}, {75, 27}, {-80, 27},
           {-80, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, -80, 97),
         {{-80, 97}, {200, -58}, {75, -33}}},
        {2,
         {62, -24},
         {0.560878217f, 0.278606951f, 0.104477614f, 0.275449097f},
         {{{-301, 97}, {-80, 97}, {-80, -24}, {63, -24}, {63, -58}, {200, -3}, {63, 52}, {63, 18}, {-80, 18},
           {-80, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, -80, 97),
         {{-80, 97}, {200, -58}, {63, -24}}},
        {2,
         {263, 176},
         {0.560878217f, 0.278606951f, 0.0199999996f, 0.0199999996f},
         {{{-301, 97}, {-80, 97}, {-80, -7}, {190, -7}, {190, -58}, {200, -3}, {190, 52}, {190, 1}, {-80, 1},
           {-80, -104}, {-301, -104}, {-301, 97}}},
         CRect(-301, -104, -80, 97),
         {{-80, 97}, {200, -58}, {190, -7}}}}},
      {"CShapeArrowCalloutLeft",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutLeft()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{200, 97}, {-51, 97}, {-51, 27}, {-176, 27}, {-176, 47}, {-301, -3}, {-176, -53}, {-176, -33}, {-51, -33},
         {-51, -104}, {200, -104}, {200, 97}}},
       CRect(-51, -104, 200, 97),
       {{-51, 97}, {-301, 47}, {-176, 27}},
       {{0,
         {-82, 116},
         {0.437125742f, 0.25f, 0.150000006f, 0.25f},
         {{{200, 97}, {-83, 97}, {-83, 27}, {-176, 27}, {-176, 47}, {-301, -3}, {-176, -53}, {-176, -33}, {-83, -33},
           {-83, -104}, {200, -104}, {200, 97}}},
         CRect(-83, -104, 200, 97),
         {{-83, 97}, {-301, 47}, {-176, 27}}},
        {1,
         {-290, 40},
         {0.437125742f, 0.213930354f, 0.150000006f, 0.25f},
         {{{200, 97}, {-83, 97}, {-83, 27}, {-176, 27}, {-176, 40}, {-301, -3}, {-176, -46}, {-176, -33}, {-83, -33},
           {-83, -104}, {200, -104}, {200, 97}}},
         CRect(-83, -104, 200, 97),
         {{-83, 97}, {-301, 40}, {-176, 27}}},
        {2,
         {-189, 36},
         {0.437125742f, 0.213930354f, 0.194029853f, 0.223552898f},
         {{{200, 97}, {-83, 97}, {-83, 36}, {-189, 36}, {-189, 40}, {-301, -3}, {-189, -46}, {-189, -42}, {-83, -42},
           {-83, -104}, {200, -104}, {200, 97}}},
         CRect(-83, -104, 200, 97),
         {{-83, 97}, {-301, 40}, {-189, 36}}},
        {2,
         {11, 236},
         {0.437125742f, 0.213930354f, 0.213930354f, 0.437125742f},
         {{{200, 97}, {-83, 97}, {-83, 40}, {-83, 40}, {-83, 40}, {-301, -3}, {-83, -46}, {-83, -46}, {-83, -46},
           {-83, -104}, {200, -104}, {200, 97}}},
         CRect(-83, -104, 200, 97),
         {{-83, 97}, {-301, 40}, {-83, 40}}}}},
      {"CShapeArrowCalloutLeft honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutLeft()); },
       CRect(200, 97, -301, -104),
       true,
       {{{200, 97}, {-551, 97}, {-551, -33}, {-426, -33}, {-426, -52}, {-301, -3}, {-426, 46}, {-426, 27}, {-551, 27},
         {-551, -104}, {200, -104}, {200, 97}}},
       CRect(-551, -104, 200, 97),
       {{-551, 97}, {-301, -52}, {-426, -33}},
       {{0,
         {-582, 116},
         {0.560878217f, 0.25f, 0.150000006f, 0.25f},
         {{{200, 97}, {-581, 97}, {-581, -33}, {-426, -33}, {-426, -52}, {-301, -3}, {-426, 46}, {-426, 27}, {-581, 27},
           {-581, -104}, {200, -104}, {200, 97}}},
         CRect(-581, -104, 200, 97),
         {{-581, 97}, {-301, -52}, {-426, -33}}},
        {1,
         {-290, -59},
         {0.560878217f, 0.278606951f, 0.150000006f, 0.25f},
         {{{200, 97}, {-581, 97}, {-581, -33}, {-426, -33}, {-426, -58}, {-301, -3}, {-426, 52}, {-426, 27}, {-581, 27},
           {-581, -104}, {200, -104}, {200, 97}}},
         CRect(-581, -104, 200, 97),
         {{-581, 97}, {-301, -58}, {-426, -33}}},
        {2,
         {-439, -24},
         {0.560878217f, 0.278606951f, 0.104477614f, 0.275449097f},
         {{{200, 97}, {-581, 97}, {-581, -24}, {-438, -24}, {-438, -58}, {-301, -3}, {-438, 52}, {-438, 18}, {-581, 18},
           {-581, -104}, {200, -104}, {200, 97}}},
         CRect(-581, -104, 200, 97),
         {{-581, 97}, {-301, -58}, {-438, -24}}},
        {2,
         {-238, 176},
         {0.560878217f, 0.278606951f, 0.0199999996f, 0.0199999996f},
         {{{200, 97}, {-581, 97}, {-581, -7}, {-311, -7}, {-311, -58}, {-301, -3}, {-311, 52}, {-311, 1}, {-581, 1},
           {-581, -104}, {200, -104}, {200, 97}}},
         CRect(-581, -104, 200, 97),
         {{-581, 97}, {-301, -58}, {-311, -7}}}}},
      {"CShapeArrowCalloutUp",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutUp()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{-301, -104}, {-301, -3}, {-125, -3}, {-125, 47}, {-175, 47}, {-50, 97}, {75, 47}, {25, 47}, {25, -3},
         {200, -3}, {200, -104}, {-301, -104}}},
       CRect(-301, -104, 200, -3),
       {{-301, -3}, {-175, 97}, {-125, 47}},
       {{0,
         {-332, 16},
         {0.402985066f, 0.25f, 0.150000006f, 0.25f},
         {{{-301, -104}, {-301, 17}, {-125, 17}, {-125, 47}, {-175, 47}, {-50, 97}, {75, 47}, {25, 47}, {25, 17},
           {200, 17}, {200, -104}, {-301, -104}}},
         CRect(-301, -104, 200, 17),
         {{-301, 17}, {-175, 97}, {-125, 47}}},
        {1,
         {-164, 90},
         {0.402985066f, 0.227544904f, 0.150000006f, 0.25f},
         {{{-301, -104}, {-301, 17}, {-125, 17}, {-125, 47}, {-164, 47}, {-50, 97}, {64, 47}, {25, 47}, {25, 17},
           {200, 17}, {200, -104}, {-301, -104}}},
         CRect(-301, -104, 200, 17),
         {{-301, 17}, {-164, 97}, {-125, 47}}},
        {2,
         {-138, 56},
         {0.402985066f, 0.227544904f, 0.175648704f, 0.203980103f},
         {{{-301, -104}, {-301, 17}, {-138, 17}, {-138, 56}, {-164, 56}, {-50, 97}, {64, 56}, {38, 56}, {38, 17},
           {200, 17}, {200, -104}, {-301, -104}}},
         CRect(-301, -104, 200, 17),
         {{-301, 17}, {-164, 97}, {-138, 56}}},
        {2,
         {62, 256},
         {0.402985066f, 0.227544904f, 0.0199999996f, 0.0199999996f},
         {{{-301, -104}, {-301, 17}, {-60, 17}, {-60, 93}, {-164, 93}, {-50, 97}, {64, 93}, {-40, 93}, {-40, 17},
           {200, 17}, {200, -104}, {-301, -104}}},
         CRect(-301, -104, 200, 17),
         {{-301, 17}, {-164, 97}, {-60, 93}}}}},
      {"CShapeArrowCalloutUp honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutUp()); },
       CRect(200, 97, -301, -104),
       true,
       {{{-301, -104}, {-301, 197}, {25, 197}, {25, 147}, {74, 147}, {-50, 97}, {-174, 147}, {-125, 147}, {-125, 197},
         {200, 197}, {200, -104}, {-301, -104}}},
       CRect(-301, -104, 200, 197),
       {{-301, 197}, {74, 97}, {25, 147}},
       {{0,
         {-332, 216},
         {0.592039824f, 0.25f, 0.150000006f, 0.25f},
         {{{-301, -104}, {-301, 216}, {25, 216}, {25, 147}, {74, 147}, {-50, 97}, {-174, 147}, {-125, 147}, {-125, 216},
           {200, 216}, {200, -104}, {-301, -104}}},
         CRect(-301, -104, 200, 216),
         {{-301, 216}, {74, 97}, {25, 147}}},
        {1,
         {85, 90},
         {0.592039824f, 0.269461066f, 0.150000006f, 0.25f},
         {{{-301, -104}, {-301, 216}, {25, 216}, {25, 147}, {84, 147}, {-50, 97}, {-184, 147}, {-125, 147}, {-125, 216},
           {200, 216}, {200, -104}, {-301, -104}}},
         CRect(-301, -104, 200, 216),
         {{-301, 216}, {84, 97}, {25, 147}}},
        {2,
         {12, 156},
         {0.592039824f, 0.269461066f, 0.123752497f, 0.293532342f},
         {{{-301, -104}, {-301, 216}, {12, 216}, {12, 156}, {84, 156}, {-50, 97}, {-184, 156}, {-112, 156}, {-112, 216},
           {200, 216}, {200, -104}, {-301, -104}}},
         CRect(-301, -104, 200, 216),
         {{-301, 216}, {84, 97}, {12, 156}}},
        {2,
         {212, 356},
         {0.592039824f, 0.269461066f, 0.269461066f, 0.592039824f},
         {{{-301, -104}, {-301, 216}, {84, 216}, {84, 216}, {84, 216}, {-50, 97}, {-184, 216}, {-184, 216}, {-184, 216},
           {200, 216}, {200, -104}, {-301, -104}}},
         CRect(-301, -104, 200, 216),
         {{-301, 216}, {84, 97}, {84, 216}}}}},
      {"CShapeArrowCalloutUp honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutUp()); },
       CRect(200, -104, -301, 97),
       true,
       {{{-301, -104}, {-301, -3}, {25, -3}, {25, 47}, {74, 47}, {-50, 97}, {-174, 47}, {-125, 47}, {-125, -3},
         {200, -3}, {200, -104}, {-301, -104}}},
       CRect(-301, -104, 200, -3),
       {{-301, -3}, {74, 97}, {25, 47}},
       {{0,
         {-332, 16},
         {0.402985066f, 0.25f, 0.150000006f, 0.25f},
         {{{-301, -104}, {-301, 17}, {25, 17}, {25, 47}, {74, 47}, {-50, 97}, {-174, 47}, {-125, 47}, {-125, 17},
           {200, 17}, {200, -104}, {-301, -104}}},
         CRect(-301, -104, 200, 17),
         {{-301, 17}, {74, 97}, {25, 47}}},
        {1,
         {85, 90},
         {0.402985066f, 0.269461066f, 0.150000006f, 0.25f},
         {{{-301, -104}, {-301, 17}, {25, 17}, {25, 47}, {84, 47}, {-50, 97}, {-184, 47}, {-125, 47}, {-125, 17},
           {200, 17}, {200, -104}, {-301, -104}}},
         CRect(-301, -104, 200, 17),
         {{-301, 17}, {84, 97}, {25, 47}}},
        {2,
         {12, 56},
         {0.402985066f, 0.269461066f, 0.123752497f, 0.203980103f},
         {{{-301, -104}, {-301, 17}, {12, 17}, {12, 56}, {84, 56}, {-50, 97}, {-184, 56}, {-112, 56}, {-112, 17},
           {200, 17}, {200, -104}, {-301, -104}}},
         CRect(-301, -104, 200, 17),
         {{-301, 17}, {84, 97}, {12, 56}}},
        {2,
         {212, 256},
         {0.402985066f, 0.269461066f, 0.269461066f, 0.0199999996f},
         {{{-301, -104}, {-301, 17}, {84, 17}, {84, 93}, {84, 93}, {-50, 97}, {-184, 93}, {-184, 93}, {-184, 17},
           {200, 17}, {200, -104}, {-301, -104}}},
         CRect(-301, -104, 200, 17),
         {{-301, 17}, {84, 97}, {84, 93}}}}},
      {"CShapeArrowCalloutUp honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutUp()); },
       CRect(-301, 97, 200, -104),
       true,
       {{{-301, -104}, {-301, 197}, {-125, 197}, {-125, 147}, {-175, 147}, {-50, 97}, {75, 147}, {25, 147}, {25, 197},
         {200, 197}, {200, -104}, {-301, -104}}},
       CRect(-301, -104, 200, 197),
       {{-301, 197}, {-175, 97}, {-125, 147}},
       {{0,
         {-332, 216},
         {0.592039824f, 0.25f, 0.150000006f, 0.25f},
         {{{-301, -104}, {-301, 216}, {-125, 216}, {-125, 147}, {-175, 147}, {-50, 97}, {75, 147}, {25, 147}, {25, 216},
           {200, 216}, {200, -104}, {-301, -104}}},
         CRect(-301, -104, 200, 216),
         {{-301, 216}, {-175, 97}, {-125, 147}}},
        {1,
         {-164, 90},
         {0.592039824f, 0.227544904f, 0.150000006f, 0.25f},
         {{{-301, -104}, {-301, 216}, {-125, 216}, {-125, 147}, {-164, 147}, {-50, 97}, {64, 147}, {25, 147}, {25, 216},
           {200, 216}, {200, -104}, {-301, -104}}},
         CRect(-301, -104, 200, 216),
         {{-301, 216}, {-164, 97}, {-125, 147}}},
        {2,
         {-138, 156},
         {0.592039824f, 0.227544904f, 0.175648704f, 0.293532342f},
         {{{-301, -104}, {-301, 216}, {-138, 216}, {-138, 156}, {-164, 156}, {-50, 97}, {64, 156}, {38, 156}, {38, 216},
           {200, 216}, {200, -104}, {-301, -104}}},
         CRect(-301, -104, 200, 216),
         {{-301, 216}, {-164, 97}, {-138, 156}}},
        {2,
         {62, 356},
         {0.592039824f, 0.227544904f, 0.0199999996f, 0.592039824f},
         {{{-301, -104}, {-301, 216}, {-60, 216}, {-60, 216}, {-164, 216}, {-50, 97}, {64, 216}, {-40, 216}, {-40, 216},
           {200, 216}, {200, -104}, {-301, -104}}},
         CRect(-301, -104, 200, 216),
         {{-301, 216}, {-164, 97}, {-60, 216}}}}},
      {"CShapeArrowCalloutDown",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutDown()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{-301, 97}, {-301, -4}, {-125, -4}, {-125, -54}, {-175, -54}, {-50, -104}, {75, -54}, {25, -54}, {25, -4},
         {200, -4}, {200, 97}, {-301, 97}}},
       CRect(-301, -4, 200, 97),
       {{-301, -4}, {-175, -104}, {-125, -54}},
       {{0,
         {-332, 15},
         {0.592039824f, 0.25f, 0.150000006f, 0.25f},
         {{{-301, 97}, {-301, 15}, {-125, 15}, {-125, -54}, {-175, -54}, {-50, -104}, {75, -54}, {25, -54}, {25, 15},
           {200, 15}, {200, 97}, {-301, 97}}},
         CRect(-301, 15, 200, 97),
         {{-301, 15}, {-175, -104}, {-125, -54}}},
        {1,
         {-164, -111},
         {0.592039824f, 0.227544904f, 0.150000006f, 0.25f},
         {{{-301, 97}, {-301, 15}, {-125, 15}, {-125, -54}, {-164, -54}, {-50, -104}, {64, -54}, {25, -54}, {25, 15},
           {200, 15}, {200, 97}, {-301, 97}}},
         CRect(-301, 15, 200, 97),
         {{-301, 15}, {-164, -104}, {-125, -54}}},
        {2,
         {-138, -45},
         {0.592039824f, 0.227544904f, 0.175648704f, 0.293532342f},
         {{{-301, 97}, {-301, 15}, {-138, 15}, {-138, -45}, {-164, -45}, {-50, -104}, {64, -45}, {38, -45}, {38, 15},
           {200, 15}, {200, 97}, {-301, 97}}},
         CRect(-301, 15, 200, 97),
         {{-301, 15}, {-164, -104}, {-138, -45}}},
        {2,
         {62, 155},
         {0.592039824f, 0.227544904f, 0.0199999996f, 0.592039824f},
         {{{-301, 97}, {-301, 15}, {-60, 15}, {-60, 15}, {-164, 15}, {-50, -104}, {64, 15}, {-40, 15}, {-40, 15},
           {200, 15}, {200, 97}, {-301, 97}}},
         CRect(-301, 15, 200, 97),
         {{-301, 15}, {-164, -104}, {-60, 15}}}}},
      {"CShapeArrowCalloutDown honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutDown()); },
       CRect(200, 97, -301, -104),
       true,
       {{{-301, 97}, {-301, -204}, {25, -204}, {25, -154}, {74, -154}, {-50, -104}, {-174, -154}, {-125, -154},
         {-125, -204}, {200, -204}, {200, 97}, {-301, 97}}},
       CRect(-301, -204, 200, 97),
       {{-301, -204}, {74, -104}, {25, -154}},
       {{0,
         {-332, -185},
         {0.402985066f, 0.25f, 0.150000006f, 0.25f},
         {{{-301, 97}, {-301, -184}, {25, -184}, {25, -154}, {74, -154}, {-50, -104}, {-174, -154}, {-125, -154},
           {-125, -184}, {200, -184}, {200, 97}, {-301, 97}}},
         CRect(-301, -184, 200, 97),
         {{-301, -184}, {74, -104}, {25, -154}}},
        {1,
         {85, -111},
         {0.402985066f, 0.269461066f, 0.150000006f, 0.25f},
         {{{-301, 97}, {-301, -184}, {25, -184}, {25, -154}, {84, -154}, {-50, -104}, {-184, -154}, {-125, -154},
           {-125, -184}, {200, -184}, {200, 97}, {-301, 97}}},
         CRect(-301, -184, 200, 97),
         {{-301, -184}, {84, -104}, {25, -154}}},
        {2,
         {12, -145},
         {0.402985066f, 0.269461066f, 0.123752497f, 0.203980103f},
         {{{-301, 97}, {-301, -184}, {12, -184}, {12, -145}, {84, -145}, {-50, -104}, {-184, -145}, {-112, -145},
           {-112, -184}, {200, -184}, {200, 97}, {-301, 97}}},
         CRect(-301, -184, 200, 97),
         {{-301, -184}, {84, -104}, {12, -145}}},
        {2,
         {212, 55},
         {0.402985066f, 0.269461066f, 0.269461066f, 0.0199999996f},
         {{{-301, 97}, {-301, -184}, {84, -184}, {84, -108}, {84, -108}, {-50, -104}, {-184, -108}, {-184, -108},
           {-184, -184}, {200, -184}, {200, 97}, {-301, 97}}},
         CRect(-301, -184, 200, 97),
         {{-301, -184}, {84, -104}, {84, -108}}}}},
      {"CShapeArrowCalloutLeftRight",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutLeftRight()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{-301, -3}, {-226, 47}, {-226, 27}, {-176, 27}, {-176, 97}, {75, 97}, {75, 27}, {125, 27}, {125, 47},
         {200, -3}, {125, -53}, {125, -33}, {75, -33}, {75, -104}, {-176, -104}, {-176, -33}, {-226, -33}, {-226, -53},
         {-301, -3}}},
       CRect(-176, -104, 75, 97),
       {{-176, 97}, {-301, 47}, {-226, 27}},
       {{0,
         {-207, 116},
         {0.187624753f, 0.25f, 0.150000006f, 0.150000006f},
         {{{-301, -3}, {-226, 47}, {-226, 27}, {-207, 27}, {-207, 97}, {106, 97}, {106, 27}, {125, 27}, {125, 47},
           {200, -3}, {125, -53}, {125, -33}, {106, -33}, {106, -104}, {-207, -104}, {-207, -33}, {-226, -33},
           {-226, -53}, {-301, -3}}},
         CRect(-207, -104, 106, 97),
         {{-207, 97}, {-301, 47}, {-226, 27}}},
        {1,
         {-290, 40},
         {0.187624753f, 0.213930354f, 0.150000006f, 0.150000006f},
         {{{-301, -3}, {-226, 40}, {-226, 27}, {-207, 27}, {-207, 97}, {106, 97}, {106, 27}, {125, 27}, {125, 40},
           {200, -3}, {125, -46}, {125, -33}, {106, -33}, {106, -104}, {-207, -104}, {-207, -33}, {-226, -33},
           {-226, -46}, {-301, -3}}},
         CRect(-207, -104, 106, 97),
         {{-207, 97}, {-301, 40}, {-226, 27}}},
        {2,
         {-239, 36},
         {0.187624753f, 0.213930354f, 0.194029853f, 0.123752497f},
         {{{-301, -3}, {-239, 40}, {-239, 36}, {-207, 36}, {-207, 97}, {106, 97}, {106, 36}, {138, 36}, {138, 40},
           {200, -3}, {138, -46}, {138, -42}, {106, -42}, {106, -104}, {-207, -104}, {-207, -42}, {-239, -42},
           {-239, -46}, {-301, -3}}},
         CRect(-207, -104, 106, 97),
         {{-207, 97}, {-301, 40}, {-239, 36}}},
        {2,
         {-39, 236},
         {0.187624753f, 0.213930354f, 0.213930354f, 0.187624753f},
         {{{-301, -3}, {-207, 40}, {-207, 40}, {-207, 40}, {-207, 97}, {106, 97}, {106, 40}, {106, 40}, {106, 40},
           {200, -3}, {106, -46}, {106, -46}, {106, -46}, {106, -104}, {-207, -104}, {-207, -46}, {-207, -46},
           {-207, -46}, {-301, -3}}},
         CRect(-207, -104, 106, 97),
         {{-207, 97}, {-301, 40}, {-207, 40}}}}},
      {"CShapeArrowCalloutLeftRight honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutLeftRight()); },
       CRect(200, 97, -301, -104),
       true,
       {{{-301, -3}, {-376, -52}, {-376, -33}, {-426, -33}, {-426, 97}, {325, 97}, {325, -33}, {275, -33}, {275, -52},
         {200, -3}, {275, 46}, {275, 27}, {325, 27}, {325, -104}, {-426, -104}, {-426, 27}, {-376, 27}, {-376, 46},
         {-301, -3}}},
       CRect(-426, -104, 325, 97),
       {{-426, 97}, {-301, -52}, {-376, -33}},
       {{0,
         {-457, 116},
         {0.311377257f, 0.25f, 0.150000006f, 0.150000006f},
         {{{-301, -3}, {-376, -52}, {-376, -33}, {-457, -33}, {-457, 97}, {356, 97}, {356, -33}, {275, -33}, {275, -52},
           {200, -3}, {275, 46}, {275, 27}, {356, 27}, {356, -104}, {-457, -104}, {-457, 27}, {-376, 27}, {-376, 46},
           {-301, -3}}},
         CRect(-457, -104, 356, 97),
         {{-457, 97}, {-301, -52}, {-376, -33}}},
        {1,
         {-290, -59},
         {0.311377257f, 0.278606951f, 0.150000006f, 0.150000006f},
         {{{-301, -3}, {-376, -58}, {-376, -33}, {-457, -33}, {-457, 97}, {356, 97}, {356, -33}, {275, -33}, {275, -58},
           {200, -3}, {275, 52}, {275, 27}, {356, 27}, {356, -104}, {-457, -104}, {-457, 27}, {-376, 27}, {-376, 52},
           {-301, -3}}},
         CRect(-457, -104, 356, 97),
         {{-457, 97}, {-301, -58}, {-376, -33}}},
        {2,
         {-389, -24},
         {0.311377257f, 0.278606951f, 0.104477614f, 0.175648704f},
         {{{-301, -3}, {-389, -58}, {-389, -24}, {-457, -24}, {-457, 97}, {356, 97}, {356, -24}, {288, -24}, {288, -58},
           {200, -3}, {288, 52}, {288, 18}, {356, 18}, {356, -104}, {-457, -104}, {-457, 18}, {-389, 18}, {-389, 52},
           {-301, -3}}},
         CRect(-457, -104, 356, 97),
         {{-457, 97}, {-301, -58}, {-389, -24}}},
        {2,
         {-189, 176},
         {0.311377257f, 0.278606951f, 0.0199999996f, 0.0199999996f},
         {{{-301, -3}, {-311, -58}, {-311, -7}, {-457, -7}, {-457, 97}, {356, 97}, {356, -7}, {210, -7}, {210, -58},
           {200, -3}, {210, 52}, {210, 1}, {356, 1}, {356, -104}, {-457, -104}, {-457, 1}, {-311, 1}, {-311, 52},
           {-301, -3}}},
         CRect(-457, -104, 356, 97),
         {{-457, 97}, {-301, -58}, {-311, -7}}}}},
      {"CShapeArrowCalloutUpDown",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutUpDown()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{-50, 97}, {75, 67}, {25, 67}, {25, 47}, {200, 47}, {200, -54}, {25, -54}, {25, -74}, {75, -74}, {-50, -104},
         {-175, -74}, {-125, -74}, {-125, -54}, {-301, -54}, {-301, 47}, {-125, 47}, {-125, 67}, {-175, 67},
         {-50, 97}}},
       CRect(-301, -54, 200, 47),
       {{-301, 47}, {-175, 97}, {-125, 67}},
       {{0,
         {-332, 66},
         {0.154228851f, 0.25f, 0.150000006f, 0.150000006f},
         {{{-50, 97}, {75, 67}, {25, 67}, {25, 67}, {200, 67}, {200, -74}, {25, -74}, {25, -74}, {75, -74}, {-50, -104},
           {-175, -74}, {-125, -74}, {-125, -74}, {-301, -74}, {-301, 67}, {-125, 67}, {-125, 67}, {-175, 67},
           {-50, 97}}},
         CRect(-301, -74, 200, 67),
         {{-301, 67}, {-175, 97}, {-125, 67}}},
        {1,
         {-164, 90},
         {0.154228851f, 0.227544904f, 0.150000006f, 0.150000006f},
         {{{-50, 97}, {64, 67}, {25, 67}, {25, 67}, {200, 67}, {200, -74}, {25, -74}, {25, -74}, {64, -74}, {-50, -104},
           {-164, -74}, {-125, -74}, {-125, -74}, {-301, -74}, {-301, 67}, {-125, 67}, {-125, 67}, {-164, 67},
           {-50, 97}}},
         CRect(-301, -74, 200, 67),
         {{-301, 67}, {-164, 97}, {-125, 67}}},
        {2,
         {-138, 76},
         {0.154228851f, 0.227544904f, 0.175648704f, 0.104477614f},
         {{{-50, 97}, {64, 76}, {38, 76}, {38, 67}, {200, 67}, {200, -74}, {38, -74}, {38, -83}, {64, -83}, {-50, -104},
           {-164, -83}, {-138, -83}, {-138, -74}, {-301, -74}, {-301, 67}, {-138, 67}, {-138, 76}, {-164, 76},
           {-50, 97}}},
         CRect(-301, -74, 200, 67),
         {{-301, 67}, {-164, 97}, {-138, 76}}},
        {2,
         {62, 276},
         {0.154228851f, 0.227544904f, 0.0199999996f, 0.0199999996f},
         {{{-50, 97}, {64, 93}, {-40, 93}, {-40, 67}, {200, 67}, {200, -74}, {-40, -74}, {-40, -100}, {64, -100},
           {-50, -104}, {-164, -100}, {-60, -100}, {-60, -74}, {-301, -74}, {-301, 67}, {-60, 67}, {-60, 93},
           {-164, 93}, {-50, 97}}},
         CRect(-301, -74, 200, 67),
         {{-301, 67}, {-164, 97}, {-60, 93}}}}},
      {"CShapeArrowCalloutUpDown honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutUpDown()); },
       CRect(200, 97, -301, -104),
       true,
       {{{-50, 97}, {-174, 127}, {-125, 127}, {-125, 147}, {200, 147}, {200, -154}, {-125, -154}, {-125, -134},
         {-174, -134}, {-50, -104}, {74, -134}, {25, -134}, {25, -154}, {-301, -154}, {-301, 147}, {25, 147}, {25, 127},
         {74, 127}, {-50, 97}}},
       CRect(-301, -154, 200, 147),
       {{-301, 147}, {74, 97}, {25, 127}},
       {{0,
         {-332, 166},
         {0.343283594f, 0.25f, 0.150000006f, 0.150000006f},
         {{{-50, 97}, {-174, 127}, {-125, 127}, {-125, 166}, {200, 166}, {200, -173}, {-125, -173}, {-125, -134},
           {-174, -134}, {-50, -104}, {74, -134}, {25, -134}, {25, -173}, {-301, -173}, {-301, 166}, {25, 166},
           {25, 127}, {74, 127}, {-50, 97}}},
         CRect(-301, -173, 200, 166),
         {{-301, 166}, {74, 97}, {25, 127}}},
        {1,
         {85, 90},
         {0.343283594f, 0.269461066f, 0.150000006f, 0.150000006f},
         {{{-50, 97}, {-184, 127}, {-125, 127}, {-125, 166}, {200, 166}, {200, -173}, {-125, -173}, {-125, -134},
           {-184, -134}, {-50, -104}, {84, -134}, {25, -134}, {25, -173}, {-301, -173}, {-301, 166}, {25, 166},
           {25, 127}, {84, 127}, {-50, 97}}},
         CRect(-301, -173, 200, 166),
         {{-301, 166}, {84, 97}, {25, 127}}},
        {2,
         {12, 136},
         {0.343283594f, 0.269461066f, 0.123752497f, 0.194029853f},
         {{{-50, 97}, {-184, 136}, {-112, 136}, {-112, 166}, {200, 166}, {200, -173}, {-112, -173}, {-112, -143},
           {-184, -143}, {-50, -104}, {84, -143}, {12, -143}, {12, -173}, {-301, -173}, {-301, 166}, {12, 166},
           {12, 136}, {84, 136}, {-50, 97}}},
         CRect(-301, -173, 200, 166),
         {{-301, 166}, {84, 97}, {12, 136}}},
        {2,
         {212, 336},
         {0.343283594f, 0.269461066f, 0.269461066f, 0.343283594f},
         {{{-50, 97}, {-184, 166}, {-184, 166}, {-184, 166}, {200, 166}, {200, -173}, {-184, -173}, {-184, -173},
           {-184, -173}, {-50, -104}, {84, -173}, {84, -173}, {84, -173}, {-301, -173}, {-301, 166}, {84, 166},
           {84, 166}, {84, 166}, {-50, 97}}},
         CRect(-301, -173, 200, 166),
         {{-301, 166}, {84, 97}, {84, 166}}}}},
      {"CShapeArrowCalloutQuad",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutQuad()); },
       CRect(-301, -104, 200, 97),
       false,
       {{{-301, -3},  {-271, 47},  {-271, 27},  {-251, 27},  {-251, 47},  {-80, 47},  {-80, 67},
         {-100, 67},  {-50, 97},   {0, 67},     {-20, 67},   {-20, 47},   {150, 47},  {150, 27},
         {170, 27},   {170, 47},   {200, -3},   {170, -53},  {170, -33},  {150, -33}, {150, -54},
         {-20, -54},  {-20, -74},  {0, -74},    {-50, -104}, {-100, -74}, {-80, -74}, {-80, -54},
         {-251, -54}, {-251, -33}, {-271, -33}, {-271, -53}, {-301, -3}}},
       CRect(-251, -54, 150, 47),
       {{-301, 47}, {-100, 97}, {-80, 67}},
       {{0,
         {-332, 66},
         {0.154228851f, 0.25f, 0.150000006f, 0.150000006f},
         {{{-301, -3},  {-271, 47},  {-271, 27},  {-271, 27},  {-271, 67},  {-80, 67},  {-80, 67},
           {-100, 67},  {-50, 97},   {0, 67},     {-20, 67},   {-20, 67},   {170, 67},  {170, 27},
           {170, 27},   {170, 47},   {200, -3},   {170, -53},  {170, -33},  {170, -33}, {170, -74},
           {-20, -74},  {-20, -74},  {0, -74},    {-50, -104}, {-100, -74}, {-80, -74}, {-80, -74},
           {-271, -74}, {-271, -33}, {-271, -33}, {-271, -53}, {-301, -3}}},
         CRect(-271, -74, 170, 67),
         {{-301, 67}, {-100, 97}, {-80, 67}}},
        {1,
         {-89, 90},
         {0.154228851f, 0.194029853f, 0.150000006f, 0.150000006f},
         {{{-301, -3},  {-271, 36},  {-271, 27},  {-271, 27},  {-271, 67}, {-80, 67},  {-80, 67},
           {-89, 67},   {-50, 97},   {-11, 67},   {-20, 67},   {-20, 67},  {170, 67},  {170, 27},
           {170, 27},   {170, 36},   {200, -3},   {170, -42},  {170, -33}, {170, -33}, {170, -74},
           {-20, -74},  {-20, -74},  {-11, -74},  {-50, -104}, {-89, -74}, {-80, -74}, {-80, -74},
           {-271, -74}, {-271, -33}, {-271, -33}, {-271, -42}, {-301, -3}}},
         CRect(-271, -74, 170, 67),
         {{-301, 67}, {-89, 97}, {-80, 67}}},
        {2,
         {-93, 76},
         {0.154228851f, 0.194029853f, 0.194029853f, 0.104477614f},
         {{{-301, -3},  {-280, 36},  {-280, 36},  {-271, 36},  {-271, 67}, {-89, 67},  {-89, 76},
           {-89, 76},   {-50, 97},   {-11, 76},   {-11, 76},   {-11, 67},  {170, 67},  {170, 36},
           {179, 36},   {179, 36},   {200, -3},   {179, -42},  {179, -42}, {170, -42}, {170, -74},
           {-11, -74},  {-11, -83},  {-11, -83},  {-50, -104}, {-89, -83}, {-89, -83}, {-89, -74},
           {-271, -74}, {-271, -42}, {-280, -42}, {-280, -42}, {-301, -3}}},
         CRect(-271, -74, 170, 67),
         {{-301, 67}, {-89, 97}, {-89, 76}}},
        {2,
         {111, 276},
         {0.154228851f, 0.194029853f, 0.0199999996f, 0.0199999996f},
         {{{-301, -3},  {-297, 36},  {-297, 1},   {-271, 1},   {-271, 67},  {-54, 67},   {-54, 93},
           {-89, 93},   {-50, 97},   {-11, 93},   {-46, 93},   {-46, 67},   {170, 67},   {170, 1},
           {196, 1},    {196, 36},   {200, -3},   {196, -42},  {196, -7},   {170, -7},   {170, -74},
           {-46, -74},  {-46, -100}, {-11, -100}, {-50, -104}, {-89, -100}, {-54, -100}, {-54, -74},
           {-271, -74}, {-271, -7},  {-297, -7},  {-297, -42}, {-301, -3}}},
         CRect(-271, -74, 170, 67),
         {{-301, 67}, {-89, 97}, {-54, 93}}}}},
      {"CShapeArrowCalloutQuad honour",
       [] { return std::unique_ptr<CLiveShape>(new CShapeArrowCalloutQuad()); },
       CRect(200, 97, -301, -104),
       true,
       {{{-301, -3},  {-271, 47},  {-271, 27},  {-251, 27},  {-251, 47},  {-80, 47},  {-80, 67},
         {-100, 67},  {-50, 97},   {0, 67},     {-20, 67},   {-20, 47},   {150, 47},  {150, 27},
         {170, 27},   {170, 47},   {200, -3},   {170, -53},  {170, -33},  {150, -33}, {150, -54},
         {-20, -54},  {-20, -74},  {0, -74},    {-50, -104}, {-100, -74}, {-80, -74}, {-80, -54},
         {-251, -54}, {-251, -33}, {-271, -33}, {-271, -53}, {-301, -3}}},
       CRect(-251, -54, 150, 47),
       {{-301, 47}, {-100, 97}, {-80, 67}},
       {{0,
         {-332, 66},
         {0.154228851f, 0.25f, 0.150000006f, 0.150000006f},
         {{{-301, -3},  {-271, 47},  {-271, 27},  {-271, 27},  {-271, 67},  {-80, 67},  {-80, 67},
           {-100, 67},  {-50, 97},   {0, 67},     {-20, 67},   {-20, 67},   {170, 67},  {170, 27},
           {170, 27},   {170, 47},   {200, -3},   {170, -53},  {170, -33},  {170, -33}, {170, -74},
           {-20, -74},  {-20, -74},  {0, -74},    {-50, -104}, {-100, -74}, {-80, -74}, {-80, -74},
           {-271, -74}, {-271, -33}, {-271, -33}, {-271, -53}, {-301, -3}}},
         CRect(-271, -74, 170, 67),
         {{-301, 67}, {-100, 97}, {-80, 67}}},
        {1,
         {-89, 90},
         {0.154228851f, 0.194029853f, 0.150000006f, 0.150000006f},
         {{{-301, -3},  {-271, 36},  {-271, 27},  {-271, 27},  {-271, 67}, {-80, 67},  {-80, 67},
           {-89, 67},   {-50, 97},   {-11, 67},   {-20, 67},   {-20, 67},  {170, 67},  {170, 27},
           {170, 27},   {170, 36},   {200, -3},   {170, -42},  {170, -33}, {170, -33}, {170, -74},
           {-20, -74},  {-20, -74},  {-11, -74},  {-50, -104}, {-89, -74}, {-80, -74}, {-80, -74},
           {-271, -74}, {-271, -33}, {-271, -33}, {-271, -42}, {-301, -3}}},
         CRect(-271, -74, 170, 67),
         {{-301, 67}, {-89, 97}, {-80, 67}}},
        {2,
         {-93, 76},
         {0.154228851f, 0.194029853f, 0.194029853f, 0.104477614f},
         {{{-301, -3},  {-280, 36},  {-280, 36},  {-271, 36},  {-271, 67}, {-89, 67},  {-89, 76},
           {-89, 76},   {-50, 97},   {-11, 76},   {-11, 76},   {-11, 67},  {170, 67},  {170, 36},
           {179, 36},   {179, 36},   {200, -3},   {179, -42},  {179, -42}, {170, -42}, {170, -74},
           {-11, -74},  {-11, -83},  {-11, -83},  {-50, -104}, {-89, -83}, {-89, -83}, {-89, -74},
           {-271, -74}, {-271, -42}, {-280, -42}, {-280, -42}, {-301, -3}}},
         CRect(-271, -74, 170, 67),
         {{-301, 67}, {-89, 97}, {-89, 76}}},
        {2,
         {111, 276},
         {0.154228851f, 0.194029853f, 0.0199999996f, 0.0199999996f},
         {{{-301, -3},  {-297, 36},  {-297, 1},   {-271, 1},   {-271, 67},  {-54, 67},   {-54, 93},
           {-89, 93},   {-50, 97},   {-11, 93},   {-46, 93},   {-46, 67},   {170, 67},   {170, 1},
           {196, 1},    {196, 36},   {200, -3},   {196, -42},  {196, -7},   {170, -7},   {170, -74},
           {-46, -74},  {-46, -100}, {-11, -100}, {-50, -104}, {-89, -100}, {-54, -100}, {-54, -74},
           {-271, -74}, {-271, -7},  {-297, -7},  {-297, -42}, {-301, -3}}},
         CRect(-271, -74, 170, 67),
         {{-301, 67}, {-89, 97}, {-54, 93}}}}},
  };
  // clang-format on
  for (const literal_cases::Case& c : cases) literal_cases::check(c);
}

}  // namespace
