/*
 * Checks how a shape's converted outline becomes a node list of points and flags, and how the
 * shared converters flatten or wrap a single curve. Scripted feeds chosen subpaths through the
 * converter overrides, and render sizes the shape and copies the result out. The list holds the
 * nodes of all subpaths first, then one midpoint per segment with zero flags. Curve input has
 * three points per anchor: incoming control, anchor, outgoing control. The first and last points
 * of a subpath are dropped, so n anchors give 3n - 2 nodes.
 */
#include "pavlshape/smart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "core/alloc_p.h"
#include "core/numeric_p.h"
#include "pavlshape/alloc.h"
#include "support.h"

namespace {

// Lets a test check how many points an array has room for, not just how many it was said to hold.
std::size_t capacity_of_points(const CPoint* p) { return pavlshape::detail::capacity_of(p); }

// A shape whose converter output is set by the test, in the mode it asks for.
class Scripted : public CShapeSmart {
 public:
  // The mode decides which of the two converter overrides the base class calls; both end in emit,
  // so the same subpaths can be tried as lines or as curves.
  explicit Scripted(bool curve) : CShapeSmart(CLiveShape::SHAPETYPE(0)) { set_curve_mode(curve); }
  std::vector<std::vector<tagPOINT>> subpaths;
  std::vector<std::int32_t> attrs;
  bool fail = false;

  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* count) override {
    return emit(points, sizes, count);
  }
  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* count) override {
    return emit(points, sizes, count);
  }

 private:
  // Stands in for a real conversion. Both arrays come from ShapeAlloc and pass to the caller, and
  // the outputs are cleared first so that a failure hands out nothing.
  int emit(CPoint** points, unsigned int** sizes, unsigned int* count) {
    *points = nullptr;
    *sizes = nullptr;
    *count = 0;
    if (fail) return 0;
    std::size_t total = 0;
    for (const auto& s : subpaths) total += s.size();
    *points = static_cast<CPoint*>(ShapeAlloc(total * sizeof(CPoint)));
    *sizes = static_cast<unsigned int*>(ShapeAlloc(subpaths.size() * sizeof(unsigned int)));
    // The points of all subpaths lie in one flat array, so k runs on across subpaths and only the
    // sizes tell where each one ends.
    std::size_t k = 0;
    for (std::size_t s = 0; s < subpaths.size(); ++s) {
      (*sizes)[s] = static_cast<unsigned int>(subpaths[s].size());
      for (const tagPOINT& p : subpaths[s]) (*points)[k++] = CPoint(p.x, p.y);
    }
    *count = static_cast<unsigned int>(subpaths.size());
    // An empty list leaves the attributes the shape already holds untouched. The copy test relies
    // on this to see what a copy brought with it.
    if (!attrs.empty()) set_subpath_attributes(attrs.data(), static_cast<unsigned int>(attrs.size()));
    return 1;
  }
};

struct NodeList {
  Points pts;
  std::vector<unsigned> flags;
};

// Copies the nodes out, so the result stays valid when the shape is rendered again or its arrays
// are replaced. The result of Initialize is not checked, because one test makes the conversion
// fail.
NodeList render(Scripted& s) {
  CRect r(0, 0, 100, 100);
  s.Initialize(&r);
  tagPOINT* p = nullptr;
  NODETYPE* f = nullptr;
  const unsigned int n = s.GetShape(&p, &f);
  NodeList out;
  for (unsigned int i = 0; i < n; ++i) {
    out.pts.push_back(p[i]);
    out.flags.push_back(flag_byte(f[i]));
  }
  return out;
}

// Puts both controls of each anchor on the anchor itself, which is how a curve describes straight
// segments with zero-length handles.
Points triplets(const Points& anchors) {
  Points out;
  for (const tagPOINT& a : anchors) out.insert(out.end(), 3, a);
  return out;
}

// Flag bytes: kind << 6 | continuity << 4 | closed << 3 | attribute << 1.
constexpr unsigned kMove = 0x00, kLine = 0x40, kCurve = 0x80, kControl = 0xC0, kSmooth = 0x10, kClosed = 0x08;

