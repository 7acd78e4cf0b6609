/*
 * Checks the flowchart symbols that render as cubic curves against hand-computed control points.
 * One shared table holds rectangles with the triplets and container each class should give. The
 * outline test compares the render with that table, and the straight-form test runs the table's
 * own points through the flattener and expects the shape's polyline to match. The flip test takes
 * its unflipped outline from the same table, looked up by case name. Separate tests cover zero
 * radii, the type values through copy and assignment, and the family sweep on awkward rectangles.
 */
#include "pavlshape/flowchart_curves.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shapes/flow_sweep.h"
#include "support.h"

namespace {

using flow_sweep::curve_form;
using flow_sweep::ops_of;
using flow_sweep::Sizes;
using flow_sweep::straight_form;

// Writes a triplet whose controls sit on the anchor.
Points x3(tagPOINT p) { return Points{p, p, p}; }
// Joins the parts in order without removing repeats. Adjoining equal points must survive, because
// the position of a point within its group of three decides whether it is an anchor or a control.
Points cat(std::initializer_list<Points> parts) {
  Points out;
  for (const Points& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Gives the base class a type value of its own and a default constructor, which ops_of needs for
// its make function. The base outline, the rectangle's corners as triplets, can then go through
// the same tables as the concrete symbols.
class HostCurve : public CShapeFlowCurve {
 public:
  HostCurve() : CShapeFlowCurve(CLiveShape::SHAPETYPE(901)) {}
};

// One worked example. The points are the complete published curve, controls included, so some of
// them may lie outside the rectangle although the flattened outline need not.
struct CurveCase {
  const char* name;
  flow_sweep::Ops ops;
  CRect rect;
  Points points;
  CRect container;
};

// Points are listed in threes: incoming control, anchor, outgoing control. The first incoming and
// last outgoing control repeat their anchor, since no segment uses them. For the delay, w = 121
// puts the right-hand anchors at x = 131 - 121 / 4 = 101 and their controls at 101 + 121 / 3 =
// 141. The curve bulges by three quarters of that distance, 101 + 0.75 * 40 = 131, and so just
// reaches the right edge. The first and last anchors of a case coincide, which closes the outline.
std::vector<CurveCase> curve_cases() {
  return {
      // Worked example: q 25, h/5 12, h/6 10, h/10 6.
      {"document", ops_of<CShapeFlowDocument>(), CRect(0, 0, 100, 60),
       cat({x3({0, 60}),
            x3({100, 60}),
            x3({100, 12}),
            {{75, 12}, {75, 12}, {50, 12}},
            {{25, -10}, {0, 6}, {0, 6}},
            x3({0, 60})}),
       CRect(0, 12, 100, 60)},
      // Hand-computed: w 102 gives q 25 and r - 2q = 52 (not r - w/2 = 51).
      {"document odd width", ops_of<CShapeFlowDocument>(), CRect(0, 0, 102, 60),
       cat({x3({0, 60}),
            x3({102, 60}),
            x3({102, 12}),
            {{77, 12}, {77, 12}, {52, 12}},
            {{25, -10}, {0, 6}, {0, 6}},
            x3({0, 60})}),
       CRect(0, 12, 102, 60)},
      // Hand-computed on (0, 0, 120, 80): e 40, s = 240/4 = 60, u 20, v 40.
      {"punched tape",
       ops_of<CShapeFlowPunchedTape>(),
       CRect(0, 0, 120, 80),
       {{0, 80},
        {0, 80},
        {40, 20},
        {80, 120},
        {120, 60},
        {120, 60},
        {120, 0},
        {120, 0},
        {80, 60},
        {40, -40},
        {0, 20},
        {0, 20},
        {0, 80},
        {0, 80},
        {0, 80}},
       CRect(0, 20, 120, 60)},
      // Hand-computed on h 83: s = (3 * 83) / 4 = 62 (not 3 * (83 / 4) = 60),
      // u 20, v 41.
      {"punched tape odd height",
       ops_of<CShapeFlowPunchedTape>(),
       CRect(0, 0, 120, 83),
       {{0, 83},
        {0, 83},
        {40, 21},
        {80, 124},
        {120, 63},
        {120, 63},
        {120, 0},
        {120, 0},
        {80, 62},
        {40, -41},
        {0, 20},
        {0, 20},
        {0, 83},
        {0, 83},
        {0, 83}},
       CRect(0, 20, 120, 63)},
      // Hand-computed on (10, 20, 131, 100): w 121, e 40, f 30, g 10.
      {"stored data",
       ops_of<CShapeFlowStoredData>(),
       CRect(10, 20, 131, 100),
       {{131, 100},
        {131, 100},
        {91, 100},
        {91, 20},
        {131, 20},
        {131, 20},
        {40, 20},
        {40, 20},
        {0, 20},
        {0, 100},
        {40, 100},
        {40, 100},
        {131, 100},
        {131, 100},
        {131, 100}},
       CRect(40, 20, 101, 100)},
      {"delay", ops_of<CShapeFlowDelay>(), CRect(10, 20, 131, 100),
       cat({x3({10, 100}),
            {{101, 100}, {101, 100}, {141, 100}},
            {{141, 20}, {101, 20}, {101, 20}},
            x3({10, 20}),
            x3({10, 100})}),
       CRect(10, 20, 101, 100)},
      // cy = 60.
      {"display", ops_of<CShapeFlowDisplay>(), CRect(10, 20, 131, 100),
       cat({x3({40, 100}),
            {{101, 100}, {101, 100}, {141, 100}},
            {{141, 20}, {101, 20}, {101, 20}},
            x3({40, 20}),
            x3({10, 60}),
            x3({40, 100})}),
       CRect(40, 20, 101, 100)},
      // Worked example: rho 15, k 8.
      {"alternate process",
       ops_of<CShapeFlowAlternateProcess>(),
       CRect(0, 0, 100, 60),
       {{0, 45},   {0, 45},   {0, 53},   {7, 60},   {15, 60},  {15, 60}, {85, 60}, {85, 60}, {93, 60},
        {100, 53}, {100, 45}, {100, 45}, {100, 15}, {100, 15}, {100, 7}, {93, 0},  {85, 0},  {85, 0},
        {15, 0},   {15, 0},   {7, 0},    {0, 7},    {0, 15},   {0, 15},  {0, 45},  {0, 45},  {0, 45}},
       CRect(4, 4, 96, 56)},
      // Hand-computed on the tall (10, 20, 71, 121): w 61 < h 101, so rho =
      // 61 / 4 = 15 (k = round(8.28) = 8) and the inset trunc(61 * 0.0732) = 4.
      {"alternate process tall",
       ops_of<CShapeFlowAlternateProcess>(),
       CRect(10, 20, 71, 121),
       {{10, 106}, {10, 106}, {10, 114}, {17, 121}, {25, 121}, {25, 121}, {56, 121}, {56, 121}, {64, 121},
        {71, 114}, {71, 106}, {71, 106}, {71, 35},  {71, 35},  {71, 27},  {64, 20},  {56, 20},  {56, 20},
        {25, 20},  {25, 20},  {17, 20},  {10, 27},  {10, 35},  {10, 35},  {10, 106}, {10, 106}, {10, 106}},
       CRect(14, 24, 67, 117)},
      // Below 4 units rho is 0: every point on a corner, still 27 of them.
      {"alternate process tiny", ops_of<CShapeFlowAlternateProcess>(), CRect(0, 0, 3, 10),
       cat({x3({0, 10}), x3({0, 10}), x3({3, 10}), x3({3, 10}), x3({3, 0}), x3({3, 0}), x3({0, 0}), x3({0, 0}),
            x3({0, 10})}),
       CRect(0, 0, 3, 10)},
      // Worked example: rho 30, k = round(16.56) = 17; container d = 8.
      {"terminator",
       ops_of<CShapeFlowTerminator>(),
       CRect(0, 0, 100, 60),
       {{0, 30},   {0, 30},   {0, 47},   {13, 60},  {30, 60},  {30, 60},  {70, 60}, {70, 60}, {87, 60},
        {100, 47}, {100, 30}, {100, 30}, {100, 30}, {100, 30}, {100, 13}, {87, 0},  {70, 0},  {70, 0},
        {30, 0},   {30, 0},   {13, 0},   {0, 13},   {0, 30},   {0, 30},   {0, 30},  {0, 30},  {0, 30}},
       CRect(8, 8, 92, 52)},
      // Hand-computed on the tall (10, 20, 71, 121): rho = 61 / 2 = 30 (k 17);
      // w is odd, so the anchors on t and b lie one unit apart (40 and 41);
      // inset trunc(61 * 0.1464) = 8.
      {"terminator tall",
       ops_of<CShapeFlowTerminator>(),
       CRect(10, 20, 71, 121),
       {{10, 91},  {10, 91}, {10, 108}, {23, 121}, {40, 121}, {40, 121}, {41, 121}, {41, 121}, {58, 121},
        {71, 108}, {71, 91}, {71, 91},  {71, 50},  {71, 50},  {71, 33},  {58, 20},  {41, 20},  {41, 20},
        {40, 20},  {40, 20}, {23, 20},  {10, 33},  {10, 50},  {10, 50},  {10, 91},  {10, 91},  {10, 91}},
       CRect(18, 28, 63, 113)},
      // Hand-computed on (0, 0, 100, 100), radius 50: the 45-degree piece from
      // 315 has anchor (35, -35) and controls (45.1, -25.6) and (50.0, -12.8)
      // by the partial-arc rule, then three quarters with k = 28. The tail
      // runs to x = P3.x = 100. Container inset by trunc(14.64) = 14.
      {"sequential access storage",
       ops_of<CShapeFlowSequentialAccessStorage>(),
       CRect(0, 0, 100, 100),
       {{85, 15},  {85, 15}, {95, 24},  {100, 37}, {100, 50}, {100, 78}, {78, 100}, {50, 100},
        {22, 100}, {0, 78},  {0, 50},   {0, 22},   {22, 0},   {50, 0},   {50, 0},   {100, 0},
        {100, 0},  {100, 0}, {100, 15}, {100, 15}, {100, 15}, {85, 15},  {85, 15},  {85, 15}},
       CRect(14, 14, 86, 86)},
      {"curve base", ops_of<HostCurve>(), CRect(0, 0, 100, 50),
       cat({x3({0, 0}), x3({100, 0}), x3({100, 50}), x3({0, 50}), x3({0, 0})}), CRect(0, 0, 100, 50)},
  };
}

// Checks the curve by two routes: the points that the render publishes and the sizes that the
// direct conversion reports.
TEST(FlowchartCurves, TripletsAndContainers) {
  for (const CurveCase& c : curve_cases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CLiveShape> s = c.ops.make();
    // Initialize takes a pointer to a mutable rectangle, so the shape gets a copy and the const
    // table entry stays as it is.
    CRect r = c.rect;
    ASSERT_EQ(s->Initialize(&r), 1);
    EXPECT_EQ(s->HasCurve(), -1);
    EXPECT_EQ(raw_points(*s), c.points);
    const flow_sweep::Poly cv = curve_form(*s);
    EXPECT_EQ(cv.ok, 1);
    // A single entry in the size list means one subpath, and it has to account for every point:
    // the document case has 6 triplets and so 18 points.
    EXPECT_EQ(cv.sizes, Sizes{static_cast<unsigned int>(c.points.size())});
    CRect got;
    s->GetContainerRect(&got);
    EXPECT_EQ(got, c.container);
  }
}

// The length of a flattened curve is awkward to work out by hand, so the expected polyline comes
// from calling the flattener directly. Its input is the table's points and not the shape's own
// curve, so a wrong control point in the shape also shows up here.
TEST(FlowchartCurves, StraightFormIsTheFlattenedCurve) {
  for (const CurveCase& c : curve_cases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CLiveShape> s = c.ops.make();
    CRect r = c.rect;
    ASSERT_EQ(s->Initialize(&r), 1);
    // The flattener's own result on the expected curve.
    std::vector<SSPOINT> in;
    // The flattener works on SSPOINT, so the expected points are converted one by one before the
    // call and back again after it.
    for (const tagPOINT& p : c.points) in.push_back(SSPOINT{p.x, p.y});
    SSPOINT* flat = nullptr;
    ULONG m = 0;
    ASSERT_EQ(_CurveToPolyline(0x8000, in.data(), static_cast<ULONG>(in.size()), 2, &flat, &m), 1);
    // The result is copied out before the flattener's buffer goes back through ShapeFree; the
    // comparisons below use only the copy.
    Points want;
    for (ULONG i = 0; i < m; ++i) want.push_back(tagPOINT{flat[i].x, flat[i].y});
    ShapeFree(flat);

    const flow_sweep::Poly st = straight_form(*s);
    EXPECT_EQ(st.ok, 1);
    EXPECT_EQ(st.pts, want);
    EXPECT_EQ(st.sizes, Sizes{m});
    // Flattening must keep the end anchors exactly, because a difference of one unit would leave
    // the outline open.
    EXPECT_EQ(st.pts.front(), st.pts.back());
  }
}

// A flip arrives as a rectangle with swapped edges. With the centre at (50, 50), the first anchor
// (85, 15) has the offset (35, -35). Mirroring horizontally gives 50 - 35 = 15 and so (15, 15);
// mirroring vertically gives 50 + 35 = 85 and so (85, 85).
TEST(FlowchartCurves, SequentialAccessStorageHonoursTheFlip) {
  // Mirrored horizontally: x = cx - K.x, so the tail lies on the l side.
  const Points mirrored = {{15, 15},  {15, 15},  {5, 24},   {0, 37},   {0, 50}, {0, 78},  {22, 100}, {50, 100},
                           {78, 100}, {100, 78}, {100, 50}, {100, 22}, {78, 0}, {50, 0},  {50, 0},   {0, 0},
                           {0, 0},    {0, 0},    {0, 15},   {0, 15},   {0, 15}, {15, 15}, {15, 15},  {15, 15}};
  // Mirrored vertically: y = cy - K.y.
  const Points flipped_v = {{85, 85},   {85, 85},   {95, 76},  {100, 63}, {100, 50}, {100, 22}, {78, 0},   {50, 0},
                            {22, 0},    {0, 22},    {0, 50},   {0, 78},   {22, 100}, {50, 100}, {50, 100}, {100, 100},
                            {100, 100}, {100, 100}, {100, 85}, {100, 85}, {100, 85}, {85, 85},  {85, 85},  {85, 85}};
  // The raw rectangle is deliberately not normalized, since the order of its edges is what carries
  // the flip.
  struct FlipCase {
    const char* name;
    bool honour;
    CRect raw;
    const Points* want;  // null: the unflipped outline
  };
  // The last case swaps both pairs of edges but turns honouring off, so it must give the same
  // outline as the plain rectangle (0, 0, 100, 100).
  const std::vector<FlipCase> cases = {
      {"honoured horizontal", true, CRect(100, 0, 0, 100), &mirrored},
      {"honoured vertical", true, CRect(0, 100, 100, 0), &flipped_v},
      {"not honoured", false, CRect(100, 100, 0, 0), nullptr},
  };
  // The unflipped outline is found by its name in the table, so renaming that case breaks the
  // lookup. The assertion after the loop then stops the test before it compares anything with an
  // empty list.
  Points plain;
  for (const CurveCase& c : curve_cases()) {
    if (std::string(c.name) == "sequential access storage") plain = c.points;
  }
  ASSERT_FALSE(plain.empty());
  for (const FlipCase& c : cases) {
    SCOPED_TRACE(c.name);
    CShapeFlowSequentialAccessStorage s;
    // The flag is set before the shape receives its rectangle, so that the swapped edges are
    // already read under the chosen mode.
    s.SetFlipHonour(c.honour);
    CRect r = c.raw;
    ASSERT_EQ(s.Initialize(&r), 1);
    EXPECT_EQ(raw_points(s), c.want != nullptr ? *c.want : plain);
  }
}

// Both degenerate inputs must still give the full 24 points, so the curve keeps its usual size
// even when it collapses to one spot.
TEST(FlowchartCurves, SequentialAccessStorageWithZeroRadii) {
  // A 1 x 1 rectangle (through AdjustShape) or no rectangle at all gives zero
  // radii: the kernel returns 6 points and the rest of the arc is the centre.
  CShapeFlowSequentialAccessStorage s;
  CPoint* pts = nullptr;
  unsigned int n = 0;
  // The using-declaration makes the inherited converter callable from the test. It runs on an
  // object that never saw Initialize, whose empty rectangle has its centre at (0, 0).
  struct Probe : CShapeFlowSequentialAccessStorage {
    using CShapeFlowSequentialAccessStorage::_ConvertToPolycurve;
  } fresh;
  // The converter hands its buffer to the caller, so the points are compared first and then
  // released with ShapeFree.
  ASSERT_EQ(fresh._ConvertToPolycurve(&pts, &n), 1);
  EXPECT_EQ(to_points(pts, n), Points(24, tagPOINT{0, 0}));
  ShapeFree(pts);

  // The shape starts on an ordinary rectangle and is shrunk afterwards, so the render after
  // AdjustShape must also replace every point of the earlier, larger outline.
  CRect r(0, 0, 100, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  // Width and height are 1, so both radii are 1 / 2 = 0 in integer division and each point falls
  // on the centre (10, 10).
  CRect one(10, 10, 11, 11);  // cx = 21 / 2 = 10
  s.AdjustShape(&one);
  EXPECT_EQ(raw_points(s), Points(24, tagPOINT{10, 10}));
  const flow_sweep::Poly st = straight_form(s);
  EXPECT_EQ(st.ok, 1);
  // The number of flattened points is left open here. Requiring at least one keeps the loop below
  // from passing without checking anything.
  ASSERT_FALSE(st.pts.empty());
  for (const tagPOINT& p : st.pts) EXPECT_EQ(p, (tagPOINT{10, 10}));
}

// Pairs each class with the type value that its constructor must set, and checks that copying and
// assigning keep that value. No rectangle is set, so the type must not depend on Initialize.
TEST(FlowchartCurves, ShapeTypes) {
  const std::vector<std::pair<int, flow_sweep::Ops>> cases = {{37, ops_of<CShapeFlowAlternateProcess>()},
                                                              {42, ops_of<CShapeFlowDocument>()},
                                                              {44, ops_of<CShapeFlowTerminator>()},
                                                              {51, ops_of<CShapeFlowPunchedTape>()},
                                                              {58, ops_of<CShapeFlowStoredData>()},
                                                              {59, ops_of<CShapeFlowDelay>()},
                                                              {60, ops_of<CShapeFlowSequentialAccessStorage>()},
                                                              {63, ops_of<CShapeFlowDisplay>()},
                                                              {901, ops_of<HostCurve>()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::unique_ptr<CLiveShape> s = c.second.make();
    EXPECT_EQ(s->GetShapeType(), c.first);
    EXPECT_EQ(s->HasCurve(), -1);
    EXPECT_EQ(c.second.copy(*s)->GetShapeType(), c.first);
    std::unique_ptr<CLiveShape> t = c.second.make();
    // The target is built by the same make function and already has the right type, so this shows
    // that assignment leaves it intact.
    c.second.assign(*t, *s);
    EXPECT_EQ(t->GetShapeType(), c.first);
  }
}

// Every case is one closed subpath. The straight size is 0 because it depends on the flattening,
// while the curve size is exact at three points per anchor: 9 anchors give 27 for the terminator.
// Where the final flag is false, the sweep does not require the flattened points to stay inside
// the rectangle.
TEST(FlowchartCurves, FamilySweep) {
  using flow_sweep::Case;
  const std::vector<bool> one = {true};
  const std::vector<Case> cases = {
      {"curve base", ops_of<HostCurve>(), 901, true, one, {0}, {15}, true},
      {"alternate process", ops_of<CShapeFlowAlternateProcess>(), 37, true, one, {0}, {27}, true},
      {"document", ops_of<CShapeFlowDocument>(), 42, true, one, {0}, {18}, false},
      {"terminator", ops_of<CShapeFlowTerminator>(), 44, true, one, {0}, {27}, true},
      {"punched tape", ops_of<CShapeFlowPunchedTape>(), 51, true, one, {0}, {15}, false},
      {"stored data", ops_of<CShapeFlowStoredData>(), 58, true, one, {0}, {15}, false},
      {"delay", ops_of<CShapeFlowDelay>(), 59, true, one, {0}, {15}, false},
      {"sequential access storage", ops_of<CShapeFlowSequentialAccessStorage>(), 60, true, one, {0}, {24}, false},
      {"display", ops_of<CShapeFlowDisplay>(), 63, true, one, {0}, {18}, false},
  };
  for (const Case& c : cases) flow_sweep::run(c);
}

}  // namespace
