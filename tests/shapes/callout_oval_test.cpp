#include "pavlshape/callout_oval.h"

#include <gtest/gtest.h>

#include <vector>

#include "pavlshape/alloc.h"
#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using namespace shape_checks;

class OvalProbe : public CShapeCalloutOval {
 public:
  Points polyline() {
    return converted_points([this](CPoint** p, unsigned int* n) { return _ConvertToPolyline(p, n); });
  }
  Points polycurve() {
    return converted_points([this](CPoint** p, unsigned int* n) { return _ConvertToPolycurve(p, n); });
  }
  Points gi_polycurve() {
    SSPOINT* pts = nullptr;
    unsigned int n = 0;
    EXPECT_EQ(_ConvertToGIPolycurve(&pts, &n), 1);
    Points out;
    for (unsigned int i = 0; i < n; ++i) out.push_back(tagPOINT{pts[i].x, pts[i].y});
    ShapeFree(pts);
    return out;
  }
};

// Host (100, 200, 700, 500) -> body (220, 290, 700, 500): hw = 240, hh = 105,
// centre (460, 395); the kernel's arc lies on the circle of radius 240.
CRect host() { return CRect(100, 200, 700, 500); }

TEST(CalloutOval, Defaults) {
  OvalProbe s;
  EXPECT_EQ(s.GetShapeType(), CLiveShape::SHAPETYPE(76));
  EXPECT_EQ(s.IsCurve(), 1);
  EXPECT_EQ(s.HasCurve(), -1);
  EXPECT_EQ(s.GetGlyphCnt(), 1u);
  CRect r = host();
  ASSERT_EQ(s.Initialize(&r), 1);
  CRect container;
  s.GetContainerRect(&container);
  EXPECT_EQ(container, CRect(220, 290, 700, 500));
  CPoint* g = nullptr;
  ASSERT_EQ(s.GetGlyphPts(&g), 1u);
  EXPECT_EQ(g[0], CPoint(0, 0));
}

