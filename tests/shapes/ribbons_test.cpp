#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "pavlshape/pavlshape.h"
#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using namespace shape_checks;

template <class T>
struct Probe : T {
  std::int32_t xs() const { return this->x_size_; }
  std::int32_t ys() const { return this->y_size_; }
  void set_flip_honour() { this->SetFlipHonour(true); }
};

const std::vector<unsigned int> kSizes = {5, 3, 5, 3, 5};

TEST(Ribbon, Defaults) {
  CShapeRibbonUp up;
  CShapeRibbonUp other(CLiveShape::SHAPETYPE(5));
  CShapeRibbonDown down;
  EXPECT_EQ(up.GetShapeType(), 71);
  EXPECT_EQ(other.GetShapeType(), 5);
  EXPECT_EQ(down.GetShapeType(), 72);
  for (CShapeRibbonUp* s : {static_cast<CShapeRibbonUp*>(&up), static_cast<CShapeRibbonUp*>(&down)}) {
    EXPECT_EQ(s->GetXPercent(), 0.2f);
    EXPECT_EQ(s->GetXPercentMin(), 0.05f);
    EXPECT_EQ(s->GetXPercentMax(), 0.375f);
    EXPECT_EQ(s->GetYPercent(), 0.2f);
    EXPECT_EQ(s->GetYPercentMin(), 0.0f);
    EXPECT_EQ(s->GetYPercentMax(), 0.5f);
    EXPECT_EQ(s->GetGlyphCnt(), 2u);
    EXPECT_EQ(s->IsCurve(), 0);
    EXPECT_EQ(s->GetZPercent(), 0.0f);
  }
}

TEST(Ribbon, UpOnTheWorkedRectangle) {
  Probe<CShapeRibbonUp> s;
  CRect r(0, 0, 200, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.xs(), 40);  // trunc(200 * 0.2)
  EXPECT_EQ(s.ys(), 20);
  const Conversion o = converted(s, false);
  EXPECT_EQ(o.sizes, kSizes);
  // xc = 0 + 160 / 3 = 53, xd = 147, xn = 20, xm = 180, ya = 80, yc = 20, ym = 40.
  const Points want = {{40, 80},  {0, 80},    {20, 40},  {0, 0},   {53, 0},     // left end piece
                       {40, 20},  {53, 0},    {53, 20},                         // left fold
                       {160, 80}, {200, 80},  {180, 40}, {200, 0}, {147, 0},    // right end piece
                       {160, 20}, {147, 0},   {147, 20},                        // right fold
                       {40, 100}, {160, 100}, {160, 20}, {40, 20}, {40, 100}};  // band
  EXPECT_EQ(o.points, want);
  EXPECT_EQ(raw_points(s), want);
  EXPECT_EQ(glyphs(s), (Points{{40, 100}, {0, 80}}));
  EXPECT_EQ(container(s), CRect(40, 20, 160, 100));
}

