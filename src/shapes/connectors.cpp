/*
 * Builds circle symbols, plain or crossed by two lines, and the heart and drop curves. The circle
 * symbols share one path: flow_rect prepares the rectangle, full_turn gets the circle from the
 * kernel, and for the crossed ones a helper appends the two lines and passes the arrays to
 * hand_out_poly. Their curve versions take the line ends from the kernel's anchors, the straight
 * versions from the rectangle. The heart and the drop are lists of curve points scaled to the
 * rectangle.
 */
#include "pavlshape/connectors.h"

#include "shapes/flowchart_p.h"

using pavlshape::detail::alloc_points;
using pavlshape::detail::alloc_sizes;
using pavlshape::detail::container_inscribed;
using pavlshape::detail::FlatCurve;
using pavlshape::detail::flow_rect;
using pavlshape::detail::FlowRect;
using pavlshape::detail::hand_out_copy;
using pavlshape::detail::hand_out_poly;
using pavlshape::detail::KernelArc;
using pavlshape::detail::mul_div;
using pavlshape::detail::set_container;
using pavlshape::detail::trunc_mul;

namespace {

using ST = CLiveShape::SHAPETYPE;

// The connector's circle: one full turn about the centre.
bool full_turn(const FlowRect& f, KernelArc* arc) {
  // Fewer than three points count as failure, because turn_anchors subtracts 3 from the unsigned
  // count and would wrap. The halving truncates, so a width of 101 gives a radius of 50.
  return arc->make(f.cx, f.cy, f.w / 2, f.h / 2, 0.0f, 360.0f) && arc->size() >= 3;
}

// The kernel's anchors at 0, 90, 180 and 270 degrees, located from its count
// (K1, K4, K7 and K10 for the usual 15 points).
struct TurnAnchors {
  CPoint a0, a90, a180, a270;
};

TurnAnchors turn_anchors(const KernelArc& arc, const FlowRect& f) {
  // With n = 15 the indexes come out as 1, 4, 7 and 10. With the minimum of 3 all four are 1, so
  // none runs past the end.
  const unsigned int n = arc.size();
  const CPoint c(f.cx, f.cy);
  return TurnAnchors{arc.at(1, c), arc.at((n - 3) / 4 + 1, c), arc.at((n - 3) / 2 + 1, c),
                     arc.at((3 * n - 9) / 4 + 1, c)};
}

// Subpath 0 is the kernel's full turn (curve) and two straight 2-anchor lines
// follow: n + 12 points in sizes n, 6, 6.
int circle_and_two_lines_curve(const KernelArc& arc, CPoint a0, CPoint a1, CPoint b0, CPoint b1, CPoint** points,
                               unsigned int** sizes, unsigned int* subpaths) {
  const unsigned int n = arc.size();
  CPoint* pts = alloc_points(static_cast<std::size_t>(n) + 12);
  unsigned int* sz = alloc_sizes(3);
  // If either allocation failed the filling is skipped, but both pointers still go to
  // hand_out_poly, whose result is returned.
  if (pts != nullptr && sz != nullptr) {
    for (unsigned int i = 0; i < n; ++i) pts[i] = arc.data()[i];
    const CPoint ends[4] = {a0, a1, b0, b1};
    for (unsigned int j = 0; j < 4; ++j) {
      // Writing each end three times puts both handles on the anchor, which keeps the line
      // straight.
      for (unsigned int k = 0; k < 3; ++k) pts[n + 3 * j + k] = ends[j];
    }
    sz[0] = n;
    sz[1] = 6;
    sz[2] = 6;
  }
  return hand_out_poly(pts, sz, 3, points, sizes, subpaths);
}

// Subpath 0 is the flattened full turn and two 2-point lines follow: m + 4
// points in sizes m, 2, 2.
int circle_and_two_lines_straight(const FlatCurve& flat, CPoint a0, CPoint a1, CPoint b0, CPoint b1, CPoint** points,
                                  unsigned int** sizes, unsigned int* subpaths) {
  const unsigned int m = flat.size();
  // Plain points need no handles, so each line takes two points here instead of six.
  CPoint* pts = alloc_points(static_cast<std::size_t>(m) + 4);
  unsigned int* sz = alloc_sizes(3);
  if (pts != nullptr && sz != nullptr) {
    for (unsigned int i = 0; i < m; ++i) pts[i] = flat[i];
    pts[m] = a0;
    pts[m + 1] = a1;
    pts[m + 2] = b0;
    pts[m + 3] = b1;
    sz[0] = m;
    sz[1] = 2;
    sz[2] = 2;
  }
  return hand_out_poly(pts, sz, 3, points, sizes, subpaths);
}

// Shared by the heart and the drop.
void container_heart(const FlowRect& f, CRect* out) {
  // A 160 by 160 rectangle at the origin gives (20, 60, 140, 130).
  set_container(out, f.l + f.w / 8, f.t + mul_div(f.h, 3, 8), f.r - f.w / 8, f.b - mul_div(f.h, 3, 16));
}

}  // namespace

