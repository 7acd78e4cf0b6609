#include "pavlshape/arrows_two.h"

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

template <class T>
class Probe : public T {
 public:
  int s_len() const { return this->width_; }
  int xs() const { return this->x_size_; }
  int ys() const { return this->y_size_; }
  int zs() const { return this->z_size_; }
};

// w = 600, h = 300, cx = 400, cy = 350.
const CRect kRect(100, 200, 700, 500);

// The model keeps X minimum = Y and Y maximum = X.
void model_coupling(CLiveShape& s) {
  EXPECT_EQ(s.GetXPercentMin(), s.GetYPercent());
  EXPECT_EQ(s.GetYPercentMax(), s.GetXPercent());
}

std::vector<Kind> kinds() {
  return {
      arrow_checks::kind<CShapeArrowQuad>("quad", 21, 2, {25}, model_coupling),
      arrow_checks::kind<CShapeArrowLeftRightUp>("left-right-up", 22, 2, {18}, model_coupling),
      arrow_checks::kind<CShapeArrowLeftUp>("left-up", 23, 2, {13}, model_coupling),
      arrow_checks::kind<CShapeArrowBentUp>("bent-up", 24, 2, {10}, model_coupling),
  };
}

TEST(TwoAdjustmentArrows, DefaultsAndTypes) {
  struct Case {
    std::unique_ptr<CLiveShape> s;
    std::int32_t type;
    float x_hi, z_hi;
  };
  Case cases[] = {
      {std::make_unique<CShapeArrowQuad>(), 21, 0.25f, 0.25f},
      {std::make_unique<CShapeArrowLeftRightUp>(), 22, 0.25f, 0.25f},
      {std::make_unique<CShapeArrowLeftUp>(), 23, 0.33f, 0.33f},
      {std::make_unique<CShapeArrowBentUp>(), 24, 0.33f, 0.33f},
      {std::make_unique<CShapeArrowLeftUp>(CLiveShape::SHAPETYPE(77)), 77, 0.33f, 0.33f},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.type);
    CLiveShape& s = *c.s;
    EXPECT_EQ(s.GetShapeType(), c.type);
    EXPECT_EQ(s.GetXPercent(), 0.2f);
    EXPECT_EQ(s.GetXPercentMin(), 0.1f);
    EXPECT_EQ(s.GetXPercentMax(), c.x_hi);
    EXPECT_EQ(s.GetYPercent(), 0.1f);
    EXPECT_EQ(s.GetYPercentMin(), 0.02f);
    EXPECT_EQ(s.GetYPercentMax(), 0.2f);
    EXPECT_EQ(s.GetZPercent(), 0.2f);
    EXPECT_EQ(s.GetZPercentMin(), 0.05f);
    EXPECT_EQ(s.GetZPercentMax(), c.z_hi);
    EXPECT_EQ(s.GetGlyphCnt(), 2u);
    EXPECT_EQ(s.HasCurve(), 0);
  }
}

