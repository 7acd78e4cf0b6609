/*
 * Builds outlines of several subpaths for a cube, a page with a folded corner and a bevelled
 * frame, from the insets x_size_ and y_size_ and the current rectangle. Each outline method
 * allocates a point array and a size array together, fills them, and only then hands both to the
 * caller; the sizes must add up to the number of points. The folded corner comes as a curve or as
 * a flattened polyline, and both start from the same flap points. The frame's base class makes its
 * sides equal before it computes the insets, and fills arrays that the derived class allocates.
 */
#include "pavlshape/cube.h"

#include <cstddef>
#include <cstdint>

#include "core/numeric_p.h"
#include "kernel/flatten_p.h"
#include "pavlshape/alloc.h"
#include "pavlshape/bezier.h"

namespace {

using pavlshape::detail::sat_i32;
using pavlshape::detail::trunc_i32;

// Sizes can be anything a percent set through SetGlyphPercent gives, so a
// coordinate plus or minus a size is formed in 64 bits and saturated.
std::int32_t add(std::int32_t a, std::int64_t b) { return sat_i32(static_cast<std::int64_t>(a) + b); }
std::int32_t sub(std::int32_t a, std::int64_t b) { return sat_i32(static_cast<std::int64_t>(a) - b); }

CPoint* alloc_points(std::size_t n) { return static_cast<CPoint*>(ShapeAlloc(n * sizeof(CPoint))); }
unsigned int* alloc_sizes(std::size_t n) { return static_cast<unsigned int*>(ShapeAlloc(n * sizeof(unsigned int))); }

// Hands out a point and a size array, or nothing when either allocation fails.
bool alloc_outline(std::size_t npoints, std::size_t nsubpaths, CPoint** points, unsigned int** sizes) {
  CPoint* p = alloc_points(npoints);
  unsigned int* s = alloc_sizes(nsubpaths);
  // Both allocations are tried before the test, so one branch can release whichever succeeded. The
  // caller's pointers stay as they were on failure.
  if (p == nullptr || s == nullptr) {
    ShapeFree(p);
    ShapeFree(s);
    return false;
  }
  *points = p;
  *sizes = s;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// CShapeCube

CShapeCube::CShapeCube() : CShapeSmart1Glyph(CLiveShape::SHAPETYPE(6)) {
  x_percent_ = 0.25f;
  x_max_ = 0.95f;
}

void CShapeCube::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  *out = CRect(rc.left, rc.top, sub(rc.right, x_size_), sub(rc.bottom, y_size_));
}

int CShapeCube::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  if (x_size_ == 0) return CShapeSmart1Glyph::_ConvertToPolyPolyline(points, sizes, subpaths);
  CRect rc;
  _GetRect(&rc);
  const std::int32_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  // These are the right and bottom edges of the front face: a 100 by 100 rectangle at the origin
  // with both sizes 25 gives 75 and 75. The other two faces reach from there to the far edges.
  const std::int32_t rx = sub(r, x_size_), by = sub(b, y_size_);
  const CPoint pts[15] = {
      // front face
      {l, t},
      {l, by},
      {rx, by},
      {rx, t},
      {l, t},
      // face along the bottom edge
      {l, by},
      {add(l, x_size_), b},
      {r, b},
      {rx, by},
      {l, by},
      // face along the right edge
      {rx, t},
      {rx, by},
      {r, b},
      {r, add(t, y_size_)},
      {rx, t},
  };
  CPoint* p = nullptr;
  unsigned int* s = nullptr;
  if (!alloc_outline(15, 3, &p, &s)) {
    *subpaths = 0;
    return 0;
  }
  for (int i = 0; i < 15; ++i) p[i] = pts[i];
  // Each face has four corners and repeats its first one to close, hence 5 points per subpath and
  // 15 in all.
  s[0] = s[1] = s[2] = 5;
  *points = p;
  *sizes = s;
  *subpaths = 3;
  return 1;
}

// ---------------------------------------------------------------------------
// CShapeFoldedCorner

CShapeFoldedCorner::CShapeFoldedCorner() : CShapeSmart1Glyph(CLiveShape::SHAPETYPE(8)) {
  set_curve_mode(true);
  x_percent_ = 0.25f;
  x_max_ = 0.95f;
}

void CShapeFoldedCorner::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  // Only one strip is cut off, the one that costs less: a 200 by 100 page loses its top, a taller
  // one its right side. Either way the fold in the top right corner lies outside the result.
  if (rc.Width() >= rc.Height()) {
    *out = CRect(rc.left, add(rc.top, y_size_), rc.right, rc.bottom);
  } else {
    *out = CRect(rc.left, rc.top, sub(rc.right, x_size_), rc.bottom);
  }
}

