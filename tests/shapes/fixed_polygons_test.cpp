#include "pavlshape/fixed_polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using namespace shape_checks;

struct OutlineCase {
  const char* name;
  std::function<CShapeSmart*()> make;
  CRect rect;
  Points outline;  // raw points of the render
  CRect container;
};

std::vector<OutlineCase> outline_cases() {
  return {
      // hand-computed: cx = 50, cy = 25; quarters 100 / 4 = 25 and 50 / 4 = 12
      {"diamond",
       [] { return new CShapeDiamond; },
       {0, 0, 100, 50},
       {{0, 25}, {50, 0}, {100, 25}, {50, 50}, {0, 25}},
       {25, 12, 75, 38}},
      // hand-computed: l = -3, r = 0 gives cx = -3 / 2 = -1 (toward zero); w / 4 = 0 keeps the full width
      {"diamond_negative_narrow",
       [] { return new CShapeDiamond; },
       {-3, -3, 0, 0},
       {{-3, -1}, {-1, -3}, {0, -1}, {-1, 0}, {-3, -1}},
       {-3, -3, 0, 0}},
      // hand-computed: dx = trunc(1000 * 0.293) = 293, dy = trunc(146.5) = 146,
      // ex = trunc(146.5) = 146, ey = trunc(73.25) = 73
      {"octagon_1000",
       [] { return new CShapeOctagon; },
       {0, 0, 1000, 500},
       {{293, 500}, {707, 500}, {1000, 354}, {1000, 146}, {707, 0}, {293, 0}, {0, 146}, {0, 354}, {293, 500}},
       {146, 73, 854, 427}},
      // hand-computed: every cut truncates to 0, the 9 points remain
      {"octagon_2x2",
       [] { return new CShapeOctagon; },
       {0, 0, 2, 2},
       {{0, 2}, {2, 2}, {2, 2}, {2, 0}, {2, 0}, {0, 0}, {0, 0}, {0, 2}, {0, 2}},
       {0, 0, 2, 2}},
      // hand-computed: container is (l, t, cx, cy)
      {"right_triangle",
       [] { return new CShapeRightTriangle; },
       {0, 0, 100, 50},
       {{0, 50}, {100, 0}, {0, 0}, {0, 50}},
       {0, 0, 50, 25}},
      {"right_triangle_negative",
       [] { return new CShapeRightTriangle; },
       {-7, -5, -1, 9},
       {{-7, 9}, {-1, -5}, {-7, -5}, {-7, 9}},
       {-7, -5, -4, 2}},
      // hand-computed: dx = trunc(100 * 0.25) = 25, cy = 25
      {"hexagon",
       [] { return new CShapeHexagon; },
       {0, 0, 100, 50},
       {{25, 50}, {75, 50}, {100, 25}, {75, 0}, {25, 0}, {0, 25}, {25, 50}},
       {25, 0, 75, 50}},
      // hand-computed: dx = trunc(0.75) = 0, the first two points lie on the bottom corners
      {"hexagon_3_wide",
       [] { return new CShapeHexagon; },
       {0, 0, 3, 10},
       {{0, 10}, {3, 10}, {3, 5}, {3, 0}, {0, 0}, {0, 5}, {0, 10}},
       {0, 0, 3, 10}},
      // hand-computed: dx = trunc(38.2) = 38, dy = trunc(36.3) = 36, ey = trunc(22.4) = 22
      {"pentagon",
       [] { return new CShapePentagon; },
       {0, 0, 200, 100},
       {{100, 100}, {200, 64}, {162, 0}, {38, 0}, {0, 64}, {100, 100}},
       {38, 0, 162, 78}},
      // Negative, odd-sized rectangle: w = 191, h = 51, cx = -1211 / 2 = -605
      // (toward zero, not -606), cy = 45 / 2 = 22.
      // hand-computed: dx = trunc(55.963) = 55, dy = trunc(14.943) = 14,
      // ex = trunc(27.98) = 27, ey = trunc(7.47) = 7
      {"octagon_negative_odd",
       [] { return new CShapeOctagon; },
       {-701, -3, -510, 48},
       {{-646, 48}, {-565, 48}, {-510, 34}, {-510, 11}, {-565, -3}, {-646, -3}, {-701, 11}, {-701, 34}, {-646, 48}},
       {-674, 4, -537, 41}},
      // hand-computed: dx = trunc(47.75) = 47
      {"hexagon_negative_odd",
       [] { return new CShapeHexagon; },
       {-701, -3, -510, 48},
       {{-654, 48}, {-557, 48}, {-510, 22}, {-557, -3}, {-654, -3}, {-701, 22}, {-654, 48}},
       {-654, -3, -557, 48}},
      // hand-computed: dx = trunc(36.481) = 36, dy = trunc(18.513) = 18, ey = trunc(11.424) = 11
      {"pentagon_negative_odd",
       [] { return new CShapePentagon; },
       {-701, -3, -510, 48},
       {{-605, 48}, {-510, 30}, {-546, -3}, {-665, -3}, {-701, 30}, {-605, 48}},
       {-665, -3, -546, 37}},
      // hand-computed: quarters 191 / 4 = 47 and 51 / 4 = 12
      {"diamond_negative_odd",
       [] { return new CShapeDiamond; },
       {-701, -3, -510, 48},
       {{-701, 22}, {-605, -3}, {-510, 22}, {-605, 48}, {-701, 22}},
       {-654, 9, -557, 36}},
  };
}

