/*
 * Builds outlines for a cross and two shapes derived from it whose corners are quarter arcs,
 * driven by one inset, x_size_, measured from the rectangle's edges. Sizing stores the shorter
 * side in width_ and then calls _ComputeXSize; a drag of the handle passes a new inset to
 * _SetXSize. The outline methods read x_size_ and the current rectangle, so sizing has to come
 * first. The cross uses straight corners, while the arc shapes make one arc around the origin and
 * place it four times by mirroring and shifting. Where the inset or arc gives no outline,
 * CLiveShape supplies one.
 */
#include "pavlshape/cross.h"

#include <algorithm>
#include <cstdint>

#include "core/numeric_p.h"
#include "core/platform_p.h"
#include "kernel/arc_p.h"
#include "pavlshape/alloc.h"
#include "shapes/hand_out_p.h"

using pavlshape::detail::sat_i32;
using pavlshape::detail::SetRect;

namespace {

// xs may be any 32-bit value (a percent stored unclamped reaches it at the
// next resize), and so may the arc kernel's points for such a radius: every
// coordinate formed with them is computed in 64 bits and saturated.
std::int32_t add(std::int64_t a, std::int64_t b) { return sat_i32(a + b); }
std::int32_t sub(std::int64_t a, std::int64_t b) { return sat_i32(a - b); }

// One quarter arc of radius xs around the origin from the arc kernel, made
// in place; n is 0 where the kernel fails.
struct QuarterArc {
  // The points live inside the object, so the early returns of the outline methods have no arc
  // array to release.
  CPoint q[pavlshape::detail::kArcMaxPoints];
  unsigned int n = 0;
  QuarterArc(std::int32_t xs, float start, float end) {
    const auto radius = static_cast<unsigned int>(xs);
    n = pavlshape::detail::arc_to_bezier_into(0, 0, radius, radius, start, end, 0, 1, q);
  }
  bool ok() const { return n != 0; }
};

}  // namespace

// ---------------------------------------------------------------------------

CShapeCross::CShapeCross(CLiveShape::SHAPETYPE type) : CShapeSmart1Glyph(type) {
  x_percent_ = 0.25f;
  // An inset of 0.45 of the shorter side on both edges leaves a tenth of that side between them;
  // the arc shapes below use 0.5, where two arcs just meet.
  x_max_ = 0.45f;
}

void CShapeCross::_SizeShape(CRect* /*oldRect*/, CRect* newRect) {
  // The shorter side is the base for the inset: a 200 by 80 rectangle gives 80. It must be stored
  // before _ComputeXSize, which takes no arguments.
  width_ = sat_i32(std::min(static_cast<std::int64_t>(newRect->right) - newRect->left,
                            static_cast<std::int64_t>(newRect->bottom) - newRect->top));
  _ComputeXSize();
}

void CShapeCross::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  def->type = kGlyphAdjust;
  def->flag = 1;
  // Other indexes get a type and flag but no position, so x and y keep what the caller had in
  // them.
  if (glyph != 0) return;
  CRect rc;
  _GetRect(&rc);
  def->x = add(rc.left, x_size_);
  def->y = rc.bottom;
}

void CShapeCross::_SetGlyphPosition(unsigned int /*glyph*/, CPoint pt) {
  CRect rc;
  _GetRect(&rc);
  // Inverse of the handle's position: with the left edge at 10, a drag to x 45 asks for an inset
  // of 35. The height of the point plays no part.
  _SetXSize(sub(pt.x, rc.left));
}

void CShapeCross::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const std::int32_t xs = x_size_;
  // Picks the arm that spans the shorter side, at full length: 100 by 80 with inset 20 gives x 20
  // to 80 over the whole height. A square takes this branch too.
  if (rc.right - rc.left >= rc.bottom - rc.top) {
    SetRect(out, add(rc.left, xs), rc.top, sub(rc.right, xs), rc.bottom);
  } else {
    SetRect(out, rc.left, add(rc.top, xs), rc.right, sub(rc.bottom, xs));
  }
}

int CShapeCross::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  const std::int32_t xs = x_size_;
  if (xs == 0) return CLiveShape::_ConvertToPolyline(points, count);
  CRect rc;
  _GetRect(&rc);
  const std::int32_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  // For a rectangle 0, 0, 100, 80 and inset 20 the inner lines are x 20 and 80, y 20 and 60. The
  // 12 corners run from (20, 0), and the thirteenth point repeats the first to close the outline.
  const std::int32_t li = add(l, xs), ri = sub(r, xs), ti = add(t, xs), bi = sub(b, xs);
  const CPoint p[13] = {{li, t}, {ri, t},  {ri, ti}, {r, ti}, {r, bi},  {ri, bi}, {ri, b},
                        {li, b}, {li, bi}, {l, bi},  {l, ti}, {li, ti}, {li, t}};
  return pavlshape::detail::hand_out_copy(p, 13, points, count);
}

