#include "pavlshape/cross.h"

#include <gtest/gtest.h>

#include <algorithm>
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

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using Maker = std::function<CShapeCross*()>;
const Maker kCross = [] { return new CShapeCross; };
const Maker kPlaque = [] { return new CShapePlaque; };
const Maker kRounded = [] { return new CRoundedRectangle; };

const Points kRect200x100Curve = {{0, 0},     {0, 0},   {0, 0},   {200, 0}, {200, 0}, {200, 0}, {200, 100}, {200, 100},
                                  {200, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 0},   {0, 0},   {0, 0}};

struct ModelCase {
  const char* name;
  Maker make;
  std::int32_t type;
  float max;
  bool curve;
};

const ModelCase kModels[] = {
    {"cross", kCross, 4, 0.45f, false},
    {"plaque", kPlaque, 14, 0.5f, true},
    {"rounded", kRounded, 113, 0.5f, true},
};

TEST(CrossFamily, Defaults) {
  for (const ModelCase& c : kModels) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CShapeCross> s(c.make());
    EXPECT_EQ(s->GetShapeType(), c.type);
    EXPECT_EQ(s->GetXPercent(), 0.25f);
    EXPECT_EQ(s->GetXPercentMin(), 0.0f);
    EXPECT_EQ(s->GetXPercentMax(), c.max);
    EXPECT_EQ(s->IsCurve(), c.curve ? 1 : 0);
    EXPECT_EQ(s->HasCurve(), c.curve ? -1 : 0);
    EXPECT_EQ(s->GetGlyphCnt(), 1u);
    EXPECT_EQ(s->GetGlyphDof(0), 1);
    EXPECT_EQ(s->GetGlyphDof(1), 0);
    EXPECT_EQ(s->GetGlyphPercentMax(0, 0), c.max);
    EXPECT_EQ(s->GetGlyphPercent(0, 1), 0.0f);
    s->SetXPercent(1.0f);
    EXPECT_EQ(s->GetXPercent(), c.max);
    s->SetXPercent(kNaN);
    EXPECT_EQ(s->GetXPercent(), 0.0f);
  }
  CShapeCross host(CLiveShape::SHAPETYPE(99));
  EXPECT_EQ(host.GetShapeType(), 99);
}