// Connector -----------------------------------------------------------------

CShapeFlowConnector::CShapeFlowConnector(CLiveShape::SHAPETYPE type) : CShapeFlowCurve(type) {}

void CShapeFlowConnector::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  container_inscribed(flow_rect(rc), out);
}

int CShapeFlowConnector::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  KernelArc arc;
  // Both failure returns leave *points and *count as the caller had them.
  if (!full_turn(flow_rect(rc), &arc)) return 0;
  CPoint* out = alloc_points(arc.size());
  if (out == nullptr) return 0;
  // The arc is local to this call, so its points are copied into an array the caller can keep.
  for (unsigned int i = 0; i < arc.size(); ++i) out[i] = arc.data()[i];
  *points = out;
  *count = arc.size();
  return 1;
}

// Summing junction ----------------------------------------------------------

CShapeFlowSummingJunction::CShapeFlowSummingJunction() : CShapeFlowConnector(ST(52)) {}

int CShapeFlowSummingJunction::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  KernelArc arc;
  if (!full_turn(f, &arc)) return 0;
  const TurnAnchors k = turn_anchors(arc, f);
  // Measuring from the kernel's anchors keeps the line ends on the drawn circle even where halving
  // lost a unit. The differences are signed, so adding at one anchor and subtracting at the
  // opposite one moves inward whichever coordinate is larger. A circle 1000 across gives an inset
  // of 146: the ends lie 354 from the centre on each axis, about 500 in a straight line.
  const std::int32_t dx = trunc_mul(k.a0.x - k.a180.x, 0.1464);
  const std::int32_t dy = trunc_mul(k.a270.y - k.a90.y, 0.1464);
  return circle_and_two_lines_curve(arc, CPoint(k.a180.x + dx, k.a90.y + dy), CPoint(k.a0.x - dx, k.a270.y - dy),
                                    CPoint(k.a180.x + dx, k.a270.y - dy), CPoint(k.a0.x - dx, k.a90.y + dy), points,
                                    sizes, subpaths);
}

int CShapeFlowSummingJunction::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  KernelArc arc;
  FlatCurve flat;
  // The test stops at the first failure, so flattening is tried only on a usable arc.
  if (!full_turn(f, &arc) || !flat.make(arc.data(), arc.size())) return 0;
  // The same share is taken of the rectangle's full width and height, without looking up anchors:
  // 1000 gives 146.
  const std::int32_t ex = trunc_mul(f.w, 0.1464);
  const std::int32_t ey = trunc_mul(f.h, 0.1464);
  return circle_and_two_lines_straight(flat, CPoint(f.l + ex, f.t + ey), CPoint(f.r - ex, f.b - ey),
                                       CPoint(f.l + ex, f.b - ey), CPoint(f.r - ex, f.t + ey), points, sizes, subpaths);
}

// OR ------------------------------------------------------------------------

CShapeFlowOR::CShapeFlowOR() : CShapeFlowConnector(ST(53)) {}

