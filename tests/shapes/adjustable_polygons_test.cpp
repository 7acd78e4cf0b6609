#include "pavlshape/adjustable_polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using namespace shape_checks;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using Maker = std::function<CShapeSmart1Glyph*()>;
const Maker kParallelogram = [] { return new CShapeParallelogram; };
const Maker kFlowData = [] { return new CShapeFlowData; };
const Maker kTrapezoid = [] { return new CShapeTrapezoid; };
const Maker kTriangle = [] { return new CShapeTriangle; };

struct OutlineCase {
  const char* name;
  Maker make;
  CRect rect;
  float percent;  // < 0: keep the default
  Points outline;
  CRect container;
};

std::vector<OutlineCase> outline_cases() {
  return {
      // hand-computed: xs = trunc(100 * 0.25) = 25; p < 0.334 gives the inset rectangle
      {"parallelogram_default",
       kParallelogram,
       {0, 0, 100, 200},
       -1,
       {{25, 200}, {100, 200}, {75, 0}, {0, 0}, {25, 200}},
       {25, 0, 75, 200}},
      // worked example: xs = 50, q = 12, the verticals x = 38 and 62 meet the sides at y = 152 and 48
      {"parallelogram_half",
       kParallelogram,
       {0, 0, 100, 200},
       0.5f,
       {{50, 200}, {100, 200}, {50, 0}, {0, 0}, {50, 200}},
       {38, 152, 62, 48}},
      // 0.334f is just below the double 0.334: first form, xs = trunc(33.399999) = 33
      {"parallelogram_0334",
       kParallelogram,
       {0, 0, 100, 200},
       0.334f,
       {{33, 200}, {100, 200}, {67, 0}, {0, 0}, {33, 200}},
       {33, 0, 67, 200}},
      {"parallelogram_zero",
       kParallelogram,
       {0, 0, 100, 200},
       0.0f,
       {{0, 200}, {100, 200}, {100, 0}, {0, 0}, {0, 200}},
       {0, 0, 100, 200}},
      // hand-computed: the worked example moved by (1000, -300); cx = 1050
      {"parallelogram_moved",
       kParallelogram,
       {1000, -500, 1100, -300},
       0.5f,
       {{1050, -300}, {1100, -300}, {1050, -500}, {1000, -500}, {1050, -300}},
       {1038, -348, 1062, -452}},
      // hand-computed: xs = trunc(100 * 0.95f) = 94 (0.95f is below 0.95), q = 1;
      // y = 200 - 200 * 45/94 = 104.26 and 200 - 200 * 49/94 = 95.74, rounded
      {"parallelogram_max",
       kParallelogram,
       {0, 0, 100, 200},
       0.95f,
       {{94, 200}, {100, 200}, {6, 0}, {0, 0}, {94, 200}},
       {49, 104, 51, 96}},
      {"flow_data_half",
       kFlowData,
       {0, 0, 100, 200},
       0.5f,
       {{50, 200}, {100, 200}, {50, 0}, {0, 0}, {50, 200}},
       {38, 152, 62, 48}},
      // hand-computed: xs = 25, p <= 0.25 gives the inset rectangle
      {"trapezoid_default",
       kTrapezoid,
       {0, 0, 100, 200},
       -1,
       {{25, 200}, {75, 200}, {100, 0}, {0, 0}, {25, 200}},
       {25, 0, 75, 200}},
      // hand-computed: xs = trunc(100 * 0.4f) = 40; bottom 200 - trunc(2 * 0.15000000596 * 200) = 140
      {"trapezoid_04",
       kTrapezoid,
       {0, 0, 100, 200},
       0.4f,
       {{40, 200}, {60, 200}, {100, 0}, {0, 0}, {40, 200}},
       {25, 0, 75, 140}},
      // hand-computed: odd width, xs = trunc(50.5) = 50; w / 4 = 25; bottom at the middle height
      {"trapezoid_max_odd",
       kTrapezoid,
       {0, 0, 101, 200},
       0.5f,
       {{50, 200}, {51, 200}, {101, 0}, {0, 0}, {50, 200}},
       {25, 0, 76, 100}},
      {"trapezoid_zero",
       kTrapezoid,
       {0, 0, 100, 200},
       0.0f,
       {{0, 200}, {100, 200}, {100, 0}, {0, 0}, {0, 200}},
       {0, 0, 100, 200}},
      // hand-computed: xs = 50; container (0 + 25, 0, 100 - 25, 100)
      {"triangle_default", kTriangle, {0, 0, 100, 200}, -1, {{50, 200}, {100, 0}, {0, 0}, {50, 200}}, {25, 0, 75, 100}},
      {"triangle_one",
       kTriangle,
       {0, 0, 100, 200},
       1.0f,
       {{100, 200}, {100, 0}, {0, 0}, {100, 200}},
       {50, 0, 100, 100}},
      {"triangle_zero", kTriangle, {0, 0, 100, 200}, 0.0f, {{0, 200}, {100, 0}, {0, 0}, {0, 200}}, {0, 0, 50, 100}},
      // hand-computed: xs = 50, r - (101 - 50) / 2 = 101 - 25
      {"triangle_odd", kTriangle, {0, 0, 101, 200}, -1, {{50, 200}, {101, 0}, {0, 0}, {50, 200}}, {25, 0, 76, 100}},
      // The percent enters single-precision: 2 * (0.3f - 0.25) * 50 = 5.0000012 truncates to 5
      // (the decimal 0.3 would give 4.9999999 and 4); xs = trunc(101 * 0.3f) = 30, w / 4 = 25.
      {"trapezoid_float_percent",
       kTrapezoid,
       {0, 0, 101, 50},
       0.3f,
       {{30, 50}, {71, 50}, {101, 0}, {0, 0}, {30, 50}},
       {25, 0, 76, 45}},
  };
}