TEST(CrossFamily, CrossOutline) {
  struct Case {
    const char* name;
    CRect rect;
    float percent;
    Points outline;
  };
  const Case cases[] = {
      // worked example: m = 100, xs = 25
      {"example",
       {0, 0, 200, 100},
       0.25f,
       {{25, 0},
        {175, 0},
        {175, 25},
        {200, 25},
        {200, 75},
        {175, 75},
        {175, 100},
        {25, 100},
        {25, 75},
        {0, 75},
        {0, 25},
        {25, 25},
        {25, 0}}},
      // xs = 0 gives the plain rectangle
      {"zero", {0, 0, 200, 100}, 0.0f, {{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}}},
      // hand-computed: m = 3, trunc(0.75) = 0
      {"narrow", {0, 0, 3, 10}, 0.25f, {{0, 0}, {3, 0}, {3, 10}, {0, 10}, {0, 0}}},
      // hand-computed: negative, odd-sized; m = min(191, 51) = 51, xs = trunc(51 * 0.37f) = trunc(18.87) = 18
      {"negative_odd",
       {-701, -3, -510, 48},
       0.37f,
       {{-683, -3},
        {-528, -3},
        {-528, 15},
        {-510, 15},
        {-510, 30},
        {-528, 30},
        {-528, 48},
        {-683, 48},
        {-683, 30},
        {-701, 30},
        {-701, 15},
        {-683, 15},
        {-683, -3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CShapeCross s;
    s.SetXPercent(c.percent);
    CRect rc = c.rect;
    ASSERT_EQ(s.Initialize(&rc), 1);
    EXPECT_EQ(raw_points(s), c.outline);
  }
}

// The curves of the worked example (0, 0, 200, 100) at xs = 25: the arc
// kernel's quarter of radius 25 has its controls round(25 * 0.552141) = 14
// from the anchors; each corner maps it as its own mirror image.
TEST(CrossFamily, PlaqueCurve) {
  CShapePlaque s;
  CRect rc(0, 0, 200, 100);
  ASSERT_EQ(s.Initialize(&rc), 1);
  const Points expected = {{25, 100}, {25, 100}, {25, 86},  {14, 75},  {0, 75},    {0, 75},     // corner (l, b)
                           {0, 25},   {0, 25},   {14, 25},  {25, 14},  {25, 0},    {25, 0},     // corner (l, t)
                           {175, 0},  {175, 0},  {175, 14}, {186, 25}, {200, 25},  {200, 25},   // corner (r, t)
                           {200, 75}, {200, 75}, {186, 75}, {175, 86}, {175, 100}, {175, 100},  // corner (r, b)
                           {25, 100}, {25, 100}, {25, 100}};
  EXPECT_EQ(raw_points(s), expected);
  // worked example anchors
  EXPECT_EQ(anchors(expected),
            (Points{{25, 100}, {0, 75}, {0, 25}, {25, 0}, {175, 0}, {200, 25}, {200, 75}, {175, 100}, {25, 100}}));
  unsigned int* sizes = nullptr;
  EXPECT_EQ(s.GetSubpathNum(&sizes), 1u);
}

TEST(CrossFamily, RoundedRectangleCurve) {
  CRoundedRectangle s;
  CRect rc(0, 0, 200, 100);
  ASSERT_EQ(s.Initialize(&rc), 1);
  const Points expected = {{0, 75},    {0, 75},    {0, 89},    {11, 100}, {25, 100}, {25, 100},  // corner (l, b)
                           {175, 100}, {175, 100}, {189, 100}, {200, 89}, {200, 75}, {200, 75},  // corner (r, b)
                           {200, 25},  {200, 25},  {200, 11},  {189, 0},  {175, 0},  {175, 0},   // corner (r, t)
                           {25, 0},    {25, 0},    {11, 0},    {0, 11},   {0, 25},   {0, 25},    // corner (l, t)
                           {0, 75},    {0, 75},    {0, 75}};
  EXPECT_EQ(raw_points(s), expected);
  EXPECT_EQ(anchors(expected),
            (Points{{0, 75}, {25, 100}, {175, 100}, {200, 75}, {200, 25}, {175, 0}, {25, 0}, {0, 25}, {0, 75}}));
}

// The arc midpoints of the corner at (l, b), first segment of each curve.
// The plaque's arc is centred on the corner itself, so its midpoint lies
// farther from (l, b) than the rounded rectangle's.
TEST(CrossFamily, CornerArcMidpoints) {
  CShapePlaque plaque;
  CRoundedRectangle rounded;
  CRect rc(0, 0, 200, 100);
  ASSERT_EQ(plaque.Initialize(&rc), 1);
  ASSERT_EQ(rounded.Initialize(&rc), 1);
  // 27 raw points: 25 nodes, then 8 midpoints
  const Points p = node_points(plaque);
  const Points q = node_points(rounded);
  ASSERT_EQ(p.size(), 33u);
  ASSERT_EQ(q.size(), 33u);
  // hand-computed: ((25 + 75 + 42 + 0) / 8, (100 + 258 + 225 + 75) / 8) = (17.75, 82.25)
  EXPECT_EQ(p[25], (tagPOINT{17, 82}));
  // hand-computed: ((0 + 0 + 33 + 25) / 8, (75 + 267 + 300 + 100) / 8) = (7.25, 92.75)
  EXPECT_EQ(q[25], (tagPOINT{7, 92}));
}

TEST(CrossFamily, CurvesFallBackToTheRectangleWhenXSizeIsNotPositive) {
  for (const Maker& make : {kPlaque, kRounded}) {
    {
      std::unique_ptr<CShapeCross> s(make());
      s->SetXPercent(0.0f);
      CRect rc(0, 0, 200, 100);
      ASSERT_EQ(s->Initialize(&rc), 1);
      EXPECT_EQ(raw_points(*s), kRect200x100Curve);
    }
    {
      // hand-computed: m = 3, trunc(0.75) = 0
      std::unique_ptr<CShapeCross> s(make());
      CRect rc(0, 0, 3, 10);
      ASSERT_EQ(s->Initialize(&rc), 1);
      EXPECT_EQ(raw_points(*s).size(), 15u);
    }
    {
      // A negative X size, reachable through the unclamped glyph setter.
      std::unique_ptr<CShapeCross> s(make());
      CRect rc(0, 0, 200, 100);
      ASSERT_EQ(s->Initialize(&rc), 1);
      s->SetGlyphPercent(0, 0, -0.1f);
      s->AdjustShape(&rc);
      EXPECT_EQ(raw_points(*s), kRect200x100Curve);
      EXPECT_EQ(converted(*s, false).points, (Points{{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}}));
    }
  }
}

// At the maximum the rounded rectangle's corners on the short sides meet.
TEST(CrossFamily, RoundedRectangleAtMaximum) {
  CRoundedRectangle s;
  s.SetXPercent(0.5f);
  CRect rc(0, 0, 200, 100);
  ASSERT_EQ(s.Initialize(&rc), 1);
  const Points out = raw_points(s);
  ASSERT_EQ(out.size(), 27u);
  // hand-computed: xs = 50
  EXPECT_EQ(anchors(out),
            (Points{{0, 50}, {50, 100}, {150, 100}, {200, 50}, {200, 50}, {150, 0}, {50, 0}, {0, 50}, {0, 50}}));
}

TEST(CrossFamily, ContainerAndGlyphFollowTheShorterSide) {
  struct Case {
    const char* name;
    CRect rect;
    CRect container;
    tagPOINT glyph;
  };
  // hand-computed: xs = trunc(min(w, h) * 0.25)
  const Case cases[] = {
      {"wide", {0, 0, 200, 100}, {25, 0, 175, 100}, {25, 100}},
      {"square", {0, 0, 100, 100}, {25, 0, 75, 100}, {25, 100}},
      {"tall", {0, 0, 100, 200}, {0, 25, 100, 175}, {25, 200}},
      {"very_wide", {10, 20, 410, 120}, {35, 20, 385, 120}, {35, 120}},
      {"negative", {-90, -50, -10, -10}, {-80, -50, -20, -10}, {-80, -10}},
  };
  for (const ModelCase& m : kModels) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << m.name << " " << c.name);
      std::unique_ptr<CShapeCross> s(m.make());
      CRect rc = c.rect;
      ASSERT_EQ(s->Initialize(&rc), 1);
      CRect box;
      s->GetContainerRect(&box);
      EXPECT_EQ(box, c.container);
      CPoint* g = nullptr;
      ASSERT_EQ(s->GetGlyphPts(&g), 1u);
      EXPECT_EQ(g[0], c.glyph);
    }
  }
}

