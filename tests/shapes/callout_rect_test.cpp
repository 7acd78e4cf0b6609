/*
 * Drives a rectangular callout, whose wedge points at a draggable tip, through its straight and
 * rounded outlines and compares exact integer points. A test builds the shape from a type number,
 * calls Initialize with a host rectangle, normally drags glyph 0 to the tip, and then reads the
 * octant or the converted points. Initialize comes first because it sets the body and leaves the
 * tip at (0, 0). The octant links the two halves: it picks the side that carries the wedge and so
 * fixes the index of each wedge point in the outline.
 */
#include "pavlshape/callout_rect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pavlshape/alloc.h"
#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using namespace shape_checks;

class RectProbe : public CShapeCalloutRect {
 public:
  // Takes a plain number so that tests can also build types such as 0 or 76, which must act as
  // straight callouts.
  explicit RectProbe(std::int32_t type) : CShapeCalloutRect(CLiveShape::SHAPETYPE(type)) {}
  OCTANT octant() { return _GetOctant(); }
  Points polyline() {
    return converted_points([this](CPoint** p, unsigned int* n) { return _ConvertToPolyline(p, n); });
  }
  Points polycurve() {
    return converted_points([this](CPoint** p, unsigned int* n) { return _ConvertToPolycurve(p, n); });
  }
};

// Host (100, 200, 700, 500) -> body (220, 290, 700, 500): w = 480, h = 210,
// centre (mx, my) = (921 / 2, 791 / 2) = (460, 395).
// hand-computed: round(0.2 * 480) = 96, round(0.425 * 480) = 204,
// round(0.2 * 210) = 42, round(0.425 * 210) = round(89.25) = 89.
CRect host() { return CRect(100, 200, 700, 500); }

// Eight straight points are four corners, three wedge points and the first corner repeated. The
// rounded 36 are twelve anchors, nine of the body and three of the wedge, with three points each.
TEST(CalloutRect, TypeSeventyFiveIsTheRoundedVariant) {
  for (std::int32_t type : {75, 74, 76, 0}) {
    SCOPED_TRACE(type);
    RectProbe s(type);
    EXPECT_EQ(s.GetShapeType(), CLiveShape::SHAPETYPE(type));
    EXPECT_EQ(s.GetGlyphCnt(), 1u);
    EXPECT_EQ(s.IsCurve(), type == 75 ? 1 : 0);
    CRect r = host();
    ASSERT_EQ(s.Initialize(&r), 1);
    // Straight: 8 points; rounded: 36 curve points.
    EXPECT_EQ(raw_points(s).size(), type == 75 ? 36u : 8u);
    CRect container;
    s.GetContainerRect(&container);
    EXPECT_EQ(container, CRect(220, 290, 700, 500));
  }
}

