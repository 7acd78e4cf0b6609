/*
 * Builds the flowchart outlines that have curved sides. Points come in groups of three, the
 * incoming handle, the node and the outgoing handle, so a corner is one point written three times
 * and a straight side has its handles on its own ends. Each shape computes this list in
 * _ConvertToPolycurve from its current rectangle, and the shared base class derives the other
 * forms without geometry of its own. Outlines end by repeating the starting node, which makes each
 * count a multiple of three.
 */
#include "pavlshape/flowchart_curves.h"

#include "shapes/flowchart_p.h"

using pavlshape::detail::alloc_points;
using pavlshape::detail::container_inscribed;
using pavlshape::detail::container_quarter_inset;
using pavlshape::detail::flow_rect;
using pavlshape::detail::FlowRect;
using pavlshape::detail::hand_out_copy;
using pavlshape::detail::KernelArc;
using pavlshape::detail::mul_div;
using pavlshape::detail::set_container;
using pavlshape::detail::trunc_mul;

namespace {

using ST = CLiveShape::SHAPETYPE;

// Rounded rectangle of corner radius rho from one kernel quarter circle
// mirrored into the four corners; 27 points starting at (l, b - rho).
int rounded_rect(const FlowRect& f, std::int32_t rho, CPoint** points, unsigned int* count) {
  KernelArc q;
  // A quarter always comes back as 6 points; anything else is not usable.
  if (!q.make(0, 0, rho, rho, 0.0f, 90.0f) || q.size() != 6) return 0;
  // Four corners of 6 points plus a closing node of 3. The allocation comes after the arc check,
  // so a failed arc leaves nothing to release, and the outputs are written only on success.
  CPoint* out = alloc_points(27);
  if (out == nullptr) return 0;
  const CPoint* Q = q.data();
  unsigned int k = 0;
  for (int i = 0; i <= 5; ++i) out[k++] = CPoint(f.l + rho - Q[i].x, f.b - rho + Q[i].y);
  // Mirroring one axis reverses the direction of travel, so every second corner is read backwards.
  // That makes this corner begin at (r - rho, b), straight across from the end of the last one,
  // and also swaps incoming and outgoing handles as the reversed path requires.
  for (int i = 5; i >= 0; --i) out[k++] = CPoint(f.r - rho + Q[i].x, f.b - rho + Q[i].y);
  for (int i = 0; i <= 5; ++i) out[k++] = CPoint(f.r - rho + Q[i].x, f.t + rho - Q[i].y);
  for (int i = 5; i >= 0; --i) out[k++] = CPoint(f.l + rho - Q[i].x, f.t + rho - Q[i].y);
  for (int i = 0; i < 3; ++i) out[k++] = CPoint(f.l, f.b - rho);
  *points = out;
  *count = k;
  return 1;
}

std::int32_t shorter_side(const FlowRect& f) { return f.w < f.h ? f.w : f.h; }

// Square inset by trunc(m * factor), m the shorter side.
void container_square_inset(const FlowRect& f, double factor, CRect* out) {
  // Uses the shorter side for both axes, as the corner radius does, so the inset keeps in step
  // with the rounding on long, thin shapes.
  const std::int32_t d = trunc_mul(shorter_side(f), factor);
  set_container(out, f.l + d, f.t + d, f.r - d, f.b - d);
}

}  // namespace

// Base ----------------------------------------------------------------------

CShapeFlowCurve::CShapeFlowCurve(CLiveShape::SHAPETYPE type) : CShapeFlow(type) { set_curve_mode(true); }

// Derived shapes supply their curve through _ConvertToPolycurve; this form and the flattened one
// below add no points of their own.
int CShapeFlowCurve::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  return single_curve_poly_polycurve(points, sizes, subpaths);
}

int CShapeFlowCurve::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  return flattened_polyline(points, count, 2);
}

// Alternate process and terminator -------------------------------------------

CShapeFlowAlternateProcess::CShapeFlowAlternateProcess() : CShapeFlowCurve(ST(37)) {}

void CShapeFlowAlternateProcess::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  // The radius is a quarter of the shorter side, and a corner arc's middle lies about 0.293 of the
  // radius in from each edge. For a shorter side of 80 that is 5.86 with radius 20, and the inset
  // is 5.
  container_square_inset(flow_rect(rc), 0.0732, out);
}

