/*
 * Pins the outlines of two flowchart shapes with several subpaths, direct access storage and
 * multi-document, to points worked out by hand. Each is read in two forms: the curve form through
 * raw_points, where an anchor takes three consecutive entries, and the straight form through
 * straight_form, where arcs become polylines. Expected curve points are literals, while expected
 * straight points are assembled from flattened, so those tests prove placement, direction and
 * order rather than the flattening itself. The last tests run both classes through type, copy and
 * sweep checks.
 */
#include "pavlshape/flowchart_multi.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shapes/flow_sweep.h"
#include "support.h"

namespace {

using flow_sweep::curve_form;
using flow_sweep::ops_of;
using flow_sweep::Poly;
using flow_sweep::Sizes;
using flow_sweep::straight_form;

// A corner in the curve form: incoming control, anchor and outgoing control coincide, so a segment
// between two such triples is a straight line.
Points x3(tagPOINT p) { return Points{p, p, p}; }
Points cat(std::initializer_list<Points> parts) {
  Points out;
  for (const Points& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Gives every anchor its own triple and keeps the order: {a, b} becomes a, a, a, b, b, b.
Points x3_each(const Points& anchors) {
  Points out;
  for (const tagPOINT& a : anchors) out.insert(out.end(), 3, a);
  return out;
}

Points flattened(const Points& curve) {
  std::vector<SSPOINT> in;
  for (const tagPOINT& p : curve) in.push_back(SSPOINT{p.x, p.y});
  SSPOINT* flat = nullptr;
  ULONG m = 0;
  // The converter hands back a buffer through flat, so the points are copied out before ShapeFree
  // releases it. EXPECT is used because a GoogleTest ASSERT needs a function returning void.
  EXPECT_EQ(_CurveToPolyline(0x8000, in.data(), static_cast<ULONG>(in.size()), 2, &flat, &m), 1);
  Points out;
  for (ULONG i = 0; i < m; ++i) out.push_back(tagPOINT{flat[i].x, flat[i].y});
  ShapeFree(flat);
  return out;
}

// First node of each subpath carries bit 0 of its attribute value.
std::vector<unsigned> first_node_attributes(CLiveShape& s, const Sizes& node_counts) {
  tagPOINT* pts = nullptr;
  NODETYPE* flags = nullptr;
  s.GetShape(&pts, &flags);
  std::vector<unsigned> out;
  // at is the index of a subpath's first node, the sum of the counts before it: {13, 13, 16} reads
  // entries 0, 13 and 26. The counts must be nodes, two fewer than a curve subpath's raw points,
  // or later reads land inside a subpath.
  unsigned int at = 0;
  for (unsigned int n : node_counts) {
    out.push_back(flags[at].subpathAttribute);
    at += n;
  }
  return out;
}

// The half turn from -90 to 90 on radius 50 about the origin (k = 28).
const Points kHalfTurn = {{0, -50}, {0, -50}, {28, -50}, {50, -28}, {50, 0}, {50, 28}, {28, 50}, {0, 50}, {0, 50}};

// On (0, 0, 400, 100): rx = ry = 50, yc 50, ex 350, l + rx = 50.
TEST(DirectAccessStorage, CurveForm) {
  CShapeFlowDirectAccessStorage s;
  CRect r(0, 0, 400, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.HasCurve(), -1);
  // The body's arc is kHalfTurn mirrored in x, each point at (50 - x, 50 + y): (28, -50) becomes
  // (22, 0) and (50, 0) becomes (0, 50).
  const Points body = cat({x3({350, 0}),
                           {{50, 0}, {50, 0}, {22, 0}, {0, 22}, {0, 50}, {0, 78}, {22, 100}, {50, 100}, {50, 100}},
                           x3({350, 100})});
  // The cap is a full ellipse around (350, 50): one half runs down at 350 + x, the other back up
  // at 350 - x. They share the anchor triple at (350, 100), hence 9 + 9 - 3 = 15 entries.
  const Points cap = {{350, 0},   {350, 0},  {378, 0},  {400, 22}, {400, 50}, {400, 78}, {378, 100}, {350, 100},
                      {322, 100}, {300, 78}, {300, 50}, {300, 22}, {322, 0},  {350, 0},  {350, 0}};
  EXPECT_EQ(raw_points(s), cat({body, cap}));
  unsigned int* sizes = nullptr;
  ASSERT_EQ(s.GetSubpathNum(&sizes), 2u);
  EXPECT_EQ(Sizes(sizes, sizes + 2), (Sizes{15, 15}));
  // Curve subpaths of 15 points have 13 nodes; both carry attribute 1.
  EXPECT_EQ(first_node_attributes(s, {13, 13}), (std::vector<unsigned>{1, 1}));
  CRect got;
  s.GetContainerRect(&got);
  // The right side is ex - rx = 300, the leftmost x of the cap.
  EXPECT_EQ(got, CRect(50, 0, 300, 100));
}

TEST(DirectAccessStorage, StraightForm) {
  CShapeFlowDirectAccessStorage s;
  CRect r(0, 0, 400, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  const Points f = flattened(kHalfTurn);
  const std::size_t m = f.size();
  Points want = {{350, 0}};
  for (const tagPOINT& p : f) want.push_back({50 - p.x, 50 + p.y});
  want.push_back({350, 100});
  for (const tagPOINT& p : f) want.push_back({350 + p.x, 50 + p.y});
  // The return half starts at m - 2 because f[m - 1] already ended the first half, and stops at 1
  // because f[0] is added below as the closing point. That makes m + (m - 2) + 1 = 2m - 1 points
  // for the cap.
  for (std::size_t i = m - 2; i >= 1; --i) want.push_back({350 - f[i].x, 50 + f[i].y});
  want.push_back({350 + f[0].x, 50 + f[0].y});

  const Poly st = straight_form(s);
  ASSERT_EQ(st.ok, 1);
  EXPECT_EQ(st.pts, want);
  EXPECT_EQ(st.sizes, (Sizes{static_cast<unsigned int>(m + 2), static_cast<unsigned int>(2 * m - 1)}));
  EXPECT_EQ(st.pts.size(), 3 * m + 1);
}

TEST(DirectAccessStorage, HonouredMirrorNegatesTheRadiusSafely) {
  // Raw rectangle mirrored horizontally, flip honoured: rx = -50, so
  // ex = 450 and l + rx = -50; the kernel gets radius 50 and the arc's x is
  // negated instead. A kernel fed the negated radius as unsigned would be
  // asked for a radius near 2^32.
  CShapeFlowDirectAccessStorage s;
  // Set before Initialize, so that the mirrored rectangle keeps its signed width of 0 - 400 = -400
  // instead of being normalised.
  s.SetFlipHonour(true);
  CRect raw(400, 0, 0, 100);
  ASSERT_EQ(s.Initialize(&raw), 1);
  const Points body =
      cat({x3({450, 0}),
           {{-50, 0}, {-50, 0}, {-22, 0}, {0, 22}, {0, 50}, {0, 78}, {-22, 100}, {-50, 100}, {-50, 100}},
           x3({450, 100})});
  // With rx negative the cap sets off toward smaller x, 450 - 28 = 422 and 450 - 50 = 400, and
  // comes back through 500.
  const Points cap = {{450, 0},   {450, 0},  {422, 0},  {400, 22}, {400, 50}, {400, 78}, {422, 100}, {450, 100},
                      {478, 100}, {500, 78}, {500, 50}, {500, 22}, {478, 0},  {450, 0},  {450, 0}};
  EXPECT_EQ(raw_points(s), cat({body, cap}));

  // The straight form mirrors x in the same way, so its body runs from t to
  // b like the curve's instead of crossing itself.
  const Points f = flattened(kHalfTurn);
  Points want_body = {{450, 0}};
  for (const tagPOINT& p : f) want_body.push_back({-50 + p.x, 50 + p.y});
  want_body.push_back({450, 100});
  const Poly st = straight_form(s);
  ASSERT_EQ(st.ok, 1);
  // sizes[0] bounds the slice below, so the count has to hold before it is read.
  ASSERT_EQ(st.sizes.size(), 2u);
  EXPECT_EQ(Points(st.pts.begin(), st.pts.begin() + st.sizes[0]), want_body);
}

TEST(DirectAccessStorage, StraightFormLeavesAttributesAlone) {
  // Only the curve converter writes the attribute values.
  struct Probe : CShapeFlowDirectAccessStorage {
    const std::int32_t* attrs() const { return subpath_attrs_; }
  } s;
  // Converted before Initialize on purpose: the attribute pointer is still null afterwards, so
  // this path has not allocated it.
  Poly st = straight_form(s);
  EXPECT_EQ(st.ok, 1);
  EXPECT_EQ(s.attrs(), nullptr);
  CRect r(0, 0, 400, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  ASSERT_NE(s.attrs(), nullptr);
  EXPECT_EQ(s.attrs()[0], 1);
  EXPECT_EQ(s.attrs()[1], 1);
}

// Worked example on (0, 0, 1000, 1000): Tw08 = Th08 = 80, Tw16 = Th16 = 160,
// Th24 = 240, Tw32 = Th32 = 320; wave control y = -(400 / 3) = -133.
TEST(MultiDocument, CurveForm) {
  CShapeFlowMultiDocument s;
  CRect r(0, 0, 1000, 1000);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.HasCurve(), -1);
  // The two rear sheets are open lines of five corners; the middle one is the back one shifted by
  // (-80, -80).
  const Points back = x3_each({{160, 920}, {160, 1000}, {1000, 1000}, {1000, 320}, {920, 320}});
  const Points middle = x3_each({{80, 840}, {80, 920}, {920, 920}, {920, 240}, {840, 240}});
  // Only one segment of the front sheet is curved, from (680, 160) to (0, 80) with controls (320,
  // 160) and (160, -133). The last triple repeats the first to close the sheet.
  const Points front = cat({x3({0, 840}),
                            x3({840, 840}),
                            x3({840, 160}),
                            {{680, 160}, {680, 160}, {320, 160}},
                            {{160, -133}, {0, 80}, {0, 80}},
                            x3({0, 840})});
  EXPECT_EQ(raw_points(s), cat({back, middle, front}));
  unsigned int* sizes = nullptr;
  ASSERT_EQ(s.GetSubpathNum(&sizes), 3u);
  EXPECT_EQ(Sizes(sizes, sizes + 3), (Sizes{15, 15, 18}));
  EXPECT_EQ(first_node_attributes(s, {13, 13, 16}), (std::vector<unsigned>{1, 1, 1}));
  CRect got;
  s.GetContainerRect(&got);
  EXPECT_EQ(got, CRect(0, 160, 840, 840));
}

TEST(MultiDocument, WaveControlUsesIntegerDivision) {
  // Worked example: h 729 gives Th24 174 and Th16 116, so the control lies at
  // 300 - 290 / 3 = 204; its x is l + trunc(0.16 * 1317) = 310.
  CShapeFlowMultiDocument s;
  CRect r(100, 300, 1417, 1029);
  ASSERT_EQ(s.Initialize(&r), 1);
  const Points pts = raw_points(s);
  // The two rear sheets fill entries 0 to 29 and the wave's second control is entry 12 of the
  // front sheet, hence index 42 below. Real division would give 203.33, cut to 203, while the 1000
  // x 1000 rectangle yields -133 either way.
  ASSERT_EQ(pts.size(), 48u);
  EXPECT_EQ(pts[42], (tagPOINT{310, 204}));
}

TEST(MultiDocument, StraightForm) {
  CShapeFlowMultiDocument s;
  CRect r(0, 0, 1000, 1000);
  ASSERT_EQ(s.Initialize(&r), 1);
  const Points f = flattened({{680, 160}, {680, 160}, {320, 160}, {160, -133}, {0, 80}, {0, 80}});
  // Unlike the curve form, the straight front sheet starts at the wave, so the flattened points
  // come first and four more points lead back to (680, 160).
  const Points want = cat({{{160, 920}, {160, 1000}, {1000, 1000}, {1000, 320}, {920, 320}},
                           {{80, 840}, {80, 920}, {920, 920}, {920, 240}, {840, 240}},
                           f,
                           {{0, 840}, {840, 840}, {840, 160}, {680, 160}}});
  const Poly st = straight_form(s);
  ASSERT_EQ(st.ok, 1);
  EXPECT_EQ(st.pts, want);
  EXPECT_EQ(st.sizes, (Sizes{5, 5, static_cast<unsigned int>(f.size() + 4)}));
}

TEST(MultiPart, ShapeTypes) {
  const std::vector<std::pair<int, flow_sweep::Ops>> cases = {{62, ops_of<CShapeFlowDirectAccessStorage>()},
                                                              {43, ops_of<CShapeFlowMultiDocument>()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::unique_ptr<CLiveShape> s = c.second.make();
    EXPECT_EQ(s->GetShapeType(), c.first);
    EXPECT_EQ(c.second.copy(*s)->GetShapeType(), c.first);
    // t comes from the same maker and already has the type, so the check below is that assignment
    // keeps it.
    std::unique_ptr<CLiveShape> t = c.second.make();
    c.second.assign(*t, *s);
    EXPECT_EQ(t->GetShapeType(), c.first);
  }
}

TEST(MultiPart, FamilySweep) {
  using flow_sweep::Case;
  // The zeros in the straight sizes stand at the subpaths whose point count depends on the
  // flattened arc, as the StraightForm tests show; the two rear sheets have a fixed 5.
  const std::vector<Case> cases = {
      // Kernel count n = 9 for a half turn with a non-zero radius.
      {"direct access storage",
       ops_of<CShapeFlowDirectAccessStorage>(),
       62,
       true,
       {false, true},
       {0, 0},
       {15, 15},
       false},
      {"multi-document",
       ops_of<CShapeFlowMultiDocument>(),
       43,
       true,
       {false, false, true},
       {5, 5, 0},
       {15, 15, 18},
       false},
  };
  for (const Case& c : cases) flow_sweep::run(c);
}

}  // namespace