// ---------------------------------------------------------------------------

CShapePlaque::CShapePlaque() : CShapeCross(CLiveShape::SHAPETYPE(14)) {
  set_curve_mode(true);
  x_percent_ = 0.25f;
  x_max_ = 0.5f;
}

int CShapePlaque::_ConvertToPolyline(CPoint** points, unsigned int* count) { return flattened_polyline(points, count); }

int CShapePlaque::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  return single_curve_poly_polycurve(points, sizes, subpaths);
}

int CShapePlaque::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  const std::int32_t xs = x_size_;
  // A negative xs would reach the kernel as a huge unsigned radius.
  if (xs <= 0) return CLiveShape::_ConvertToPolycurve(points, count);
  const QuarterArc arc(xs, 0.0f, 90.0f);
  if (!arc.ok()) return CLiveShape::_ConvertToPolycurve(points, count);
  CRect rc;
  _GetRect(&rc);
  const std::int32_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const CPoint* q = arc.q;
  const unsigned int n = arc.n;
  // Four placed arcs of n points, plus three points that close the curve.
  const unsigned int total = 4 * n + 3;
  auto* out = static_cast<CPoint*>(ShapeAlloc(sizeof(CPoint) * total));
  if (out == nullptr) {
    *count = 0;
    return 0;
  }
  unsigned int k = 0;
  // The arcs are centred on the rectangle's own corners, so they cut into it. The runs go bottom
  // left, top left, top right, bottom right, alternately forward and backward, so that each begins
  // on the edge where the one before ended.
  for (unsigned int i = 0; i < n; ++i) out[k++] = CPoint(add(l, q[i].x), sub(b, q[i].y));
  for (unsigned int i = n; i-- > 0;) out[k++] = CPoint(add(l, q[i].x), add(t, q[i].y));
  for (unsigned int i = 0; i < n; ++i) out[k++] = CPoint(sub(r, q[i].x), add(t, q[i].y));
  for (unsigned int i = n; i-- > 0;) out[k++] = CPoint(sub(r, q[i].x), sub(b, q[i].y));
  for (int c = 0; c < 3; ++c) out[k++] = CPoint(add(l, q[0].x), sub(b, q[0].y));
  *points = out;
  *count = total;
  return 1;
}

// ---------------------------------------------------------------------------

CRoundedRectangle::CRoundedRectangle() : CShapeCross(CLiveShape::SHAPETYPE(113)) {
  set_curve_mode(true);
  x_percent_ = 0.25f;
  x_max_ = 0.5f;
}

int CRoundedRectangle::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  return flattened_polyline(points, count);
}

int CRoundedRectangle::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  return single_curve_poly_polycurve(points, sizes, subpaths);
}

int CRoundedRectangle::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  const std::int32_t xs = x_size_;
  // A negative xs would reach the kernel as a huge unsigned radius.
  if (xs <= 0) return CLiveShape::_ConvertToPolycurve(points, count);
  const QuarterArc arc(xs, 180.0f, 270.0f);
  if (!arc.ok()) return CLiveShape::_ConvertToPolycurve(points, count);
  CRect rc;
  _GetRect(&rc);
  const std::int64_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const CPoint* q = arc.q;
  const unsigned int n = arc.n;
  // The arc is centred on the origin; these offsets move its ends onto the
  // rectangle's edges, so each corner is centred xs inside its corner.
  const std::int64_t ox = q[0].x;
  // The arc starts at its left end and finishes at its lower end, so q[0] gives the x offset and
  // the last point the y offset.
  const std::int64_t oy = q[n - 1].y;
  const unsigned int total = 4 * n + 3;
  auto* out = static_cast<CPoint*>(ShapeAlloc(sizeof(CPoint) * total));
  if (out == nullptr) {
    *count = 0;
    return 0;
  }
  unsigned int k = 0;
  // With radius 20 and ends (-20, 0) and (0, -20), the bottom left run goes from (l, b - 20) to (l
  // + 20, b). Reversing every second run keeps the path continuous.
  for (unsigned int i = 0; i < n; ++i) out[k++] = CPoint(sat_i32(l + q[i].x - ox), sat_i32(b - q[i].y + oy));
  for (unsigned int i = n; i-- > 0;) out[k++] = CPoint(sat_i32(r - q[i].x + ox), sat_i32(b - q[i].y + oy));
  for (unsigned int i = 0; i < n; ++i) out[k++] = CPoint(sat_i32(r - q[i].x + ox), sat_i32(t + q[i].y - oy));
  for (unsigned int i = n; i-- > 0;) out[k++] = CPoint(sat_i32(l + q[i].x - ox), sat_i32(t + q[i].y - oy));
  // Equals the first point written, since q[0].x - ox is 0 there; three copies make a straight
  // closing triplet.
  for (int c = 0; c < 3; ++c) out[k++] = CPoint(rc.left, sat_i32(b - q[0].y + oy));
  *points = out;
  *count = total;
  return 1;
}