int CShapeFlowOR::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  KernelArc arc;
  if (!full_turn(f, &arc)) return 0;
  const TurnAnchors k = turn_anchors(arc, f);
  // The horizontal line comes first, then the vertical. Each keeps one coordinate at the centre
  // and takes the other from the anchors, so it ends where the drawn circle does.
  return circle_and_two_lines_curve(arc, CPoint(k.a180.x, f.cy), CPoint(k.a0.x, f.cy), CPoint(f.cx, k.a270.y),
                                    CPoint(f.cx, k.a90.y), points, sizes, subpaths);
}

int CShapeFlowOR::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  KernelArc arc;
  FlatCurve flat;
  if (!full_turn(f, &arc) || !flat.make(arc.data(), arc.size())) return 0;
  // Here the ends are the middles of the rectangle's own edges.
  return circle_and_two_lines_straight(flat, CPoint(f.l, f.cy), CPoint(f.r, f.cy), CPoint(f.cx, f.b), CPoint(f.cx, f.t),
                                       points, sizes, subpaths);
}

// Heart and drop ------------------------------------------------------------

CShapeHeart::CShapeHeart() : CShapeFlowCurve(ST(12)) {}

void CShapeHeart::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  container_heart(flow_rect(rc), out);
}

int CShapeHeart::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // a and c set how far the outer handles of the two lobes stay from the rectangle's corners at b.
  // A width of 160 gives a = 17.
  const std::int32_t a = trunc_mul(f.w, 0.112);
  const std::int32_t c = trunc_mul(f.h, 0.112);
  const std::int32_t y0 = f.b - mul_div(f.h, 3, 16);
  const std::int32_t w4 = f.w / 4;
  const std::int32_t w8 = f.w / 8;
  const std::int32_t w16 = f.w / 16;
  const std::int32_t h4 = f.h / 4;
  const std::int32_t h16 = f.h / 16;
  const CPoint notch(f.cx, y0);
  // Seven triplets make six segments, from the notch along the r side to the point at t and back
  // along the l side. With a 160 by 160 rectangle at the origin and its centre at (80, 80), the
  // anchors are (80, 130), (120, 160), (160, 120), (80, 0), (0, 120), (40, 160) and the notch
  // again. Both sides use the same offsets, so a change to one needs its mirror image on the
  // other.
  return hand_out_copy({notch,
                        notch,
                        {f.cx + w16, f.b - h16},
                        {f.cx + w8, f.b},
                        {f.r - w4, f.b},
                        {f.r - a, f.b},
                        {f.r, f.b - c},
                        {f.r, f.b - h4},
                        {f.r, f.cy},
                        {f.r - w4, f.t + h4},
                        {f.cx, f.t},
                        {f.l + w4, f.t + h4},
                        {f.l, f.cy},
                        {f.l, f.b - h4},
                        {f.l, f.b - c},
                        {f.l + a, f.b},
                        {f.l + w4, f.b},
                        {f.cx - w8, f.b},
                        {f.cx - w16, f.b - h16},
                        notch,
                        notch},
                       points, count);
}

CShapeDrop::CShapeDrop() : CShapeFlowCurve(ST(13)) {}

void CShapeDrop::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  container_heart(flow_rect(rc), out);
}

int CShapeDrop::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  const std::int32_t w8 = f.w / 8;
  const std::int32_t h6 = f.h / 6;
  const CPoint tip(f.cx, f.b);
  // Five triplets make four segments, from the tip at b round by r, t and l and back. With a 240
  // by 240 rectangle at the origin, centred at (120, 120), w8 is 30 and h6 is 40, and the anchors
  // are (120, 240), (240, 80), (120, 0) and (0, 80). At the last three the two handles lie on one
  // line through the anchor, which keeps the curve smooth; at the tip they come from different
  // directions, which keeps it pointed.
  return hand_out_copy({tip,
                        tip,
                        {f.cx + w8, f.cy + h6},
                        {f.r, f.cy},
                        {f.r, f.cy - h6},
                        {f.r, f.t + h6},
                        {f.r - w8, f.t},
                        {f.cx, f.t},
                        {f.l + w8, f.t},
                        {f.l, f.t + h6},
                        {f.l, f.cy - h6},
                        {f.l, f.cy},
                        {f.cx - w8, f.cy + h6},
                        tip,
                        tip},
                       points, count);
}
