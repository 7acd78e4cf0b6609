#include "pavlshape/arrows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "shapes/arrow_checks.h"
#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using arrow_checks::Kind;
using namespace shape_checks;

// Exposes the sizes and the container of an arrow for the tests.
template <class T>
class Probe : public T {
 public:
  int xs() const { return this->x_size_; }
  int ys() const { return this->y_size_; }
};

// The ordinary rectangle of the worked examples: w = 600, h = 300,
// cx = 400, cy = 350.
const CRect kRect(100, 200, 700, 500);

std::vector<Kind> kinds() {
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

TEST(StraightArrows, DefaultsAndTypes) {
  struct Case {
    std::unique_ptr<CLiveShape> s;
    std::int32_t type;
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
  for (Case& c : cases) {
    SCOPED_TRACE(c.type);
    CLiveShape& s = *c.s;
    EXPECT_EQ(s.GetShapeType(), c.type);
    EXPECT_EQ(s.GetXPercent(), c.x);
    EXPECT_EQ(s.GetXPercentMin(), c.x_lo);
    EXPECT_EQ(s.GetXPercentMax(), c.x_hi);
    EXPECT_EQ(s.GetYPercent(), c.y);
    EXPECT_EQ(s.GetYPercentMin(), c.y_lo);
    EXPECT_EQ(s.GetYPercentMax(), c.y_hi);
    EXPECT_EQ(s.HasCurve(), 0);
    EXPECT_EQ(s.GetGlyphCnt(), 1u);
  }
}

TEST(StraightArrows, BareBaseStartsAtZero) {
  CShapeArrow s(CLiveShape::SHAPETYPE(99));
  EXPECT_EQ(s.GetShapeType(), 99);
  EXPECT_EQ(s.GetYPercent(), 0.0f);
  EXPECT_EQ(s.GetYPercentMin(), 0.0f);
  EXPECT_EQ(s.GetYPercentMax(), 0.0f);
  CRect r = kRect;
  ASSERT_EQ(s.Initialize(&r), 1);
  // Its outline is the plain rectangle and its container the first rectangle.
  EXPECT_EQ(raw_points(s), (Points{{100, 200}, {700, 200}, {700, 500}, {100, 500}, {100, 200}}));
  EXPECT_EQ(container(s), kRect);
  EXPECT_EQ(s.GetGlyphDof(0), 2);
}

// Hand-computed from the outline formulas on (100, 200, 700, 500).
TEST(StraightArrows, OutlinesAndContainersOnTheOrdinaryRectangle) {
  struct Case {
    const char* name;
    std::unique_ptr<CLiveShape> s;
    Points outline;
    CRect box;
    tagPOINT glyph;
  };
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
       {{100, 350},
        {250, 200},
        {250, 275},
        {550, 275},
        {550, 200},
        {700, 350},
        {550, 500},
        {550, 425},
        {250, 425},
        {250, 500},
        {100, 350}},
       CRect(250, 275, 550, 425),
       {250, 425}},
      // xs = 150, ys = 75
      {"up-down",
       std::make_unique<CShapeArrowUpDown>(),
       {{400, 500},
        {100, 425},
        {250, 425},
        {250, 275},
        {100, 275},
        {400, 200},
        {700, 275},
        {550, 275},
        {550, 425},
        {700, 425},
        {400, 500}},
       CRect(250, 275, 550, 425),
       {250, 425}},
      // xs = 300, ys = 75; x1 = 130, x2 = 160, x4 = 220, x5 = 250
      {"striped",
       std::make_unique<CShapeArrowStripedRight>(),
       {{250, 425},
        {400, 425},
        {400, 500},
        {700, 350},
        {400, 200},
        {400, 275},
        {250, 275},
        {250, 425},
        {160, 425},
        {220, 425},
        {220, 275},
        {160, 275},
        {160, 425},
        {100, 425},
        {130, 425},
        {130, 275},
        {100, 275},
        {100, 425}},
       CRect(250, 275, 400, 425),
       {400, 425}},
      // notch (300 - 150) * (600 - 300) / 300 = 150
      {"notched",
       std::make_unique<CShapeArrowNotchedRight>(),
       {{100, 275}, {400, 275}, {400, 200}, {700, 350}, {400, 500}, {400, 425}, {100, 425}, {250, 350}, {100, 275}},
       CRect(250, 275, 400, 425),
       {400, 425}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLiveShape& s = *c.s;
    CRect r = kRect;
    ASSERT_EQ(s.Initialize(&r), 1);
    EXPECT_EQ(raw_points(s), c.outline);
    EXPECT_EQ(container(s), c.box);
    tagPOINT* g = nullptr;
    ASSERT_EQ(s.GetGlyphPts(&g), 1u);
    EXPECT_EQ(g[0], c.glyph);
  }
}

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
  ASSERT_EQ(s.GetShape(&pts, &flags), 18u + 15u);
  EXPECT_EQ(flags[0].subpathAttribute, 0);
  EXPECT_EQ(flags[8].subpathAttribute, 0);
  EXPECT_EQ(flags[13].subpathAttribute, 0);
}

