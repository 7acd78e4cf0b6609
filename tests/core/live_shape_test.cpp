/*
 * Exercises the base shape, which draws its rectangle, from creation to copying. Initialize and
 * AdjustShape normalise a rectangle, pass the old and new ones to the sizing hook and rebuild the
 * nodes. The nodes come from overridable converters, whose polycurve forms repeat each polyline
 * point three times. Small subclasses expose protected steps, record the hook or replace a
 * converter. Converter results belong to the caller and go back through ShapeFree, while the
 * arrays from GetShape stay with the shape.
 */
#include "pavlshape/live_shape.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "pavlshape/alloc.h"
#include "support.h"

namespace {

// Exposes the protected steps of the base shape.
class Probe : public CLiveShape {
 public:
  using CLiveShape::_ConvertToPolycurve;
  using CLiveShape::_ConvertToPolyline;
  unsigned int flip() const { return flip_code(); }
  CRect rect() const { return rect_; }
};

// Records what the sizing hook receives.
class SizeRecorder : public CLiveShape {
 public:
  std::vector<CRect> olds, news;

 protected:
  void _SizeShape(CRect* oldRect, CRect* newRect) override {
    olds.push_back(*oldRect);
    news.push_back(*newRect);
  }
};

// Two straight subpaths of sizes 5 and 4.
class TwoSubpaths : public CLiveShape {
 public:
  // Both arrays come from ShapeAlloc because the caller of a converter releases them with
  // ShapeFree. Overriding this one step is enough, since the base's polycurve form builds on it.
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override {
    *points = static_cast<CPoint*>(ShapeAlloc(9 * sizeof(CPoint)));
    for (int i = 0; i < 9; ++i) (*points)[i] = CPoint(i, 2 * i);
    *sizes = static_cast<unsigned int*>(ShapeAlloc(2 * sizeof(unsigned int)));
    (*sizes)[0] = 5;
    (*sizes)[1] = 4;
    *subpaths = 2;
    return 1;
  }
};

// Reports failure with a null array and a count of 0, the empty result that rendering has to cope
// with.
class FailingConverter : public CLiveShape {
 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override {
    *points = nullptr;
    *count = 0;
    return 0;
  }
};

const Points kRect = {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}};

// The curve form of a straight outline: each point stands three times in a row, so 5 points become
// 15.
Points tripled(const Points& p) {
  Points out;
  for (const tagPOINT& q : p) out.insert(out.end(), 3, q);
  return out;
}

TEST(LiveShapeConverters, RectangleAsPolylineAndCurve) {
  Probe s;
  CRect r(0, 0, 100, 50);
  ASSERT_EQ(s.Initialize(&r), 1);

  CPoint* p = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(s._ConvertToPolyline(&p, &n), 1);
  EXPECT_EQ(to_points(p, n), kRect);
  ShapeFree(p);

  ASSERT_EQ(s._ConvertToPolycurve(&p, &n), 1);
  EXPECT_EQ(to_points(p, n), tripled(kRect));
  ShapeFree(p);

  unsigned int* sizes = nullptr;
  unsigned int subpaths = 0;
  ASSERT_EQ(s._ConvertToPolyPolyline(&p, &sizes, &subpaths), 1);
  EXPECT_EQ(subpaths, 1u);
  EXPECT_EQ(sizes[0], 5u);
  EXPECT_EQ(to_points(p, 5), kRect);
  ShapeFree(p);
  ShapeFree(sizes);

  ASSERT_EQ(s._ConvertToPolyPolycurve(&p, &sizes, &subpaths), 1);
  EXPECT_EQ(subpaths, 1u);
  EXPECT_EQ(sizes[0], 15u);
  EXPECT_EQ(to_points(p, 15), tripled(kRect));
  ShapeFree(p);
  ShapeFree(sizes);
}