// Hand-computed from the outline formulas on (100, 200, 700, 500).
TEST(TwoAdjustmentArrows, OutlinesContainersAndGlyphs) {
  struct Case {
    const char* name;
    std::unique_ptr<CLiveShape> s;
    Points outline;
    CRect box;
    Points glyphs;
  };
  Case cases[] = {
      // s = 300: xs = 60, ys = 30, zs = 60; w >= h gives the horizontal, inverted box
      {"quad",
       std::make_unique<CShapeArrowQuad>(),
       {{400, 500}, {460, 440}, {430, 440}, {430, 380}, {640, 380}, {640, 410}, {700, 350}, {640, 290}, {640, 320},
        {430, 320}, {430, 260}, {460, 260}, {400, 200}, {340, 260}, {370, 260}, {370, 320}, {160, 320}, {160, 290},
        {100, 350}, {160, 410}, {160, 380}, {370, 380}, {370, 440}, {340, 440}, {400, 500}},
       CRect(160, 380, 640, 320),
       {{340, 500}, {370, 440}}},
      // s = min(600, 1201 / 3) = 400: xs = 80, ys = 40, zs = 80, p = 280
      {"left-right-up",
       std::make_unique<CShapeArrowLeftRightUp>(),
       {{400, 500},
        {480, 420},
        {440, 420},
        {440, 320},
        {620, 320},
        {620, 360},
        {700, 280},
        {620, 200},
        {620, 240},
        {180, 240},
        {180, 200},
        {100, 280},
        {180, 360},
        {180, 320},
        {360, 320},
        {360, 420},
        {320, 420},
        {400, 500}},
       CRect(180, 240, 620, 320),
       {{320, 500}, {360, 420}}},
      // s = 300: xs = 60, ys = 30, zs = 60, q = 640, p = 260
      {"left-up",
       std::make_unique<CShapeArrowLeftUp>(),
       {{640, 500},
        {700, 440},
        {670, 440},
        {670, 230},
        {160, 230},
        {160, 200},
        {100, 260},
        {160, 320},
        {160, 290},
        {610, 290},
        {610, 440},
        {580, 440},
        {640, 500}},
       CRect(160, 290, 670, 230),
       {{580, 500}, {610, 440}}},
      {"bent-up",
       std::make_unique<CShapeArrowBentUp>(),
       {{640, 500},
        {700, 440},
        {670, 440},
        {670, 200},
        {100, 200},
        {100, 260},
        {610, 260},
        {610, 440},
        {580, 440},
        {640, 500}},
       CRect(100, 200, 670, 260),
       {{580, 500}, {610, 440}}},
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

TEST(TwoAdjustmentArrows, QuadContainerFollowsTheLongerSide) {
  // Square: horizontal (w >= h); one unit taller than wide: vertical.
  // (0, 0, 100, 100): s = 100, xs = 20, ys = 10, zs = 20, cx = cy = 50
  CShapeArrowQuad sq;
  CRect r(0, 0, 100, 100);
  ASSERT_EQ(sq.Initialize(&r), 1);
  EXPECT_EQ(container(sq), CRect(20, 60, 80, 40));
  // (0, 0, 100, 101): s = 100, cy = 50
  CShapeArrowQuad tall;
  CRect r2(0, 0, 100, 101);
  ASSERT_EQ(tall.Initialize(&r2), 1);
  EXPECT_EQ(container(tall), CRect(40, 20, 60, 81));
}

TEST(TwoAdjustmentArrows, LeftRightUpLengthOnAFlatRectangle) {
  // (0, 0, 1000, 30): s = min(1000, 121 / 3) = 40; xs = trunc(40 * 0.2f) = 8
  Probe<CShapeArrowLeftRightUp> s;
  CRect r(0, 0, 1000, 30);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.s_len(), 40);
  EXPECT_EQ(s.xs(), 8);
  // At the coordinate bound 4 h + 1 is formed without overflow:
  // h = 2^27 gives (2^29 + 1) / 3, larger than w = 2^27.
  Probe<CShapeArrowLeftRightUp> big;
  CRect rb(-kShapeCoordMax, -kShapeCoordMax, kShapeCoordMax, kShapeCoordMax);
  ASSERT_EQ(big.Initialize(&rb), 1);
  EXPECT_EQ(big.s_len(), 2 * kShapeCoordMax);
}

TEST(TwoAdjustmentArrows, HonouredFlipMirrorsTheLeftRightUpArrow) {
  // Flip code 1: side heads' bases at 700 + 80 and 100 - 80, glyph 0 at cx + xs.
  Probe<CShapeArrowLeftRightUp> h;
  h.SetFlipHonour(true);
  CRect raw(700, 200, 100, 500);
  ASSERT_EQ(h.Initialize(&raw), 1);
  Points p = raw_points(h);
  EXPECT_EQ(p[4].x, 780);
  EXPECT_EQ(p[9].x, 20);
  EXPECT_EQ(glyphs(h)[0], (tagPOINT{480, 500}));
  // Dragging glyph 0 onto its own position keeps X.
  CPoint g(480, 500);
  h.DragGlyph(0, &g);
  EXPECT_EQ(h.GetXPercent(), 0.2f);
  EXPECT_EQ(h.xs(), 80);

  // Flip code 2: up head's base at 500 + 80, the bar's centre line p = 200 - 80.
  CShapeArrowLeftRightUp v;
  v.SetFlipHonour(true);
  CRect raw2(100, 500, 700, 200);
  ASSERT_EQ(v.Initialize(&raw2), 1);
  p = raw_points(v);
  EXPECT_EQ(p[1].y, 580);
  EXPECT_EQ(p[6], (tagPOINT{700, 120}));
  EXPECT_EQ(p[11], (tagPOINT{100, 120}));
}

TEST(TwoAdjustmentArrows, FlipCodeWithoutHonourChangesNothing) {
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    std::unique_ptr<CLiveShape> plain = k.make();
    CRect r = kRect;
    ASSERT_EQ(plain->Initialize(&r), 1);
    const Points want = raw_points(*plain);
    CRect want_box = container(*plain);
    for (unsigned int code = 1; code < 4; ++code) {
      std::unique_ptr<CLiveShape> s = k.make();
      CRect raw = arrow_checks::mirrored(kRect, code);
      ASSERT_EQ(s->Initialize(&raw), 1);
      EXPECT_EQ(raw_points(*s), want) << "flip " << code;
      EXPECT_EQ(container(*s), want_box) << "flip " << code;
    }
  }
  // The quad ignores the flip state even when honoured.
  CShapeArrowQuad q;
  CRect r = kRect;
  ASSERT_EQ(q.Initialize(&r), 1);
  const Points want = raw_points(q);
  for (unsigned int code = 1; code < 4; ++code) {
    CShapeArrowQuad s;
    s.SetFlipHonour(true);
    CRect raw = arrow_checks::mirrored(kRect, code);
    ASSERT_EQ(s.Initialize(&raw), 1);
    EXPECT_EQ(raw_points(s), want) << "flip " << code;
  }
}

