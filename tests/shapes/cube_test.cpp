/*
 * Checks the cube, folded corner, action and bevel shapes against coordinates worked out by hand.
 * A typical test builds a shape, sets a percent or the flip bit, passes a rectangle to init, and
 * then reads outline, container and glyph, which follow from the depths xs and ys taken from
 * percent and rectangle. A drag stores a new percent, and adjust must follow before the glyph or
 * container shows it. The last tests run the same table of classes over awkward rectangles,
 * extreme percents and shapes that were never initialised, where finishing the calls matters more
 * than the exact result.
 */
#include "pavlshape/cube.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using namespace shape_checks;

// Test access to the action base's frame and the attribute values.
class ActionProbe : public CShapeAction {
 public:
  using CShapeAction::CShapeAction;
  // The caller's arrays need room for 18 points and 6 sizes, since two closed outlines of 5 points
  // and four joins of 2 are written.
  void frame(CPoint* points, unsigned int* sizes, CRect* rect) { _SetBasePolyPolyline(points, sizes, rect); }
  // Copies the first n values, or returns an empty vector while the pointer is null. Nothing
  // checks n against the array's length, so it must not exceed the number of subpaths last built.
  std::vector<std::int32_t> attrs(unsigned int n) const {
    if (subpath_attrs_ == nullptr) return {};
    return std::vector<std::int32_t>(subpath_attrs_, subpath_attrs_ + n);
  }
};

// ---------------------------------------------------------------------------
// Construction, types and defaults

struct Defaults {
  const char* name;
  // Returns an owning raw pointer; the test loop wraps it at once so that it is freed even when an
  // expectation fails.
  std::function<CShapeSmart1Glyph*()> make;
  int type;
  // Compared exactly with the shape's values, so these must be the same float literals and not
  // results of arithmetic.
  float percent, min, max;
  bool curve;
};

TEST(CubeFamily, ConstructorsCarryTypeAndDefaults) {
  const Defaults cases[] = {
      {"cube", [] { return new CShapeCube; }, 6, 0.25f, 0.0f, 0.95f, false},
      {"folded corner", [] { return new CShapeFoldedCorner; }, 8, 0.25f, 0.0f, 0.95f, true},
      {"action", [] { return new CShapeAction(CLiveShape::SHAPETYPE(200)); }, 200, 0.1f, 0.0f, 0.45f, false},
      {"bevel", [] { return new CShapeBevel; }, 7, 0.1f, 0.0f, 0.45f, false},
  };
  for (const Defaults& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CShapeSmart1Glyph> s(c.make());
    EXPECT_EQ(s->GetShapeType(), c.type);
    EXPECT_EQ(s->GetXPercent(), c.percent);
    EXPECT_EQ(s->GetXPercentMin(), c.min);
    EXPECT_EQ(s->GetXPercentMax(), c.max);
    EXPECT_EQ(s->IsCurve(), c.curve ? 1 : 0);
    EXPECT_EQ(s->GetGlyphCnt(), 1u);
  }
  // The action base takes its type from the host; there is no default.
  static_assert(!std::is_default_constructible<CShapeAction>::value, "host supplies the type");
}

// Each percent differs from its class default (0.5 against 0.25, 0.3 against 0.1), so a copy that
// merely ran the default constructor would fail. The action's 300 can only come from the source
// object, as that class has no default type.
TEST(CubeFamily, CopiesKeepTypeAndState) {
  CShapeCube cube;
  cube.SetXPercent(0.5f);
  CShapeCube copy(cube);
  EXPECT_EQ(copy.GetShapeType(), 6);
  EXPECT_EQ(copy.GetXPercent(), 0.5f);
  CShapeBevel bevel;
  CShapeBevel assigned;
  bevel.SetXPercent(0.3f);
  assigned = bevel;
  EXPECT_EQ(assigned.GetShapeType(), 7);
  EXPECT_EQ(assigned.GetXPercent(), 0.3f);
  CShapeAction action(CLiveShape::SHAPETYPE(300));
  CShapeAction action_copy(action);
  EXPECT_EQ(action_copy.GetShapeType(), 300);
}

