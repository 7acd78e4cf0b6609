/*
 * Checks arrow callout shapes: a rectangular box with one, two or four arrows, steered by the
 * percents W, X, Y and Z. The early tests compare defaults, integer sizes, outlines, containers
 * and glyph points with hand-computed values. Later ones change the percents through setters,
 * glyph drags and the raw glyph interface, and look at how one percent's value becomes another's
 * limit. The last tests pass the list from kinds() to the shared property checks, which call the
 * coupling functions here whenever they test the limits. Rectangles are handed to Initialize
 * before sizes or points are read, because both are derived from it.
 */
#include "pavlshape/arrow_callouts.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "shapes/arrow_checks.h"
#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using arrow_checks::Kind;
using namespace shape_checks;

// Derives from the shape under test to read size members that ordinary callers reach only through
// points. The sizes are integers, so truncation and sign can be checked directly instead of being
// inferred from an outline.
template <class T>
class Probe : public T {
 public:
  // This is the length in the direction of the arrow, not always the rectangle's width. On the 600
  // by 300 rectangle the right callout gives 600 here, while the up callout gives 300 and has its
  // 600 in across().
  int along() const { return this->width_; }
  int across() const { return this->height_; }
  int ws() const { return this->w_size_; }
  int xs() const { return this->x_size_; }
  int ys() const { return this->y_size_; }
  int zs() const { return this->z_size_; }
};

// w = 600, h = 300, cx = 400, cy = 350.
const CRect kRect(100, 200, 700, 500);

// X minimum = Y, Y maximum = X, W minimum = Z, Z maximum = W.
void callout_coupling(CLiveShape& s) {
  // The comparisons are exact because a limit has to equal its partner percent, not just lie near
  // it. Together they keep Y <= X and Z <= W as long as percents are clamped, so the shaft is no
  // wider than the head and the head no longer than the arrow.
  EXPECT_EQ(s.GetXPercentMin(), s.GetYPercent());
  EXPECT_EQ(s.GetYPercentMax(), s.GetXPercent());
  EXPECT_EQ(s.GetWPercentMin(), s.GetZPercent());
  EXPECT_EQ(s.GetZPercentMax(), s.GetWPercent());
}

// And for the quad: X maximum = 0.5 - W, W maximum = 0.5 - X.
void quad_coupling(CLiveShape& s) {
  callout_coupling(s);
  // The subtraction is done in float here too, so the expected value carries the same rounding as
  // the stored limit. With W at 0.25, X may reach 0.25; lowering W to 0.2 raises that limit to
  // 0.3.
  EXPECT_EQ(s.GetXPercentMax(), 0.5f - s.GetWPercent());
  EXPECT_EQ(s.GetWPercentMax(), 0.5f - s.GetXPercent());
}

// Lists the seven concrete classes for the shared checks. Each row holds a name, the expected
// type, the glyph count, the points per subpath and the coupling to verify. The point counts
// include the closing point that repeats the first: 12 for one arrow, 19 for two, 33 for four. The
// name "quad" is also compared in the flip test, so renaming that row changes what is tested
// there.
std::vector<Kind> kinds() {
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

// A percent's default value followed by its minimum and maximum, in the order the rows below are
// written.
struct Limits {
  float v, lo, hi;
};

TEST(ArrowCallouts, DefaultsAndTypes) {
  struct Case {
    std::unique_ptr<CLiveShape> s;
    std::int32_t type;
    Limits w, x, y, z;
  };
  // The defaults already obey the coupling, so changing one number means changing its partner: the
  // X minimum 0.15 is the Y value, the Y maximum 0.25 is the X value, the W minimum 0.25 is the Z
  // value and the Z maximum 0.5 is the W value.
  const Limits w1{0.5f, 0.25f, 0.95f}, x1{0.25f, 0.15f, 0.5f}, y1{0.15f, 0.02f, 0.25f}, z1{0.25f, 0.02f, 0.5f};
  // Used by the shapes with two opposite arrows, where W is measured from the centre to each side.
  // A W of 0.45 therefore makes a box spanning 0.9 of the length.
  const Limits w2{0.25f, 0.15f, 0.45f}, z2{0.15f, 0.02f, 0.25f};
  // The rows with types 90 to 92 pass a type to the constructor. They show that it is reported
  // back unchanged and that the percents and limits stay those of the one-arrow shapes.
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
  // Taken by reference because a case owns its shape through a unique_ptr and cannot be copied.
  for (Case& c : cases) {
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
    EXPECT_EQ(s.GetGlyphCnt(), 3u);
    EXPECT_EQ(s.HasCurve(), 0);
  }
}

TEST(ArrowCallouts, SizesOfTheRightCallout) {
  // La = 600, Lc = 300: ws = 300, zs = 150, xs = trunc(75 + 0.5), ys = trunc(300 * 0.15f)
  Probe<CShapeArrowCalloutRight> s;
  // A local copy is passed since Initialize receives a plain pointer, which keeps the shared
  // constant out of its reach.
  CRect r = kRect;
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.along(), 600);
  EXPECT_EQ(s.across(), 300);
  EXPECT_EQ(s.ws(), 300);
  EXPECT_EQ(s.zs(), 150);
  EXPECT_EQ(s.xs(), 75);
  EXPECT_EQ(s.ys(), 45);
}