TEST(CrossFamily, DragDividesByTheShorterSide) {
  struct Case {
    const char* name;
    Maker make;
    float percent;
    std::int32_t xs;
  };
  // 400 x 100, drag to l + 50: 50 / 100 = 0.5, clamped to 0.45 for the cross,
  // whose xs is then trunc(100 * 0.45f) = 44 (0.45f lies below 0.45)
  const Case cases[] = {{"cross", kCross, 0.45f, 44}, {"plaque", kPlaque, 0.5f, 50}, {"rounded", kRounded, 0.5f, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CShapeCross> s(c.make());
    CRect rc(0, 0, 400, 100);
    ASSERT_EQ(s->Initialize(&rc), 1);
    CPoint* g = nullptr;
    ASSERT_EQ(s->GetGlyphPts(&g), 1u);
    EXPECT_EQ(g[0], (tagPOINT{25, 100}));
    CPoint to(50, -999);
    s->DragGlyph(3, &to);  // every index drags glyph 0; y is ignored
    EXPECT_EQ(s->GetXPercent(), c.percent);
    ASSERT_EQ(s->GetGlyphPts(&g), 1u);
    EXPECT_EQ(g[0], (tagPOINT{c.xs, 100}));
    CRect box;
    s->GetContainerRect(&box);
    EXPECT_EQ(box, CRect(c.xs, 0, 400 - c.xs, 100));
    to = CPoint(-20, 0);
    s->DragGlyph(0, &to);
    EXPECT_EQ(s->GetXPercent(), 0.0f);
    to = CPoint(1000, 0);
    s->DragGlyph(0, &to);
    EXPECT_EQ(s->GetXPercent(), c.percent);
  }
}

// The family sizes itself from the normalised rectangle and ignores flips.
TEST(CrossFamily, FlipStateDoesNotShapeTheOutline) {
  for (const ModelCase& m : kModels) {
    SCOPED_TRACE(m.name);
    std::unique_ptr<CShapeCross> plain(m.make());
    std::unique_ptr<CShapeCross> flipped(m.make());
    flipped->SetFlipHonour(true);
    CRect a(0, 0, 200, 100);
    CRect b(200, 100, 0, 0);
    ASSERT_EQ(plain->Initialize(&a), 1);
    ASSERT_EQ(flipped->Initialize(&b), 1);
    EXPECT_EQ(raw_points(*flipped), raw_points(*plain));
  }
}

// The straight form of the curved two flattens their curve: one closed
// polyline whose every point lies on a straight side or within a unit and a
// half of its corner's circle of radius xs. The plaque's circles are centred
// on the rectangle's corners, the rounded rectangle's xs inside them.
TEST(CrossFamily, StraightFormFollowsTheCurve) {
  struct Case {
    const char* name;
    Maker make;
    bool inset;
  };
  const Case cases[] = {{"plaque", kPlaque, false}, {"rounded", kRounded, true}};
  const std::int32_t l = 0, t = 0, r = 200, b = 100, xs = 25;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CShapeCross> s(c.make());
    CRect rc(l, t, r, b);
    ASSERT_EQ(s->Initialize(&rc), 1);
    const tagPOINT first = raw_points(*s)[1];
    const Conversion flat = converted(*s, false);
    ASSERT_EQ(flat.sizes.size(), 1u);
    const Points& f = flat.points;
    ASSERT_GT(f.size(), 9u);
    EXPECT_EQ(f.front(), first);
    EXPECT_EQ(f.back(), first);
    const std::int32_t d = c.inset ? xs : 0;
    const tagPOINT centres[] = {{l + d, t + d}, {r - d, t + d}, {r - d, b - d}, {l + d, b - d}};
    for (const tagPOINT& p : f) {
      SCOPED_TRACE(::testing::PrintToString(p));
      const bool on_side = ((p.x == l || p.x == r) && p.y >= t + xs && p.y <= b - xs) ||
                           ((p.y == t || p.y == b) && p.x >= l + xs && p.x <= r - xs);
      double nearest = 1e9;
      for (const tagPOINT& o : centres) nearest = std::min(nearest, std::hypot(p.x - o.x, p.y - o.y));
      EXPECT_TRUE(on_side || std::fabs(nearest - xs) <= 1.5);
      EXPECT_TRUE(p.x >= l && p.x <= r && p.y >= t && p.y <= b);
    }
  }
}

