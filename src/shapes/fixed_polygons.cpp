/*
 * Turns a shape's rectangle into a fixed polygon, and into a smaller rectangle that fits inside
 * that polygon. Both jobs start afresh from _GetRect and box_of, so outline and container rest on
 * the same numbers and nothing is cached between calls. Each outline is a local array whose last
 * point repeats the first to close the figure; it dies on return, so the caller must receive a
 * copy, and the helper's result is passed straight back as the status.
 */
#include "pavlshape/fixed_polygons.h"

#include "core/numeric_p.h"
#include "core/platform_p.h"
#include "shapes/hand_out_p.h"

using pavlshape::detail::half_sum;
using pavlshape::detail::hand_out_copy;
using pavlshape::detail::SetRect;
using pavlshape::detail::trunc_i32;

namespace {

// The core keeps every rectangle field within kShapeCoordMax, so w and h stay
// below 2^28 and the offsets below (fractions of w or h) added to a
// coordinate fit in 32 bits.
struct Box {
  std::int32_t l, t, r, b, w, h, cx, cy;
};

// The braces fill Box by position, so the values must stay in the order of its fields. The edges
// are not sorted here: if right is less than left, w is negative and the insets taken from it
// change sign too.
Box box_of(const CRect& rc) {
  return Box{rc.left,
             rc.top,
             rc.right,
             rc.bottom,
             rc.right - rc.left,
             rc.bottom - rc.top,
             half_sum(rc.left, rc.right),
             half_sum(rc.top, rc.bottom)};
}

// Going through double keeps the product clear of 32-bit overflow before the fraction is dropped:
// 200 * 0.293 = 58.6 gives 58.
std::int32_t frac(std::int32_t length, double factor) { return trunc_i32(static_cast<double>(length) * factor); }

}  // namespace

// ---------------------------------------------------------------------------

CShapeDiamond::CShapeDiamond() : CShapeSmart(CLiveShape::SHAPETYPE(104)) {}

int CShapeDiamond::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const Box k = box_of(rc);
  const CPoint p[5] = {{k.l, k.cy}, {k.cx, k.t}, {k.r, k.cy}, {k.cx, k.b}, {k.l, k.cy}};
  return hand_out_copy(p, 5, points, count);
}

void CShapeDiamond::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const Box k = box_of(rc);
  // The corners are the midpoints of the four slanted edges. For a 100 by 80 rectangle at the
  // origin, (25, 20) lies halfway between (0, 40) and (50, 0).
  SetRect(out, k.l + k.w / 4, k.t + k.h / 4, k.r - k.w / 4, k.b - k.h / 4);
}

// ---------------------------------------------------------------------------

CShapeOctagon::CShapeOctagon() : CShapeSmart(CLiveShape::SHAPETYPE(105)) {}

int CShapeOctagon::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const Box k = box_of(rc);
  const std::int32_t dx = frac(k.w, 0.293);
  const std::int32_t dy = frac(k.h, 0.293);
  const CPoint p[9] = {{k.l + dx, k.b}, {k.r - dx, k.b}, {k.r, k.b - dy}, {k.r, k.t + dy}, {k.r - dx, k.t},
                       {k.l + dx, k.t}, {k.l, k.t + dy}, {k.l, k.b - dy}, {k.l + dx, k.b}};
  return hand_out_copy(p, 9, points, count);
}

void CShapeOctagon::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const Box k = box_of(rc);
  // Half the factor used for the outline, so each corner lands midway along a cut edge, give or
  // take the truncation: w = 200 gives dx = 58 there and ex = 29 here.
  const std::int32_t ex = frac(k.w, 0.1465);
  const std::int32_t ey = frac(k.h, 0.1465);
  SetRect(out, k.l + ex, k.t + ey, k.r - ex, k.b - ey);
}

// ---------------------------------------------------------------------------

CShapeRightTriangle::CShapeRightTriangle() : CShapeSmart(CLiveShape::SHAPETYPE(106)) {}

int CShapeRightTriangle::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const Box k = box_of(rc);
  const CPoint p[4] = {{k.l, k.b}, {k.r, k.t}, {k.l, k.t}, {k.l, k.b}};
  return hand_out_copy(p, 4, points, count);
}

void CShapeRightTriangle::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const Box k = box_of(rc);
  // The right angle sits at (l, t) and the centre lies on the sloping edge, so this rectangle
  // touches that edge without crossing it.
  SetRect(out, k.l, k.t, k.cx, k.cy);
}

// ---------------------------------------------------------------------------

CShapeHexagon::CShapeHexagon() : CShapeSmart(CLiveShape::SHAPETYPE(107)) {}

int CShapeHexagon::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const Box k = box_of(rc);
  const std::int32_t dx = frac(k.w, 0.25);
  const CPoint p[7] = {{k.l + dx, k.b}, {k.r - dx, k.b}, {k.r, k.cy},    {k.r - dx, k.t},
                       {k.l + dx, k.t}, {k.l, k.cy},     {k.l + dx, k.b}};
  return hand_out_copy(p, 7, points, count);
}

void CShapeHexagon::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const Box k = box_of(rc);
  // Keep this equal to dx in the outline, so that the container's sides join the corner points on
  // t and b.
  const std::int32_t dx = frac(k.w, 0.25);
  SetRect(out, k.l + dx, k.t, k.r - dx, k.b);
}

// ---------------------------------------------------------------------------

CShapePentagon::CShapePentagon() : CShapeSmart(CLiveShape::SHAPETYPE(108)) {}

int CShapePentagon::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const Box k = box_of(rc);
  const std::int32_t dx = frac(k.w, 0.191);
  const std::int32_t dy = frac(k.h, 0.363);
  const CPoint p[6] = {{k.cx, k.b}, {k.r, k.b - dy}, {k.r - dx, k.t}, {k.l + dx, k.t}, {k.l, k.b - dy}, {k.cx, k.b}};
  return hand_out_copy(p, 6, points, count);
}

void CShapePentagon::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const Box k = box_of(rc);
  const std::int32_t dx = frac(k.w, 0.191);
  // Smaller than the outline's 0.363 because the container may rise past the shoulders. At 0.191
  // of the width the roof is 0.363 * (0.5 - 0.191) / 0.5, about 0.224 of the height, away from b,
  // so the corners touch it.
  const std::int32_t ey = frac(k.h, 0.224);
  SetRect(out, k.l + dx, k.t, k.r - dx, k.b - ey);
}