TEST(NodeListStraight, ClosedQuadrilateral) {
  Scripted s(false);
  s.subpaths = {{{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}};
  const NodeList n = render(s);
  // Five nodes are followed by four midpoints, the first being halfway from (0, 0) to (10, 0). The
  // subpath counts as closed because its ends coincide, and both end nodes carry the flag.
  EXPECT_EQ(n.pts, (Points{{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}, {5, 0}, {10, 3}, {5, 6}, {0, 3}}));
  EXPECT_EQ(n.flags, (std::vector<unsigned>{kMove | kClosed, kLine, kLine, kLine, kLine | kClosed, 0, 0, 0, 0}));
  EXPECT_EQ(s.IsCurve(), 0);
  EXPECT_EQ(s.HasCurve(), 0);
}

TEST(NodeListStraight, TwoSubpathsWithAttributes) {
  Scripted s(false);
  s.subpaths = {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, {{-3, 0}, {0, 0}}};
  s.attrs = {1, 0};
  const NodeList n = render(s);
  // Seven nodes, 5 + 2, then five midpoints, 4 + 1; no midpoint joins one subpath to the next.
  ASSERT_EQ(n.pts.size(), 12u);
  EXPECT_EQ(n.flags[0], kMove | kClosed | 0x02u);
  EXPECT_EQ(n.flags[5], kMove);  // open subpath, attribute 0
  EXPECT_EQ(n.flags[6], kLine);
  EXPECT_EQ(n.pts[11], (tagPOINT{-1, 0}));  // (-3 + 0) / 2 truncates toward zero
  unsigned int* sizes = nullptr;
  ASSERT_EQ(s.GetSubpathNum(&sizes), 2u);
  EXPECT_EQ(sizes[0], 5u);
  EXPECT_EQ(sizes[1], 2u);
}

TEST(NodeListStraight, ShortAttributeArrayReadsZero) {
  Scripted s(false);
  s.subpaths = {{{0, 0}, {1, 1}}, {{5, 5}, {6, 6}}, {{7, 7}}};
  // One attribute for three subpaths: the others must read as 0 rather than from past the end of
  // the array. The value 3 shows up as the single attribute bit.
  s.attrs = {3};
  const NodeList n = render(s);
  ASSERT_EQ(n.pts.size(), 5u + 2u);
  EXPECT_EQ(n.flags[0], kMove | 0x02u);
  EXPECT_EQ(n.flags[2], kMove);
  EXPECT_EQ(n.flags[4], kMove | kClosed);  // a one-point subpath: its ends coincide
}

TEST(NodeListCurve, RectangleControlsAreRepaired) {
  Scripted s(true);
  s.subpaths = {triplets({{0, 0}, {90, 0}, {90, 30}, {0, 30}, {0, 0}})};
  const NodeList n = render(s);
  // Fifteen input points lose the first and last, leaving 13 nodes, and the four segments add a
  // midpoint each.
  ASSERT_EQ(n.pts.size(), 13u + 4u);
  EXPECT_EQ(n.pts[0], (tagPOINT{0, 0}));
  // A control lying on its anchor moves a third of the way to the neighbouring anchor: 90 / 3 = 30
  // from the start, and 90 - 30 = 60 from the other end.
  EXPECT_EQ(n.pts[1], (tagPOINT{30, 0}));
  EXPECT_EQ(n.pts[2], (tagPOINT{60, 0}));
  EXPECT_EQ(n.pts[3], (tagPOINT{90, 0}));
  EXPECT_EQ(n.pts[4], (tagPOINT{90, 10}));
  EXPECT_EQ(n.pts[11], (tagPOINT{0, 10}));
  EXPECT_EQ(n.pts[12], (tagPOINT{0, 0}));
  // Midpoints come from the controls as converted, before the repair.
  EXPECT_EQ(n.pts[13], (tagPOINT{45, 0}));
  EXPECT_EQ(n.pts[14], (tagPOINT{90, 15}));
  EXPECT_EQ(n.flags[0], kMove | kClosed);
  EXPECT_EQ(n.flags[1], kControl);
  EXPECT_EQ(n.flags[3], kCurve);
  EXPECT_EQ(n.flags[12], kCurve | kClosed);
  for (std::size_t i = 13; i < 17; ++i) EXPECT_EQ(n.flags[i], 0u);
  unsigned int sentinel = 0;
  unsigned int* sizes = &sentinel;
  EXPECT_EQ(s.GetSubpathNum(&sizes), 1u);
  CPoint* raw = nullptr;
  EXPECT_EQ(s.GetShape(&raw), 15u);
  // The repair shows only in the node list; here the control after the first anchor still lies on
  // it.
  EXPECT_EQ(raw[2], CPoint(0, 0));  // the raw points keep the converter's controls
}

TEST(NodeListCurve, FullCircleIsSmoothEverywhere) {
  // Radius 50 around (50, 50), handle round(50 * 0.552141) = 28.
  Scripted s(true);
  s.subpaths = {{{100, 50},
                 {100, 50},
                 {100, 78},
                 {78, 100},
                 {50, 100},
                 {22, 100},
                 {0, 78},
                 {0, 50},
                 {0, 22},
                 {22, 0},
                 {50, 0},
                 {78, 0},
                 {100, 22},
                 {100, 50},
                 {100, 50}}};
  const NodeList n = render(s);
  ASSERT_EQ(n.pts.size(), 17u);
  // The mask keeps the continuity bits. The seam is smooth too, since (100, 22) and (100, 78) lie
  // on one line through (100, 50), so the closed ends must be compared with each other.
  for (std::size_t i = 0; i < 13; ++i) EXPECT_EQ(n.flags[i] & 0x30u, kSmooth) << i;
  EXPECT_EQ(n.flags[0], kMove | kSmooth | kClosed);
  EXPECT_EQ(n.flags[12], kCurve | kSmooth | kClosed);
  EXPECT_EQ(n.pts[1], (tagPOINT{100, 78}));
  // Midpoints are the curve at its half parameter, (a + 3b + 3c + d) / 8. The first x is (100 +
  // 300 + 234 + 50) / 8 = 85.5, which truncates to 85; the second is 116 / 8 = 14.5, which gives
  // 14.
  EXPECT_EQ((Points(n.pts.begin() + 13, n.pts.end())), (Points{{85, 85}, {14, 85}, {14, 14}, {85, 14}}));
}

TEST(NodeListCurve, OpenEndsAndCornersAreCusps) {
  Scripted s(true);
  // Open, with a smooth middle anchor.
  s.subpaths = {{{0, 0}, {0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {40, 5}, {40, 20}, {40, 20}}};
  const NodeList n = render(s);
  ASSERT_EQ(n.pts.size(), 7u + 2u);
  EXPECT_EQ(n.flags[0], kMove);
  EXPECT_EQ(n.flags[1], kControl);
  // Smoothness belongs to the anchor but is also marked on the controls at both its sides, here
  // and at index 4.
  EXPECT_EQ(n.flags[2], kControl | kSmooth);
  EXPECT_EQ(n.flags[3], kCurve | kSmooth);  // (20, 0) and (40, 0) sit on one line through (30, 0)
  EXPECT_EQ(n.flags[4], kControl | kSmooth);
  EXPECT_EQ(n.flags[5], kControl);
  EXPECT_EQ(n.flags[6], kCurve);
  EXPECT_EQ(n.pts[5], (tagPOINT{40, 5}));  // a non-zero handle is left alone
}

TEST(NodeListCurve, MalformedSubpathsNeverOverrun) {
  Scripted s(true);
  // Sizes 1, 2, 3, 4 and 6: each yields its size less two nodes, but not below zero. Unsigned
  // arithmetic on the one-point subpath would otherwise wrap to a huge count.
  s.subpaths = {{{1, 1}},
                {{1, 1}, {2, 2}},
                {{0, 0}, {5, 5}, {9, 9}},
                {{0, 0}, {0, 0}, {9, 0}, {9, 0}},
                triplets({{0, 0}, {9, 9}})};
  const NodeList n = render(s);
  // 0 + 0 + 1 + 2 + 4 nodes and one midpoint, from the last subpath.
  EXPECT_EQ(n.pts.size(), 8u);
  // With both controls on their anchors the half point is (0 + 0 + 27 + 9) / 8 = 4.5, which
  // truncates to 4.
  EXPECT_EQ(n.pts.back(), (tagPOINT{4, 4}));
}

// Midpoints and repaired controls follow their rules (the half sum in 64
// bits truncated toward zero; a third of the anchors' difference as the
// rounded double product) across the whole coordinate range, where odd and
// negative sums and differences near 2^32 meet.
TEST(NodeListRender, MidpointsAndRepairsHoldAtTheRangeEdges) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const Points anchors = {
      {kMin, kMax}, {kMax, kMin},         {-1, -2}, {1, 2},   {-5, 7},      {kMax, kMax}, {kMin, kMin},
      {-3, 4},      {kMax - 1, kMin + 1}, {0, 0},   {-7, -7}, {kMin + 2, 5}};
  // The sum of two int32 extremes does not fit in 32 bits, so it is widened first. Division
  // truncates toward zero: kMin + kMax is -1 and its half is 0.
  const auto half = [](std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(a) + b) / 2);
  };
  // The difference is taken in double because it can reach 4294967295. From kMin to kMax a third
  // is 1431655765, so the control lands on -715827883.
  const auto toward = [](const tagPOINT& a, const tagPOINT& b) {
    using pavlshape::detail::round_i32;
    using pavlshape::detail::sat_i32;
    return tagPOINT{
        sat_i32(static_cast<std::int64_t>(a.x) + round_i32((static_cast<double>(b.x) - a.x) * 0.3333333333333333)),
        sat_i32(static_cast<std::int64_t>(a.y) + round_i32((static_cast<double>(b.y) - a.y) * 0.3333333333333333))};
  };

  Scripted line(false);
  line.subpaths = {anchors};
  const NodeList l = render(line);
  const std::size_t n = anchors.size();
  ASSERT_EQ(l.pts.size(), 2 * n - 1);
  for (std::size_t m = 0; m + 1 < n; ++m) {
    EXPECT_EQ(l.pts[n + m], (tagPOINT{half(anchors[m].x, anchors[m + 1].x), half(anchors[m].y, anchors[m + 1].y)}))
        << "segment " << m;
  }

  Scripted curve(true);
  // All handles have zero length here, so each control has to be repaired.
  curve.subpaths = {triplets(anchors)};
  const NodeList c = render(curve);
  ASSERT_EQ(c.pts.size(), 3 * n - 2 + n - 1);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    // Anchor k is node 3k, so its outgoing control is 3k + 1 and the incoming control of the next
    // anchor is 3k + 2. The second is measured back from anchor k + 1, so rounding starts at that
    // end.
    EXPECT_EQ(c.pts[3 * k + 1], toward(anchors[k], anchors[k + 1])) << "control after anchor " << k;
    EXPECT_EQ(c.pts[3 * k + 2], toward(anchors[k + 1], anchors[k])) << "control before anchor " << k + 1;
  }
}