TEST(CrossFamily, Copies) {
  check_copies<CShapeCross>(0.3f, CRect(0, 0, 200, 100));
  check_copies<CShapePlaque>(0.3f, CRect(0, 0, 200, 100));
  check_copies<CRoundedRectangle>(0.3f, CRect(0, 0, 200, 100));
}

// The outline contract on awkward rectangles in both modes, at the default
// percent and at the maximum.
TEST(CrossFamily, OutlineContractOnAwkwardRectangles) {
  for (const ModelCase& m : kModels) {
    for (const CRect& r : polygon_rects()) {
      for (bool at_max : {false, true}) {
        SCOPED_TRACE(::testing::Message() << m.name << " " << ::testing::PrintToString(r) << " " << at_max);
        std::unique_ptr<CShapeCross> s(m.make());
        if (at_max) s->SetXPercent(m.max);
        CRect rc = r;
        ASSERT_EQ(s->Initialize(&rc), 1);
        CRect n = r;
        n.NormalizeRect();
        auto inside = [&n](const tagPOINT& p) {
          return p.x >= n.left && p.x <= n.right && p.y >= n.top && p.y <= n.bottom;
        };
        const Points out = raw_points(*s);
        ASSERT_FALSE(out.empty());
        unsigned int* sizes = nullptr;
        EXPECT_EQ(s->GetSubpathNum(&sizes), 1u);
        for (bool curve : {false, true}) {
          SCOPED_TRACE(curve ? "curve" : "straight");
          const Conversion c = converted(*s, curve);
          ASSERT_EQ(c.sizes.size(), 1u);
          ASSERT_EQ(c.points.size(), c.sizes[0]);
          for (const tagPOINT& p : c.points) EXPECT_TRUE(inside(p));
          if (curve) {
            ASSERT_EQ(c.sizes[0] % 3, 0u);
            ASSERT_GE(c.sizes[0], 6u);
            EXPECT_EQ(c.points[1], c.points[c.sizes[0] - 2]);
          } else {
            EXPECT_EQ(c.points.front(), c.points.back());
          }
          if (curve == m.curve) {
            EXPECT_EQ(c.points, out);
          }
        }
        CRect box;
        s->GetContainerRect(&box);
        EXPECT_TRUE(inside(tagPOINT{box.left, box.top}) && inside(tagPOINT{box.right, box.bottom}));
        CPoint* g = nullptr;
        ASSERT_EQ(s->GetGlyphPts(&g), 1u);
        EXPECT_TRUE(inside(g[0]));
      }
    }
  }
}