// ---------------------------------------------------------------------------
// Cube

TEST(Cube, FacesAndContainerOnWorkedRectangle) {
  CShapeCube s;
  init(s, CRect(0, 0, 200, 100));  // xs = 50, ys = 25
  const Subpaths faces = published(s);
  ASSERT_EQ(faces.size(), 3u);
  // Front face: the rectangle less the depth, so its right edge is 200 - 50 = 150 and its bottom
  // edge 100 - 25 = 75. The container below is this same face.
  EXPECT_EQ(faces[0], (Points{{0, 0}, {0, 75}, {150, 75}, {150, 0}, {0, 0}}));
  // Bottom face: joins the front's lower edge at y 75 to the rectangle's bottom edge, which is
  // shortened on the left to start at l + xs = 50. That corner is also where the glyph sits.
  EXPECT_EQ(faces[1], (Points{{0, 75}, {50, 100}, {200, 100}, {150, 75}, {0, 75}}));
  EXPECT_EQ(faces[2], (Points{{150, 0}, {150, 75}, {200, 100}, {200, 25}, {150, 0}}));
  EXPECT_EQ(container(s), CRect(0, 0, 150, 75));
  EXPECT_EQ(glyphs(s), (Points{{50, 100}}));
  // Three closed faces, no attribute values: 15 nodes + 12 midpoints.
  const std::vector<NODETYPE> f = node_flags(s);
  ASSERT_EQ(f.size(), 27u);
  // Each face takes five nodes, so faces start at 0, 5 and 10, and first + 4 is the node that
  // repeats the start. The 12 midpoints come from four edges on each of three faces.
  for (unsigned int first : {0u, 5u, 10u}) {
    EXPECT_EQ(f[first].kind, 0);
    EXPECT_EQ(f[first].closed, 1);
    EXPECT_EQ(f[first].subpathAttribute, 0);
    EXPECT_EQ(f[first + 4].closed, 1);
  }
}

// With the flip-honour bit set the model's sizes take the mirror's sign and
// the faces and flap are drawn with them as they are.
TEST(Cube, HonouredHorizontalFlipGivesANegativeDepth) {
  // hand-computed: raw (94, -3, -7, 48) has flip code 1 and normalises to
  // (-7, -3, 94, 48); width -101, height 51: xs = trunc(-25.25) = -25, ys = trunc(12.75) = 12.
  CShapeCube s;
  // Set before init, because the signs of xs and ys are settled when the sizes are computed.
  s.SetFlipHonour(true);
  init(s, CRect(94, -3, -7, 48));
  const Subpaths faces = published(s);
  ASSERT_EQ(faces.size(), 3u);
  // Subtracting a negative xs moves the right edge outwards: 94 + 25 = 119, beyond the rectangle's
  // own 94. The height keeps its sign, so the bottom is still 48 - 12 = 36.
  EXPECT_EQ(faces[0], (Points{{-7, -3}, {-7, 36}, {119, 36}, {119, -3}, {-7, -3}}));
  EXPECT_EQ(faces[1], (Points{{-7, 36}, {-32, 48}, {94, 48}, {119, 36}, {-7, 36}}));
  EXPECT_EQ(faces[2], (Points{{119, -3}, {119, 36}, {94, 48}, {94, 9}, {119, -3}}));
  EXPECT_EQ(container(s), CRect(-7, -3, 119, 36));
  EXPECT_EQ(glyphs(s), (Points{{-32, 48}}));
  // hand-computed: (-40 + 7) / -101 held as 0.32673267f; xs = trunc(-101 * it) =
  // trunc(-32.9999992) = -32 (not -33), ys = trunc(51 * it) = 16.
  drag(s, -40, 0);
  EXPECT_EQ(s.GetXPercent(), static_cast<float>(33.0 / 101.0));
  // The drag changed only the percent; this call recomputes the sizes. The glyph then lies at -7 -
  // 32 = -39 and the container ends at 94 + 32 = 126 and 48 - 16 = 32.
  adjust(s, CRect(94, -3, -7, 48));
  EXPECT_EQ(glyphs(s), (Points{{-39, 48}}));
  EXPECT_EQ(container(s), CRect(-7, -3, 126, 32));
}