TEST(AdjustablePolygons, OutlinesAndContainers) {
  for (const OutlineCase& c : outline_cases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CShapeSmart1Glyph> s(c.make());
    if (c.percent >= 0) s->SetXPercent(c.percent);
    CRect rc = c.rect;
    ASSERT_EQ(s->Initialize(&rc), 1);
    EXPECT_EQ(raw_points(*s), c.outline);
    CRect box;
    s->GetContainerRect(&box);
    EXPECT_EQ(box, c.container);
  }
}

struct ModelCase {
  const char* name;
  Maker make;
  std::int32_t type;
  float percent, min, max;
  unsigned int glyphs;
  unsigned int points;
};

const ModelCase kModels[] = {
    {"parallelogram", kParallelogram, 1, 0.25f, 0.0f, 0.95f, 1, 5},
    {"flow_data", kFlowData, 39, 0.25f, 0.0f, 0.95f, 0, 5},
    {"trapezoid", kTrapezoid, 2, 0.25f, 0.0f, 0.5f, 1, 5},
    {"triangle", kTriangle, 3, 0.5f, 0.0f, 1.0f, 1, 4},
};

TEST(AdjustablePolygons, DefaultsAndGlyphPercentInterface) {
  for (const ModelCase& c : kModels) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CShapeSmart1Glyph> s(c.make());
    EXPECT_EQ(s->GetShapeType(), c.type);
    EXPECT_EQ(s->GetXPercent(), c.percent);
    EXPECT_EQ(s->GetXPercentMin(), c.min);
    EXPECT_EQ(s->GetXPercentMax(), c.max);
    EXPECT_EQ(s->GetGlyphCnt(), c.glyphs);
    EXPECT_FALSE(s->IsCurve());
    EXPECT_EQ(s->GetGlyphDof(0), 1);
    EXPECT_EQ(s->GetGlyphDof(1), 0);
    EXPECT_EQ(s->GetGlyphPercent(0, 0), c.percent);
    EXPECT_EQ(s->GetGlyphPercentMax(0, 0), c.max);
    EXPECT_EQ(s->GetGlyphPercent(0, 1), 0.0f);
    EXPECT_EQ(s->GetGlyphPercent(1, 0), 0.0f);
    EXPECT_EQ(s->GetGlyphPercentMax(1, 0), 0.0f);
    // Clamping setter: beyond either bound, and NaN, which gives the minimum.
    s->SetXPercent(2.0f);
    EXPECT_EQ(s->GetXPercent(), c.max);
    s->SetXPercent(-1.0f);
    EXPECT_EQ(s->GetXPercent(), c.min);
    s->SetXPercent(0.2f);
    s->SetXPercent(kNaN);
    EXPECT_EQ(s->GetXPercent(), c.min);
    // The glyph setter stores unclamped.
    s->SetGlyphPercent(0, 0, 3.0f);
    EXPECT_EQ(s->GetXPercent(), 3.0f);
    s->SetGlyphPercent(0, 1, 0.1f);
    s->SetGlyphPercent(1, 0, 0.1f);
    EXPECT_EQ(s->GetXPercent(), 3.0f);
  }
}