TEST(StraightArrows, SizesTruncateOnTheSinglePrecisionPercent) {
  // hand-computed: 600 * 0.95f = 569.99.. and 300 * 0.45f = 134.99..
  Probe<CShapeArrowRight> s;
  init(s, CRect(0, 0, 600, 300));
  s.SetXPercent(0.95f);
  s.SetYPercent(0.45f);
  EXPECT_EQ(s.xs(), 569);
  EXPECT_EQ(s.ys(), 134);

  // Up and down on the ordinary rectangle: xs = 150, ys = 150; tips (400, 500)
  // and (400, 200).
  Probe<CShapeArrowUp> up;
  init(up, kRect);
  EXPECT_EQ(up.xs(), 150);
  EXPECT_EQ(up.ys(), 150);
  EXPECT_EQ(raw_points(up)[3], (tagPOINT{400, 500}));
  CShapeArrowDown down;
  init(down, kRect);
  EXPECT_EQ(raw_points(down)[3], (tagPOINT{400, 200}));
}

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
    Probe<CShapeArrowRight> s;
    init(s, kRect);
    CPoint p = c.to;
    s.DragGlyph(0, &p);
    EXPECT_EQ(s.GetXPercent(), c.x);
    EXPECT_EQ(s.GetYPercent(), c.y);
    EXPECT_EQ(s.xs(), c.xs);
    EXPECT_EQ(s.ys(), c.ys);
  }
  // The drag renders: the new outline follows at once.
  CShapeArrowRight s;
  init(s, kRect);
  CPoint p(160, 470);
  s.DragGlyph(0, &p);
  EXPECT_EQ(raw_points(s),
            (Points{{100, 230}, {160, 230}, {160, 200}, {700, 350}, {160, 500}, {160, 470}, {100, 470}, {100, 230}}));
  CPoint* g = nullptr;
  ASSERT_EQ(s.GetGlyphPts(&g), 1u);
  EXPECT_EQ(g[0], (tagPOINT{160, 470}));
  // Every glyph index drags glyph 0.
  CPoint q(400, 425);
  s.DragGlyph(7, &q);
  EXPECT_EQ(s.GetXPercent(), 0.5f);
  EXPECT_EQ(s.GetYPercent(), 0.25f);
}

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
  s.SetGlyphPercent(0, 0, 0.9f);
  s.SetGlyphPercent(1, 0, 0.3f);
  s.SetGlyphPercent(0, 2, 0.3f);
  EXPECT_EQ(s.GetYPercent(), 0.7f);
  EXPECT_EQ(s.GetGlyphPercent(0, 1), 0.7f);
  EXPECT_EQ(s.GetXPercent(), 0.9f);
  EXPECT_EQ(s.xs(), 300);
  EXPECT_EQ(s.ys(), 75);
  CRect r = kRect;
  s.AdjustShape(&r);
  // hand-computed: 0.9f and 0.7f lie just below 0.9 and 0.7, so
  // trunc(600 * 0.9f) = 539 and trunc(300 * 0.7f) = 209
  EXPECT_EQ(s.xs(), 539);
  EXPECT_EQ(s.ys(), 209);
}