TEST(FoldedCorner, HonouredFlipHalvesNegativeSizesTowardZero) {
  // hand-computed: raw (94, 48, -7, -3), flip code 3: xs = trunc(-25.25) = -25,
  // ys = trunc(-12.75) = -12, x9 = trunc(-22.5) = -22, y9 = trunc(-10.8) = -10;
  // ys / 4 = -3, ys / 2 = -6, xs / 2 = -12, xs / 4 = -6 (toward zero).
  // A = (94, -15), B = (119, -3), D = (119, -15).
  CShapeFoldedCorner s;
  s.SetFlipHonour(true);
  // The container expected below is the one for a wide shape, although the signed width -101 is
  // less than the signed height -51. The choice between wide and tall therefore goes by the
  // normalised rectangle, not the signed sizes.
  init(s, CRect(94, 48, -7, -3));
  const Subpaths out = published(s);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(anchors(out[0]), (Points{{119, -3}, {-7, -3}, {-7, 48}, {94, 48}, {94, -15}}));
  // The control points after B are (r - x9, t + ys / 4) = (94 + 22, -3 - 3) and (r - x9, t + ys /
  // 2) = (116, -9). Those after D are (r - xs / 2, t + y9) = (106, -13) and (r - xs / 4, t + y9) =
  // (100, -13). Rounding down instead of toward zero would shift several of them by one.
  EXPECT_EQ(out[1], (Points{{94, -15},
                            {94, -15},
                            {94, -15},
                            {119, -3},
                            {119, -3},
                            {116, -6},
                            {116, -9},
                            {119, -15},
                            {106, -13},
                            {100, -13},
                            {94, -15},
                            {94, -15}}));
  // w >= h: (l, t + ys, r, b); glyph (r - xs, t)
  EXPECT_EQ(container(s), CRect(-7, -15, 94, 48));
  EXPECT_EQ(glyphs(s), (Points{{119, -3}}));
}

TEST(Cube, ZeroDepthIsThePlainRectangle) {
  CShapeCube s;
  s.SetXPercent(0.0f);
  init(s, CRect(10, 20, 110, 70));
  const Subpaths out = published(s);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], rect_polyline(10, 20, 110, 70));
  EXPECT_EQ(container(s), CRect(10, 20, 110, 70));
}

TEST(Cube, FlatRectangleKeepsThreeFaces) {
  // Only xs decides the fallback: on 100 x 2, xs = 25 and ys = trunc(0.5) = 0.
  CShapeCube s;
  init(s, CRect(0, 0, 100, 2));
  const Subpaths faces = published(s);
  ASSERT_EQ(faces.size(), 3u);
  // With ys = 0 the bottom face collapses onto the line y = 2, yet it is still published.
  EXPECT_EQ(faces[1], (Points{{0, 2}, {25, 2}, {100, 2}, {75, 2}, {0, 2}}));
}

TEST(Cube, GlyphDragClampsToBounds) {
  struct Case {
    const char* name;
    int x;
    float percent;
  } cases[] = {
      {"inside", 100, 0.5f},  // hand-computed: (100 - 0) / 200
      {"beyond right", 400, 0.95f},
      {"left of l", -20, 0.0f},
  };
  // The percent is (x - l) / width before clamping: 400 / 200 = 2 is cut to 0.95 and -20 / 200 =
  // -0.1 is raised to 0. The y of 37 plays no part.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CShapeCube s;
    init(s, CRect(0, 0, 200, 100));
    drag(s, c.x, 37);
    EXPECT_EQ(s.GetXPercent(), c.percent);
  }
}

// ---------------------------------------------------------------------------
// Folded corner