TEST(FixedPolygons, OutlinesAndContainers) {
  for (const OutlineCase& c : outline_cases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CShapeSmart> s(c.make());
    CRect rc = c.rect;
    ASSERT_EQ(s->Initialize(&rc), 1);
    EXPECT_EQ(raw_points(*s), c.outline);
    CRect box;
    s->GetContainerRect(&box);
    EXPECT_EQ(box, c.container);
  }
}

// The node list of a closed polygon: every point, then one midpoint per edge
// (truncated toward zero), closed flags on the first and last node.
TEST(FixedPolygons, NodeListOfTheDiamond) {
  CShapeDiamond s;
  CRect rc(-3, -3, 0, 0);
  ASSERT_EQ(s.Initialize(&rc), 1);
  tagPOINT* p = nullptr;
  NODETYPE* f = nullptr;
  ASSERT_EQ(s.GetShape(&p, &f), 9u);
  // hand-computed midpoints of (-3,-1)-(-1,-3), (-1,-3)-(0,-1), (0,-1)-(-1,0), (-1,0)-(-3,-1)
  const Points mids = {{-2, -2}, {0, -2}, {0, 0}, {-2, 0}};
  EXPECT_EQ(Points(p + 5, p + 9), mids);
  EXPECT_EQ(flag_byte(f[0]), 0x08u);  // move, closed
  EXPECT_EQ(flag_byte(f[4]), 0x48u);  // line, closed
  EXPECT_EQ(flag_byte(f[2]), 0x40u);  // line
  EXPECT_FALSE(s.IsCurve());
}

TEST(FixedPolygons, NoGlyphsAndPercentsDoNothing) {
  std::vector<std::unique_ptr<CShapeSmart>> shapes;
  shapes.emplace_back(new CShapeDiamond);
  shapes.emplace_back(new CShapeOctagon);
  shapes.emplace_back(new CShapeRightTriangle);
  shapes.emplace_back(new CShapeHexagon);
  shapes.emplace_back(new CShapePentagon);
  for (auto& s : shapes) {
    CRect rc(10, 20, 310, 220);
    ASSERT_EQ(s->Initialize(&rc), 1);
    const Points before = raw_points(*s);
    EXPECT_EQ(s->GetGlyphCnt(), 0u);
    tagPOINT* g = reinterpret_cast<tagPOINT*>(&rc);
    EXPECT_EQ(s->GetGlyphPts(&g), 0u);
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(s->GetGlyphDof(0), 0);
    s->SetXPercent(0.4f);
    s->SetGlyphPercent(0, 0, 0.4f);
    EXPECT_EQ(s->GetXPercent(), 0.0f);
    EXPECT_EQ(s->GetGlyphPercent(0, 0), 0.0f);
    CPoint drag(100, 100);
    s->DragGlyph(0, &drag);
    s->AdjustShape(&rc);
    EXPECT_EQ(raw_points(*s), before);
  }
}