TEST(NodeListRender, ArraysAreReusedWhenSizesRepeat) {
  Scripted s(false);
  s.subpaths = {{{0, 0}, {10, 0}, {10, 6}}};
  render(s);
  tagPOINT* p1 = nullptr;
  NODETYPE* f1 = nullptr;
  s.GetShape(&p1, &f1);
  CPoint* r1 = nullptr;
  s.GetShape(&r1);
  // The same number of points with other coordinates: the three arrays must keep their addresses
  // while the contents change. Pointers fetched earlier therefore show the new shape, not the old
  // one.
  s.subpaths = {{{1, 1}, {11, 1}, {11, 7}}};
  s.AdjustShape(nullptr);
  tagPOINT* p2 = nullptr;
  NODETYPE* f2 = nullptr;
  s.GetShape(&p2, &f2);
  CPoint* r2 = nullptr;
  s.GetShape(&r2);
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(f1, f2);
  EXPECT_EQ(r1, r2);
  EXPECT_EQ(p2[0], (tagPOINT{1, 1}));

  // One more point needs larger arrays: four nodes and three midpoints.
  s.subpaths = {{{1, 1}, {11, 1}, {11, 7}, {2, 2}}};
  s.AdjustShape(nullptr);
  EXPECT_EQ(node_points(s).size(), 7u);
}