TEST(FoldedCorner, CurveOnWorkedRectangle) {
  CShapeFoldedCorner s;
  init(s, CRect(100, 200, 700, 900));  // xs = 150, ys = 175, x9 = 135, y9 = 157
  EXPECT_EQ(s.HasCurve(), -1);
  const Subpaths out = published(s);
  ASSERT_EQ(out.size(), 2u);
  Points page;
  // A straight edge in curve form has its control points on its ends, so each of the five corners
  // appears three times, 15 points in all.
  for (const tagPOINT& p : Points{{550, 200}, {100, 200}, {100, 900}, {700, 900}, {700, 375}}) {
    page.insert(page.end(), 3, p);
  }
  EXPECT_EQ(out[0], page);
  EXPECT_EQ(out[1], (Points{{700, 375},
                            {700, 375},
                            {700, 375},
                            {550, 200},
                            {550, 200},
                            {565, 243},
                            {565, 287},
                            {550, 375},
                            {625, 357},
                            {663, 357},
                            {700, 375},
                            {700, 375}}));
  // Both subpaths carry attribute 1: page's first node 0, flap's after 13 page nodes.
  const std::vector<NODETYPE> f = node_flags(s);
  EXPECT_EQ(f[0].subpathAttribute, 1);
  EXPECT_EQ(f[0].closed, 0);  // the page is open
  // The page's 15 curve points include a leading and a trailing control point that belong to no
  // segment; without them 13 nodes remain, so the flap starts at index 13.
  EXPECT_EQ(f[13].subpathAttribute, 1);
  EXPECT_EQ(f[13].closed, 1);
  EXPECT_EQ(container(s), CRect(100, 200, 550, 900));  // w < h: r - xs
  EXPECT_EQ(glyphs(s), (Points{{550, 200}}));
}

TEST(FoldedCorner, StraightFormFlattensTheFlap) {
  CShapeFoldedCorner s;
  init(s, CRect(100, 200, 700, 900));
  const Subpaths out = convert(s, false);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], (Points{{550, 200}, {100, 200}, {100, 900}, {700, 900}, {700, 375}}));
  const Points& flap = out[1];
  ASSERT_GE(flap.size(), 5u);
  // A, B, then the flattened curve from B over D back to A.
  EXPECT_EQ(flap[0], (tagPOINT{700, 375}));
  EXPECT_EQ(flap[1], (tagPOINT{550, 200}));
  // B appears twice because the straight edge from A ends there and the curve starts there.
  EXPECT_EQ(flap[2], (tagPOINT{550, 200}));
  EXPECT_EQ(flap.back(), (tagPOINT{700, 375}));
  bool has_d = false;
  // All control points of the flap lie within x 550 to 700 and y 200 to 375. A Bezier curve stays
  // inside the hull of its control points, so no flattened point may leave that box.
  for (const tagPOINT& p : flap) {
    has_d = has_d || p == tagPOINT{550, 375};
    EXPECT_TRUE(p.x >= 550 && p.x <= 700 && p.y >= 200 && p.y <= 375) << p.x << ", " << p.y;
  }
  EXPECT_TRUE(has_d) << "the inner corner D is a corner of the flattened flap";
}

TEST(FoldedCorner, ZeroDepthIsThePlainRectangleInBothModes) {
  CShapeFoldedCorner s;
  s.SetXPercent(0.0f);
  init(s, CRect(0, 0, 90, 30));
  const Subpaths curve = convert(s, true);
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_EQ(curve[0], rect_curve(0, 0, 90, 30));
  const Subpaths line = convert(s, false);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0], rect_polyline(0, 0, 90, 30));
}

