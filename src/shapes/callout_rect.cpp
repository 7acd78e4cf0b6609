/*
 * Draws a rectangle with a three-point wedge that reaches out to the callout tip, with either
 * square or rounded corners. _GetOctant sorts the tip into one of eight directions around the
 * body, wedge_for turns that into a side and two base points, and the converters walk the border
 * and splice the wedge in when they come to that side. Both walks take the left side, the bottom,
 * the right side and then the top, and the base points are ordered to match.
 */
#include "pavlshape/callout_rect.h"

#include <cstdint>

#include "core/numeric_p.h"
#include "pavlshape/alloc.h"
#include "shapes/hand_out_p.h"

using pavlshape::detail::round_i32;

namespace {

enum class Side { kLeft, kBottom, kRight, kTop };

// first is the base point the walk meets before the tip, second the one after it. Swapping them
// would make the outline cross itself.
struct Wedge {
  Side side;
  CPoint first;
  CPoint second;
};

// round() of a non-negative length times a constant: half up.
std::int32_t part_of(std::int32_t length, double factor) { return round_i32(static_cast<double>(length) * factor); }

// The base lies between 20% and 42.5% of the side, measured from the corner nearest the octant. On
// a body 200 wide with l = 0, kOctantBottomLeft gives x = 40 then 85, while kOctantTopLeft gives
// 85 then 40, because the walk runs right along the bottom and left along the top.
Wedge wedge_for(CShapeCalloutRect::OCTANT octant, const CRect& body) {
  const std::int32_t l = body.left, t = body.top, r = body.right, b = body.bottom;
  const std::int32_t w = r - l, h = b - t;
  const std::int32_t w20 = part_of(w, 0.2), w425 = part_of(w, 0.425);
  const std::int32_t h20 = part_of(h, 0.2), h425 = part_of(h, 0.425);
  switch (octant) {
    case CShapeCalloutRect::kOctantRightTop:
      return {Side::kRight, CPoint(r, t + h425), CPoint(r, t + h20)};
    case CShapeCalloutRect::kOctantTopRight:
      return {Side::kTop, CPoint(r - w20, t), CPoint(r - w425, t)};
    case CShapeCalloutRect::kOctantTopLeft:
      return {Side::kTop, CPoint(l + w425, t), CPoint(l + w20, t)};
    case CShapeCalloutRect::kOctantLeftTop:
      return {Side::kLeft, CPoint(l, t + h20), CPoint(l, t + h425)};
    case CShapeCalloutRect::kOctantLeftBottom:
      return {Side::kLeft, CPoint(l, b - h425), CPoint(l, b - h20)};
    case CShapeCalloutRect::kOctantBottomLeft:
      return {Side::kBottom, CPoint(l + w20, b), CPoint(l + w425, b)};
    case CShapeCalloutRect::kOctantBottomRight:
      return {Side::kBottom, CPoint(r - w425, b), CPoint(r - w20, b)};
    case CShapeCalloutRect::kOctantRightBottom:
    default:
      return {Side::kRight, CPoint(r, b - h20), CPoint(r, b - h425)};
  }
}

void put_triplet(CPoint* out, unsigned int* n, CPoint in, CPoint anchor, CPoint outgoing) {
  out[(*n)++] = in;
  out[(*n)++] = anchor;
  out[(*n)++] = outgoing;
}

}  // namespace

// Type 75 is the one that starts in curve mode, which makes _ConvertToPolyline give out the
// rounded outline.
CShapeCalloutRect::CShapeCalloutRect(CLiveShape::SHAPETYPE type) : CShapeCallout(type) {
  set_curve_mode(static_cast<std::int32_t>(type) == 75);
}

// Divides the plane along the lines from the centre to the corners, comparing products instead of
// slopes so that nothing is divided by zero. For a body of 0..100 both ways the centre is (50,
// 50); a tip at (150, 20) has dx = 100 and dy = -30, and -1500 >= -5000 selects kOctantRightTop.
CShapeCalloutRect::OCTANT CShapeCalloutRect::_GetOctant() {
  const std::int64_t l = rect_.left, t = rect_.top, r = rect_.right, b = rect_.bottom;
  const std::int64_t mx = (l + r + 1) / 2;
  const std::int64_t my = (t + b + 1) / 2;
  const std::int64_t dx = callout_glyphs_[0].x - mx;
  const std::int64_t dy = callout_glyphs_[0].y - my;
  // The products need more than 32 bits; doubles hold them exactly here.
  const auto mul = [](std::int64_t a, std::int64_t c) { return static_cast<double>(a) * static_cast<double>(c); };
  if (dy < 0) {
    if (dx > 0) return mul(r - mx, dy) >= mul(t - my, dx) ? kOctantRightTop : kOctantTopRight;
    return mul(l - mx, dy) <= mul(t - my, dx) ? kOctantLeftTop : kOctantTopLeft;
  }
  // A tip exactly on the centre gives 0 > 0, which is false, and so counts as kOctantBottomLeft.
  if (dx <= 0) return mul(l - mx, dy) > mul(b - my, dx) ? kOctantLeftBottom : kOctantBottomLeft;
  return mul(r - mx, dy) >= mul(b - my, dx) ? kOctantBottomRight : kOctantRightBottom;
}