TEST(NodeListRender, FailedConversionGivesAnEmptyList) {
  Scripted s(true);
  s.fail = true;
  EXPECT_TRUE(render(s).pts.empty());
  unsigned int* sizes = nullptr;
  // The subpath count still reads 1 after a failure, so callers must go by the node count to
  // detect an empty shape.
  EXPECT_EQ(s.GetSubpathNum(&sizes), 1u);
}

TEST(NodeListRender, CopiesOwnTheirAttributes) {
  Scripted s(false);
  s.subpaths = {{{0, 0}, {4, 0}}, {{5, 5}, {6, 6}}};
  s.attrs = {1, 1};
  render(s);
  Scripted copy(s);
  // Starts in curve mode, so the IsCurve check at the end shows that assignment replaces the mode
  // as well.
  Scripted assigned(true);
  assigned = s;
  // Changes the attributes of the source after both copies were made; a copy sharing the source's
  // array would now read 0.
  s.attrs = {0, 0};
  s.AdjustShape(nullptr);
  copy.attrs.clear();
  copy.AdjustShape(nullptr);
  tagPOINT* p = nullptr;
  NODETYPE* f = nullptr;
  copy.GetShape(&p, &f);
  // Each subpath has two points, so node 2 is the first node of the second subpath.
  EXPECT_EQ(f[2].subpathAttribute, 1u);
  assigned.attrs.clear();
  assigned.AdjustShape(nullptr);
  assigned.GetShape(&p, &f);
  EXPECT_EQ(f[0].subpathAttribute, 1u);
  EXPECT_EQ(assigned.IsCurve(), 0);
}

