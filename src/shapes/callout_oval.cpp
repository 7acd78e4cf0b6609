#include "pavlshape/callout_oval.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/numeric_p.h"
#include "core/trig_p.h"
#include "kernel/arc_p.h"
#include "pavlshape/alloc.h"

using pavlshape::detail::arc_to_bezier_into;
using pavlshape::detail::det_atan2;
using pavlshape::detail::kArcMaxPoints;
using pavlshape::detail::round_i32;

namespace {

bool near_zero(double v) { return v > -0.000001 && v < 0.000001; }

}  // namespace

CShapeCalloutOval::CShapeCalloutOval() : CShapeCallout(CLiveShape::SHAPETYPE(76)) { set_curve_mode(true); }

namespace {

// The open arc of the outline into arc (room for kArcMaxPoints); returns its
// point count, 0 when the kernel fails.
unsigned int oval_arc(const RECT& body, CPoint tip, CPoint* arc) {
  const std::int32_t w = body.right - body.left;
  const std::int32_t h = body.bottom - body.top;
  const float hw = static_cast<float>(w * 0.5);
  const float hh = static_cast<float>(h * 0.5);
  const float smaller = hw < hh ? hw : hh;
  const float larger = hw < hh ? hh : hw;
  const float g = larger / (near_zero(smaller) ? 1.0f : smaller);
  // The sums are rounded once, to single precision: float(l) alone would
  // already lose units beyond 2^24.
  const float ex = static_cast<float>(body.left + static_cast<double>(hw));
  const float ey = static_cast<float>(body.top + static_cast<double>(hh));

  // The tip's direction is kept in double precision.
  double x = tip.x - static_cast<double>(ex);
  double y = tip.y - static_cast<double>(ey);
  if (near_zero(x) && near_zero(y)) {
    x = 0.0;
    y = 1.0;
  }
  // Stretch along the shorter half-axis: the tip's parametric angle.
  if (hw < hh) x *= g;
  if (hw > hh) y *= g;
  const double theta = det_atan2(y, x);
  const float a1 = static_cast<float>((theta + 0.19634954084936207) * 57.29577951308232);
  const float a2 = static_cast<float>((theta - 0.19634954084936207) * 57.29577951308232);
  return arc_to_bezier_into(round_i32(ex), round_i32(ey), static_cast<unsigned int>(round_i32(hw)),
                            static_cast<unsigned int>(round_i32(hh)), a1, a2, 0, 1, arc);
}

// The outline as P: the arc followed by tip, tip, p0, p0, p0, p0 (p0 the
// arc's first point), in a fresh array.
template <class P>
int oval_outline(const RECT& body, CPoint tip, P** points, unsigned int* count) {
  *points = nullptr;
  *count = 0;
  CPoint arc[kArcMaxPoints];
  const unsigned int n = oval_arc(body, tip, arc);
  if (n == 0) return 0;
  P* out = static_cast<P*>(ShapeAlloc(sizeof(P) * (n + 6)));
  if (out == nullptr) return 0;
  for (unsigned int i = 0; i < n; ++i) out[i] = P{arc[i].x, arc[i].y};
  const P p0 = out[0];
  const P t{tip.x, tip.y};
  out[n] = t;
  out[n + 1] = t;
  for (unsigned int i = n + 2; i < n + 6; ++i) out[i] = p0;
  *points = out;
  *count = n + 6;
  return 1;
}

}  // namespace

int CShapeCalloutOval::_ConvertToGIPolycurve(SSPOINT** points, unsigned int* count) {
  return oval_outline(rect_, callout_glyphs_[0], points, count);
}

int CShapeCalloutOval::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  return oval_outline(rect_, callout_glyphs_[0], points, count);
}

// The shape always renders curves; a host asking for straight lines gets the
// curve's points, controls included.
int CShapeCalloutOval::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  return CShapeCalloutOval::_ConvertToPolycurve(points, count);
}

int CShapeCalloutOval::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  return single_curve_poly_polycurve(points, sizes, subpaths);
}