int CShapeCalloutRect::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  *points = nullptr;
  *count = 0;
  // In curve mode the caller gets the curve's points as they are, control points included. The
  // temporary curve is freed whether or not the copy worked.
  if (curve_mode()) {
    CPoint* curve = nullptr;
    unsigned int n = 0;
    if (!_ConvertToPolycurve(&curve, &n)) return 0;
    const int ok = pavlshape::detail::hand_out_copy(curve, n, points, count);
    ShapeFree(curve);
    return ok;
  }

  // Eight is exact: four corners, the first corner again, and three wedge points, since the wedge
  // matches one side only.
  CPoint* pts = static_cast<CPoint*>(ShapeAlloc(sizeof(CPoint) * 8));
  if (pts == nullptr) return 0;
  const std::int32_t l = rect_.left, t = rect_.top, r = rect_.right, b = rect_.bottom;
  const Wedge wedge = wedge_for(_GetOctant(), rect_);
  const CPoint tip = callout_glyphs_[0];
  unsigned int n = 0;
  const auto put = [&](CPoint p) { pts[n++] = p; };
  const auto put_wedge = [&](Side side) {
    if (wedge.side != side) return;
    put(wedge.first);
    put(tip);
    put(wedge.second);
  };
  put(CPoint(l, t));
  put_wedge(Side::kLeft);
  put(CPoint(l, b));
  put_wedge(Side::kBottom);
  put(CPoint(r, b));
  put_wedge(Side::kRight);
  put(CPoint(r, t));
  put_wedge(Side::kTop);
  put(CPoint(l, t));
  *points = pts;
  *count = n;
  return 1;
}

int CShapeCalloutRect::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  *points = nullptr;
  *count = 0;
  // Twelve triplets: the start, two for each of the four rounded corners, and three for the wedge.
  CPoint* pts = static_cast<CPoint*>(ShapeAlloc(sizeof(CPoint) * 36));
  if (pts == nullptr) return 0;
  const std::int32_t l = rect_.left, t = rect_.top, r = rect_.right, b = rect_.bottom;
  const std::int32_t w = r - l, h = b - t;
  // Taking the shorter side keeps c within 20% of the side that carries the wedge, so the wedge
  // base can't cut into a rounded corner. A 100 by 200 body gives c = 20 and k = 11.
  const std::int32_t c = part_of(w < h ? w : h, 0.2);
  const std::int32_t k = part_of(c, 0.552141);
  const Wedge wedge = wedge_for(_GetOctant(), rect_);
  const CPoint tip = callout_glyphs_[0];

  unsigned int n = 0;
  const auto put_corner = [&](CPoint p) { put_triplet(pts, &n, p, p, p); };
  const auto put_wedge = [&](Side side) {
    if (wedge.side != side) return;
    put_corner(wedge.first);
    put_corner(tip);
    put_corner(wedge.second);
  };
  put_corner(CPoint(l, t + c));
  put_wedge(Side::kLeft);
  // A rounded corner is two anchors, each c away from the corner with one handle reaching k toward
  // it. The other handle lies on the anchor, which keeps the adjoining edge straight.
  put_triplet(pts, &n, CPoint(l, b - c), CPoint(l, b - c), CPoint(l, b - c + k));
  put_triplet(pts, &n, CPoint(l + c - k, b), CPoint(l + c, b), CPoint(l + c, b));
  put_wedge(Side::kBottom);
  put_triplet(pts, &n, CPoint(r - c, b), CPoint(r - c, b), CPoint(r - c + k, b));
  put_triplet(pts, &n, CPoint(r, b - c + k), CPoint(r, b - c), CPoint(r, b - c));
  put_wedge(Side::kRight);
  put_triplet(pts, &n, CPoint(r, t + c), CPoint(r, t + c), CPoint(r, t + c - k));
  put_triplet(pts, &n, CPoint(r - c + k, t), CPoint(r - c, t), CPoint(r - c, t));
  put_wedge(Side::kTop);
  put_triplet(pts, &n, CPoint(l + c, t), CPoint(l + c, t), CPoint(l + c - k, t));
  put_triplet(pts, &n, CPoint(l, t + c - k), CPoint(l, t + c), CPoint(l, t + c));
  *points = pts;
  *count = n;
  return 1;
}

int CShapeCalloutRect::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  return single_curve_poly_polycurve(points, sizes, subpaths);
}