// The outline runs down the left side, along the bottom, up the right side and back along the top,
// so the wedge's base points must follow that direction: 332 before 379 on the left, 379 before
// 332 on the right. The base lies 0.2 to 0.425 of the side from the nearer corner: 290 + 42 = 332
// and 290 + 89 = 379 in the upper half, 500 - 42 = 458 and 500 - 89 = 411 in the lower.
TEST(CalloutRect, WedgeForEveryOctant) {
  struct Case {
    const char* name;
    CPoint tip;
    CShapeCalloutRect::OCTANT octant;
    Points outline;
  };
  const CPoint lt(220, 290), lb(220, 500), rb(700, 500), rt(700, 290);
  // Each tip's octant by the comparisons of the octant table with
  // (l - mx, t - my, r - mx, b - my) = (-240, -105, 240, 105).
  const Case cases[] = {
      {"0: right side, upper half",
       {1000, 300},
       CShapeCalloutRect::kOctantRightTop,
       {lt, lb, rb, {700, 379}, {1000, 300}, {700, 332}, rt, lt}},
      {"1: top side, right half",
       {600, 0},
       CShapeCalloutRect::kOctantTopRight,
       {lt, lb, rb, rt, {604, 290}, {600, 0}, {496, 290}, lt}},
      {"2: top side, left half",
       {50, 150},
       CShapeCalloutRect::kOctantTopLeft,
       {lt, lb, rb, rt, {424, 290}, {50, 150}, {316, 290}, lt}},
      {"3: left side, upper half",
       {0, 300},
       CShapeCalloutRect::kOctantLeftTop,
       {lt, {220, 332}, {0, 300}, {220, 379}, lb, rb, rt, lt}},
      {"4: left side, lower half",
       {0, 450},
       CShapeCalloutRect::kOctantLeftBottom,
       {lt, {220, 411}, {0, 450}, {220, 458}, lb, rb, rt, lt}},
      {"5: bottom side, left half",
       {300, 1000},
       CShapeCalloutRect::kOctantBottomLeft,
       {lt, lb, {316, 500}, {300, 1000}, {424, 500}, rb, rt, lt}},
      {"6: bottom side, right half",
       {600, 1000},
       CShapeCalloutRect::kOctantBottomRight,
       {lt, lb, {496, 500}, {600, 1000}, {604, 500}, rb, rt, lt}},
      {"7: right side, lower half",
       {1000, 450},
       CShapeCalloutRect::kOctantRightBottom,
       {lt, lb, rb, {700, 458}, {1000, 450}, {700, 411}, rt, lt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectProbe s(74);
    CRect r = host();
    ASSERT_EQ(s.Initialize(&r), 1);
    drag(s, c.tip);
    EXPECT_EQ(s.octant(), c.octant);
    EXPECT_EQ(raw_points(s), c.outline);
  }
}

// Pins which side wins when a comparison is equal. A zero x offset counts as left and a zero y
// offset as lower. On a diagonal the left or right side wins in the upper half, but the bottom
// side wins in the lower half.
TEST(CalloutRect, OctantTies) {
  struct Case {
    const char* name;
    CPoint tip;
    CShapeCalloutRect::OCTANT octant;
  };
  const Case cases[] = {
      {"centre", {460, 395}, CShapeCalloutRect::kOctantBottomLeft},
      {"just above the centre", {460, 394}, CShapeCalloutRect::kOctantTopLeft},
      {"just right of the centre", {461, 395}, CShapeCalloutRect::kOctantRightBottom},
      {"straight up, far", {460, -100000}, CShapeCalloutRect::kOctantTopLeft},
      {"straight down, far", {460, 100000}, CShapeCalloutRect::kOctantBottomLeft},
      {"level, far left", {-100000, 395}, CShapeCalloutRect::kOctantLeftBottom},
      {"level, far right", {100000, 395}, CShapeCalloutRect::kOctantRightBottom},
      // On the diagonals toward the four corners (offsets +-240, +-105).
      {"diagonal to (r, t)", {700, 290}, CShapeCalloutRect::kOctantRightTop},
      {"diagonal to (l, t)", {220, 290}, CShapeCalloutRect::kOctantLeftTop},
      {"diagonal to (l, b)", {220, 500}, CShapeCalloutRect::kOctantBottomLeft},
      {"diagonal to (r, b)", {700, 500}, CShapeCalloutRect::kOctantBottomRight},
      {"diagonal to (r, t), far", {460 + 240 * 100, 395 - 105 * 100}, CShapeCalloutRect::kOctantRightTop},
      // Right after Initialize the tip is (0, 0): offsets (-460, -395).
      {"origin", {0, 0}, CShapeCalloutRect::kOctantTopLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectProbe s(74);
    CRect r = host();
    ASSERT_EQ(s.Initialize(&r), 1);
    // The origin case skips the drag, so it tests the tip that Initialize itself leaves behind.
    if (c.tip != CPoint(0, 0)) drag(s, c.tip);
    EXPECT_EQ(s.octant(), c.octant);
  }
}

// Each anchor is stored as incoming control, anchor, outgoing control. Where a straight edge meets
// an anchor, the control equals the anchor; at a corner it moves by k, as in 458 + 23 = 481 and
// 262 - 23 = 239. Wedge points repeat three times, which keeps their edges straight.
TEST(CalloutRect, RoundedOutline) {
  RectProbe s(75);
  CRect r = host();
  ASSERT_EQ(s.Initialize(&r), 1);
  drag(s, CPoint(50, 150));
  // hand-computed: c = round(0.2 * 210) = 42, k = round(42 * 0.552141) = 23;
  // octant 2, so the wedge (424, 290), tip, (316, 290) sits on side t.
  const Points expected = {
      {220, 332}, {220, 332}, {220, 332},  // 1
      {220, 458}, {220, 458}, {220, 481},  // 2
      {239, 500}, {262, 500}, {262, 500},  // 3
      {658, 500}, {658, 500}, {681, 500},  // 4
      {700, 481}, {700, 458}, {700, 458},  // 5
      {700, 332}, {700, 332}, {700, 309},  // 6
      {681, 290}, {658, 290}, {658, 290},  // 7
      {424, 290}, {424, 290}, {424, 290},  // wedge
      {50, 150},  {50, 150},  {50, 150},   //
      {316, 290}, {316, 290}, {316, 290},  //
      {262, 290}, {262, 290}, {239, 290},  // 8
      {220, 309}, {220, 332}, {220, 332},  // 9
  };
  EXPECT_EQ(raw_points(s), expected);
  EXPECT_EQ(s.polycurve(), expected);
  // In curve mode the straight converters hand out the curve's points.
  EXPECT_EQ(s.polyline(), expected);
  const Conversion straight = converted(s, false);
  EXPECT_EQ(straight.points, expected);
  EXPECT_EQ(straight.sizes, std::vector<unsigned int>{36});

  tagPOINT* nodes = nullptr;
  NODETYPE* flags = nullptr;
  // (36 - 2) nodes and 11 segment midpoints.
  ASSERT_EQ(s.GetShape(&nodes, &flags), 45u);
  EXPECT_EQ(flags[0].closed, 1);
  // Index 33 is the last of the 34 outline nodes, so both ends of the subpath carry the closed
  // mark.
  EXPECT_EQ(flags[33].closed, 1);
}

TEST(CalloutRect, WedgeOnEachSideOfTheRoundedBody) {
  // Each wedge's three anchors sit between the corners of its side.
  struct Case {
    CPoint tip;
    // Three times the number of body anchors before the wedge, e.g. 15 after anchor 5.
    unsigned int wedge_at;  // index of the first wedge point
    CPoint first;
  };
  const Case cases[] = {
      {{0, 300}, 3, {220, 332}},      // side l: after anchor 1
      {{300, 1000}, 9, {316, 500}},   // side b: after anchor 3
      {{1000, 450}, 15, {700, 458}},  // side r: after anchor 5
      {{600, 0}, 21, {604, 290}},     // side t: after anchor 7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.tip));
    RectProbe s(75);
    CRect r = host();
    ASSERT_EQ(s.Initialize(&r), 1);
    drag(s, c.tip);
    const Points out = raw_points(s);
    ASSERT_EQ(out.size(), 36u);
    for (unsigned int i = 0; i < 3; ++i) EXPECT_EQ(out[c.wedge_at + i], c.first);
    for (unsigned int i = 3; i < 6; ++i) EXPECT_EQ(out[c.wedge_at + i], c.tip);
    EXPECT_EQ(out.front(), CPoint(220, 332));
    // Index 34 is the anchor of the last triple; it must return to the start whichever side holds
    // the wedge.
    EXPECT_EQ(out[34], CPoint(220, 332));
  }
}

TEST(CalloutRect, StraightCalloutStillOffersItsCurve) {
  // A straight callout asked for curves gets the rounded outline.
  RectProbe s(74);
  CRect r = host();
  ASSERT_EQ(s.Initialize(&r), 1);
  CPoint* pts = nullptr;
  unsigned int* sz = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(s._ConvertToPolyPolycurve(&pts, &sz, &n), 1);
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(sz[0], 36u);
  EXPECT_EQ(pts[0], CPoint(220, 332));
  // The caller owns both arrays and releases each with ShapeFree.
  ShapeFree(pts);
  ShapeFree(sz);
  // Asking for the curve must not switch the shape itself to curve mode.
  EXPECT_EQ(converted(s, false).points.size(), 8u);
}

// The tip is kept in absolute coordinates, so moving the body can change the octant while the tip
// stays put.
TEST(CalloutRect, TheTipDoesNotFollowTheBody) {
  RectProbe s(74);
  CRect r = host();
  ASSERT_EQ(s.Initialize(&r), 1);
  // Right after Initialize the tip is (0, 0): octant 2.
  EXPECT_EQ(raw_points(s),
            (Points{{220, 290}, {220, 500}, {700, 500}, {700, 290}, {424, 290}, {0, 0}, {316, 290}, {220, 290}}));
  drag(s, CPoint(1000, 450));
  CRect moved(1100, 1200, 1700, 1500);  // body (1220, 1290, 1700, 1500)
  s.AdjustShape(&moved);
  CPoint* g = nullptr;
  ASSERT_EQ(s.GetGlyphPts(&g), 1u);
  EXPECT_EQ(g[0], CPoint(1000, 450));
  // Now the tip is left of and above the body's centre (1460, 1395):
  // offsets (-460, -945) against the corner (-240, -105): octant 2.
  EXPECT_EQ(s.octant(), CShapeCalloutRect::kOctantTopLeft);
  // Starts at 7 so that the 0 expected below can only come from PtInGlyph.
  unsigned int glyph = 7;
  // Four units off the tip on both axes, which must still count as a hit.
  CPoint at(1004, 454);
  EXPECT_EQ(s.PtInGlyph(&at, &glyph), kGlyphAdjust);
  EXPECT_EQ(glyph, 0u);
  // Only glyph 0 exists: other indices move nothing.
  drag(s, CPoint(5, 5));
  s.DragGlyph(1, &at);
  // In octant 2 the tip is point 5, after four corners and one base point. Had glyph 1 been
  // accepted, (1004, 454) would appear here.
  EXPECT_EQ(raw_points(s)[5], CPoint(5, 5));
}

TEST(CalloutRect, CopiesAreIndependent) {
  RectProbe src(75);
  CRect r = host();
  ASSERT_EQ(src.Initialize(&r), 1);
  drag(src, CPoint(50, 150));
  RectProbe copy(src);
  EXPECT_EQ(copy.IsCurve(), 1);
  EXPECT_EQ(copy.GetShapeType(), CLiveShape::SHAPETYPE(75));
  EXPECT_EQ(raw_points(copy), raw_points(src));
  drag(copy, CPoint(1000, 450));
  // With the wedge on top the tip's triple starts at 21 + 3 = 24. In the copy the wedge moves to
  // the right side and starts at 15, where the source has (700, 332).
  EXPECT_EQ(raw_points(src)[24], CPoint(50, 150));
  EXPECT_EQ(raw_points(copy)[15], CPoint(700, 458));

  // Starts out straight, so the curve mode seen after the assignment must come from the source.
  RectProbe assigned(74);
  assigned = src;
  EXPECT_EQ(assigned.IsCurve(), 1);
  EXPECT_EQ(raw_points(assigned), raw_points(src));
  RectProbe& self = assigned;
  // Self-assignment must leave the outline intact.
  assigned = self;
  EXPECT_EQ(raw_points(assigned), raw_points(src));
}

}  // namespace
