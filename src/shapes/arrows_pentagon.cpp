/*
 * Builds the outlines of two block arrows with their tip at the right edge, one with a flat back
 * and one with a notched back, and the text rectangle of the first. Both take the current
 * rectangle and x_size_, add them in 64 bits, and pass a closed point list, with the first point
 * repeated last, to hand_out_polyline.
 */
#include "pavlshape/arrows_pentagon.h"

#include <cstdint>

#include "core/numeric_p.h"
#include "shapes/arrow_points_p.h"

using pavlshape::detail::half_sum;
using pavlshape::detail::hand_out_polyline;
using pavlshape::detail::set_wide_rect;
using pavlshape::detail::WidePoint;

CShapeArrowPentagon::CShapeArrowPentagon() : CShapeSmart1Glyph(CLiveShape::SHAPETYPE(27)) {
  x_percent_ = 0.75f;
  x_max_ = 1.0f;
}
CShapeArrowPentagon::~CShapeArrowPentagon() = default;

void CShapeArrowPentagon::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  set_wide_rect(out, rc.left, rc.top, std::int64_t{rc.left} + x_size_, rc.bottom);
}

int CShapeArrowPentagon::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const std::int64_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const std::int64_t cy = half_sum(rc.top, rc.bottom);
  const std::int64_t xs = x_size_;
  const WidePoint pts[] = {{l, b}, {l + xs, b}, {r, cy}, {l + xs, t}, {l, t}, {l, b}};
  return hand_out_polyline(pts, points, count);
}

CShapeArrowChevron::CShapeArrowChevron() : CShapeSmart1Glyph(CLiveShape::SHAPETYPE(28)) {
  x_percent_ = 0.75f;
  x_max_ = 1.0f;
}
CShapeArrowChevron::~CShapeArrowChevron() = default;

int CShapeArrowChevron::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const std::int64_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const std::int64_t cy = half_sum(rc.top, rc.bottom);
  const std::int64_t xs = x_size_;
  // The notch lies as far from r as the shoulders lie from l: with l = 0, r = 100 and xs = 75 the
  // shoulders are at 75 and the notch is at 25.
  const WidePoint pts[] = {{l, b}, {l + xs, b}, {r, cy}, {l + xs, t}, {l, t}, {r - xs, cy}, {l, b}};
  return hand_out_polyline(pts, points, count);
}