TEST(LiveShapeConverters, PolyPolycurveTriplesEverySubpath) {
  TwoSubpaths s;
  CPoint* p = nullptr;
  unsigned int* sizes = nullptr;
  unsigned int subpaths = 0;
  ASSERT_EQ(s._ConvertToPolyPolycurve(&p, &sizes, &subpaths), 1);
  ASSERT_EQ(subpaths, 2u);
  EXPECT_EQ(sizes[0], 15u);
  EXPECT_EQ(sizes[1], 12u);
  // Nine points (i, 2i) become 27, so index 26 is the last copy of point 8, which is (8, 16).
  EXPECT_EQ(p[26].x, 8);
  EXPECT_EQ(p[26].y, 16);
  ShapeFree(p);
  ShapeFree(sizes);
}

TEST(LiveShapeRender, PlainShapePublishesTripletsAsStraightNodes) {
  CLiveShape s;
  CRect r(0, 0, 100, 50);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.HasCurve(), -1);

  tagPOINT* pts = nullptr;
  NODETYPE* flags = nullptr;
  ASSERT_EQ(s.GetShape(&pts, &flags), 15u);
  EXPECT_EQ(to_points(pts, 15), tripled(kRect));
  EXPECT_EQ(flags[0].kind, 0u);
  EXPECT_EQ(flags[0].closed, 1u);
  for (int i = 1; i < 14; ++i) EXPECT_EQ(flag_byte(flags[i]), 0x40u) << i;
  EXPECT_EQ(flags[14].kind, 1u);
  EXPECT_EQ(flags[14].closed, 1u);

  // With a single subpath the caller's sizes pointer must stay untouched; a shape with two
  // subpaths does get an array, as the next test shows.
  unsigned int sentinel = 7;
  unsigned int* sizes = &sentinel;
  EXPECT_EQ(s.GetSubpathNum(&sizes), 1u);
  EXPECT_EQ(sizes, &sentinel);

  // The raw points are a block of their own, not the node array.
  CPoint* raw = nullptr;
  ASSERT_EQ(s.GetShape(&raw), 15u);
  EXPECT_NE(static_cast<void*>(raw), static_cast<void*>(pts));
  EXPECT_EQ(to_points(raw, 15), tripled(kRect));
}

TEST(LiveShapeRender, FirstSubpathOnlyAndSubpathSizes) {
  TwoSubpaths s;
  CRect r(0, 0, 10, 10);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(node_points(s).size(), 15u);  // curve mode: the first subpath's 15 triplet points
  unsigned int* sizes = nullptr;
  ASSERT_EQ(s.GetSubpathNum(&sizes), 2u);
  EXPECT_EQ(sizes[0], 15u);
  EXPECT_EQ(sizes[1], 12u);
}

TEST(LiveShapeRender, EmptyConversionPublishesNothing) {
  FailingConverter s;
  CRect r(0, 0, 10, 10);
  // The rectangle is large enough, so Initialize succeeds although the conversion fails. The
  // getters then return 0 and overwrite the stale pointers with null.
  ASSERT_EQ(s.Initialize(&r), 1);
  tagPOINT* pts = reinterpret_cast<tagPOINT*>(1);
  NODETYPE* flags = nullptr;
  EXPECT_EQ(s.GetShape(&pts, &flags), 0u);
  EXPECT_EQ(pts, nullptr);
  CPoint* raw = reinterpret_cast<CPoint*>(1);
  EXPECT_EQ(s.GetShape(&raw), 0u);
  EXPECT_EQ(raw, nullptr);
}