TEST(FoldedCorner, GlyphMovesAlongTheTop) {
  struct Case {
    const char* name;
    int x;
    float percent;
  } cases[] = {
      {"half way", 400, 0.5f},  // hand-computed: (700 - 400) / 600
      {"left of l", 0, 0.95f},
      {"right of r", 800, 0.0f},
  };
  // Here the percent is measured from the right edge, (r - x) / width, so dragging left deepens
  // the fold. x = 0 gives 700 / 600, clamped to 0.95, and x = 800 gives a negative value, clamped
  // to 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CShapeFoldedCorner s;
    init(s, CRect(100, 200, 700, 900));
    drag(s, c.x, 555);
    EXPECT_EQ(s.GetXPercent(), c.percent);
  }
  CShapeFoldedCorner s;
  init(s, CRect(100, 200, 700, 900));
  drag(s, 400, 555);
  adjust(s, CRect(100, 200, 700, 900));
  EXPECT_EQ(glyphs(s), (Points{{400, 200}}));  // r - 300, on t
}

TEST(FoldedCorner, WideContainerDropsTheFlapDepth) {
  CShapeFoldedCorner s;
  init(s, CRect(0, 0, 200, 100));  // ys = 25
  // A shape at least as wide as it is high loses ys from the top and keeps its full width; a
  // taller one loses xs from the right, as in the worked rectangle above.
  EXPECT_EQ(container(s), CRect(0, 25, 200, 100));
}

// ---------------------------------------------------------------------------
// Action and bevel

TEST(Action, SizesOnTheShorterSideAndRendersTheRectangle) {
  CShapeAction s(CLiveShape::SHAPETYPE(190));
  init(s, CRect(0, 0, 400, 100));  // m = 100, xs = ys = 10
  EXPECT_EQ(container(s), CRect(10, 10, 390, 90));
  EXPECT_EQ(glyphs(s), (Points{{10, 100}}));
  // The base class draws only the outer rectangle; the inset of 10 shows in the container and
  // glyph but not in the outline.
  const Subpaths out = published(s);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], rect_polyline(0, 0, 400, 100));
  // The divisor is the shorter side, 100, not the width of 400, so x = 45 lands exactly on the
  // maximum and x = 90 is clamped back to it.
  drag(s, 45, 0);  // (45 - 0) / 100
  EXPECT_EQ(s.GetXPercent(), 0.45f);
  drag(s, 90, 0);
  EXPECT_EQ(s.GetXPercent(), 0.45f);
}

TEST(Action, FrameUsesTheGivenRectangle) {
  ActionProbe s(CLiveShape::SHAPETYPE(191));
  init(s, CRect(0, 0, 400, 100));  // xs = ys = 10
  CPoint pts[18];
  unsigned int sizes[6] = {};
  // Lies far from the init rectangle, so a corner taken from the stored rectangle instead of the
  // argument would stand out.
  CRect other(1000, 2000, 1100, 2300);
  s.frame(pts, sizes, &other);
  const Points expected = {
      {1000, 2300}, {1100, 2300}, {1100, 2000}, {1000, 2000}, {1000, 2300},  // outer
      {1010, 2290}, {1090, 2290}, {1090, 2010}, {1010, 2010}, {1010, 2290},  // inner
      {1000, 2300}, {1010, 2290}, {1000, 2000}, {1010, 2010},                // joins at (l, b), (l, t)
      {1100, 2000}, {1090, 2010}, {1100, 2300}, {1090, 2290},                // joins at (r, t), (r, b)
  };
  EXPECT_EQ(to_points(pts, 18), expected);
  EXPECT_EQ(std::vector<unsigned int>(sizes, sizes + 6), (std::vector<unsigned int>{5, 5, 2, 2, 2, 2}));
  EXPECT_EQ(s.attrs(6), (std::vector<std::int32_t>{1, 1, 1, 1, 1, 1}));
}