// A curved shape whose curve the test chooses, for the shared converters.
class CurveOf : public CShapeSmart {
 public:
  // With ok false the converter still allocates and fills its array but reports failure, so the
  // shared converters must cope with a failed call that left a buffer behind.
  explicit CurveOf(std::vector<tagPOINT> curve, bool ok = true)
      : CShapeSmart(CLiveShape::SHAPETYPE(0)), curve_(std::move(curve)), ok_(ok) {}
  using CShapeSmart::flattened_polyline;
  using CShapeSmart::single_curve_poly_polycurve;

 protected:
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override {
    *points = static_cast<CPoint*>(ShapeAlloc(curve_.size() * sizeof(CPoint)));
    for (std::size_t i = 0; i < curve_.size(); ++i) (*points)[i] = CPoint(curve_[i].x, curve_[i].y);
    *count = static_cast<unsigned int>(curve_.size());
    return ok_ ? 1 : 0;
  }

 private:
  std::vector<tagPOINT> curve_;
  bool ok_;
};

TEST(SharedConverters, FlattenedPolylineAndSingleCurve) {
  CurveOf rect(triplets({{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}));
  CPoint* p = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(rect.flattened_polyline(&p, &n), 1);
  EXPECT_EQ(to_points(p, n), (Points{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}));
  // The array has room for exactly the five points kept, however many the flattening might have
  // needed. The caller owns it and releases it with ShapeFree.
  EXPECT_EQ(capacity_of_points(p), 5u);
  ShapeFree(p);

  unsigned int* sizes = nullptr;
  unsigned int subpaths = 0;
  ASSERT_EQ(rect.single_curve_poly_polycurve(&p, &sizes, &subpaths), 1);
  EXPECT_EQ(subpaths, 1u);
  // The curve is passed on whole as one subpath, 5 anchors * 3 points, with no flattening.
  EXPECT_EQ(sizes[0], 15u);
  ShapeFree(p);
  ShapeFree(sizes);
}

TEST(SharedConverters, FailuresHandOutNothing) {
  CurveOf failing(triplets({{0, 0}, {9, 9}}), false);
  CurveOf unflattenable({{0, 0}, {1, 1}, {2, 2}, {3, 3}});  // 4 points: not a triplet curve
  for (CurveOf* s : {&failing, &unflattenable}) {
    // Starting from a non-null pointer and a non-zero count proves that the failing call itself
    // clears the outputs, so a caller may not find a stale pointer to free.
    CPoint* p = reinterpret_cast<CPoint*>(1);
    unsigned int n = 7;
    EXPECT_EQ(s->flattened_polyline(&p, &n), 0);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(n, 0u);
  }
  CPoint* p = reinterpret_cast<CPoint*>(1);
  unsigned int* sizes = reinterpret_cast<unsigned int*>(1);
  unsigned int subpaths = 7;
  EXPECT_EQ(failing.single_curve_poly_polycurve(&p, &sizes, &subpaths), 0);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(sizes, nullptr);
  EXPECT_EQ(subpaths, 0u);
}

}  // namespace