int CShapeFlowAlternateProcess::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // A shorter side below 4 gives radius 0, and the corners collapse to square ones.
  return rounded_rect(f, f.w < f.h ? f.w / 4 : f.h / 4, points, count);
}

CShapeFlowTerminator::CShapeFlowTerminator() : CShapeFlowCurve(ST(44)) {}

void CShapeFlowTerminator::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  // Twice the factor of the alternate process because the radius is twice as large: a shorter side
  // of 80 has radius 40 and an inset of 11.
  container_square_inset(flow_rect(rc), 0.1464, out);
}

int CShapeFlowTerminator::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // With half the shorter side as radius, two neighbouring corners meet and form a half circle at
  // each end.
  return rounded_rect(f, f.w < f.h ? f.w / 2 : f.h / 2, points, count);
}

// Document ------------------------------------------------------------------

CShapeFlowDocument::CShapeFlowDocument() : CShapeFlowCurve(ST(42)) {}

void CShapeFlowDocument::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // Leaves out the strip of h / 5 that holds the wave.
  set_container(out, f.l, f.t + f.h / 5, f.r, f.b);
}

int CShapeFlowDocument::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  const std::int32_t q = f.w / 4;
  const CPoint lb(f.l, f.b);
  const CPoint rb(f.r, f.b);
  const CPoint rt(f.r, f.t + f.h / 5);
  const CPoint wave0(f.r - q, f.t + f.h / 5);
  const CPoint wave1(f.l, f.t + f.h / 10);
  // The wave's second handle lies beyond t, but the curve itself stays inside. For h = 60 the four
  // heights above t are 12, 12, -10 and 6, and three quarters of the way along the curve is at
  // about 0.19. Raising h / 6 would push it out of the rectangle.
  return hand_out_copy({lb, lb, lb, rb, rb, rb, rt, rt, rt, wave0, wave0, CPoint(f.r - (q + q), f.t + f.h / 5),
                        CPoint(f.l + q, f.t - f.h / 6), wave1, wave1, lb, lb, lb},
                       points, count);
}

// Punched tape --------------------------------------------------------------

CShapeFlowPunchedTape::CShapeFlowPunchedTape() : CShapeFlowCurve(ST(51)) {}

void CShapeFlowPunchedTape::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // Matches the range of the two waves exactly, so neither one enters the container.
  set_container(out, f.l, f.t + f.h / 4, f.r, f.b - f.h / 4);
}

int CShapeFlowPunchedTape::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  const std::int32_t e = f.w / 3;
  const std::int32_t s = mul_div(f.h, 3, 4);
  const std::int32_t u = f.h / 4;
  const std::int32_t v = f.h / 2;
  const CPoint lb(f.l, f.b);
  const CPoint ru(f.r, f.b - u);
  const CPoint rt(f.r, f.t);
  const CPoint lu(f.l, f.t + u);
  // Measured from b, the first wave has heights 0, -3h/4, h/2 and -h/4. A quarter of the way along
  // it is at -h/4 and at three quarters it touches 0, so it swings between those limits although
  // its handles go further. The second wave does the same from t, travelling right to left.
  return hand_out_copy({lb, lb, CPoint(f.l + e, f.b - s), CPoint(f.r - e, f.b + v), ru, ru, rt, rt,
                        CPoint(f.r - e, f.t + s), CPoint(f.l + e, f.t - v), lu, lu, lb, lb, lb},
                       points, count);
}

// Stored data ---------------------------------------------------------------

CShapeFlowStoredData::CShapeFlowStoredData() : CShapeFlowCurve(ST(58)) {}

void CShapeFlowStoredData::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  container_quarter_inset(flow_rect(rc), out);
}

int CShapeFlowStoredData::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // A curve with both handles at distance d bulges by three quarters of d, so w / 3 gives a bulge
  // of w / 4.
  const std::int32_t e = f.w / 3;
  const std::int32_t fq = f.w / 4;
  // Places the left handles outside the rectangle so that the curve just reaches l. With w = 120
  // the ends are at l + 30 and the handles at l - 10, 40 apart; three quarters of that is 30.
  const std::int32_t g = f.w / 12;
  const CPoint rb(f.r, f.b);
  const CPoint rt(f.r, f.t);
  const CPoint ft(f.l + fq, f.t);
  const CPoint fb(f.l + fq, f.b);
  return hand_out_copy({rb, rb, CPoint(f.r - e, f.b), CPoint(f.r - e, f.t), rt, rt, ft, ft, CPoint(f.l - g, f.t),
                        CPoint(f.l - g, f.b), fb, fb, rb, rb, rb},
                       points, count);
}

