#include "pavlshape/adjustable_polygons.h"

#include <cstdint>

#include "core/numeric_p.h"
#include "core/platform_p.h"
#include "shapes/hand_out_p.h"

using pavlshape::detail::half_sum;
using pavlshape::detail::hand_out_copy;
using pavlshape::detail::sat_i32;
using pavlshape::detail::SetRect;
using pavlshape::detail::trunc_i32;
using pavlshape::detail::UTLIntersectLines;

namespace {

// xs may be any 32-bit value (a percent stored unclamped reaches it at the
// next resize), so every coordinate formed with it is computed in 64 bits
// and saturated.
std::int32_t add(std::int64_t a, std::int64_t b) { return sat_i32(a + b); }
std::int32_t sub(std::int64_t a, std::int64_t b) { return sat_i32(a - b); }

}  // namespace

// ---------------------------------------------------------------------------

CShapeParallelogram::CShapeParallelogram(CLiveShape::SHAPETYPE type) : CShapeSmart1Glyph(type) {
  x_percent_ = 0.25f;
  x_max_ = 0.95f;
}

int CShapeParallelogram::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const std::int32_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const std::int32_t xs = x_size_;
  const CPoint p[5] = {{add(l, xs), b}, {r, b}, {sub(r, xs), t}, {l, t}, {add(l, xs), b}};
  return hand_out_copy(p, 5, points, count);
}

void CShapeParallelogram::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const std::int32_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const std::int32_t xs = x_size_;
  // The percent as stored is compared with the double constant; NaN fails
  // the test and takes the second form, as any value at or above 0.334 does.
  if (static_cast<double>(x_percent_) < 0.334) {
    SetRect(out, add(l, xs), t, sub(r, xs), b);
    return;
  }
  const std::int64_t w = static_cast<std::int64_t>(r) - l;
  const std::int64_t q = (w - xs) / 4;
  const std::int64_t cx = half_sum(l, r);
  const std::int32_t up = t - b;  // the sides run from b toward t
  const std::int32_t run = sat_i32(-static_cast<std::int64_t>(xs));
  // Line A is the vertical, so the result's x is exactly its x; for parallel
  // lines (xs = 0) the utility answers with line A's point.
  const CPoint p1 = UTLIntersectLines(sat_i32(cx - q), b, 0, up, add(l, xs), b, run, up);
  const CPoint p2 = UTLIntersectLines(sat_i32(cx + q), b, 0, up, r, b, run, up);
  SetRect(out, p1.x, p1.y, p2.x, p2.y);
}

// ---------------------------------------------------------------------------

CShapeFlowData::CShapeFlowData() : CShapeParallelogram(CLiveShape::SHAPETYPE(39)) {}

unsigned int CShapeFlowData::GetGlyphCnt() { return 0; }

// ---------------------------------------------------------------------------

CShapeTrapezoid::CShapeTrapezoid() : CShapeSmart1Glyph(CLiveShape::SHAPETYPE(2)) {
  x_percent_ = 0.25f;
  x_max_ = 0.5f;
}

int CShapeTrapezoid::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const std::int32_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const std::int32_t xs = x_size_;
  const CPoint p[5] = {{add(l, xs), b}, {sub(r, xs), b}, {r, t}, {l, t}, {add(l, xs), b}};
  return hand_out_copy(p, 5, points, count);
}

void CShapeTrapezoid::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const std::int32_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const std::int32_t xs = x_size_;
  if (x_percent_ <= 0.25f) {
    SetRect(out, add(l, xs), t, sub(r, xs), b);
    return;
  }
  const std::int32_t w = r - l;
  const std::int32_t h = b - t;
  const double lift = 2.0 * (static_cast<double>(x_percent_) - 0.25) * static_cast<double>(h);
  SetRect(out, l + w / 4, t, r - w / 4, sub(b, trunc_i32(lift)));
}

// ---------------------------------------------------------------------------

CShapeTriangle::CShapeTriangle() : CShapeSmart1Glyph(CLiveShape::SHAPETYPE(3)) {
  x_percent_ = 0.5f;
  x_max_ = 1.0f;
}

int CShapeTriangle::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const std::int32_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const std::int32_t xs = x_size_;
  const CPoint p[4] = {{add(l, xs), b}, {r, t}, {l, t}, {add(l, xs), b}};
  return hand_out_copy(p, 4, points, count);
}

void CShapeTriangle::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const std::int32_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const std::int64_t xs = x_size_;
  const std::int64_t w = static_cast<std::int64_t>(r) - l;
  SetRect(out, add(l, xs / 2), t, sub(r, (w - xs) / 2), half_sum(t, b));
}