TEST(TwoAdjustmentArrows, HonouredFlipMirrorsTheLeftUpFamily) {
  // Flip code 3 on (100, 200, 700, 500): xs = 60, ys = 30, zs = 60,
  // q = 700 + 60 = 760, p = 200 - 60 = 140.
  CShapeArrowLeftUp s;
  s.SetFlipHonour(true);
  CRect raw(700, 500, 100, 200);
  ASSERT_EQ(s.Initialize(&raw), 1);
  const Points p = raw_points(s);
  EXPECT_EQ(p[0], (tagPOINT{760, 500}));
  EXPECT_EQ(p[1], (tagPOINT{700, 560}));
  EXPECT_EQ(p[6], (tagPOINT{100, 140}));
  EXPECT_EQ(container(s), CRect(40, 110, 730, 170));
  EXPECT_EQ(glyphs(s), (Points{{820, 500}, {790, 560}}));
  // Dragging the glyphs onto their own positions keeps the percents.
  CPoint g0(820, 500), g1(790, 560);
  s.DragGlyph(0, &g0);
  s.DragGlyph(1, &g1);
  EXPECT_EQ(s.GetXPercent(), 0.2f);
  EXPECT_EQ(s.GetYPercent(), 0.1f);
  EXPECT_EQ(s.GetZPercent(), 0.2f);

  CShapeArrowBentUp b;
  b.SetFlipHonour(true);
  CRect raw2(700, 500, 100, 200);
  ASSERT_EQ(b.Initialize(&raw2), 1);
  // bar from t = 200 to t - 2 ys = 140
  EXPECT_EQ(container(b), CRect(100, 200, 730, 140));
}

TEST(TwoAdjustmentArrows, DragsClampThroughTheCoupledLimits) {
  // Quad on (100, 200, 700, 500), s = 300, cx = 400.
  Probe<CShapeArrowQuad> q;
  CRect r = kRect;
  ASSERT_EQ(q.Initialize(&r), 1);
  CPoint far_left(400 - 300 / 4, 500);
  q.DragGlyph(0, &far_left);
  EXPECT_EQ(q.GetXPercent(), 0.25f);
  EXPECT_EQ(q.GetYPercentMax(), 0.25f);
  CPoint centre(400, 500);
  q.DragGlyph(0, &centre);
  EXPECT_EQ(q.GetXPercent(), 0.1f);  // the X minimum is the current Y

  // Left-up: glyph 0 X size = (r - x) / 2, glyph 1 Y size = (r - x) - xs.
  Probe<CShapeArrowLeftUp> s;
  ASSERT_EQ(s.Initialize(&r), 1);
  CPoint g0(700 - 2 * 90 - 1, 500);  // (181) / 2 = 90 -> 0.3
  s.DragGlyph(0, &g0);
  EXPECT_EQ(s.GetXPercent(), 0.3f);
  EXPECT_EQ(s.xs(), 90);
  CPoint g1(700 - 90 - 45, 500 - 99);  // Y 45 / 300 = 0.15, Z 99 / 300 = 0.33
  s.DragGlyph(1, &g1);
  EXPECT_EQ(s.GetYPercent(), 0.15f);
  EXPECT_EQ(s.GetXPercentMin(), 0.15f);
  EXPECT_EQ(s.GetZPercent(), 0.33f);
  // Far beyond the rectangle: X to its maximum, Y and Z to their limits.
  CPoint out(-kShapeCoordMax, -kShapeCoordMax);
  s.DragGlyph(0, &out);
  EXPECT_EQ(s.GetXPercent(), 0.33f);
  s.DragGlyph(1, &out);
  EXPECT_EQ(s.GetYPercent(), 0.33f);  // its maximum is X
  EXPECT_EQ(s.GetZPercent(), 0.33f);  // b - y is far beyond s
  CPoint below(700, kShapeCoordMax);
  s.DragGlyph(1, &below);
  EXPECT_EQ(s.GetZPercent(), 0.05f);  // b - y is negative
  // Glyph numbers above 1 do nothing.
  CPoint any(100, 200);
  s.DragGlyph(2, &any);
  EXPECT_EQ(s.GetXPercent(), 0.33f);
  EXPECT_EQ(s.GetGlyphDof(2), 0);
  EXPECT_EQ(s.GetGlyphPercent(2, 0), 0.0f);
}

TEST(TwoAdjustmentArrows, NaNPercentsGiveTheMinimum) {
  CShapeArrowLeftRightUp s;
  CRect r = kRect;
  ASSERT_EQ(s.Initialize(&r), 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  s.SetZPercent(nan);
  EXPECT_EQ(s.GetZPercent(), 0.05f);
  s.SetYPercent(nan);
  EXPECT_EQ(s.GetYPercent(), 0.02f);
  s.SetXPercent(nan);
  EXPECT_EQ(s.GetXPercent(), 0.02f);  // the X minimum followed Y
}

TEST(TwoAdjustmentArrows, NeverSizedShapesAreSafe) {
  for (const Kind& k : kinds()) arrow_checks::never_sized(k);
}

TEST(TwoAdjustmentArrows, PropertiesHoldEverywhere) {
  for (const Kind& k : kinds()) arrow_checks::sweep(k);
}

TEST(TwoAdjustmentArrows, UnclampedPercentsStayDefined) {
  for (const Kind& k : kinds()) arrow_checks::unclamped_percents_render(k);
}

}  // namespace