void CShapeFoldedCorner::_SetGlyphPosition(unsigned int /*glyph*/, CPoint pt) {
  CRect rc;
  _GetRect(&rc);
  // The size is measured leftward from the right edge, so with that edge at 100 a drag to x 70
  // gives 30. This undoes the handle's x position below.
  _SetXSize(sub(rc.right, pt.x));
}

void CShapeFoldedCorner::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  def->type = kGlyphAdjust;
  def->flag = 1;
  if (glyph != 0) return;
  CRect rc;
  _GetRect(&rc);
  def->x = sub(rc.right, x_size_);
  def->y = rc.top;
}

namespace {

// The flap's 9-point curve B, B, c, c, D, c, c, A, A: from the fold's top end
// B over the inner corner D back to the fold's right end A.
void folded_flap_curve(const CRect& rc, std::int32_t xs, std::int32_t ys, CPoint out[9]) {
  const std::int32_t t = rc.top, r = rc.right;
  const std::int32_t x9 = trunc_i32(static_cast<double>(xs) * 0.9);
  const std::int32_t y9 = trunc_i32(static_cast<double>(ys) * 0.9);
  const CPoint a(r, add(t, ys));
  const CPoint b(sub(r, xs), t);
  const CPoint d(sub(r, xs), add(t, ys));
  // The end anchors are doubled because each also serves as its own outer control point, which
  // leaves two segments, B to D and D to A.
  out[0] = b;
  out[1] = b;
  // With the right edge at 100, the top at 0 and both sizes 20, B is (80, 0), D is (80, 20) and A
  // is (100, 20). The controls are (82, 5) and (82, 10), then (90, 18) and (95, 18).
  out[2] = CPoint(sub(r, x9), add(t, ys / 4));
  out[3] = CPoint(sub(r, x9), add(t, ys / 2));
  out[4] = d;
  out[5] = CPoint(sub(r, xs / 2), add(t, y9));
  out[6] = CPoint(sub(r, xs / 4), add(t, y9));
  out[7] = a;
  out[8] = a;
}

}  // namespace

int CShapeFoldedCorner::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  if (x_size_ == 0) return CShapeSmart1Glyph::_ConvertToPolyPolycurve(points, sizes, subpaths);
  CRect rc;
  _GetRect(&rc);
  CPoint flap[9];
  folded_flap_curve(rc, x_size_, y_size_, flap);
  const CPoint a = flap[7], b = flap[0];
  // The page runs from B round the three uncut corners to A and stays open, since the fold line
  // belongs to the second subpath.
  const CPoint page[5] = {b, {rc.left, rc.top}, {rc.left, rc.bottom}, {rc.right, rc.bottom}, a};

  CPoint* p = nullptr;
  unsigned int* s = nullptr;
  // 27 is five page corners and the point A, three points each, plus the 9 flap points.
  if (!alloc_outline(27, 2, &p, &s)) {
    *subpaths = 0;
    return 0;
  }
  unsigned int n = 0;
  // A corner written three times has both control points on its anchor, which makes the sides next
  // to it straight.
  for (const CPoint& q : page) {
    p[n++] = q;
    p[n++] = q;
    p[n++] = q;
  }
  // The fold line A -> B is straight; B -> D -> A are the flap curve's segments.
  p[n++] = a;
  p[n++] = a;
  p[n++] = a;
  for (int i = 0; i < 9; ++i) p[n++] = flap[i];
  s[0] = 15;
  s[1] = 12;
  *points = p;
  *sizes = s;
  *subpaths = 2;
  const std::int32_t attrs[2] = {1, 1};
  // Set last, so the earlier returns do not record attributes for an outline that this code did
  // not build.
  set_subpath_attributes(attrs, 2);
  return 1;
}