TEST(Action, HonouredFlipSignsTheInsets) {
  struct Case {
    const char* name;
    CRect raw;
    CRect container;
  } cases[] = {
      // m = 100, p = 0.1: a negated member gives -10 on its axis.
      {"horizontal", CRect(400, 0, 0, 100), CRect(-10, 10, 410, 90)},
      {"vertical", CRect(0, 100, 400, 0), CRect(10, -10, 390, 110)},
      {"both", CRect(400, 100, 0, 0), CRect(-10, -10, 410, 110)},
  };
  // The container is (l + xs, t + ys, r - xs, b - ys), so an inset of -10 pushes both edges of its
  // axis outwards: 0 to 400 becomes -10 to 410. The plain shape gets the same raw rectangle
  // without the bit and keeps positive insets.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CShapeAction s(CLiveShape::SHAPETYPE(192));
    s.SetFlipHonour(true);
    init(s, c.raw);
    EXPECT_EQ(container(s), c.container);
    CShapeAction plain(CLiveShape::SHAPETYPE(192));
    init(plain, c.raw);
    EXPECT_EQ(container(plain), CRect(10, 10, 390, 90));
  }
}

TEST(Bevel, FrameOnWorkedRectangle) {
  CShapeBevel s;
  init(s, CRect(0, 0, 400, 100));
  const Subpaths out = published(s);
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[0], (Points{{0, 100}, {400, 100}, {400, 0}, {0, 0}, {0, 100}}));
  EXPECT_EQ(out[1], (Points{{10, 90}, {390, 90}, {390, 10}, {10, 10}, {10, 90}}));
  EXPECT_EQ(out[2], (Points{{0, 100}, {10, 90}}));
  EXPECT_EQ(out[3], (Points{{0, 0}, {10, 10}}));
  EXPECT_EQ(out[4], (Points{{400, 0}, {390, 10}}));
  EXPECT_EQ(out[5], (Points{{400, 100}, {390, 90}}));
  EXPECT_EQ(container(s), CRect(10, 10, 390, 90));
  // Every subpath's first node carries attribute 1; the joins are open.
  const std::vector<NODETYPE> f = node_flags(s);
  // The starts follow from the subpath lengths 5, 5, 2, 2, 2, 2 added up.
  for (unsigned int first : {0u, 5u, 10u, 12u, 14u, 16u}) EXPECT_EQ(f[first].subpathAttribute, 1) << first;
  EXPECT_EQ(f[10].closed, 0);
  EXPECT_EQ(f[0].closed, 1);
}

// Unlike the cube and folded corner, the bevel has no plain-rectangle fallback: the inner outline
// falls on the outer one and every join shrinks to a single repeated point.
TEST(Bevel, ZeroInsetKeepsAllSixSubpaths) {
  CShapeBevel s;
  s.SetXPercent(0.0f);
  init(s, CRect(0, 0, 400, 100));
  const Subpaths out = published(s);
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[1], out[0]);
  for (std::size_t j = 2; j < 6; ++j) EXPECT_EQ(out[j][0], out[j][1]) << j;
}

// ---------------------------------------------------------------------------
// Every class on awkward rectangles

struct Sweep {
  const char* name;
  Copier copier;
  unsigned int glyphs;
  unsigned int subpaths;     // when the adjustment leaves something to draw
  // Must hold at least as many entries as subpaths, because check_outline indexes it by subpath
  // number.
  std::vector<bool> closed;  // per subpath
};

// T has to be named by hand and must be the class that make creates, since make alone does not
// tell copier_with which type to copy.
template <class T, class Make>
Sweep sweep_case(const char* name, Make make, unsigned int glyph_count, unsigned int subpaths,
                 std::vector<bool> closed) {
  return {name, copier_with<T>(make), glyph_count, subpaths, std::move(closed)};
}

std::vector<Sweep> sweep_cases() {
  return {
      sweep_case<CShapeCube>("cube", [] { return new CShapeCube; }, 1, 3, {true, true, true}),
      sweep_case<CShapeFoldedCorner>("folded corner", [] { return new CShapeFoldedCorner; }, 1, 2, {false, true}),
      sweep_case<CShapeAction>("action", [] { return new CShapeAction(CLiveShape::SHAPETYPE(150)); }, 1, 1, {true}),
      sweep_case<CShapeBevel>("bevel", [] { return new CShapeBevel; }, 1, 6, {true, true, false, false, false, false}),
  };
}

