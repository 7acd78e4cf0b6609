/*
 * Checks the flowchart shapes made only of straight lines against points worked out by hand on
 * small rectangles. A table gives a maker, a rectangle and the expected points; each shape is
 * built behind a CLiveShape pointer, initialised, then read through both straight_form and
 * raw_points, which must agree. Further tests move the rectangle with AdjustShape: outlines follow
 * it, while containers follow it in some classes and stay at the initial rectangle in others. The
 * rest cover node flags, types under copy and assignment, conversion before Initialize, and a
 * shared sweep.
 */
#include "pavlshape/flowchart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "shapes/flow_sweep.h"
#include "support.h"

namespace {

using flow_sweep::ops_of;
using flow_sweep::Sizes;
using flow_sweep::straight_form;

// One expected outline. The points of all subpaths lie in one flat list and sizes cuts it up, so
// the sizes must add up to the point count: {5, 2, 2} goes with 9 points.
struct OutlineCase {
  const char* name;
  flow_sweep::Ops ops;
  CRect rect;
  Points points;
  Sizes sizes;
};

// The host may construct the base itself; it carries whatever type it gets.
class HostFlow : public CShapeFlow {
 public:
  // 900 differs from the types of the other classes tested here, so a type check cannot pass by
  // picking up one of theirs.
  HostFlow() : CShapeFlow(CLiveShape::SHAPETYPE(900)) {}
};

// Hand-computed on (10, 20, 110, 80): w 100, h 60, cx 60, cy 50, w/4 25,
// w/8 12, h/3 20, h/4 15, h/8 7.
const CRect kR(10, 20, 110, 80);
// A closed ring repeats its first point, so a rectangle takes 5 entries. This one goes right
// first.
const Points kRectLT = {{10, 20}, {110, 20}, {110, 80}, {10, 80}, {10, 20}};
// The same corners in the opposite direction. The comparison is by position, so a class that walks
// the other way round does not match.
const Points kRectDown = {{10, 20}, {10, 80}, {110, 80}, {110, 20}, {10, 20}};

// Joins subpaths without a separator; only the sizes list tells where one ends, even where the
// last point of one equals the first of the next, as in the sort shape.
Points cat(std::initializer_list<Points> parts) {
  Points out;
  for (const Points& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<OutlineCase> outline_cases() {
  // On (-3, -7, 0, 0): w 3, h 7, cx -1 and cy -3 (truncated toward zero, not
  // floored), w/4 0, h/3 2, h/4 1.
  const CRect neg(-3, -7, 0, 0);
  // On (0, 0, 2, 2): w/4 = 0, so the inner points fall on the edges.
  const CRect tiny(0, 0, 2, 2);
  // Inner points are measured from the nearest edge. On kR the predefined process has its lines at
  // x = 10 + 25 = 35 and 110 - 25 = 85, the internal storage at y = 80 - 15 = 65, and the off-page
  // connector has its shoulders at y = 20 + 20 = 40. On the negative rectangle the same shoulders
  // lie at -7 + 2 = -5.
  return {
      {"flow", ops_of<HostFlow>(), kR, kRectLT, {5}},
      {"process", ops_of<CShapeFlowProcess>(), kR, kRectLT, {5}},
      {"predefined",
       ops_of<CShapeFlowPredefinedProcess>(),
       kR,
       cat({kRectDown, {{35, 80}, {35, 20}}, {{85, 80}, {85, 20}}}),
       {5, 2, 2}},
      {"predefined 2x2",
       ops_of<CShapeFlowPredefinedProcess>(),
       tiny,
       {{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 0}, {0, 2}, {0, 0}, {2, 2}, {2, 0}},
       {5, 2, 2}},
      {"internal storage",
       ops_of<CShapeFlowInternalStorage>(),
       kR,
       cat({kRectDown, {{35, 80}, {35, 20}}, {{110, 65}, {10, 65}}}),
       {5, 2, 2}},
      {"preparation",
       ops_of<CShapeFlowPreparation>(),
       kR,
       {{10, 50}, {35, 80}, {85, 80}, {110, 50}, {85, 20}, {35, 20}, {10, 50}},
       {7}},
      {"preparation 2x2",
       ops_of<CShapeFlowPreparation>(),
       tiny,
       {{0, 1}, {0, 2}, {2, 2}, {2, 1}, {2, 0}, {0, 0}, {0, 1}},
       {7}},
      {"manual input", ops_of<CShapeFlowManualInput>(), kR, {{10, 20}, {10, 60}, {110, 80}, {110, 20}, {10, 20}}, {5}},
      {"manual operation",
       ops_of<CShapeFlowManualOperation>(),
       kR,
       {{10, 80}, {110, 80}, {85, 20}, {35, 20}, {10, 80}},
       {5}},
      {"off-page connector",
       ops_of<CShapeFlowOffPageConnector>(),
       kR,
       {{10, 80}, {110, 80}, {110, 40}, {60, 20}, {10, 40}, {10, 80}},
       {6}},
      {"off-page connector negative",
       ops_of<CShapeFlowOffPageConnector>(),
       neg,
       {{-3, 0}, {0, 0}, {0, -5}, {-1, -7}, {-3, -5}, {-3, 0}},
       {6}},
      {"card", ops_of<CShapeFlowCard>(), kR, {{10, 20}, {10, 65}, {35, 80}, {110, 80}, {110, 20}, {10, 20}}, {6}},
      {"card negative", ops_of<CShapeFlowCard>(), neg, {{-3, -7}, {-3, -1}, {-3, 0}, {0, 0}, {0, -7}, {-3, -7}}, {6}},
      {"collate", ops_of<CShapeFlowCollate>(), kR, {{10, 20}, {110, 80}, {10, 80}, {110, 20}, {10, 20}}, {5}},
      {"sort",
       ops_of<CShapeFlowSort>(),
       kR,
       {{10, 50}, {60, 80}, {110, 50}, {60, 20}, {10, 50}, {10, 50}, {110, 50}},
       {5, 2}},
      {"sort negative",
       ops_of<CShapeFlowSort>(),
       neg,
       {{-3, -3}, {-1, 0}, {0, -3}, {-1, -7}, {-3, -3}, {-3, -3}, {0, -3}},
       {5, 2}},
      {"extract", ops_of<CShapeFlowExtract>(), kR, {{10, 20}, {60, 80}, {110, 20}, {10, 20}}, {4}},
      {"extract negative", ops_of<CShapeFlowExtract>(), neg, {{-3, -7}, {-1, 0}, {0, -7}, {-3, -7}}, {4}},
      {"merge", ops_of<CShapeFlowMerge>(), kR, {{10, 80}, {60, 20}, {110, 80}, {10, 80}}, {4}},
      {"merge negative", ops_of<CShapeFlowMerge>(), neg, {{-3, 0}, {-1, -7}, {0, 0}, {-3, 0}}, {4}},
  };
}

TEST(FlowchartStraight, OutlinesMatchHandComputedPoints) {
  for (const OutlineCase& c : outline_cases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CLiveShape> s = c.ops.make();
    // Initialize takes a pointer to a non-const rectangle, so it gets a copy and the table entry
    // stays const.
    CRect r = c.rect;
    ASSERT_EQ(s->Initialize(&r), 1);
    const flow_sweep::Poly p = straight_form(*s);
    EXPECT_EQ(p.ok, 1);
    EXPECT_EQ(p.pts, c.points);
    EXPECT_EQ(p.sizes, c.sizes);
    // Straight mode: the render publishes exactly these points.
    EXPECT_EQ(s->HasCurve(), 0);
    EXPECT_EQ(raw_points(*s), c.points);
  }
}

TEST(FlowchartStraight, ContainerRectangles) {
  // Each box is cut by fractions of the rectangle. The card starts at x = 10 + 12 = 22 and ends at
  // y = 80 - 7 = 73; the extract ends and the merge starts at cy = 50; the sort is inset by 25 and
  // 15 on both sides, giving (35, 35, 85, 65).
  struct ContainerCase {
    const char* name;
    flow_sweep::Ops ops;
    CRect want;
  };
  // Hand-computed on kR; see above for the terms.
  const std::vector<ContainerCase> cases = {
      {"preparation", ops_of<CShapeFlowPreparation>(), CRect(35, 20, 85, 80)},
      {"manual operation", ops_of<CShapeFlowManualOperation>(), CRect(35, 20, 85, 80)},
      {"predefined", ops_of<CShapeFlowPredefinedProcess>(), CRect(35, 20, 85, 80)},
      {"manual input", ops_of<CShapeFlowManualInput>(), CRect(10, 20, 110, 60)},
      {"off-page connector", ops_of<CShapeFlowOffPageConnector>(), CRect(10, 40, 110, 80)},
      {"card", ops_of<CShapeFlowCard>(), CRect(22, 20, 110, 73)},
      {"extract", ops_of<CShapeFlowExtract>(), CRect(35, 20, 85, 50)},
      {"merge", ops_of<CShapeFlowMerge>(), CRect(35, 50, 85, 80)},
      {"internal storage", ops_of<CShapeFlowInternalStorage>(), CRect(35, 20, 110, 65)},
      {"sort", ops_of<CShapeFlowSort>(), CRect(35, 35, 85, 65)},
  };
  for (const ContainerCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CLiveShape> s = c.ops.make();
    CRect r = kR;
    ASSERT_EQ(s->Initialize(&r), 1);
    CRect got;
    s->GetContainerRect(&got);
    EXPECT_EQ(got, c.want);
    // The container follows the current rectangle: moved by (5, -5).
    CRect moved(15, 15, 115, 75);
    // The move keeps w 100 and h 60, so every fraction stays the same and the expected box only
    // shifts. A changed size would need new hand-computed values.
    s->AdjustShape(&moved);
    s->GetContainerRect(&got);
    EXPECT_EQ(got, CRect(c.want.left + 5, c.want.top - 5, c.want.right + 5, c.want.bottom - 5));
  }
}

TEST(FlowchartStraight, ProcessAndCollateKeepTheInitialRectangleAsContainer) {
  const std::vector<std::pair<const char*, flow_sweep::Ops>> cases = {
      {"flow", ops_of<HostFlow>()}, {"process", ops_of<CShapeFlowProcess>()}, {"collate", ops_of<CShapeFlowCollate>()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::unique_ptr<CLiveShape> s = c.second.make();
    CRect r = kR;
    ASSERT_EQ(s->Initialize(&r), 1);
    // Differs from kR on all four sides, so a container that followed the change would fail the
    // comparison below.
    CRect bigger(0, 0, 300, 200);
    s->AdjustShape(&bigger);
    CRect got;
    s->GetContainerRect(&got);
    EXPECT_EQ(got, kR);
    // The outline itself follows the new rectangle at once.
    const Points pts = raw_points(*s);
    ASSERT_EQ(pts.size(), 5u);
    // Searched for rather than indexed, because the right-bottom corner is the third point of the
    // rectangles but the second of the collate outline.
    EXPECT_NE(std::find(pts.begin(), pts.end(), tagPOINT{300, 200}), pts.end());
  }
}

TEST(FlowchartStraight, OutlineFollowsAdjustShape) {
  CShapeFlowMerge s;
  CRect r = kR;
  ASSERT_EQ(s.Initialize(&r), 1);
  CRect next(0, 0, 40, 10);  // cx 20
  // No second Initialize is needed: the next read computes the outline from the new rectangle,
  // with the tip at (0 + 40) / 2 = 20.
  s.AdjustShape(&next);
  EXPECT_EQ(raw_points(s), (Points{{0, 10}, {20, 0}, {40, 10}, {0, 10}}));
}

TEST(FlowchartStraight, PredefinedProcessNodeList) {
  CShapeFlowPredefinedProcess s;
  CRect r = kR;
  ASSERT_EQ(s.Initialize(&r), 1);
  tagPOINT* pts = nullptr;
  NODETYPE* flags = nullptr;
  // The arrays hold all nodes first and the midpoints after them. No segment joins one subpath to
  // the next, so 9 nodes in 3 subpaths give 9 - 3 = 6 midpoints.
  const unsigned int n = s.GetShape(&pts, &flags);
  // 9 nodes and one midpoint per segment: 4 + 1 + 1.
  ASSERT_EQ(n, 15u);
  // move+closed, line x3, line+closed, then two open lines (move, line);
  // no attribute values, so bit 1 stays clear.
  const unsigned want[9] = {0x08, 0x40, 0x40, 0x40, 0x48, 0x00, 0x40, 0x00, 0x40};
  // Nodes 0 to 4 are the ring, 5 and 6 the first inner line, 7 and 8 the second. The closed bit
  // 0x08 sits on both ends of the ring, so its last node combines it with the line value: 0x40 +
  // 0x08 = 0x48.
  for (unsigned int i = 0; i < 9; ++i) EXPECT_EQ(flag_byte(flags[i]), want[i]) << "node " << i;
  for (unsigned int i = 9; i < 15; ++i) EXPECT_EQ(flag_byte(flags[i]), 0u) << "midpoint " << i;
  // Midpoints, segment by segment.
  EXPECT_EQ(to_points(pts + 9, 6), (Points{{10, 50}, {60, 80}, {110, 50}, {60, 20}, {35, 50}, {85, 50}}));
  // The sizes count nodes only; the 6 midpoints are not part of them.
  unsigned int* sizes = nullptr;
  ASSERT_EQ(s.GetSubpathNum(&sizes), 3u);
  EXPECT_EQ(Sizes(sizes, sizes + 3), (Sizes{5, 2, 2}));
}

TEST(FlowchartStraight, ShapeTypesTravelWithCopies) {
  const std::vector<std::pair<int, flow_sweep::Ops>> cases = {{36, ops_of<CShapeFlowProcess>()},
                                                              {40, ops_of<CShapeFlowPredefinedProcess>()},
                                                              {41, ops_of<CShapeFlowInternalStorage>()},
                                                              {45, ops_of<CShapeFlowPreparation>()},
                                                              {46, ops_of<CShapeFlowManualInput>()},
                                                              {47, ops_of<CShapeFlowManualOperation>()},
                                                              {49, ops_of<CShapeFlowOffPageConnector>()},
                                                              {50, ops_of<CShapeFlowCard>()},
                                                              {54, ops_of<CShapeFlowCollate>()},
                                                              {55, ops_of<CShapeFlowSort>()},
                                                              {56, ops_of<CShapeFlowExtract>()},
                                                              {57, ops_of<CShapeFlowMerge>()},
                                                              {900, ops_of<HostFlow>()}};
  // All steps go through the base class, so the type has to survive without the caller knowing the
  // concrete class.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::unique_ptr<CLiveShape> s = c.second.make();
    EXPECT_EQ(s->GetShapeType(), c.first);
    EXPECT_EQ(c.second.copy(*s)->GetShapeType(), c.first);
    std::unique_ptr<CLiveShape> t = c.second.make();
    // Both objects come from the same maker and hold the same type beforehand; the check is that
    // assignment does not disturb it.
    c.second.assign(*t, *s);
    EXPECT_EQ(t->GetShapeType(), c.first);
  }
}

TEST(FlowchartStraight, UninitialisedShapeConvertsSafely) {
  // Before Initialize the rectangle is empty; every point is the origin.
  CShapeFlowSort s;
  // The subpath sizes depend on the class and not on the rectangle, so even an empty one gives the
  // full 5 + 2 points.
  const flow_sweep::Poly p = straight_form(s);
  EXPECT_EQ(p.ok, 1);
  EXPECT_EQ(p.sizes, (Sizes{5, 2}));
  for (const tagPOINT& q : p.pts) EXPECT_EQ(q, (tagPOINT{0, 0}));
}

TEST(FlowchartStraight, FamilySweep) {
  using flow_sweep::Case;
  // Shared by the shapes that consist of a single closed ring; those with extra open lines spell
  // out their own flags, one per subpath.
  const std::vector<bool> one_closed = {true};
  // The second size list is three times the first, since the curve form triples every corner: 5
  // becomes 15, 2 becomes 6 and 7 becomes 21. A change to a class's outline has to update both
  // lists together.
  const std::vector<Case> cases = {
      {"flow", ops_of<HostFlow>(), 900, false, one_closed, {5}, {15}, true},
      {"process", ops_of<CShapeFlowProcess>(), 36, false, one_closed, {5}, {15}, true},
      {"predefined",
       ops_of<CShapeFlowPredefinedProcess>(),
       40,
       false,
       {true, false, false},
       {5, 2, 2},
       {15, 6, 6},
       true},
      {"internal storage",
       ops_of<CShapeFlowInternalStorage>(),
       41,
       false,
       {true, false, false},
       {5, 2, 2},
       {15, 6, 6},
       true},
      {"preparation", ops_of<CShapeFlowPreparation>(), 45, false, one_closed, {7}, {21}, true},
      {"manual input", ops_of<CShapeFlowManualInput>(), 46, false, one_closed, {5}, {15}, true},
      {"manual operation", ops_of<CShapeFlowManualOperation>(), 47, false, one_closed, {5}, {15}, true},
      {"off-page connector", ops_of<CShapeFlowOffPageConnector>(), 49, false, one_closed, {6}, {18}, true},
      {"card", ops_of<CShapeFlowCard>(), 50, false, one_closed, {6}, {18}, true},
      {"collate", ops_of<CShapeFlowCollate>(), 54, false, one_closed, {5}, {15}, true},
      {"sort", ops_of<CShapeFlowSort>(), 55, false, {true, false}, {5, 2}, {15, 6}, true},
      {"extract", ops_of<CShapeFlowExtract>(), 56, false, one_closed, {4}, {12}, true},
      {"merge", ops_of<CShapeFlowMerge>(), 57, false, one_closed, {4}, {12}, true},
  };
  for (const Case& c : cases) flow_sweep::run(c);
}

}  // namespace
