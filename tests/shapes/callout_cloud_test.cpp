#include "pavlshape/callout_cloud.h"

#include <gtest/gtest.h>

#include <vector>

#include "pavlshape/alloc.h"
#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using namespace shape_checks;

struct Bubbles {
  CPoint centre1, centre2, radii1, radii2, radii3;
};

class CloudProbe : public CShapeCalloutCloud {
 public:
  Points cloud() {
    return converted_points([this](CPoint** p, unsigned int* n) { return _ConvertToPolycurve(p, n); });
  }
  Points rectangle() {
    return converted_points([this](CPoint** p, unsigned int* n) { return _ConvertToPolyline(p, n); });
  }
  Bubbles bubbles() {
    Bubbles b;
    _GetBubbleInfo(&b.centre1, &b.centre2, &b.radii1, &b.radii2, &b.radii3);
    return b;
  }
  CRect body() {
    CRect r;
    _GetRect(&r);
    return r;
  }
};

// Host rectangles whose bodies start at the origin: the first corner's edges
// move by round(0.2 * width) and round(0.3 * height), e.g. -625 + 625 and
// -1071 + round(1071.3).
CRect host_for_2500() { return CRect(-625, -1071, 2500, 2500); }

TEST(CalloutCloud, Defaults) {
  CloudProbe s;
  EXPECT_EQ(s.GetShapeType(), CLiveShape::SHAPETYPE(77));
  EXPECT_EQ(s.IsCurve(), 1);
  EXPECT_EQ(s.GetGlyphCnt(), 1u);
  CRect r = host_for_2500();
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.body(), CRect(0, 0, 2500, 2500));
  // The container is inset by a fifth on every side, from the current body.
  CRect container;
  s.GetContainerRect(&container);
  EXPECT_EQ(container, CRect(500, 500, 2000, 2000));
  // Host (-625, -1071, 2505, 2510): round(0.2 * 3130) = 626, round(0.3 * 3581)
  // = 1074, so the body is (1, 3, 2505, 2510); 2504 / 5 = 500, 2507 / 5 = 501.
  CRect moved(-625, -1071, 2505, 2510);
  s.AdjustShape(&moved);
  EXPECT_EQ(s.body(), CRect(1, 3, 2505, 2510));
  s.GetContainerRect(&container);
  EXPECT_EQ(container, CRect(501, 504, 2005, 2009));
  // Its plain straight converter is the body rectangle.
  EXPECT_EQ(s.rectangle(), (Points{{1, 3}, {2505, 3}, {2505, 2510}, {1, 2510}, {1, 3}}));
}

TEST(CalloutCloud, TemplateOnAUnitOfOneHundred) {
  CloudProbe s;
  CRect r = host_for_2500();
  ASSERT_EQ(s.Initialize(&r), 1);
  // hand-computed from the lobe table with c = e = 100 (l = t = 0, r = b = 2500).
  const Points expected = {
      {200, 1400},  {200, 1400},  {-200, 1700},  // 1
      {100, 2200},  {400, 2100},  {400, 2400},   // 2
      {900, 2500},  {1100, 2200}, {1100, 2600},  // 3
      {1700, 2600}, {1700, 2200}, {2000, 2500},  // 4
      {2500, 2100}, {2300, 1800}, {2600, 1700},  // 5
      {2500, 1200}, {2300, 1200}, {2600, 1100},  // 6
      {2500, 600},  {2300, 600},  {2500, 300},   // 7
      {2000, -100}, {1700, 300},  {1600, -100},  // 8
      {1000, -100}, {1000, 300},  {800, 0},      // 9
      {400, 100},   {500, 400},   {200, 300},    // 10
      {0, 700},     {200, 900},   {0, 900},      // 11
      {-100, 1400}, {200, 1400},  {200, 1400},   // 12
  };
  EXPECT_EQ(s.cloud(), expected);
}

TEST(CalloutCloud, UnitsTruncatePerMultiple) {
  // Host (-7, -13, 30, 30) -> body (0, 0, 30, 30): c = e = 1.2.
  CloudProbe s;
  CRect r(-7, -13, 30, 30);
  ASSERT_EQ(s.Initialize(&r), 1);
  ASSERT_EQ(s.body(), CRect(0, 0, 30, 30));
  const Points pts = s.cloud();
  // anchor 1 (2c, b - 11e) = (trunc(2.4), 30 - trunc(13.2)); its outgoing
  // control (-2c, b - 8e) = (-2, 30 - trunc(9.6)); anchor 3 (11c, b - 3e).
  EXPECT_EQ(pts[1], (tagPOINT{2, 17}));
  EXPECT_EQ(pts[2], (tagPOINT{-2, 21}));
  EXPECT_EQ(pts[7], (tagPOINT{13, 27}));
  // anchor 6 (r - 2c, t + 12e) = (30 - 2, trunc(14.4))
  EXPECT_EQ(pts[16], (tagPOINT{28, 14}));
}