// The rows sit on either side of a rounding step. For 301, 75.25 + 0.5 truncates to 75; for 302,
// 75.5 + 0.5 gives exactly 76. At 2 the head half-width still becomes 1 while the shaft
// half-width, 0.3, drops to 0.
TEST(ArrowCallouts, OnlyTheHeadWidthRounds) {
  struct Case {
    std::int32_t across;
    int xs, ys;
  };
  // hand-computed: xs = trunc(Lc * 0.25 + 0.5), ys = trunc(Lc * 0.15f)
  const Case cases[] = {{301, 75, 45}, {302, 76, 45}, {300, 75, 45}, {2, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.across);
    Probe<CShapeArrowCalloutRight> s;
    CRect r(0, 0, 600, c.across);
    ASSERT_EQ(s.Initialize(&r), 1);
    EXPECT_EQ(s.xs(), c.xs);
    EXPECT_EQ(s.ys(), c.ys);
  }
}

// Hand-computed from the outline formulas on (100, 200, 700, 500).
TEST(ArrowCallouts, OutlinesBoxesAndGlyphs) {
  struct Case {
    const char* name;
    std::unique_ptr<CLiveShape> s;
    Points outline;
    CRect box;
    Points glyphs;
  };
  // For the right callout the box ends at 700 - 300 = 400 and the head starts at 700 - 150 = 550.
  // The shaft runs at 350 ± 45 and the head at 350 ± 75. Glyph 0 lies on the box edge, glyph 1
  // level with the head's half-width at the tip's end, and glyph 2 on the corner where shaft meets
  // head. The other rows apply the same sizes from other sides, so point order matters as much as
  // position.
  Case cases[] = {
      // ws 300, zs 150, xs 75, ys 45
      {"right",
       std::make_unique<CShapeArrowCalloutRight>(),
       {{100, 500},
        {400, 500},
        {400, 395},
        {550, 395},
        {550, 425},
        {700, 350},
        {550, 275},
        {550, 305},
        {400, 305},
        {400, 200},
        {100, 200},
        {100, 500}},
       CRect(100, 200, 400, 500),
       {{400, 500}, {700, 425}, {550, 395}}},
      {"left",
       std::make_unique<CShapeArrowCalloutLeft>(),
       {{700, 500},
        {400, 500},
        {400, 395},
        {250, 395},
        {250, 425},
        {100, 350},
        {250, 275},
        {250, 305},
        {400, 305},
        {400, 200},
        {700, 200},
        {700, 500}},
       CRect(400, 200, 700, 500),
       {{400, 500}, {100, 425}, {250, 395}}},
      // La = 300, Lc = 600: ws 150, zs 75, xs 150, ys 90
      {"up",
       std::make_unique<CShapeArrowCalloutUp>(),
       {{100, 200},
        {100, 350},
        {310, 350},
        {310, 425},
        {250, 425},
        {400, 500},
        {550, 425},
        {490, 425},
        {490, 350},
        {700, 350},
        {700, 200},
        {100, 200}},
       CRect(100, 200, 700, 350),
       {{100, 350}, {250, 500}, {310, 425}}},
      {"down",
       std::make_unique<CShapeArrowCalloutDown>(),
       {{100, 500},
        {100, 350},
        {310, 350},
        {310, 275},
        {250, 275},
        {400, 200},
        {550, 275},
        {490, 275},
        {490, 350},
        {700, 350},
        {700, 500},
        {100, 500}},
       CRect(100, 350, 700, 500),
       {{100, 350}, {250, 200}, {310, 275}}},
      // La = 600, Lc = 300: ws 150, zs 90, xs 75, ys 45
      {"left-right",
       std::make_unique<CShapeArrowCalloutLeftRight>(),
       {{100, 350},
        {190, 425},
        {190, 395},
        {250, 395},
        {250, 500},
        {550, 500},
        {550, 395},
        {610, 395},
        {610, 425},
        {700, 350},
        {610, 275},
        {610, 305},
        {550, 305},
        {550, 200},
        {250, 200},
        {250, 305},
        {190, 305},
        {190, 275},
        {100, 350}},
       CRect(250, 200, 550, 500),
       {{250, 500}, {100, 425}, {190, 395}}},
      // La = 300, Lc = 600: ws 75, zs 45, xs 150, ys 90
      {"up-down",
       std::make_unique<CShapeArrowCalloutUpDown>(),
       {{400, 500},
        {550, 455},
        {490, 455},
        {490, 425},
        {700, 425},
        {700, 275},
        {490, 275},
        {490, 245},
        {550, 245},
        {400, 200},
        {250, 245},
        {310, 245},
        {310, 275},
        {100, 275},
        {100, 425},
        {310, 425},
        {310, 455},
        {250, 455},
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
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLiveShape& s = *c.s;
    CRect r = kRect;
    ASSERT_EQ(s.Initialize(&r), 1);
    EXPECT_EQ(raw_points(s), c.outline);
    EXPECT_EQ(container(s), c.box);
    EXPECT_EQ(glyphs(s), c.glyphs);
  }
}

TEST(ArrowCallouts, BareBaseDrawsTheRectangle) {
  // The base class has no arrow of its own: its outline is the closed rectangle in five points and
  // its container is the whole rectangle, yet it still has the glyph interface.
  CShapeArrowCallout s(CLiveShape::SHAPETYPE(92));
  CRect r = kRect;
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(raw_points(s), (Points{{100, 200}, {700, 200}, {700, 500}, {100, 500}, {100, 200}}));
  EXPECT_EQ(container(s), kRect);
  EXPECT_EQ(s.GetGlyphDof(2), 2);
}

TEST(ArrowCallouts, GlyphPercentInterface) {
  Probe<CShapeArrowCalloutRight> s;
  CRect r = kRect;
  ASSERT_EQ(s.Initialize(&r), 1);
  // Glyphs 0 and 1 move one percent each, W and X. Glyph 2 moves two, Y on axis 0 and Z on axis 1.
  // Numbers outside 0 to 2, negative ones included, have no freedom.
  const int dof[] = {1, 1, 2, 0, 0};
  for (int g = 0; g < 5; ++g) EXPECT_EQ(s.GetGlyphDof(g), dof[g]) << g;
  EXPECT_EQ(s.GetGlyphDof(-1), 0);
  struct Cell {
    int glyph, axis;
    float value, lo, hi;
  };
  // The last four rows name glyph and axis pairs that do not exist; value and both limits must
  // then read as 0.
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
    SCOPED_TRACE(std::to_string(c.glyph) + "/" + std::to_string(c.axis));
    EXPECT_EQ(s.GetGlyphPercent(c.glyph, c.axis), c.value);
    EXPECT_EQ(s.GetGlyphPercentMin(c.glyph, c.axis), c.lo);
    EXPECT_EQ(s.GetGlyphPercentMax(c.glyph, c.axis), c.hi);
  }
  // Stored unclamped, sizes untouched.
  s.SetGlyphPercent(0, 0, 2.0f);
  s.SetGlyphPercent(1, 0, 0.9f);
  s.SetGlyphPercent(2, 0, 0.8f);
  s.SetGlyphPercent(2, 1, 0.7f);
  // This pair and the next do not exist, so the writes must be dropped: W still reads 2.0
  // afterwards.
  s.SetGlyphPercent(0, 1, 0.1f);
  s.SetGlyphPercent(3, 0, 0.1f);
  EXPECT_EQ(s.GetWPercent(), 2.0f);
  EXPECT_EQ(s.GetXPercent(), 0.9f);
  EXPECT_EQ(s.GetYPercent(), 0.8f);
  EXPECT_EQ(s.GetZPercent(), 0.7f);
  EXPECT_EQ(s.GetWPercentMin(), 0.25f);  // the links are not updated
  EXPECT_EQ(s.ws(), 300);
  EXPECT_EQ(s.xs(), 75);
}

TEST(ArrowCallouts, DragsKeepTheCoupledLimits) {
  // Right callout on (100, 200, 700, 500): La = 600, Lc = 300, cy = 350.
  Probe<CShapeArrowCalloutRight> s;
  CRect r = kRect;
  ASSERT_EQ(s.Initialize(&r), 1);
  // Glyph 2: Y asks 100 / 300 but stops at the Y maximum, the current X;
  // Z = 200 / 600 stays below its maximum, the current W.
  CPoint g2(500, 450);
  // Z is measured from the right edge, (700 - 500) / 600, and Y from the centre line, (450 - 350)
  // / 300. The steps that follow build on the values this drag leaves, so their order matters.
  s.DragGlyph(2, &g2);
  EXPECT_EQ(s.GetYPercent(), 0.25f);
  EXPECT_EQ(s.GetXPercentMin(), 0.25f);
  EXPECT_EQ(s.GetZPercent(), static_cast<float>(200.0 / 600.0));
  EXPECT_EQ(s.GetWPercentMin(), s.GetZPercent());
  EXPECT_EQ(s.ys(), 75);
  EXPECT_EQ(s.zs(), 200);  // hand-computed: 600 * 0.33333334f = 200.0000006
  // Glyph 0 asks W = 100 / 600, below its minimum, the current Z.
  CPoint g0(600, 500);
  s.DragGlyph(0, &g0);
  EXPECT_EQ(s.GetWPercent(), s.GetZPercent());
  EXPECT_EQ(s.GetZPercentMax(), s.GetWPercent());
  EXPECT_EQ(s.ws(), 200);
  // Glyph 1 asks X = 30 / 300, below its minimum, the current Y.
  CPoint g1(700, 380);
  s.DragGlyph(1, &g1);
  EXPECT_EQ(s.GetXPercent(), 0.25f);
  // The drag renders: the box now ends at r - ws.
  EXPECT_EQ(raw_points(s)[1], (tagPOINT{500, 500}));
  // Glyph numbers above 2 do nothing.
  CPoint any(100, 200);
  // The point would ask glyph 0 for W = 600 / 600, so an unchanged W shows that the drag was
  // ignored rather than landing on the same value.
  s.DragGlyph(3, &any);
  EXPECT_EQ(s.GetWPercent(), s.GetZPercent());
  EXPECT_EQ(s.GetXPercent(), 0.25f);
  // Far outside: each percent stops at a limit.
  CPoint far(-kShapeCoordMax, kShapeCoordMax);
  s.DragGlyph(0, &far);
  EXPECT_EQ(s.GetWPercent(), 0.95f);
  s.DragGlyph(1, &far);
  EXPECT_EQ(s.GetXPercent(), 0.5f);
}

TEST(ArrowCallouts, QuadKeepsWAndXWithinAHalf) {
  Probe<CShapeArrowCalloutQuad> s;
  // The sides differ on purpose: the quad uses the shorter one, 300, for both lengths, so its four
  // arrows get equal proportions.
  CRect r(0, 0, 600, 300);
  ASSERT_EQ(s.Initialize(&r), 1);
  // La = Lc = 300 both ways.
  EXPECT_EQ(s.along(), 300);
  EXPECT_EQ(s.across(), 300);
  // W and X both at 0.25: neither can grow.
  s.SetWPercent(0.4f);
  EXPECT_EQ(s.GetWPercent(), 0.25f);
  s.SetXPercent(0.4f);
  EXPECT_EQ(s.GetXPercent(), 0.25f);
  EXPECT_EQ(s.GetXPercentMax(), 0.25f);
  // W has to shrink before X can grow, since the two share a total of 0.5.
  s.SetWPercent(0.2f);
  EXPECT_EQ(s.GetXPercentMax(), 0.3f);
  s.SetXPercent(0.4f);
  EXPECT_EQ(s.GetXPercent(), 0.3f);
  // 0.5f - 0.3f is a float a little above 0.2f
  EXPECT_EQ(s.GetWPercentMax(), 0.5f - 0.3f);
  // The Y maximum follows X upward, from 0.25 to the new 0.3.
  EXPECT_EQ(s.GetYPercentMax(), 0.3f);
  s.SetWPercent(0.3f);
  EXPECT_EQ(s.GetWPercent(), 0.5f - 0.3f);
}

TEST(ArrowCallouts, HonouredFlipNegatesTheMirroredLength) {
  // Right callout, flip code 1: La = -600, so ws = -300, zs = -150 and the
  // arrow lies beyond r.
  Probe<CShapeArrowCalloutRight> right;
  right.SetFlipHonour(true);
  // Left and right are swapped, which is how a horizontal flip reaches Initialize. With ws
  // negative the box edge becomes 700 + 300 = 1000, outside the rectangle, and the head starts at
  // 700 + 150 = 850.
  CRect raw(700, 200, 100, 500);
  ASSERT_EQ(right.Initialize(&raw), 1);
  EXPECT_EQ(right.along(), -600);
  EXPECT_EQ(right.ws(), -300);
  EXPECT_EQ(right.zs(), -150);
  EXPECT_EQ(right.xs(), 75);
  EXPECT_EQ(raw_points(right)[1], (tagPOINT{1000, 500}));
  EXPECT_EQ(raw_points(right)[3], (tagPOINT{850, 395}));
  EXPECT_EQ(container(right), CRect(100, 200, 1000, 500));

  // Up callout, flip code 1: Lc = -600 instead; xs = trunc(-150 + 0.5) = -149,
  // ys = trunc(-90.0000036) = -90.
  Probe<CShapeArrowCalloutUp> up;
  up.SetFlipHonour(true);
  CRect raw2(700, 200, 100, 500);
  ASSERT_EQ(up.Initialize(&raw2), 1);
  EXPECT_EQ(up.along(), 300);
  EXPECT_EQ(up.across(), -600);
  // Truncation goes toward zero, so adding 0.5 to a negative size does not mirror the positive
  // result of 150. Glyph 1 then lies at 400 + 149 = 549.
  EXPECT_EQ(up.xs(), -149);
  EXPECT_EQ(up.ys(), -90);
  EXPECT_EQ(glyphs(up)[1], (tagPOINT{549, 500}));

  // Not honoured, and for the quad even when honoured, the flip has no effect.
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    std::unique_ptr<CLiveShape> plain = k.make();
    CRect r = kRect;
    ASSERT_EQ(plain->Initialize(&r), 1);
    for (unsigned int code = 1; code < 4; ++code) {
      std::unique_ptr<CLiveShape> s = k.make();
      // Only the quad is asked to honour the flip. All three mirrored forms must give the same
      // points as the unflipped shape.
      s->SetFlipHonour(k.name == "quad");
      CRect m = arrow_checks::mirrored(kRect, code);
      ASSERT_EQ(s->Initialize(&m), 1);
      EXPECT_EQ(raw_points(*s), raw_points(*plain)) << "flip " << code;
    }
  }
}