TEST(StraightArrows, SettersClampAndNaNGivesTheMinimum) {
  Probe<CShapeArrowUp> s;
  init(s, kRect);
  s.SetYPercent(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(s.GetYPercent(), 0.05f);
  s.SetXPercent(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(s.GetXPercent(), 0.0f);
  s.SetYPercent(2.0f);
  EXPECT_EQ(s.GetYPercent(), 1.0f);
  s.SetYPercent(0.05f);
  EXPECT_EQ(s.GetYPercent(), 0.05f);
  s.SetXPercent(0.3f);
  // SetXPercent recomputes both sizes; hand-computed trunc(600 * 0.3f) = 180,
  // trunc(300 * 0.05f) = 15
  EXPECT_EQ(s.xs(), 180);
  EXPECT_EQ(s.ys(), 15);
}

TEST(StraightArrows, DegenerateShaftKeepsThePointCount) {
  CShapeArrowRight s;
  init(s, kRect);
  s.SetXPercent(0.0f);
  s.AdjustShape(nullptr);
  const Points p = raw_points(s);
  ASSERT_EQ(p.size(), 8u);
  EXPECT_EQ(p[0], p[1]);
  EXPECT_EQ(p[0], (tagPOINT{100, 275}));
}

TEST(StraightArrows, StripesOnALongBody) {
  // xs = 300 on (0, 0, 600, 100): stripes 0..30 and 60..120, body from 150
  CShapeArrowStripedRight s;
  init(s, CRect(0, 0, 600, 100));
  const Points p = raw_points(s);
  ASSERT_EQ(p.size(), 18u);
  EXPECT_EQ(p[0].x, 150);
  EXPECT_EQ(p[8].x, 60);
  EXPECT_EQ(p[9].x, 120);
  EXPECT_EQ(p[13].x, 0);
  EXPECT_EQ(p[14].x, 30);
}

TEST(StraightArrows, NotchRoundsWhileTheContainerTruncates) {
  // (0, 0, 10, 8): xs = 5, ys = 2, (8 - 4) * (10 - 5) / 8 = 2.5
  CShapeArrowNotchedRight s;
  init(s, CRect(0, 0, 10, 8));
  EXPECT_EQ(raw_points(s)[7], (tagPOINT{3, 4}));
  EXPECT_EQ(container(s), CRect(2, 2, 5, 6));
}

TEST(StraightArrows, NotchedContainerOnALargeRectangle) {
  // (H - 2 ys) * (W - xs) = 50000 * 50000 leaves 32 bits; the quotient
  // 25000 does not.
  CShapeArrowNotchedRight s;
  init(s, CRect(0, 0, 100000, 100000));
  EXPECT_EQ(container(s), CRect(25000, 25000, 50000, 75000));
  EXPECT_EQ(raw_points(s)[7], (tagPOINT{25000, 50000}));
}

TEST(StraightArrows, NeverSizedShapesAreSafe) {
  for (const Kind& k : kinds()) arrow_checks::never_sized(k);
  // No division by zero: the notch and its container offset are 0.
  CShapeArrowNotchedRight s;
  CPoint* pts = nullptr;
  unsigned int* sizes = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(s._ConvertToPolyPolyline(&pts, &sizes, &n), 1);
  EXPECT_EQ(pts[7].x, 0);
  ShapeFree(pts);
  ShapeFree(sizes);
  EXPECT_EQ(container(s).left, 0);
}

TEST(StraightArrows, HonouredFlipSignsTheSizes) {
  // Flip code 1 honoured: W = -600, xs = -300, ys = 75; the head's base lies
  // left of l and the glyph follows it.
  Probe<CShapeArrowRight> s;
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
  s.DragGlyph(0, &p);
  EXPECT_EQ(s.GetXPercent(), 0.1f);
  EXPECT_EQ(s.GetYPercent(), 0.1f);

  // Not honoured, the mirrored rectangle behaves like its normal form.
  CShapeArrowRight plain;
  CRect raw2(700, 500, 100, 200);
  ASSERT_EQ(plain.Initialize(&raw2), 1);
  EXPECT_EQ(raw_points(plain)[1], (tagPOINT{400, 275}));
}

TEST(StraightArrows, PropertiesHoldEverywhere) {
  for (const Kind& k : kinds()) arrow_checks::sweep(k);
}

TEST(StraightArrows, UnclampedPercentsStayDefined) {
  for (const Kind& k : kinds()) arrow_checks::unclamped_percents_render(k);
}

}  // namespace