// Type values travel through construction, copy and assignment; a copy
// renders and dies independently of its source.
template <class T>
void check_types_and_copies(std::int32_t type) {
  SCOPED_TRACE(type);
  auto src = std::make_unique<T>();
  EXPECT_EQ(src->GetShapeType(), type);
  CRect rc(0, 0, 120, 80);
  ASSERT_EQ(src->Initialize(&rc), 1);
  const Points outline = raw_points(*src);
  T copy(*src);
  T assigned;
  assigned = *src;
  src.reset();
  EXPECT_EQ(copy.GetShapeType(), type);
  EXPECT_EQ(assigned.GetShapeType(), type);
  EXPECT_EQ(raw_points(copy), outline);
  T& self = assigned;
  assigned = self;
  EXPECT_EQ(raw_points(assigned), outline);
  CRect other(0, 0, 60, 40);
  copy.AdjustShape(&other);
  EXPECT_NE(raw_points(copy), outline);
  EXPECT_EQ(raw_points(assigned), outline);
}

TEST(FixedPolygons, TypesAndCopies) {
  check_types_and_copies<CShapeDiamond>(104);
  check_types_and_copies<CShapeOctagon>(105);
  check_types_and_copies<CShapeRightTriangle>(106);
  check_types_and_copies<CShapeHexagon>(107);
  check_types_and_copies<CShapePentagon>(108);
}

// The outline contract on awkward rectangles: a single closed subpath of a
// fixed size inside the rectangle, in straight and in curve form.
template <class T>
void check_contract(unsigned int points) {
  for (const CRect& r : polygon_rects()) {
    SCOPED_TRACE(::testing::PrintToString(r));
    T s;
    CRect rc = r;
    ASSERT_EQ(s.Initialize(&rc), 1);
    CRect norm = r;
    norm.NormalizeRect();
    const Points out = raw_points(s);
    ASSERT_EQ(out.size(), points);
    EXPECT_EQ(out.front(), out.back());
    for (const tagPOINT& p : out) {
      EXPECT_TRUE(p.x >= norm.left && p.x <= norm.right && p.y >= norm.top && p.y <= norm.bottom);
    }
    unsigned int* sizes = nullptr;
    EXPECT_EQ(s.GetSubpathNum(&sizes), 1u);
    EXPECT_EQ(node_points(s).size(), 2 * points - 1);
    CRect box;
    s.GetContainerRect(&box);
    EXPECT_TRUE(box.left >= norm.left && box.right <= norm.right && box.top >= norm.top && box.bottom <= norm.bottom);

    CPoint* cp = nullptr;
    unsigned int* cs = nullptr;
    unsigned int cn = 0;
    ASSERT_NE(s._ConvertToPolyPolycurve(&cp, &cs, &cn), 0);
    ASSERT_EQ(cn, 1u);
    EXPECT_EQ(cs[0], 3 * points);
    EXPECT_EQ(cp[1], cp[cs[0] - 2]);
    ShapeFree(cp);
    ShapeFree(cs);

    T copy(s);
    CRect moved(norm.left, norm.top, norm.left + 2, norm.top + 2);
    s.AdjustShape(&moved);
    EXPECT_EQ(raw_points(copy), out);
  }
}

TEST(FixedPolygons, OutlineContractOnAwkwardRectangles) {
  check_contract<CShapeDiamond>(5);
  check_contract<CShapeOctagon>(9);
  check_contract<CShapeRightTriangle>(4);
  check_contract<CShapeHexagon>(7);
  check_contract<CShapePentagon>(6);
}

// A shape that never saw Initialize converts its empty rectangle safely.
TEST(FixedPolygons, UninitialisedShapeConvertsItsEmptyRectangle) {
  CShapeOctagon s;
  CPoint* p = nullptr;
  unsigned int* sizes = nullptr;
  unsigned int n = 0;
  ASSERT_NE(s._ConvertToPolyPolyline(&p, &sizes, &n), 0);
  ASSERT_EQ(n, 1u);
  ASSERT_EQ(sizes[0], 9u);
  for (unsigned int i = 0; i < 9; ++i) EXPECT_EQ(p[i], (tagPOINT{0, 0}));
  ShapeFree(p);
  ShapeFree(sizes);
  CRect box(1, 1, 1, 1);
  s.GetContainerRect(&box);
  EXPECT_EQ(box, CRect(0, 0, 0, 0));
}

}  // namespace