int CShapeFoldedCorner::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  if (x_size_ == 0) return CShapeSmart1Glyph::_ConvertToPolyPolyline(points, sizes, subpaths);
  CRect rc;
  _GetRect(&rc);
  CPoint flap[9];
  folded_flap_curve(rc, x_size_, y_size_, flap);
  CPoint* flat = nullptr;
  unsigned int m = 0;
  // Flattening comes before the allocation because its count m decides the array size. If it
  // fails, the base class outline is used; a failed allocation further down returns 0 instead.
  if (!pavlshape::detail::flatten_points(flap, 9, 2, &flat, &m) || flat == nullptr) {
    ShapeFree(flat);
    return CShapeSmart1Glyph::_ConvertToPolyPolyline(points, sizes, subpaths);
  }
  const CPoint a = flap[7], b = flap[0];
  CPoint* p = nullptr;
  unsigned int* s = nullptr;
  // Seven fixed points join the m flattened ones: five for the page, then A and B for the fold
  // line. From here on flat has to be released on both ways out.
  if (!alloc_outline(static_cast<std::size_t>(m) + 7, 2, &p, &s)) {
    ShapeFree(flat);
    *subpaths = 0;
    return 0;
  }
  unsigned int n = 0;
  p[n++] = b;
  p[n++] = CPoint(rc.left, rc.top);
  p[n++] = CPoint(rc.left, rc.bottom);
  p[n++] = CPoint(rc.right, rc.bottom);
  p[n++] = a;
  p[n++] = a;
  p[n++] = b;
  for (unsigned int i = 0; i < m; ++i) p[n++] = flat[i];
  ShapeFree(flat);
  s[0] = 5;
  s[1] = static_cast<unsigned int>(m) + 2;
  *points = p;
  *sizes = s;
  *subpaths = 2;
  return 1;
}

// ---------------------------------------------------------------------------
// CShapeAction

CShapeAction::CShapeAction(CLiveShape::SHAPETYPE type) : CShapeSmart1Glyph(type) {
  x_percent_ = 0.1f;
  x_max_ = 0.45f;
}

void CShapeAction::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  *out = CRect(add(rc.left, x_size_), add(rc.top, y_size_), sub(rc.right, x_size_), sub(rc.bottom, y_size_));
}

void CShapeAction::_SizeShape(CRect* /*oldRect*/, CRect* newRect) {
  width_ = newRect->right - newRect->left;
  height_ = newRect->bottom - newRect->top;
  // Both lengths become the shorter side, so 200 by 80 gives 80 and 80 and the frame is equally
  // wide all round.
  if (width_ > height_) {
    width_ = height_;
  } else {
    height_ = width_;
  }
  if (flags_.flip_honour != 0) {
    // Signs go on after the comparison, which needs plain lengths, and before the two compute
    // calls that follow. Bit 1 turns the width negative and bit 2 the height, so code 3 does both.
    if ((flip_code() & 1u) != 0) width_ = -width_;
    if ((flip_code() & 2u) != 0) height_ = -height_;
  }
  _ComputeXSize();
  _ComputeYSize();
}

void CShapeAction::_SetBasePolyPolyline(CPoint* points, unsigned int* sizes, CRect* rect) {
  // The caller must supply room for 18 points and 6 sizes; nothing is checked or allocated here.
  const std::int32_t l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
  const std::int32_t il = add(l, x_size_), ir = sub(r, x_size_);
  const std::int32_t it = add(t, y_size_), ib = sub(b, y_size_);
  const CPoint pts[18] = {
      // outer rectangle
      {l, b},
      {r, b},
      {r, t},
      {l, t},
      {l, b},
      // inner rectangle
      {il, ib},
      {ir, ib},
      {ir, it},
      {il, it},
      {il, ib},
      // corner joins
      {l, b},
      {il, ib},
      {l, t},
      {il, it},
      {r, t},
      {ir, it},
      {r, b},
      {ir, ib},
  };
  for (int i = 0; i < 18; ++i) points[i] = pts[i];
  // Two closed rectangles of 5 points and four joins of 2 make up the 18 points, in the order of
  // the table above.
  const unsigned int subpath_sizes[6] = {5, 5, 2, 2, 2, 2};
  for (int i = 0; i < 6; ++i) sizes[i] = subpath_sizes[i];
  const std::int32_t attrs[6] = {1, 1, 1, 1, 1, 1};
  set_subpath_attributes(attrs, 6);
}

// ---------------------------------------------------------------------------
// CShapeBevel

CShapeBevel::CShapeBevel() : CShapeAction(CLiveShape::SHAPETYPE(7)) {}

int CShapeBevel::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  CPoint* p = nullptr;
  unsigned int* s = nullptr;
  // These counts must match what _SetBasePolyPolyline writes. There is no branch for a zero size:
  // the inner rectangle then coincides with the outer one.
  if (!alloc_outline(18, 6, &p, &s)) {
    *subpaths = 0;
    return 0;
  }
  CRect rc;
  _GetRect(&rc);
  _SetBasePolyPolyline(p, s, &rc);
  *points = p;
  *sizes = s;
  *subpaths = 6;
  return 1;
}