TEST(LiveShapeLifecycle, FlipCodeAndNormalisation) {
  struct Case {
    const char* name;
    CRect in;
    CRect stored;
    unsigned int flip;
  };
  // The code is 1 when left and right are swapped, 2 when top and bottom are, and 3 for both. The
  // stored rectangle is the normalised one in each case.
  const Case cases[] = {
      {"plain", {20, 10, 100, 60}, {20, 10, 100, 60}, 0},
      {"mirrored horizontally", {100, 10, 20, 60}, {20, 10, 100, 60}, 1},
      {"mirrored vertically", {20, 60, 100, 10}, {20, 10, 100, 60}, 2},
      {"mirrored both ways", {100, 60, 20, 10}, {20, 10, 100, 60}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe s;
    CRect in = c.in;
    EXPECT_EQ(s.Initialize(&in), 1);
    EXPECT_EQ(s.rect(), c.stored);
    EXPECT_EQ(s.flip(), c.flip);
  }
}

TEST(LiveShapeLifecycle, MinimumSizeAtInitialize) {
  struct Case {
    const char* name;
    CRect in;
    int result;
    CRect stored;
  };
  // A side of 0 grows by 1 at its right or bottom end, which is still below the minimum of 2. So
  // (10, 0, 10, 50) is stored as (10, 0, 11, 50) and yet refused.
  const Case cases[] = {
      {"width 1", {10, 0, 11, 50}, 0, {10, 0, 11, 50}},
      {"width 0 widened to 1", {10, 0, 10, 50}, 0, {10, 0, 11, 50}},
      {"height 0 widened to 1", {0, 5, 50, 5}, 0, {0, 5, 50, 6}},
      {"width 2", {10, 0, 12, 50}, 1, {10, 0, 12, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe s;
    CRect in = c.in;
    EXPECT_EQ(s.Initialize(&in), c.result);
    // A failing Initialize still stores the rectangle it normalised.
    EXPECT_EQ(s.rect(), c.stored);
    EXPECT_EQ(node_points(s).empty(), c.result == 0);
  }
}

TEST(LiveShapeLifecycle, NullAndOutOfRangeRectanglesChangeNothing) {
  const std::int32_t big = kShapeCoordMax + 1;
  // Each rectangle breaks the range on a different side: right, left, top, bottom. The refusal
  // must come before anything is stored, hence the untouched rectangle and flip code.
  CRect outside[] = {{0, 0, big, 10}, {-big, 0, 10, 10}, {0, -big, 10, 10}, {0, 0, 10, big}};
  for (CRect& r : outside) {
    Probe s;
    EXPECT_EQ(s.Initialize(&r), 0);
    EXPECT_EQ(s.rect(), CRect());
    EXPECT_EQ(s.flip(), 0u);
  }
  Probe s;
  EXPECT_EQ(s.Initialize(nullptr), 0);
  EXPECT_EQ(s.rect(), CRect());

  CRect r(0, 0, 100, 50);
  ASSERT_EQ(s.Initialize(&r), 1);
  CRect far(0, 0, big, 50);
  s.AdjustShape(&far);
  EXPECT_EQ(s.rect(), r);
  s.AdjustShape(nullptr);
  EXPECT_EQ(s.rect(), r);
  EXPECT_EQ(node_points(s).size(), 15u);

  // The range edge itself is accepted.
  CRect edge(-kShapeCoordMax, -kShapeCoordMax, kShapeCoordMax, kShapeCoordMax);
  EXPECT_EQ(Probe().Initialize(&edge), 1);
}

TEST(LiveShapeLifecycle, AdjustShapeWidensAndKeepsTheInitialRectangle) {
  Probe s;
  CRect r(0, 0, 100, 50);
  ASSERT_EQ(s.Initialize(&r), 1);
  CRect bigger(0, 0, 200, 80);
  s.AdjustShape(&bigger);
  CRect container;
  s.GetContainerRect(&container);
  EXPECT_EQ(container, CRect(0, 0, 100, 50));
  // Corners stand three times each, so index 3 is the second corner. The nodes follow the new
  // rectangle while the container keeps the one given to Initialize.
  EXPECT_EQ(node_points(s)[3], (tagPOINT{200, 0}));

  // AdjustShape widens a flat rectangle to 1 but, unlike Initialize, does not insist on a side of
  // 2.
  CRect flat(30, 0, 30, 40);
  s.AdjustShape(&flat);
  EXPECT_EQ(s.rect(), CRect(30, 0, 31, 40));
}

TEST(LiveShapeLifecycle, SizeHookSeesOldAndNewRectangles) {
  SizeRecorder s;
  CRect first(50, 0, 0, 40);
  ASSERT_EQ(s.Initialize(&first), 1);
  CRect second(0, 0, 0, 40);
  s.AdjustShape(&second);
  ASSERT_EQ(s.olds.size(), 2u);
  // The first old rectangle is the empty one a new shape starts with. The new ones arrive
  // normalised and widened: (50, 0, 0, 40) as (0, 0, 50, 40), and the width of 0 as 1.
  EXPECT_EQ(s.olds[0], CRect(0, 0, 0, 0));
  EXPECT_EQ(s.news[0], CRect(0, 0, 50, 40));
  EXPECT_EQ(s.olds[1], CRect(0, 0, 50, 40));
  EXPECT_EQ(s.news[1], CRect(0, 0, 1, 40));
}

TEST(LiveShapeLifecycle, UnusedShapeIsSafe) {
  CLiveShape s;
  CRect container(1, 2, 3, 4);
  // Before Initialize there is no container, and the caller's values are overwritten with an empty
  // rectangle.
  s.GetContainerRect(&container);
  EXPECT_EQ(container, CRect());
  s.AdjustShape(nullptr);
  CPoint pt(5, 5);
  s.DragGlyph(0, &pt);
  unsigned int g = 9;
  EXPECT_EQ(s.PtInGlyph(&pt, &g), kGlyphNone);
  EXPECT_EQ(g, 9u);
  EXPECT_EQ(node_points(s).size(), 15u);  // the (0, 0, 1, 1) rectangle
  EXPECT_EQ(s.GetShapeType(), CLiveShape::SHAPETYPE(0));
  const float zero = 0.0f;
  // The base shape has no adjustments, so setters have no effect and the getters return 0.
  s.SetXPercent(0.5f);
  s.SetWPercent(0.5f);
  EXPECT_EQ(s.GetXPercent(), zero);
  EXPECT_EQ(s.GetWPercentMax(), zero);
  EXPECT_EQ(s.GetZPercentMin(), zero);
  EXPECT_EQ(s.GetGlyphDof(0), 0);
  EXPECT_EQ(s.GetGlyphPercent(0, 0), zero);
}

TEST(LiveShapeCopy, CopiesAreIndependent) {
  auto source = std::make_unique<CLiveShape>();
  source->SetFlipHonour(true);
  CRect r(0, 0, 100, 50);
  ASSERT_EQ(source->Initialize(&r), 1);

  CLiveShape copy(*source);
  EXPECT_TRUE(copy.GetFlipHonour());
  EXPECT_EQ(node_points(copy), node_points(*source));
  tagPOINT* a = nullptr;
  tagPOINT* b = nullptr;
  NODETYPE* fa = nullptr;
  NODETYPE* fb = nullptr;
  source->GetShape(&a, &fa);
  copy.GetShape(&b, &fb);
  EXPECT_NE(a, b);
  EXPECT_NE(fa, fb);

  // With the source gone, a copy that still pointed into its arrays would read freed memory here.
  source.reset();
  EXPECT_EQ(node_points(copy), tripled(kRect));
  CRect moved(10, 10, 20, 20);
  copy.AdjustShape(&moved);
  EXPECT_EQ(node_points(copy)[0], (tagPOINT{10, 10}));

  CLiveShape assigned;
  assigned = copy;
  EXPECT_EQ(node_points(assigned), node_points(copy));
  const Points before = node_points(assigned);
  CLiveShape& self = assigned;
  // Assigning a shape to itself must keep its nodes; releasing the old arrays before copying would
  // destroy the source as well.
  assigned = self;
  EXPECT_EQ(node_points(assigned), before);
}

TEST(LiveShapeCopy, DeleteThroughBasePointer) {
  // Deleting a derived shape through this pointer needs a virtual destructor in the base.
  std::unique_ptr<CLiveShape> s(new TwoSubpaths);
  CRect r(0, 0, 10, 10);
  EXPECT_EQ(s->Initialize(&r), 1);
}

}  // namespace