// Returns void because the ASSERT macros leave a function with a plain return. A failed one ends
// only this call, not the calling test.
void check_outline(const Subpaths& out, const Sweep& c, bool curve) {
  ASSERT_FALSE(out.empty());
  // One subpath from a class that normally has more marks the fallback. The action normally has
  // exactly one, so its rectangle goes through the general checks below.
  if (out.size() == 1 && c.subpaths != 1) {
    // The fallback: the plain rectangle.
    EXPECT_EQ(out[0].size(), curve ? 15u : 5u);
    EXPECT_EQ(out[0].front(), out[0].back());
    return;
  }
  ASSERT_EQ(out.size(), c.subpaths);
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_FALSE(out[i].empty());
    if (curve) {
      EXPECT_EQ(out[i].size() % 3, 0u) << i;
    }
    // Only closed subpaths are tested. An open one may still end where it starts, as the bevel's
    // joins do at zero inset, so the opposite must not be asserted.
    if (c.closed[i]) {
      EXPECT_EQ(out[i].front(), out[i].back()) << i;
    }
  }
}

TEST(CubeFamily, EveryClassOnAwkwardRectangles) { sweep_awkward_rects(sweep_cases(), check_outline); }

// Percents set unclamped through the glyph interface reach the sizes at the
// next resize; nothing may overflow, whatever the value.
TEST(CubeFamily, UnclampedGlyphPercentsStaySafe) {
  for (const Sweep& c : sweep_cases()) {
    for (float v : wild_percents()) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(v));
      std::unique_ptr<CLiveShape> s(c.copier.make());
      s->SetGlyphPercent(0, 0, v);
      // NaN never equals itself, so it needs its own check; every other value must come back
      // unchanged, which shows that this setter does not clamp.
      EXPECT_TRUE(std::isnan(v) ? std::isnan(s->GetGlyphPercent(0, 0)) : s->GetGlyphPercent(0, 0) == v);
      // Must come after the percent is set, since this is where the stored value is multiplied by
      // the rectangle's size, here 2 * kShapeCoordMax on each axis.
      init(*s, CRect(-kShapeCoordMax, -kShapeCoordMax, kShapeCoordMax, kShapeCoordMax));
      convert(*s, false);
      convert(*s, true);
      CRect r;
      s->GetContainerRect(&r);
      glyphs(*s);
    }
  }
}

TEST(CubeFamily, GlyphPercentInterface) {
  for (const Sweep& c : sweep_cases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CLiveShape> s(c.copier.make());
    EXPECT_EQ(s->GetGlyphDof(0), 1);
    // These shapes have a single glyph with a single percent, so glyph 1 has no degrees of
    // freedom, and asking for glyph 1 or axis 1 gives 0.
    EXPECT_EQ(s->GetGlyphDof(1), 0);
    EXPECT_EQ(s->GetGlyphPercent(0, 0), s->GetXPercent());
    EXPECT_EQ(s->GetGlyphPercentMax(0, 0), s->GetXPercentMax());
    EXPECT_EQ(s->GetGlyphPercent(1, 0), 0.0f);
    EXPECT_EQ(s->GetGlyphPercent(0, 1), 0.0f);
    // SetXPercent turns NaN into the minimum, whereas SetGlyphPercent stores it as it is.
    s->SetXPercent(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(s->GetXPercent(), s->GetXPercentMin());
  }
}

// Shapes used before their first Initialize see the rectangle (0, 0, 0, 0).
TEST(CubeFamily, UninitialisedShapesAreSafe) {
  for (const Sweep& c : sweep_cases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CLiveShape> s(c.copier.make());
    convert(*s, false);
    convert(*s, true);
    CRect r;
    s->GetContainerRect(&r);
    CPoint pt(50, 50);
    // The rectangle has no width here, so a percent taken as distance over width would divide by
    // zero. No result is checked; the calls only have to return.
    s->DragGlyph(0, &pt);
  }
}

}  // namespace