TEST(CalloutOval, GapFacesTheTip) {
  struct Case {
    const char* name;
    CPoint tip;
    Points anchors;  // the arc's anchors, then tip and p0
  };
  // hand-computed: 240 * (cos, sin) of 101.25 = (-46.8, 235.4), of 78.75 =
  // (46.8, 235.4), of 56.25 = (133.3, 199.6), of 33.75 = (199.6, 133.3).
  const Case cases[] = {
      // theta = 90: gap from 78.75 to 101.25, four pieces (15 + 6 points).
      {"straight below",
       {460, 1000},
       {{413, 630}, {220, 395}, {460, 155}, {700, 395}, {507, 630}, {460, 1000}, {413, 630}}},
      // The centre counts as the direction (0, 1): the same gap.
      {"centre", {460, 395}, {{413, 630}, {220, 395}, {460, 155}, {700, 395}, {507, 630}, {460, 395}, {413, 630}}},
      // The body's corner: the direction (240, 105 * 240 / 105), theta = 45:
      // five pieces (18 + 6 points).
      {"corner",
       {700, 500},
       {{593, 595}, {460, 635}, {220, 395}, {460, 155}, {700, 395}, {660, 528}, {700, 500}, {593, 595}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OvalProbe s;
    CRect r = host();
    ASSERT_EQ(s.Initialize(&r), 1);
    drag(s, c.tip);
    const Points out = raw_points(s);
    ASSERT_EQ(out.size(), 3 * c.anchors.size());
    EXPECT_EQ(anchors(out), c.anchors);
    // The last six points: tip, tip, p0 four times; the first point is p0.
    const size_t n = out.size();
    const tagPOINT p0 = out[0];
    EXPECT_EQ(out[1], p0);
    EXPECT_EQ(out[n - 8], out[n - 7]);  // the arc's last outgoing control
    EXPECT_EQ(out[n - 6], c.tip);
    EXPECT_EQ(out[n - 5], c.tip);
    for (size_t i = n - 4; i < n; ++i) EXPECT_EQ(out[i], p0);
  }
}

TEST(CalloutOval, PointCountFollowsTheGap) {
  // The 337.5-degree arc comes in four or five pieces.
  struct Case {
    CPoint tip;
    size_t points;
  };
  // Tip (0, 0): theta = atan2(-395 * 240 / 105, -460), about -117 degrees,
  // so the arc runs from about 254 to 592: five pieces.
  const Case cases[] = {{{0, 0}, 24}, {{460, 1000}, 21}, {{460, -1000}, 21}, {{2000, 395}, 21}, {{-2000, 395}, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.tip));
    OvalProbe s;
    CRect r = host();
    ASSERT_EQ(s.Initialize(&r), 1);
    if (c.tip != CPoint(0, 0)) drag(s, c.tip);
    EXPECT_EQ(raw_points(s).size(), c.points);
  }
}

TEST(CalloutOval, OddWidthRoundsCentreAndRadiusAwayFromZero) {
  // Host (100, 200, 701, 500) -> body (220, 290, 701, 500), w = 481:
  // hw = 240.5 gives the centre x 461 and the radius 241.
  OvalProbe s;
  CRect r(100, 200, 701, 500);
  ASSERT_EQ(s.Initialize(&r), 1);
  drag(s, CPoint(461, 1000));
  const Points a = anchors(raw_points(s));
  ASSERT_EQ(a.size(), 7u);
  EXPECT_EQ(a[1], (tagPOINT{220, 395}));
  EXPECT_EQ(a[2], (tagPOINT{461, 154}));
  EXPECT_EQ(a[3], (tagPOINT{702, 395}));
}

TEST(CalloutOval, BothConvertersGiveTheCurve) {
  OvalProbe s;
  CRect r = host();
  ASSERT_EQ(s.Initialize(&r), 1);
  drag(s, CPoint(50, 150));
  const Points curve = s.polycurve();
  EXPECT_EQ(s.polyline(), curve);
  EXPECT_EQ(s.gi_polycurve(), curve);
  EXPECT_EQ(raw_points(s), curve);

  // A host asking for straight lines gets the same points as one subpath.
  CPoint* pts = nullptr;
  unsigned int* sz = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(s._ConvertToPolyPolyline(&pts, &sz, &n), 1);
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(to_points(pts, sz[0]), curve);
  ShapeFree(pts);
  ShapeFree(sz);

  // One closed subpath in the node list.
  tagPOINT* nodes = nullptr;
  NODETYPE* flags = nullptr;
  const unsigned int count = s.GetShape(&nodes, &flags);
  const unsigned int k = static_cast<unsigned int>(curve.size()) / 3;
  EXPECT_EQ(count, (3 * k - 2) + (k - 1));
  EXPECT_EQ(flags[0].closed, 1);
  EXPECT_EQ(flags[3 * k - 3].closed, 1);
}

TEST(CalloutOval, CopiesAreIndependent) {
  OvalProbe src;
  CRect r = host();
  ASSERT_EQ(src.Initialize(&r), 1);
  drag(src, CPoint(460, 1000));
  OvalProbe copy(src);
  EXPECT_EQ(copy.IsCurve(), 1);
  EXPECT_EQ(raw_points(copy), raw_points(src));
  drag(copy, CPoint(0, 0));
  EXPECT_EQ(raw_points(src).size(), 21u);
  EXPECT_EQ(raw_points(copy).size(), 24u);
  OvalProbe assigned;
  assigned = copy;
  EXPECT_EQ(raw_points(assigned), raw_points(copy));
  OvalProbe& self = assigned;
  assigned = self;
  EXPECT_EQ(raw_points(assigned), raw_points(copy));
}

}  // namespace

namespace {

// Far from the origin the centre must still be l + hw rounded once to single
// precision. Host (19999881, 0, 20000483, 300) gives the body (20000001, 90,
// 20000483, 300): hw = 241, ex = 20000242 (a float exactly; float(l) + hw
// would give 20000241 -> 20000240). With the tip straight below the centre
// the outline must be that of the body (1, 90, 483, 300) with the tip at
// (242, 1000), moved 20000000 to the right.
TEST(CalloutOval, CentreAndDirectionFarFromTheOrigin) {
  const auto outline = [](CRect host, CPoint tip) {
    OvalProbe s;
    EXPECT_EQ(s.Initialize(&host), 1);
    s.DragGlyph(0, &tip);
    return s.gi_polycurve();
  };
  const Points near = outline(CRect(-119, 0, 483, 300), CPoint(242, 1000));
  Points far = outline(CRect(19999881, 0, 20000483, 300), CPoint(20000242, 1000));
  ASSERT_EQ(far.size(), near.size());
  for (tagPOINT& p : far) p.x -= 20000000;
  EXPECT_EQ(far, near);
}

}  // namespace
