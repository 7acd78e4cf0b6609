/*
 * Checks five shapes, the connector, the summing junction, the or, the heart and the drop, against
 * points worked out by hand. Each test makes a fresh shape through an Ops table and initializes it
 * on a rectangle, then compares its raw points, its curve and straight forms and its container
 * rectangle with the expected ones. Expected straight forms of curved outlines come from running
 * the expected curve through _CurveToPolyline, so only the curve points are literal. The last test
 * hands the same five shapes to the shared sweep.
 */
#include "pavlshape/connectors.h"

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

// Curve points come in threes: the control before an anchor, the anchor, the control after it. A
// straight line has both controls on the anchor, so an end point is written three times and a
// whole line takes 6 points.
Points x3(tagPOINT p) { return Points{p, p, p}; }
// The order of the parts matters, since the result is compared point by point with subpaths that
// lie one after another.
Points cat(std::initializer_list<Points> parts) {
  Points out;
  for (const Points& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Needs from + n <= p.size(); nothing here checks it. With n = 0 the result is empty.
Points slice(const Points& p, std::size_t from, std::size_t n) {
  return Points(p.begin() + static_cast<std::ptrdiff_t>(from), p.begin() + static_cast<std::ptrdiff_t>(from + n));
}

// The full circle of radius 50 about (50, 50) from the arc kernel: quarters
// with k = round(50 * 0.552141) = 28.
const Points kCircle = {{100, 50}, {100, 50}, {100, 78}, {78, 100}, {50, 100}, {22, 100}, {0, 78},  {0, 50},
                        {0, 22},   {22, 0},   {50, 0},   {78, 0},   {100, 22}, {100, 50}, {100, 50}};

// Gives the polyline the kernel makes of a curve. The result is freed here after it has been
// copied out. The check inside is an EXPECT because gtest's ASSERT macros can't be used in a
// function that returns a value; flat and m start as null and 0.
Points flattened(const Points& curve) {
  std::vector<SSPOINT> in;
  for (const tagPOINT& p : curve) in.push_back(SSPOINT{p.x, p.y});
  SSPOINT* flat = nullptr;
  ULONG m = 0;
  EXPECT_EQ(_CurveToPolyline(0x8000, in.data(), static_cast<ULONG>(in.size()), 2, &flat, &m), 1);
  Points out;
  for (ULONG i = 0; i < m; ++i) out.push_back(tagPOINT{flat[i].x, flat[i].y});
  ShapeFree(flat);
  return out;
}

// One shape on one rectangle with all its expected results. Empty curve_lines marks a shape that
// is the circle alone, and the test picks its branch by that.
struct ConnectorCase {
  const char* name;
  flow_sweep::Ops ops;
  CRect rect;
  Points circle;          // the kernel's full turn
  // Kept apart from straight_lines because the two forms differ in more than point count: the
  // summing junction lists its diagonals in the opposite order, and the or runs its vertical line
  // the other way.
  Points curve_lines;     // the two lines of the curve form, 12 points
  Points straight_lines;  // the two lines of the straight form, 4 points
  CRect container;
};

std::vector<ConnectorCase> connector_cases() {
  // (0, 0, 200, 100): radii 100 and 50 give the circle of radius 100 about
  // (100, 50); anchors K1 (200, 50), K4 (100, 150), K7 (0, 50), K10 (100, -50).
  // Curve diagonals: dx = trunc(200 * 0.1464) = 29, dy = trunc(-200 * 0.1464)
  // = -29. Straight insets ex = trunc(29.28) = 29, ey = trunc(14.64) = 14.
  const Points wide = {{200, 50}, {200, 50}, {200, 105}, {155, 150}, {100, 150}, {45, 150}, {0, 105}, {0, 50},
                       {0, -5},   {45, -50}, {100, -50}, {155, -50}, {200, -5},  {200, 50}, {200, 50}};
  // In the wide summing junction the curve diagonals are inset from the circle's bounds, x 0 to
  // 200 and y -50 to 150: 0 + 29 = 29 and 150 - 29 = 121 give (29, 121). The straight ones are
  // inset from the rectangle: 0 + 14 = 14 gives (29, 14), which is also the container's top left
  // corner.
  return {
      // Worked example on the square: dx 14, dy -14; container (14, 14, 86, 86).
      {"connector", ops_of<CShapeFlowConnector>(), CRect(0, 0, 100, 100), kCircle, {}, {}, CRect(14, 14, 86, 86)},
      {"summing junction",
       ops_of<CShapeFlowSummingJunction>(),
       CRect(0, 0, 100, 100),
       kCircle,
       cat({x3({14, 86}), x3({86, 14}), x3({14, 14}), x3({86, 86})}),
       {{14, 14}, {86, 86}, {14, 86}, {86, 14}},
       CRect(14, 14, 86, 86)},
      {"or",
       ops_of<CShapeFlowOR>(),
       CRect(0, 0, 100, 100),
       kCircle,
       cat({x3({0, 50}), x3({100, 50}), x3({50, 0}), x3({50, 100})}),
       {{0, 50}, {100, 50}, {50, 100}, {50, 0}},
       CRect(14, 14, 86, 86)},
      {"summing junction wide",
       ops_of<CShapeFlowSummingJunction>(),
       CRect(0, 0, 200, 100),
       wide,
       cat({x3({29, 121}), x3({171, -21}), x3({29, -21}), x3({171, 121})}),
       {{29, 14}, {171, 86}, {29, 86}, {171, 14}},
       CRect(29, 14, 171, 86)},
      // The curve form's lines run between the kernel's anchors, the straight
      // form's across the rectangle.
      {"or wide",
       ops_of<CShapeFlowOR>(),
       CRect(0, 0, 200, 100),
       wide,
       cat({x3({0, 50}), x3({200, 50}), x3({100, -50}), x3({100, 150})}),
       {{0, 50}, {200, 50}, {100, 100}, {100, 0}},
       CRect(29, 14, 171, 86)},
  };
}

TEST(Connectors, CurveAndStraightForms) {
  for (const ConnectorCase& c : connector_cases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CLiveShape> s = c.ops.make();
    // Initialize takes a pointer to a rectangle that is not const, so the const case needs a local
    // copy.
    CRect r = c.rect;
    ASSERT_EQ(s->Initialize(&r), 1);
    EXPECT_EQ(s->HasCurve(), -1);
    CRect got;
    s->GetContainerRect(&got);
    EXPECT_EQ(got, c.container);

    const Poly cv = curve_form(*s);
    ASSERT_EQ(cv.ok, 1);
    // The stored outline is already the curve form, so asking for that form must give the points
    // back unchanged.
    EXPECT_EQ(raw_points(*s), cv.pts);
    const Poly st = straight_form(*s);
    ASSERT_EQ(st.ok, 1);
    const Points flat = flattened(c.circle);
    // The number of flattened points is the kernel's choice, so the first subpath's size is taken
    // from its result and not written as a number.
    const unsigned int m = static_cast<unsigned int>(flat.size());
    if (c.curve_lines.empty()) {
      EXPECT_EQ(cv.pts, c.circle);
      EXPECT_EQ(cv.sizes, Sizes{15});
      EXPECT_EQ(st.pts, flat);
      EXPECT_EQ(st.sizes, Sizes{m});
    } else {
      EXPECT_EQ(cv.pts, cat({c.circle, c.curve_lines}));
      // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
      // 15 is the circle's five anchors at three points each, the start anchor being repeated at
      // the end.
      EXPECT_EQ(cv.sizes, (Sizes{15, 6, 6}));
      EXPECT_EQ(st.pts, cat({flat, c.straight_lines}));
      EXPECT_EQ(st.sizes, (Sizes{m, 2, 2}));
    }
  }
}

TEST(Connectors, ZeroRadiiUseTheKernelsOwnCount) {
  // A 1 x 1 rectangle through AdjustShape: radii 0, the kernel returns 6
  // copies of the centre (10, 10), and no anchor index may pass them.
  struct ZeroCase {
    const char* name;
    flow_sweep::Ops ops;
    Sizes curve_sizes;
    Points straight_lines;  // ex = ey = trunc(0.1464) = 0
  };
  // With zero insets the straight diagonals run from corner to corner, (10, 10) to (11, 11). The
  // or's lines cross at the truncated centre, (10 + 11) / 2 = 10, so its vertical line lies on x =
  // 10.
  const std::vector<ZeroCase> cases = {
      {"connector", ops_of<CShapeFlowConnector>(), {6}, {}},
      {"summing junction", ops_of<CShapeFlowSummingJunction>(), {6, 6, 6}, {{10, 10}, {11, 11}, {10, 11}, {11, 10}}},
      {"or", ops_of<CShapeFlowOR>(), {6, 6, 6}, {{10, 10}, {11, 10}, {10, 11}, {10, 10}}},
  };
  for (const ZeroCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CLiveShape> s = c.ops.make();
    CRect r(0, 0, 100, 100);
    ASSERT_EQ(s->Initialize(&r), 1);
    // The shape is first built at normal size, so this also covers shrinking from a 15 point
    // circle to the 6 point one.
    CRect one(10, 10, 11, 11);
    s->AdjustShape(&one);
    const Poly cv = curve_form(*s);
    ASSERT_EQ(cv.ok, 1);
    EXPECT_EQ(cv.sizes, c.curve_sizes);
    // The curve lines hang on the circle's anchors, so they collapse onto the centre with it: 6 +
    // 6 + 6 = 18 equal points for the shapes with lines.
    EXPECT_EQ(cv.pts, Points(flow_sweep::total(c.curve_sizes), tagPOINT{10, 10}));
    EXPECT_EQ(raw_points(*s), cv.pts);

    const Poly st = straight_form(*s);
    ASSERT_EQ(st.ok, 1);
    // Guards the read of sizes[0] below.
    ASSERT_FALSE(st.sizes.empty());
    const unsigned int m = st.sizes[0];
    ASSERT_GE(m, 1u);
    EXPECT_EQ(slice(st.pts, 0, m), Points(m, tagPOINT{10, 10}));
    // What follows the circle must be just the lines; for the connector both sides are empty.
    EXPECT_EQ(slice(st.pts, m, st.pts.size() - m), c.straight_lines);
  }
}

TEST(Connectors, HeartAndDrop) {
  struct HeartCase {
    const char* name;
    flow_sweep::Ops ops;
    CRect rect;
    Points points;
    CRect container;
  };
  // The heart's containers fit w/8, 3h/8, w - w/8 and y0: on 160 x 160 that is 20, 60, 140 and
  // 130. The outlines hold 21 points for seven anchors and 15 for five, the first anchor repeated
  // at the end.
  const std::vector<HeartCase> cases = {
      // Worked example: a = c = 17, y0 = 130.
      {"heart",
       ops_of<CShapeHeart>(),
       CRect(0, 0, 160, 160),
       {{80, 130},  {80, 130}, {90, 150}, {100, 160}, {120, 160}, {143, 160}, {160, 143},
        {160, 120}, {160, 80}, {120, 40}, {80, 0},    {40, 40},   {0, 80},    {0, 120},
        {0, 143},   {17, 160}, {40, 160}, {60, 160},  {70, 150},  {80, 130},  {80, 130}},
       CRect(20, 60, 140, 130)},
      // Hand-computed on h 90: a 17, c = trunc(10.08) = 10, y0 = 90 - 270/16
      // = 74 (not 90 - 3 * 5), h/4 22, h/16 5, (3h)/8 = 33.
      {"heart odd height",
       ops_of<CShapeHeart>(),
       CRect(0, 0, 160, 90),
       {{80, 74},  {80, 74},  {90, 85},  {100, 90}, {120, 90}, {143, 90}, {160, 80},
        {160, 68}, {160, 45}, {120, 22}, {80, 0},   {40, 22},  {0, 45},   {0, 68},
        {0, 80},   {17, 90},  {40, 90},  {60, 90},  {70, 85},  {80, 74},  {80, 74}},
       CRect(20, 33, 140, 74)},
      // Worked example.
      {"drop",
       ops_of<CShapeDrop>(),
       CRect(0, 0, 160, 120),
       {{80, 120},
        {80, 120},
        {100, 80},
        {160, 60},
        {160, 40},
        {160, 20},
        {140, 0},
        {80, 0},
        {20, 0},
        {0, 20},
        {0, 40},
        {0, 60},
        {60, 80},
        {80, 120},
        {80, 120}},
       CRect(20, 45, 140, 98)},
  };
  for (const HeartCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CLiveShape> s = c.ops.make();
    CRect r = c.rect;
    ASSERT_EQ(s->Initialize(&r), 1);
    EXPECT_EQ(raw_points(*s), c.points);
    CRect got;
    s->GetContainerRect(&got);
    EXPECT_EQ(got, c.container);
    const Poly st = straight_form(*s);
    ASSERT_EQ(st.ok, 1);
    EXPECT_EQ(st.pts, flattened(c.points));

    // The flip code changes nothing: point on t for the heart, b for the drop.
    std::unique_ptr<CLiveShape> f = c.ops.make();
    f->SetFlipHonour(true);
    // The same area with both pairs of edges swapped: (0, 0, 160, 120) becomes (160, 120, 0, 0).
    CRect flipped(c.rect.right, c.rect.bottom, c.rect.left, c.rect.top);
    ASSERT_EQ(f->Initialize(&flipped), 1);
    EXPECT_EQ(raw_points(*f), c.points);
  }
}

// The type number must hold through construction, copying and assignment.
TEST(Connectors, ShapeTypes) {
  const std::vector<std::pair<int, flow_sweep::Ops>> cases = {{48, ops_of<CShapeFlowConnector>()},
                                                              {52, ops_of<CShapeFlowSummingJunction>()},
                                                              {53, ops_of<CShapeFlowOR>()},
                                                              {12, ops_of<CShapeHeart>()},
                                                              {13, ops_of<CShapeDrop>()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::unique_ptr<CLiveShape> s = c.second.make();
    EXPECT_EQ(s->GetShapeType(), c.first);
    EXPECT_EQ(c.second.copy(*s)->GetShapeType(), c.first);
    std::unique_ptr<CLiveShape> t = c.second.make();
    c.second.assign(*t, *s);
    EXPECT_EQ(t->GetShapeType(), c.first);
  }
  // A type passed to the constructor replaces the connector's own 48.
  CShapeFlowConnector hosted(CLiveShape::SHAPETYPE(777));
  EXPECT_EQ(hosted.GetShapeType(), 777);
}

TEST(Connectors, FamilySweep) {
  using flow_sweep::Case;
  // One entry for each subpath in outline order: the circle, then its two lines.
  const std::vector<bool> circle_lines = {true, false, false};
  // The zeros among the counts fall where the number of points varies: flattened curves, and the
  // circle, which has 15 points or 6 at zero radii. Lines have 2 points straight and 6 as curves,
  // and the heart and drop keep 21 and 15.
  const std::vector<Case> cases = {
      {"connector", ops_of<CShapeFlowConnector>(), 48, true, {true}, {0}, {0}, false},
      {"summing junction", ops_of<CShapeFlowSummingJunction>(), 52, true, circle_lines, {0, 2, 2}, {0, 6, 6}, false},
      {"or", ops_of<CShapeFlowOR>(), 53, true, circle_lines, {0, 2, 2}, {0, 6, 6}, false},
      {"heart", ops_of<CShapeHeart>(), 12, true, {true}, {0}, {21}, true},
      {"drop", ops_of<CShapeDrop>(), 13, true, {true}, {0}, {15}, true},
  };
  for (const Case& c : cases) flow_sweep::run(c);
}

}  // namespace
