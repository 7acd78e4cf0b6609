// Helpers shared by the shape family tests: reading what a shape publishes,
// running its converters, driving it, and the checks every family repeats
// (copies, awkward rectangles, percents stored unclamped).
#ifndef PAVLSHAPE_TESTS_SHAPES_SHAPE_CHECKS_H
#define PAVLSHAPE_TESTS_SHAPES_SHAPE_CHECKS_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pavlshape/pavlshape.h"
#include "support.h"

namespace shape_checks {

using Subpaths = std::vector<Points>;

// ---------------------------------------------------------------------------
// Reading a shape

inline CRect container(CLiveShape& s) {
  CRect r;
  s.GetContainerRect(&r);
  return r;
}

// Glyph positions recomputed from the current state.
inline Points glyphs(CLiveShape& s) {
  CPoint* g = nullptr;
  const unsigned int n = s.GetGlyphPts(&g);
  return to_points(g, n);
}

// The one glyph of a single-glyph shape.
inline CPoint glyph0(CLiveShape& s) {
  CPoint* g = nullptr;
  EXPECT_EQ(s.GetGlyphPts(&g), 1u);
  return g[0];
}

inline std::vector<NODETYPE> node_flags(CLiveShape& s) {
  tagPOINT* p = nullptr;
  NODETYPE* f = nullptr;
  const unsigned int n = s.GetShape(&p, &f);
  return std::vector<NODETYPE>(f, f + n);
}

// The published subpath sizes when there are two or more, else empty.
inline std::vector<unsigned int> subpath_sizes(CLiveShape& s) {
  unsigned int* sz = nullptr;
  const unsigned int n = s.GetSubpathNum(&sz);
  if (n < 2) return {};
  return std::vector<unsigned int>(sz, sz + n);
}

// The subpaths of the last render, as published.
inline Subpaths published(CLiveShape& s) {
  const Points raw = raw_points(s);
  unsigned int* sizes = nullptr;
  const unsigned int n = s.GetSubpathNum(&sizes);
  if (n < 2) return {raw};
  Subpaths out;
  unsigned int k = 0;
  for (unsigned int i = 0; i < n; ++i) {
    out.emplace_back(raw.begin() + k, raw.begin() + k + sizes[i]);
    k += sizes[i];
  }
  return out;
}

// ---------------------------------------------------------------------------
// Converters

// What one of the public multi-subpath converters handed out (freed again).
struct Conversion {
  int ok = 0;
  std::vector<unsigned int> sizes;
  Points points;      // all subpaths in a row
  Subpaths subpaths;  // the same, split by the sizes
};

// Runs the poly-polycurve (curve) or poly-polyline converter directly; the
// caller checks `ok`.
inline Conversion run_converter(CLiveShape& s, bool curve) {
  CPoint* p = nullptr;
  unsigned int* sizes = nullptr;
  unsigned int n = 0;
  Conversion c;
  c.ok = curve ? s._ConvertToPolyPolycurve(&p, &sizes, &n) : s._ConvertToPolyPolyline(&p, &sizes, &n);
  unsigned int at = 0;
  for (unsigned int i = 0; i < n; ++i) {
    c.sizes.push_back(sizes[i]);
    c.subpaths.push_back(to_points(p + at, sizes[i]));
    at += sizes[i];
  }
  c.points = to_points(p, at);
  ShapeFree(p);
  ShapeFree(sizes);
  return c;
}

// The same, expecting success.
inline Conversion converted(CLiveShape& s, bool curve) {
  Conversion c = run_converter(s, curve);
  EXPECT_EQ(c.ok, 1);
  return c;
}

// The subpaths of a successful conversion.
inline Subpaths convert(CLiveShape& s, bool curve) { return converted(s, curve).subpaths; }

// Runs a single-array converter, given as a callable (CPoint**, unsigned*),
// expects success and returns its points.
template <class Convert>
Points converted_points(Convert convert) {
  CPoint* p = nullptr;
  unsigned int n = 0;
  EXPECT_EQ(convert(&p, &n), 1);
  Points out = to_points(p, n);
  ShapeFree(p);
  return out;
}

// The protected single-array converters of a probe class that makes them
// public.
template <class S>
Points polyline(S& s) {
  return converted_points([&s](CPoint** p, unsigned int* n) { return s._ConvertToPolyline(p, n); });
}
template <class S>
Points polycurve(S& s) {
  return converted_points([&s](CPoint** p, unsigned int* n) { return s._ConvertToPolycurve(p, n); });
}

// ---------------------------------------------------------------------------
// Driving a shape

inline void init(CLiveShape& s, CRect r) { ASSERT_EQ(s.Initialize(&r), 1); }
inline void adjust(CLiveShape& s, CRect r) { s.AdjustShape(&r); }
inline void drag(CLiveShape& s, CPoint p) { s.DragGlyph(0, &p); }
inline void drag(CLiveShape& s, int x, int y) { drag(s, CPoint(x, y)); }

// ---------------------------------------------------------------------------
// Point lists

// The rectangle as the base converters give it.
inline Points rect_polyline(int l, int t, int r, int b) { return {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}}; }
inline Points rect_curve(int l, int t, int r, int b) {
  Points out;
  for (const tagPOINT& p : rect_polyline(l, t, r, b)) out.insert(out.end(), 3, p);
  return out;
}

// Anchors of a curve in triplets: every third point from index 1.
inline Points anchors(const Points& curve) {
  Points out;
  for (std::size_t i = 1; i < curve.size(); i += 3) out.push_back(curve[i]);
  return out;
}