TEST(Ribbon, DownOnTheWorkedRectangle) {
  CShapeRibbonDown s;
  CRect r(0, 0, 200, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  const Conversion o = converted(s, false);
  EXPECT_EQ(o.sizes, kSizes);
  const Points want = {{40, 20},  {0, 20},    {20, 60},  {0, 100},   {53, 100},   // left end piece
                       {40, 80},  {53, 100},  {53, 80},                           // left fold
                       {160, 20}, {200, 20},  {180, 60}, {200, 100}, {147, 100},  // right end piece
                       {160, 80}, {147, 100}, {147, 80},                          // right fold
                       {40, 0},   {160, 0},   {160, 80}, {40, 80},   {40, 0}};    // band
  EXPECT_EQ(o.points, want);
  EXPECT_EQ(glyphs(s), (Points{{40, 0}, {0, 20}}));
  EXPECT_EQ(container(s), CRect(40, 0, 160, 80));
}

TEST(Ribbon, NodeListFlagsEveryBandAndEndPiece) {
  CShapeRibbonUp s;
  CRect r(0, 0, 200, 100);
  s.Initialize(&r);
  unsigned int* sizes = nullptr;
  ASSERT_EQ(s.GetSubpathNum(&sizes), 5u);
  EXPECT_EQ(std::vector<unsigned int>(sizes, sizes + 5), kSizes);
  tagPOINT* p = nullptr;
  NODETYPE* f = nullptr;
  ASSERT_EQ(s.GetShape(&p, &f), 21u + 16u);  // nodes plus one midpoint per segment
  // Attribute 1 on the first node of every subpath; only the band is closed.
  const unsigned int first[] = {0, 5, 8, 13, 16};
  for (unsigned int i = 0; i < 5; ++i) {
    EXPECT_EQ(f[first[i]].subpathAttribute, 1u) << i;
    EXPECT_EQ(f[first[i]].closed, i == 4 ? 1u : 0u) << i;
  }
}

TEST(Ribbon, Drags) {
  struct Case {
    const char* name;
    bool down;
    unsigned int glyph;
    CPoint to;
    float want_x, want_y;
  };
  const Case cases[] = {
      // 100 / 200 = 0.5 exceeds the maximum.
      {"up x to the middle", false, 0, CPoint(100, 50), 0.375f, 0.2f},
      {"up x to the left edge", false, 0, CPoint(0, 50), 0.05f, 0.2f},
      {"up x inside", false, 0, CPoint(50, 0), 0.25f, 0.2f},
      {"up y to the bottom", false, 1, CPoint(70, 100), 0.2f, 0.0f},
      {"up y", false, 1, CPoint(0, 70), 0.2f, 0.3f},  // (100 - 70) / 100
      {"up y above the top", false, 1, CPoint(0, -50), 0.2f, 0.5f},
      {"down y", true, 1, CPoint(0, 30), 0.2f, 0.3f},  // (30 - 0) / 100
      {"down y to the top", true, 1, CPoint(0, 0), 0.2f, 0.0f},
      {"down x", true, 0, CPoint(50, 100), 0.25f, 0.2f},
      {"other glyph does nothing", false, 2, CPoint(100, 0), 0.2f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CShapeRibbonUp up;
    CShapeRibbonDown down;
    CShapeRibbonUp& s = c.down ? down : up;
    CRect r(0, 0, 200, 100);
    s.Initialize(&r);
    CPoint to = c.to;
    s.DragGlyph(c.glyph, &to);
    EXPECT_FLOAT_EQ(s.GetXPercent(), c.want_x);
    EXPECT_FLOAT_EQ(s.GetYPercent(), c.want_y);
  }
}

TEST(Ribbon, ZeroYFoldsCollapseOntoTheTopEdge) {
  Probe<CShapeRibbonUp> s;
  CRect r(0, 0, 200, 100);
  s.Initialize(&r);
  CPoint to(0, 100);
  s.DragGlyph(1, &to);
  EXPECT_EQ(s.ys(), 0);
  const Points p = raw_points(s);
  // Left fold (40, 0), (53, 0), (53, 0); band from 0 to 100 like the end pieces.
  EXPECT_EQ(Points(p.begin() + 5, p.begin() + 8), (Points{{40, 0}, {53, 0}, {53, 0}}));
  EXPECT_EQ(p[0], (tagPOINT{40, 100}));
  EXPECT_EQ(p[18], (tagPOINT{160, 0}));
}

TEST(Ribbon, SettersRecomputeOnlyTheirOwnSize) {
  Probe<CShapeRibbonUp> s;
  CRect r(0, 0, 200, 100);
  s.Initialize(&r);
  s.SetGlyphPercent(1, 0, 0.4f);  // Y stored, Ys stale at 20
  s.SetXPercent(0.3f);
  EXPECT_EQ(s.xs(), 60);
  EXPECT_EQ(s.ys(), 20);
  s.SetGlyphPercent(0, 0, 0.1f);  // X stored, Xs stale at 60
  s.SetYPercent(0.45f);
  EXPECT_EQ(s.ys(), 44);  // 0.45 as a float is just below 0.45: trunc(44.99999...)
  EXPECT_EQ(s.xs(), 60);
  s.SetXPercent(2.0f);
  EXPECT_EQ(s.GetXPercent(), 0.375f);
  s.SetYPercent(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(s.GetYPercent(), 0.0f);
}

TEST(Ribbon, GlyphPercentInterface) {
  CShapeRibbonDown s;
  EXPECT_EQ(s.GetGlyphDof(0), 1);
  EXPECT_EQ(s.GetGlyphDof(1), 1);
  EXPECT_EQ(s.GetGlyphDof(2), 0);
  s.SetGlyphPercent(0, 0, 3.0f);
  s.SetGlyphPercent(1, 0, -1.0f);
  s.SetGlyphPercent(0, 1, 0.3f);
  s.SetGlyphPercent(2, 0, 0.3f);
  EXPECT_EQ(s.GetGlyphPercent(0, 0), 3.0f);
  EXPECT_EQ(s.GetGlyphPercent(1, 0), -1.0f);
  EXPECT_EQ(s.GetGlyphPercent(0, 1), 0.0f);
  EXPECT_EQ(s.GetGlyphPercent(2, 0), 0.0f);
  EXPECT_EQ(s.GetGlyphPercentMin(0, 0), 0.05f);
  EXPECT_EQ(s.GetGlyphPercentMax(0, 0), 0.375f);
  EXPECT_EQ(s.GetGlyphPercentMin(1, 0), 0.0f);
  EXPECT_EQ(s.GetGlyphPercentMax(1, 0), 0.5f);
  EXPECT_EQ(s.GetGlyphPercentMax(1, 1), 0.0f);
}

TEST(Ribbon, FlipHonourGivesSignedSizes) {
  // Mirrored horizontally with the bit set: W = -200, Xs = -40, and the
  // same formulas place the band's ends outside the l and r sides' order.
  Probe<CShapeRibbonUp> s;
  s.set_flip_honour();
  CRect r(200, 0, 0, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.xs(), -40);
  EXPECT_EQ(s.ys(), 20);
  EXPECT_EQ(raw_points(s)[0], (tagPOINT{-40, 80}));  // (l + Xs, b - Ys)
  EXPECT_EQ(container(s), CRect(-40, 20, 240, 100));
  // Without the bit the mirrored rectangle is the plain one.
  CShapeRibbonUp plain;
  plain.Initialize(&r);
  CShapeRibbonUp normal;
  CRect n(0, 0, 200, 100);
  normal.Initialize(&n);
  EXPECT_EQ(raw_points(plain), raw_points(normal));
}

// Odd sizes and negative coordinates, plain and with honoured mirrors:
// every integer half and third truncates toward zero, so a floor, a
// 4 * (Xs / 3) or an (ya + t) / 2 taken another way shows.
TEST(Ribbon, OddNegativeAndMirroredRectangles) {
  struct Case {
    const char* name;
    bool down;
    bool honour;
    CRect raw;  // as the host passes it
    std::int32_t xs, ys;
    Points points;
    Points glyph_pts;
    CRect box;
  };
  // Normalised (-101, -54, 96, 44): w 197, h 98. Hand-computed:
  // Xs = trunc(197 * 0.2f) = 39, Ys = trunc(98 * 0.2f) = 19, (4 * 39) / 3 = 52,
  // 39 / 2 = 19; up: ya 25, yc -35, ym = -29 / 2 = -14; down: ya -35, yc 25,
  // ym = ((19 + 44) - 54) / 2 = 4.
  // Mirrored in x (up): Xs = -39, (4 * -39) / 3 = -52, -39 / 2 = -19.
  // Mirrored in y (down): Ys = -19, ya = -73, yc = 63, ym = (-19 + 44 - 54) / 2 = -14.
  const Case cases[] = {
      {"up",
       false,
       false,
       CRect(-101, -54, 96, 44),
       39,
       19,
       {{-62, 25},  {-101, 25}, {-82, -14}, {-101, -54}, {-49, -54}, {-62, -35}, {-49, -54},
        {-49, -35}, {57, 25},   {96, 25},   {77, -14},   {96, -54},  {44, -54},  {57, -35},
        {44, -54},  {44, -35},  {-62, 44},  {57, 44},    {57, -35},  {-62, -35}, {-62, 44}},
       {{-62, 44}, {-101, 25}},
       CRect(-62, -35, 57, 44)},
      {"down",
       true,
       false,
       CRect(-101, -54, 96, 44),
       39,
       19,
       {{-62, -35}, {-101, -35}, {-82, 4},   {-101, 44}, {-49, 44}, {-62, 25}, {-49, 44},
        {-49, 25},  {57, -35},   {96, -35},  {77, 4},    {96, 44},  {44, 44},  {57, 25},
        {44, 44},   {44, 25},    {-62, -54}, {57, -54},  {57, 25},  {-62, 25}, {-62, -54}},
       {{-62, -54}, {-101, -35}},
       CRect(-62, -54, 57, 25)},
      {"up mirrored in x",
       false,
       true,
       CRect(96, -54, -101, 44),
       -39,
       19,
       {{-140, 25},  {-101, 25}, {-120, -14}, {-101, -54}, {-153, -54}, {-140, -35}, {-153, -54},
        {-153, -35}, {135, 25},  {96, 25},    {115, -14},  {96, -54},   {148, -54},  {135, -35},
        {148, -54},  {148, -35}, {-140, 44},  {135, 44},   {135, -35},  {-140, -35}, {-140, 44}},
       {{-140, 44}, {-101, 25}},
       CRect(-140, -35, 135, 44)},
      {"down mirrored in y",
       true,
       true,
       CRect(-101, 44, 96, -54),
       39,
       -19,
       {{-62, -73}, {-101, -73}, {-82, -14}, {-101, 44}, {-49, 44}, {-62, 63}, {-49, 44},
        {-49, 63},  {57, -73},   {96, -73},  {77, -14},  {96, 44},  {44, 44},  {57, 63},
        {44, 44},   {44, 63},    {-62, -54}, {57, -54},  {57, 63},  {-62, 63}, {-62, -54}},
       {{-62, -54}, {-101, -73}},
       CRect(-62, -54, 57, 63)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe<CShapeRibbonUp> up;
    Probe<CShapeRibbonDown> down;
    CShapeRibbonUp& s = c.down ? static_cast<CShapeRibbonUp&>(down) : up;
    if (c.honour) {
      up.set_flip_honour();
      down.set_flip_honour();
    }
    CRect r = c.raw;
    ASSERT_EQ(s.Initialize(&r), 1);
    EXPECT_EQ(c.down ? down.xs() : up.xs(), c.xs);
    EXPECT_EQ(c.down ? down.ys() : up.ys(), c.ys);
    EXPECT_EQ(raw_points(s), c.points);
    EXPECT_EQ(glyphs(s), c.glyph_pts);
    EXPECT_EQ(container(s), c.box);
  }
}

TEST(Ribbon, DragsWithHonouredMirrors) {
  // Mirrored in x, W = -197: a drag 60 left of l asks for -60 / -197, and
  // trunc(-197 * 0.3045685f) gives Xs = -60 (hand-computed).
  Probe<CShapeRibbonUp> up;
  up.set_flip_honour();
  CRect rx(96, -54, -101, 44);
  ASSERT_EQ(up.Initialize(&rx), 1);
  CPoint to(-161, 0);
  up.DragGlyph(0, &to);
  EXPECT_FLOAT_EQ(up.GetXPercent(), 60.0f / 197.0f);
  EXPECT_EQ(up.xs(), -60);
  // A drag right of l asks for a negative percent: the minimum.
  CPoint right(0, 0);
  up.DragGlyph(0, &right);
  EXPECT_EQ(up.GetXPercent(), 0.05f);

  // Mirrored in y, H = -98: a drag 30 above t asks for -30 / -98 (Ys = -30).
  Probe<CShapeRibbonDown> down;
  down.set_flip_honour();
  CRect ry(-101, 44, 96, -54);
  ASSERT_EQ(down.Initialize(&ry), 1);
  CPoint above(0, -84);
  down.DragGlyph(1, &above);
  EXPECT_FLOAT_EQ(down.GetYPercent(), 30.0f / 98.0f);
  EXPECT_EQ(down.ys(), -30);
}

TEST(Ribbon, CopiesAreIndependent) {
  CShapeRibbonDown a;
  CRect r(0, 0, 200, 100);
  a.Initialize(&r);
  a.SetYPercent(0.4f);
  CShapeRibbonDown b(a);
  CShapeRibbonDown c;
  c = a;
  CShapeRibbonDown& self = c;
  c = self;
  EXPECT_EQ(b.GetShapeType(), 72);
  EXPECT_EQ(c.GetYPercent(), 0.4f);
  const Points before = raw_points(b);
  CPoint to(100, 0);
  a.DragGlyph(0, &to);
  EXPECT_EQ(raw_points(b), before);
  b.AdjustShape(&r);  // the copy's Ys is still the one set before copying
  EXPECT_EQ(raw_points(b)[0], (tagPOINT{40, 40}));
  c.AdjustShape(&r);
  EXPECT_EQ(raw_points(c), raw_points(b));
}

}  // namespace