TEST(AdjustablePolygons, GlyphSitsOnTheBottomVertexAndDragsClamp) {
  struct Case {
    const char* name;
    Maker make;
    float max;
  };
  const Case cases[] = {
      {"parallelogram", kParallelogram, 0.95f}, {"trapezoid", kTrapezoid, 0.5f}, {"triangle", kTriangle, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CShapeSmart1Glyph> s(c.make());
    CRect rc(10, 20, 210, 120);
    ASSERT_EQ(s->Initialize(&rc), 1);
    CPoint* g = nullptr;
    ASSERT_EQ(s->GetGlyphPts(&g), 1u);
    EXPECT_EQ(g[0], raw_points(*s)[0]);
    // hand-computed: (60 - 10) / 200 = 0.25, xs = 50; y is ignored
    CPoint to(60, 999);
    s->DragGlyph(0, &to);
    EXPECT_EQ(s->GetXPercent(), 0.25f);
    ASSERT_EQ(s->GetGlyphPts(&g), 1u);
    EXPECT_EQ(g[0], (tagPOINT{60, 120}));
    EXPECT_EQ(raw_points(*s)[0], (tagPOINT{60, 120}));
    to = CPoint(5000, 0);
    s->DragGlyph(0, &to);
    EXPECT_EQ(s->GetXPercent(), c.max);
    to = CPoint(-5000, 0);
    s->DragGlyph(7, &to);  // every index drags glyph 0
    EXPECT_EQ(s->GetXPercent(), 0.0f);
    EXPECT_EQ(raw_points(*s)[0], (tagPOINT{10, 120}));
  }
  // The data symbol has no glyph to show, but its percent follows SetXPercent.
  CShapeFlowData d;
  CRect rc(10, 20, 210, 120);
  ASSERT_EQ(d.Initialize(&rc), 1);
  tagPOINT* g = nullptr;
  EXPECT_EQ(d.GetGlyphPts(&g), 0u);
  unsigned int hit = 99;
  CPoint at(60, 120);
  EXPECT_EQ(d.PtInGlyph(&at, &hit), kGlyphNone);
  EXPECT_EQ(hit, 99u);
  d.SetXPercent(0.5f);
  d.AdjustShape(&rc);
  EXPECT_EQ(raw_points(d)[0], (tagPOINT{110, 120}));
}

// With the flip-honour bit set, a mirrored rectangle gives the model a
// negative width, so xs is negative and the outline, container and glyph use
// it as it is. The raw rectangle (94, 48, -7, -3) is mirrored on both axes
// (flip code 3) and normalises to (-7, -3, 94, 48): w = 101, h = 51, cy = 22.
TEST(AdjustablePolygons, HonouredFlipGivesANegativeXSize) {
  struct Case {
    const char* name;
    Maker make;
    float percent;  // < 0: keep the default
    Points outline;
    CRect container;
    CPoint glyph;
  };
  const Case cases[] = {
      // hand-computed: xs = trunc(-101 * 0.25) = -25; p < 0.334: (l + xs, t, r - xs, b)
      {"parallelogram",
       kParallelogram,
       -1,
       {{-32, 48}, {94, 48}, {119, -3}, {-7, -3}, {-32, 48}},
       {-32, -3, 119, 48},
       {-32, 48}},
      // hand-computed: xs = trunc(-50.5) = -50, q = (101 + 50) / 4 = 37, cx = 43: verticals
      // x = 6 and 80; the left side through (-57, 48) with direction (50, -51) reaches x = 6 at
      // s = 63 / 50, y = 48 - 64.26 = -16.26; the right side through (94, 48) reaches x = 80 at
      // s = -14 / 50, y = 48 + 14.28 = 62.28
      {"parallelogram_second_form",
       kParallelogram,
       0.5f,
       {{-57, 48}, {94, 48}, {144, -3}, {-7, -3}, {-57, 48}},
       {6, -16, 80, 62},
       {-57, 48}},
      // hand-computed: xs = trunc(-101 * 0.4f) = -40; p > 0.25: w / 4 = 25 and
      // b - trunc(2 * (0.4f - 0.25) * 51) = 48 - trunc(15.3000006) = 33 (h is the rectangle's)
      {"trapezoid",
       kTrapezoid,
       0.4f,
       {{-47, 48}, {134, 48}, {94, -3}, {-7, -3}, {-47, 48}},
       {18, -3, 69, 33},
       {-47, 48}},
      // hand-computed: xs = -50; (l + xs / 2, t, r - (w - xs) / 2, cy) = (-7 - 25, -3, 94 - 75, 22)
      {"triangle", kTriangle, -1, {{-57, 48}, {94, -3}, {-7, -3}, {-57, 48}}, {-32, -3, 19, 22}, {-57, 48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CShapeSmart1Glyph> s(c.make());
    s->SetFlipHonour(true);
    if (c.percent >= 0) s->SetXPercent(c.percent);
    CRect rc(94, 48, -7, -3);
    ASSERT_EQ(s->Initialize(&rc), 1);
    EXPECT_EQ(raw_points(*s), c.outline);
    EXPECT_EQ(container(*s), c.container);
    EXPECT_EQ(glyph0(*s), c.glyph);
  }

  // Drags divide by the negative width: a drag left of l gives a positive percent.
  std::unique_ptr<CShapeSmart1Glyph> par(kParallelogram());
  par->SetFlipHonour(true);
  CRect rc(94, 48, -7, -3);
  ASSERT_EQ(par->Initialize(&rc), 1);
  // hand-computed: (-57 + 7) / -101 = 0.4950495 held as 0.49504951f; xs = trunc(-50.0000001) = -50
  CPoint to(-57, 0);
  par->DragGlyph(0, &to);
  EXPECT_EQ(par->GetXPercent(), static_cast<float>(50.0 / 101.0));
  par->AdjustShape(&rc);
  EXPECT_EQ(glyph0(*par), CPoint(-57, 48));
  EXPECT_EQ(container(*par), CRect(6, -16, 80, 62));
  // A drag right of l asks for a negative percent: the minimum.
  to = CPoint(30, 0);
  par->DragGlyph(0, &to);
  EXPECT_EQ(par->GetXPercent(), 0.0f);

  std::unique_ptr<CShapeSmart1Glyph> tri(kTriangle());
  tri->SetFlipHonour(true);
  ASSERT_EQ(tri->Initialize(&rc), 1);
  // hand-computed: (-120 + 7) / -101 = 1.12 clamps to 1, xs = -101: apex at (-108, 48)
  to = CPoint(-120, 0);
  tri->DragGlyph(0, &to);
  EXPECT_EQ(tri->GetXPercent(), 1.0f);
  EXPECT_EQ(raw_points(*tri), (Points{{-108, 48}, {94, -3}, {-7, -3}, {-108, 48}}));
  // hand-computed: (-7 - 101 / 2, -3, 94 - 202 / 2, 22)
  EXPECT_EQ(container(*tri), CRect(-57, -3, -7, 22));
}

// A percent stored unclamped leaves the X size stale until the next resize;
// the parallelogram's container must still be a finite rectangle.
TEST(AdjustablePolygons, ParallelogramContainerWithStaleXSize) {
  {
    // Parallel lines (xs = 0): each vertical meets its side at its own point on b.
    CShapeParallelogram s;
    s.SetXPercent(0.0f);
    CRect rc(0, 0, 100, 200);
    ASSERT_EQ(s.Initialize(&rc), 1);
    s.SetGlyphPercent(0, 0, 0.5f);
    CRect box;
    s.GetContainerRect(&box);
    // hand-computed: q = 100 / 4 = 25
    EXPECT_EQ(box, CRect(25, 200, 75, 200));
  }
  {
    // Nearly parallel (xs = 1 at w = 100): far but exact intersections.
    CShapeParallelogram s;
    s.SetXPercent(0.015f);
    CRect rc(0, 0, 100, 200);
    ASSERT_EQ(s.Initialize(&rc), 1);
    s.SetGlyphPercent(0, 0, 0.5f);
    CRect box;
    s.GetContainerRect(&box);
    // hand-computed: q = 99 / 4 = 24; x = 26 lies 25 runs left of (1, 200): y = 200 + 25 * 200
    EXPECT_EQ(box, CRect(26, 5200, 74, -5000));
  }
  {
    // Nearly parallel at the coordinate bound: the intersections lie beyond
    // 32 bits and saturate.
    CShapeParallelogram s;
    s.SetXPercent(std::ldexp(1.0f, -27));  // xs = 1 on a width of 2^27
    CRect rc(-kShapeCoordMax, -kShapeCoordMax, kShapeCoordMax, kShapeCoordMax);
    ASSERT_EQ(s.Initialize(&rc), 1);
    s.SetGlyphPercent(0, 0, 0.5f);
    CRect box;
    s.GetContainerRect(&box);
    // hand-computed: q = (2^27 - 1) / 4 = 33554431
    EXPECT_EQ(box, CRect(-33554431, kMax, 33554431, kMin));
  }
  {
    // NaN takes the second form; its X size is 0 after the next resize.
    CShapeParallelogram s;
    CRect rc(0, 0, 100, 200);
    ASSERT_EQ(s.Initialize(&rc), 1);
    s.SetGlyphPercent(0, 0, kNaN);
    s.AdjustShape(&rc);
    EXPECT_EQ(raw_points(s), (Points{{0, 200}, {100, 200}, {100, 0}, {0, 0}, {0, 200}}));
    CRect box;
    s.GetContainerRect(&box);
    EXPECT_EQ(box, CRect(25, 200, 75, 200));
  }
}

// Any float stored through SetGlyphPercent reaches the X size at the next
// resize; the outlines and containers saturate rather than overflow.
TEST(AdjustablePolygons, UnclampedPercentsSaturate) {
  const float values[] = {kInf, -kInf, 1e30f, -1e30f, kNaN, 7.0f, -7.0f};
  for (const ModelCase& c : kModels) {
    for (float v : values) {
      SCOPED_TRACE(::testing::Message() << c.name << " " << v);
      std::unique_ptr<CShapeSmart1Glyph> s(c.make());
      CRect rc(-kShapeCoordMax, 0, kShapeCoordMax, 200);
      ASSERT_EQ(s->Initialize(&rc), 1);
      s->SetGlyphPercent(0, 0, v);
      s->AdjustShape(&rc);
      const Points out = raw_points(*s);
      ASSERT_FALSE(out.empty());
      EXPECT_EQ(out.front(), out.back());
      CRect box;
      s->GetContainerRect(&box);
      CPoint* g = nullptr;
      s->GetGlyphPts(&g);
    }
  }
  // hand-computed: xs saturates at 2^31 - 1, so l + xs does too and r - xs = 100 - (2^31 - 1)
  CShapeParallelogram p;
  CRect rc(0, 0, 100, 200);
  ASSERT_EQ(p.Initialize(&rc), 1);
  p.SetGlyphPercent(0, 0, kInf);
  p.AdjustShape(&rc);
  EXPECT_EQ(raw_points(p), (Points{{kMax, 200}, {100, 200}, {100 - kMax, 0}, {0, 0}, {kMax, 200}}));
  CRect box;
  p.GetContainerRect(&box);
  // hand-computed: q = (100 - (2^31 - 1)) / 4 = -536870886, verticals at 50 -/+ q
  EXPECT_EQ(box.left, 50 + 536870886);
  EXPECT_EQ(box.right, 50 - 536870886);
  CShapeTrapezoid t;
  ASSERT_EQ(t.Initialize(&rc), 1);
  t.SetGlyphPercent(0, 0, kInf);
  t.AdjustShape(&rc);
  t.GetContainerRect(&box);
  EXPECT_EQ(box, CRect(25, 0, 75, 200 - kMax));
}

TEST(AdjustablePolygons, Copies) {
  check_copies<CShapeParallelogram>(0.4f, CRect(0, 0, 120, 80));
  check_copies<CShapeFlowData>(0.4f, CRect(0, 0, 120, 80));
  check_copies<CShapeTrapezoid>(0.4f, CRect(0, 0, 120, 80));
  check_copies<CShapeTriangle>(0.4f, CRect(0, 0, 120, 80));
  CShapeParallelogram host(CLiveShape::SHAPETYPE(77));
  CShapeParallelogram copy(host);
  EXPECT_EQ(copy.GetShapeType(), 77);
}

// The outline contract on awkward rectangles, at the default percent and at
// the maximum: one closed subpath of a fixed size inside the rectangle.
TEST(AdjustablePolygons, OutlineContractOnAwkwardRectangles) {
  for (const ModelCase& c : kModels) {
    const unsigned int points = c.points;
    for (const CRect& r : polygon_rects()) {
      for (bool at_max : {false, true}) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << ::testing::PrintToString(r) << " " << at_max);
        std::unique_ptr<CShapeSmart1Glyph> s(c.make());
        if (at_max) s->SetXPercent(c.max);
        CRect rc = r;
        ASSERT_EQ(s->Initialize(&rc), 1);
        CRect n = r;
        n.NormalizeRect();
        auto inside = [&n](std::int32_t x, std::int32_t y) {
          return x >= n.left && x <= n.right && y >= n.top && y <= n.bottom;
        };
        const Points out = raw_points(*s);
        ASSERT_EQ(out.size(), points);
        EXPECT_EQ(out.front(), out.back());
        for (const tagPOINT& p : out) EXPECT_TRUE(inside(p.x, p.y));
        unsigned int* sizes = nullptr;
        EXPECT_EQ(s->GetSubpathNum(&sizes), 1u);
        EXPECT_EQ(node_points(*s).size(), 2 * points - 1);
        CRect box;
        s->GetContainerRect(&box);
        EXPECT_TRUE(inside(box.left, box.top) && inside(box.right, box.bottom));
        CPoint* g = nullptr;
        ASSERT_EQ(s->GetGlyphPts(&g), c.glyphs);
        if (c.glyphs != 0) {
          EXPECT_EQ(g[0], out[0]);
        }

        CPoint* cp = nullptr;
        unsigned int* cs = nullptr;
        unsigned int cn = 0;
        ASSERT_NE(s->_ConvertToPolyPolycurve(&cp, &cs, &cn), 0);
        ASSERT_EQ(cn, 1u);
        EXPECT_EQ(cs[0], 3 * points);
        EXPECT_EQ(cp[1], cp[cs[0] - 2]);
        ShapeFree(cp);
        ShapeFree(cs);
      }
    }
  }
}

// A shape that never saw Initialize has width 0 and the empty rectangle.
TEST(AdjustablePolygons, UninitialisedShapesAreSafe) {
  for (const ModelCase& c : kModels) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CShapeSmart1Glyph> s(c.make());
    s->SetXPercent(0.9f);
    CRect box(1, 1, 1, 1);
    s->GetContainerRect(&box);
    EXPECT_EQ(box, CRect(0, 0, 0, 0));
    CPoint* p = nullptr;
    unsigned int* sizes = nullptr;
    unsigned int n = 0;
    ASSERT_NE(s->_ConvertToPolyPolyline(&p, &sizes, &n), 0);
    for (unsigned int i = 0; i < sizes[0]; ++i) EXPECT_EQ(p[i], (tagPOINT{0, 0}));
    ShapeFree(p);
    ShapeFree(sizes);
  }
}

}  // namespace