inline Points shifted(const Points& pts, int dx, int dy) {
  Points out;
  for (const tagPOINT& p : pts) out.push_back(tagPOINT{p.x + dx, p.y + dy});
  return out;
}

// ---------------------------------------------------------------------------
// Checks every family repeats

// Values a host may store through SetGlyphPercent, which clamps nothing.
inline std::vector<float> wild_percents() {
  return {1e30f,
          -1e30f,
          std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN(),
          2.0f};
}

// Tiny, thin, negative and bound-touching rectangles.
inline std::vector<CRect> awkward_rects() {
  return {
      CRect(0, 0, 2, 2),
      CRect(0, 0, 3, 50),
      CRect(0, 0, 2000000, 7),
      CRect(0, 0, 7, 2000000),
      CRect(-701, -900, -510, -200),
      CRect(-kShapeCoordMax, -kShapeCoordMax, kShapeCoordMax, kShapeCoordMax),
      CRect(kShapeCoordMax - 40, kShapeCoordMax - 30, kShapeCoordMax, kShapeCoordMax),
  };
}

// The polygons' outline-contract rectangles: tiny, thin, negative, given
// inverted, and spanning the whole coordinate range.
inline std::vector<CRect> polygon_rects() {
  return {{0, 0, 2, 2},
          {0, 0, 3, 40},
          {0, 0, 10000000, 10},
          {0, 0, 10, 10000000},
          {-300, -200, -100, -50},
          {200, 100, -100, 0},
          {-kShapeCoordMax, -kShapeCoordMax, kShapeCoordMax, kShapeCoordMax}};
}

// How to make, copy and assign one class through CLiveShape.
struct Copier {
  std::function<CLiveShape*()> make;
  std::function<CLiveShape*(CLiveShape&)> clone;         // copy constructor
  std::function<void(CLiveShape&, CLiveShape&)> assign;  // assignment operator
};

template <class T>
Copier copier_with(std::function<CLiveShape*()> make) {
  return {std::move(make), [](CLiveShape& s) -> CLiveShape* { return new T(static_cast<T&>(s)); },
          [](CLiveShape& dst, CLiveShape& src) { static_cast<T&>(dst) = static_cast<T&>(src); }};
}

template <class T>
Copier copier() {
  return copier_with<T>([] { return new T; });
}

// A copy and an assigned (then self-assigned) shape keep the nodes of `s`
// on their own: after `s` is gone, after a resize to `rc`, and after the
// other copy is gone (read, then resized again).
inline void expect_copies_render_alone(std::unique_ptr<CLiveShape> s, const Copier& c, const CRect& rc) {
  const Points before = node_points(*s);
  std::unique_ptr<CLiveShape> copy(c.clone(*s));
  std::unique_ptr<CLiveShape> assigned(c.make());
  c.assign(*assigned, *s);
  c.assign(*assigned, *assigned);
  s.reset();
  EXPECT_EQ(node_points(*copy), before);
  adjust(*copy, rc);
  EXPECT_EQ(node_points(*copy), before);
  adjust(*assigned, rc);
  EXPECT_EQ(node_points(*assigned), before);
  copy.reset();
  EXPECT_EQ(node_points(*assigned), before);
  adjust(*assigned, rc);
  EXPECT_EQ(node_points(*assigned), before);
}

// Every case (with `name`, `glyphs` and `copier`) on every awkward
// rectangle: its glyph count, both outlines through
// `check_outline(subpaths, case, curve)`, and copies that render alone.
template <class Case, class Check>
void sweep_awkward_rects(const std::vector<Case>& cases, Check check_outline) {
  for (const Case& c : cases) {
    for (const CRect& rc : awkward_rects()) {
      SCOPED_TRACE(std::string(c.name) + " on " + testing::PrintToString(rc));
      std::unique_ptr<CLiveShape> s(c.copier.make());
      init(*s, rc);
      EXPECT_EQ(s->GetGlyphCnt(), c.glyphs);
      check_outline(convert(*s, false), c, false);
      check_outline(convert(*s, true), c, true);
      // Copies render and die on their own.
      expect_copies_render_alone(std::move(s), c.copier, rc);
    }
  }
}

// A one-adjustment shape at X percent `percent` on `rc`: a copy and an
// assigned shape carry its type, percent, outline and nodes after the source
// is gone; self-assignment changes nothing; a drag of the copy leaves the
// assigned one alone.
template <class T>
void check_copies(float percent, CRect rc) {
  auto src = std::make_unique<T>();
  src->SetXPercent(percent);
  ASSERT_EQ(src->Initialize(&rc), 1);
  const Points outline = raw_points(*src);
  const Points nodes = node_points(*src);
  const std::int32_t type = src->GetShapeType();
  T copy(*src);
  T assigned;
  assigned = *src;
  src.reset();
  for (T* s : {&copy, &assigned}) {
    EXPECT_EQ(s->GetShapeType(), type);
    EXPECT_EQ(s->GetXPercent(), percent);
    EXPECT_EQ(raw_points(*s), outline);
    EXPECT_EQ(node_points(*s), nodes);
  }
  T& self = assigned;
  assigned = self;
  EXPECT_EQ(raw_points(assigned), outline);
  CPoint to(0, 0);
  copy.DragGlyph(0, &to);
  EXPECT_NE(raw_points(copy), outline);
  EXPECT_EQ(raw_points(assigned), outline);
}

}  // namespace shape_checks

#endif