// Delay and display ---------------------------------------------------------

CShapeFlowDelay::CShapeFlowDelay() : CShapeFlowCurve(ST(59)) {}

void CShapeFlowDelay::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // Stops where the bulge begins, which is the x of fb and ft in the outline.
  set_container(out, f.l, f.t, f.r - f.w / 4, f.b);
}

int CShapeFlowDelay::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  const std::int32_t fq = f.w / 4;
  const std::int32_t g = f.w / 12;
  const CPoint lb(f.l, f.b);
  const CPoint fb(f.r - fq, f.b);
  const CPoint ft(f.r - fq, f.t);
  const CPoint lt(f.l, f.t);
  return hand_out_copy({lb, lb, lb, fb, fb, CPoint(f.r + g, f.b), CPoint(f.r + g, f.t), ft, ft, lt, lt, lt, lb, lb, lb},
                       points, count);
}

CShapeFlowDisplay::CShapeFlowDisplay() : CShapeFlowCurve(ST(63)) {}

void CShapeFlowDisplay::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  container_quarter_inset(flow_rect(rc), out);
}

int CShapeFlowDisplay::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  const std::int32_t fq = f.w / 4;
  const std::int32_t g = f.w / 12;
  const CPoint lfb(f.l + fq, f.b);
  const CPoint rfb(f.r - fq, f.b);
  const CPoint rft(f.r - fq, f.t);
  const CPoint lft(f.l + fq, f.t);
  const CPoint lc(f.l, f.cy);
  // The right side bulges out to r by the same sum of w / 4 and w / 12 as the delay shape. The
  // left side is two straight edges meeting at lc, hence the tripled points there.
  return hand_out_copy({lfb, lfb, lfb, rfb, rfb, CPoint(f.r + g, f.b), CPoint(f.r + g, f.t), rft, rft, lft, lft, lft,
                        lc, lc, lc, lfb, lfb, lfb},
                       points, count);
}

// Sequential access storage -------------------------------------------------

CShapeFlowSequentialAccessStorage::CShapeFlowSequentialAccessStorage() : CShapeFlowCurve(ST(60)) {}

void CShapeFlowSequentialAccessStorage::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  container_inscribed(flow_rect(rc), out);
}

int CShapeFlowSequentialAccessStorage::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  KernelArc arc;
  if (!arc.make(0, 0, f.w / 2, f.h / 2, -45.0f, 270.0f)) return 0;
  CPoint* out = alloc_points(24);
  if (out == nullptr) return 0;
  // The mirror is applied to the points here, but only when the shape honours flips. Bit 0 negates
  // x and bit 1 negates y, both about the centre.
  const unsigned int code = GetFlipHonour() ? flip_code() : 0u;
  const std::int32_t sx = (code & 1u) != 0 ? -1 : 1;
  const std::int32_t sy = (code & 2u) != 0 ? -1 : 1;
  // Zero radii come back as 6 points: the rest of the arc is the centre.
  for (unsigned int i = 0; i < 15; ++i) {
    const CPoint k = arc.at(i, CPoint(0, 0));
    out[i] = CPoint(f.cx + sx * k.x, f.cy + sy * k.y);
  }
  const CPoint p0 = out[0];
  // The tail is built from points already mirrored, so it follows the flip without further signs.
  // It leaves the arc's end at the same height, turns at the x of the second node and returns to
  // the start at the start's height.
  const CPoint tail(out[3].x, out[14].y);
  const CPoint side(out[3].x, p0.y);
  // Three corner nodes of 3 points follow the 15 arc points, which fills the 24 exactly; the last
  // node closes the outline.
  for (unsigned int i = 0; i < 3; ++i) {
    out[15 + i] = tail;
    out[18 + i] = side;
    out[21 + i] = p0;
  }
  *points = out;
  *count = 24;
  return 1;
}