TEST(ArrowCallouts, NaNPercentsGiveTheMinimum) {
  CShapeArrowCalloutLeftRight s;
  CRect r = kRect;
  ASSERT_EQ(s.Initialize(&r), 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The order of the setters decides the results. W falls to Z's current 0.15; lowering Z
  // afterwards moves W's minimum but not W. X comes after Y, so its minimum is already 0.02 and no
  // longer 0.15.
  s.SetWPercent(nan);
  EXPECT_EQ(s.GetWPercent(), 0.15f);  // the W minimum is Z
  s.SetZPercent(nan);
  EXPECT_EQ(s.GetZPercent(), 0.02f);
  EXPECT_EQ(s.GetWPercentMin(), 0.02f);
  s.SetYPercent(nan);
  EXPECT_EQ(s.GetYPercent(), 0.02f);
  s.SetXPercent(nan);
  EXPECT_EQ(s.GetXPercent(), 0.02f);
}

TEST(ArrowCallouts, NeverSizedShapesAreSafe) {
  // Drags and conversion run before any Initialize, with lengths still 0, and the percents must
  // remain within their limits.
  for (const Kind& k : kinds()) arrow_checks::never_sized(k);
}

TEST(ArrowCallouts, PropertiesHoldEverywhere) {
  // Covers seven rectangles, four flip codes and both honour settings for each class, including
  // copies and assignment.
  for (const Kind& k : kinds()) arrow_checks::sweep(k);
}

TEST(ArrowCallouts, UnclampedPercentsStayDefined) {
  // Wild values enter through SetGlyphPercent because, unlike the named setters, it stores them
  // unclamped; AdjustShape then turns them into sizes. Only point counts and closed outlines are
  // required, not particular positions.
  for (const Kind& k : kinds()) arrow_checks::unclamped_percents_render(k);
}

}  // namespace