TEST(CalloutCloud, BubbleTrail) {
  struct Case {
    const char* name;
    CRect host;
    CPoint tip;
    Bubbles expected;
  };
  // Expected values computed by hand from the trail's formulas in single
  // precision. Body (0, 0, 2500, 2500): R = 1250, u1 = 1250 * 0.18f = 225.00002,
  // u2 = 150, u3 = 75, E = 825.
  const Case cases[] = {
      // gap 7500: s = (7500 - 825) / 3 = 2225, bubble 1 at 1250 + 225 + 2225
      // beyond the centre, bubble 2 at 1250 + 150 + 2 * 2450.
      {"far below: evenly spaced",
       host_for_2500(),
       {1250, 10000},
       {{1250, 4950}, {1250, 7550}, {225, 225}, {150, 150}, {75, 75}}},
      // gap 412 < E: q = 412 / 825, J = 225 q = 112.36, I = 600 q = 299.64.
      {"just outside: squeezed",
       host_for_2500(),
       {1250, 2912},
       {{1250, 2612}, {1250, 2800}, {225, 225}, {150, 150}, {75, 75}}},
      // inside the circle, gap -650: squeezed and turned inward.
      {"inside: squeezed inward",
       host_for_2500(),
       {1250, 1850},
       {{1250, 2323}, {1250, 2027}, {225, 225}, {150, 150}, {75, 75}}},
      // gap -1150: s = 325 / 3, J = -333.33, I = -816.67.
      {"deep inside: spaced inward",
       host_for_2500(),
       {1250, 1350},
       {{1250, 2167}, {1250, 1683}, {225, 225}, {150, 150}, {75, 75}}},
      // The centre counts as the direction (0, 1): d = 1, gap = -1249.
      {"centre", host_for_2500(), {1250, 1250}, {{1250, 2134}, {1250, 1617}, {225, 225}, {150, 150}, {75, 75}}},
      // Body (0, 0, 2500, 1250): m = 2, the trail of the square case with y
      // halved; y radii u / 2 (225.00002 / 2 rounds up to 113, 37.5 to 38).
      {"wide body",
       {-625, -536, 2500, 1250},
       {1250, 5000},
       {{1250, 2475}, {1250, 3775}, {225, 113}, {150, 75}, {75, 38}}},
      // Body (0, 0, 1250, 2500): the same with x and y exchanged.
      {"tall body",
       {-312, -1071, 1250, 2500},
       {5000, 1250},
       {{2475, 1250}, {3775, 1250}, {113, 225}, {75, 150}, {38, 75}}},
      // Body (0, 0, 20, 20): R = 10, u2 = 1.2 and u3 = 0.6 -> 1 hold at 1.
      {"small body", {-5, -9, 20, 20}, {100, 100}, {{44, 44}, {72, 72}, {2, 2}, {1, 1}, {1, 1}}},
      // Body (0, 0, 20, 4), tip at the centre: m = 5, y radii 1.8 / 5 -> 1.
      {"small flat body, centre", {-5, -2, 20, 4}, {10, 2}, {{10, 4}, {10, 3}, {2, 1}, {1, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloudProbe s;
    CRect r = c.host;
    ASSERT_EQ(s.Initialize(&r), 1);
    drag(s, c.tip);
    const Bubbles b = s.bubbles();
    EXPECT_EQ(b.centre1, c.expected.centre1);
    EXPECT_EQ(b.centre2, c.expected.centre2);
    EXPECT_EQ(b.radii1, c.expected.radii1);
    EXPECT_EQ(b.radii2, c.expected.radii2);
    EXPECT_EQ(b.radii3, c.expected.radii3);

    // The outline: the cloud, then three full circles of the larger radius,
    // the last centred on the tip, each starting at angle 0.
    EXPECT_EQ(subpath_sizes(s), (std::vector<unsigned int>{36, 15, 15, 15}));
    const Points out = raw_points(s);
    ASSERT_EQ(out.size(), 81u);
    const auto larger = [](CPoint radii) { return radii.x > radii.y ? radii.x : radii.y; };
    const CPoint centres[] = {b.centre1, b.centre2, c.tip};
    const CPoint radii[] = {b.radii1, b.radii2, b.radii3};
    for (int k = 0; k < 3; ++k) {
      const size_t first = 36 + 15 * static_cast<size_t>(k);
      const tagPOINT start{centres[k].x + larger(radii[k]), centres[k].y};
      EXPECT_EQ(out[first], start);
      EXPECT_EQ(out[first + 1], start);
      EXPECT_EQ(out[first + 13], start);
      EXPECT_EQ(out[first + 7], (tagPOINT{centres[k].x - larger(radii[k]), centres[k].y}));
    }
  }
}

TEST(CalloutCloud, FourClosedSubpathsInBothForms) {
  CloudProbe s;
  CRect r = host_for_2500();
  ASSERT_EQ(s.Initialize(&r), 1);
  drag(s, CPoint(-3000, -3000));
  const Points curve = raw_points(s);

  tagPOINT* nodes = nullptr;
  NODETYPE* flags = nullptr;
  // nodes 3k - 2 per subpath (34 + 3 * 13), midpoints k - 1 (11 + 3 * 4)
  ASSERT_EQ(s.GetShape(&nodes, &flags), 73u + 23u);
  for (unsigned int first : {0u, 34u, 47u, 60u}) {
    SCOPED_TRACE(first);
    EXPECT_EQ(flags[first].kind, 0);
    EXPECT_EQ(flags[first].closed, 1);
    EXPECT_EQ(flags[first].subpathAttribute, 1);
  }

  // The straight form: the same points and sizes, controls included.
  CPoint* pts = nullptr;
  unsigned int* sz = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(s._ConvertToPolyPolyline(&pts, &sz, &n), 1);
  ASSERT_EQ(n, 4u);
  EXPECT_EQ((std::vector<unsigned int>(sz, sz + n)), (std::vector<unsigned int>{36, 15, 15, 15}));
  EXPECT_EQ(to_points(pts, 81), curve);
  ShapeFree(pts);
  ShapeFree(sz);
}

// A host's own cloud: the outline and both forms take it through the
// virtual converter, or fail with it.
class HostCloud : public CShapeCalloutCloud {
 public:
  bool fails = false;
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override {
    *points = nullptr;
    *count = 0;
    if (fails) return 0;
    auto* p = static_cast<CPoint*>(ShapeAlloc(4 * sizeof(CPoint)));
    p[0] = p[1] = CPoint(10, 10);
    p[2] = p[3] = CPoint(90, 10);
    *points = p;
    *count = 4;
    return 1;
  }
};

TEST(CalloutCloud, DerivedCloudTakesThePlaceOfTheTemplate) {
  HostCloud s;
  CRect r = host_for_2500();
  ASSERT_EQ(s.Initialize(&r), 1);
  for (const bool curve : {true, false}) {
    SCOPED_TRACE(curve);
    const Conversion c = converted(s, curve);
    EXPECT_EQ(c.sizes, (std::vector<unsigned int>{4, 15, 15, 15}));
    ASSERT_EQ(c.subpaths.size(), 4u);
    EXPECT_EQ(c.subpaths[0], (Points{{10, 10}, {10, 10}, {90, 10}, {90, 10}}));
  }
  s.fails = true;
  for (const bool curve : {true, false}) {
    SCOPED_TRACE(curve);
    const Conversion c = run_converter(s, curve);
    EXPECT_EQ(c.ok, 0);
    EXPECT_TRUE(c.sizes.empty());
    EXPECT_TRUE(c.points.empty());
  }
}

TEST(CalloutCloud, CopiesAreIndependent) {
  CloudProbe src;
  CRect r = host_for_2500();
  ASSERT_EQ(src.Initialize(&r), 1);
  drag(src, CPoint(1250, 10000));
  CloudProbe copy(src);
  EXPECT_EQ(raw_points(copy), raw_points(src));
  drag(copy, CPoint(1250, 2912));
  EXPECT_EQ(src.bubbles().centre1, CPoint(1250, 4950));
  EXPECT_EQ(copy.bubbles().centre1, CPoint(1250, 2612));
  CloudProbe assigned;
  assigned = copy;
  EXPECT_EQ(raw_points(assigned), raw_points(copy));
  CloudProbe& self = assigned;
  assigned = self;
  EXPECT_EQ(raw_points(assigned), raw_points(copy));
}

}  // namespace