// Any float stored through SetGlyphPercent reaches the X size at the next
// resize; coordinates saturate and nothing overflows.
TEST(CrossFamily, UnclampedPercentsSaturate) {
  const float values[] = {kInf, -kInf, 1e30f, -1e30f, kNaN, 3.0f, -3.0f};
  for (const ModelCase& m : kModels) {
    for (float v : values) {
      SCOPED_TRACE(::testing::Message() << m.name << " " << v);
      std::unique_ptr<CShapeCross> s(m.make());
      CRect rc(-kShapeCoordMax, 0, kShapeCoordMax, 200);
      ASSERT_EQ(s->Initialize(&rc), 1);
      s->SetGlyphPercent(0, 0, v);
      s->AdjustShape(&rc);
      EXPECT_FALSE(raw_points(*s).empty());
      converted(*s, !m.curve);
      CRect box;
      s->GetContainerRect(&box);
      CPoint* g = nullptr;
      s->GetGlyphPts(&g);
    }
  }
}

// Before Initialize the rectangle is empty and the width 0.
TEST(CrossFamily, UninitialisedShapesAreSafe) {
  for (const ModelCase& m : kModels) {
    SCOPED_TRACE(m.name);
    std::unique_ptr<CShapeCross> s(m.make());
    const Conversion c = converted(*s, m.curve);
    for (const tagPOINT& p : c.points) EXPECT_EQ(p, (tagPOINT{0, 0}));
    CRect box(1, 1, 1, 1);
    s->GetContainerRect(&box);
    EXPECT_EQ(box, CRect(0, 0, 0, 0));
  }
}

}  // namespace
