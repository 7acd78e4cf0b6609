/*
 * Draws a flag-like wave as one closed curve of 15 control points, with straight sides and a
 * curved top and bottom. A single percent of the height sets the wave depth; sizing, the setter
 * and handle drags all end by recomputing that depth in pixels, which the curve, the handle and
 * the container then read. The polyline and poly-polycurve forms are delegated to helpers.
 */
#include "pavlshape/wave.h"

#include <cstdint>

#include "core/numeric_p.h"
#include "pavlshape/alloc.h"

using pavlshape::detail::clamp_percent;
using pavlshape::detail::half_sum;
using pavlshape::detail::percent_of;
using pavlshape::detail::sat_i32;
using pavlshape::detail::trunc_i32;

namespace {

// Ys from a percent stored unclamped may be anything in the int range; the
// wave's controls reach 3 Ys beyond an edge, so they are formed in 64 bits.
CPoint pt(std::int64_t x, std::int64_t y) { return CPoint(sat_i32(x), sat_i32(y)); }

}  // namespace

CShapeWave::CShapeWave() : CShapeSmart1Glyph(CLiveShape::SHAPETYPE(73)) {
  set_curve_mode(true);
  x_percent_ = 0.25f;
  x_min_ = 0.0f;
  x_max_ = 0.95f;
}

// Although it is the x percent, it scales the height, so the y size is what must be recomputed.
void CShapeWave::SetXPercent(float p) {
  x_percent_ = clamp_percent(p, x_min_, x_max_);
  _ComputeYSize();
}

void CShapeWave::_ComputeYSize() {
  y_size_ = trunc_i32(static_cast<double>(height_) * static_cast<double>(x_percent_));
}

void CShapeWave::_SetYSize(int size) { SetXPercent(percent_of(size, height_)); }

void CShapeWave::_SizeShape(CRect* /*oldRect*/, CRect* newRect) {
  if (newRect == nullptr) return;
  width_ = newRect->right - newRect->left;
  height_ = newRect->bottom - newRect->top;
  // Flips make the stored extents negative, and the depth takes the sign of the height: -100 at
  // 0.25 gives -25. This must precede _ComputeYSize.
  if (flags_.flip_honour != 0) {
    if ((flip_code() & 1u) != 0) width_ = -width_;
    if ((flip_code() & 2u) != 0) height_ = -height_;
  }
  _ComputeYSize();
}

void CShapeWave::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  if (def == nullptr) return;
  def->type = kGlyphAdjust;
  def->flag = 1;
  if (glyph != 0) return;
  CRect r;
  _GetRect(&r);
  def->x = r.left;
  def->y = sat_i32(static_cast<std::int64_t>(r.bottom) - y_size_);
}

// Only vertical movement counts; the depth is measured up from the bottom edge, matching
// _GetGlyphPosition.
void CShapeWave::_SetGlyphPosition(unsigned int /*glyph*/, CPoint p) {
  CRect r;
  _GetRect(&r);
  _SetYSize(r.bottom - p.y);
}

int CShapeWave::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  auto* p = static_cast<CPoint*>(ShapeAlloc(sizeof(CPoint) * 15));
  if (p == nullptr) {
    *points = nullptr;
    *count = 0;
    return 0;
  }
  CRect rc;
  _GetRect(&rc);
  const std::int64_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const std::int64_t ys = y_size_;
  // Without depth the shape is a plain rectangle. Repeating each corner three times makes the
  // segments straight and keeps the count at 15.
  if (ys == 0) {
    const CPoint corners[5] = {pt(l, t), pt(r, t), pt(r, b), pt(l, b), pt(l, t)};
    for (unsigned int i = 0; i < 15; ++i) p[i] = corners[i / 3];
  } else {
    // A third of the width, rounded up: 100 gives 34. It places the inner controls at even steps
    // across the wave.
    const std::int64_t e = (r - l + 2) / 3;
    // The points form triplets of incoming control, curve point and outgoing control. The factors
    // 2 and 3 keep the bottom edge between b - ys and b: it touches b a quarter of the way along
    // and b - ys at three quarters. The top edge likewise stays between t and t + ys.
    const CPoint wave[15] = {pt(l, t),
                             pt(l, t),
                             pt(l, t),  // top-left corner
                             pt(l, b - ys),
                             pt(l, b - ys),
                             pt(l + e, b + 2 * ys),  // bottom wave start
                             pt(r - e, b - 3 * ys),
                             pt(r, b),
                             pt(r, b),  // bottom-right corner
                             pt(r, t + ys),
                             pt(r, t + ys),
                             pt(r - e, t - 2 * ys),  // top wave start
                             pt(l + e, t + 3 * ys),
                             pt(l, t),
                             pt(l, t)};  // back at the start
    for (unsigned int i = 0; i < 15; ++i) p[i] = wave[i];
  }
  *points = p;
  *count = 15;
  return 1;
}

int CShapeWave::_ConvertToPolyline(CPoint** points, unsigned int* count) { return flattened_polyline(points, count); }

int CShapeWave::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  return single_curve_poly_polycurve(points, sizes, subpaths);
}

void CShapeWave::GetContainerRect(CRect* out) {
  if (out == nullptr) return;
  CRect r;
  _GetRect(&r);
  // Up to here a full-width strip remains between the waves: height 100 at 0.25 leaves 25 to 75.
  // The comparison is in double, so a float 0.49, stored slightly above 0.49, takes the other
  // branch.
  if (static_cast<double>(x_percent_) <= 0.49) {
    *out = CRect(r.left, sat_i32(static_cast<std::int64_t>(r.top) + y_size_), r.right,
                 sat_i32(static_cast<std::int64_t>(r.bottom) - y_size_));
    return;
  }
  // For deep waves a small centred box is used, shrinking as the percent grows. At 0.5, 200 by 100
  // gives dx = 20 and dy = 10, a box of 40 by 20.
  const float f = 1.0f - x_percent_;
  const std::int64_t dx =
      trunc_i32(static_cast<double>(r.right - r.left) * static_cast<double>(f) * static_cast<double>(0.2f));
  const std::int64_t dy =
      trunc_i32(static_cast<double>(r.bottom - r.top) * static_cast<double>(f) * static_cast<double>(0.2f));
  const std::int64_t cx = half_sum(r.left, r.right);
  const std::int64_t cy = half_sum(r.top, r.bottom);
  *out = CRect(sat_i32(cx - dx), sat_i32(cy - dy), sat_i32(cx + dx), sat_i32(cy + dy));
}
