/*
 * Builds two flowchart shapes that need several subpaths: a lying cylinder and a stack of three
 * pages. Each has a curve form, with points in groups of incoming handle, node and outgoing
 * handle, and a line form in which the curved parts are flattened first. Both forms take their
 * measurements from the same helper, cylinder or pages, so they stay aligned when the rectangle
 * changes. Point totals are worked out before allocation, and the fill loops must match them
 * exactly. The curve forms also set subpath attributes, after the points have been handed out.
 */
#include "pavlshape/flowchart_multi.h"

#include "shapes/flowchart_p.h"

using pavlshape::detail::alloc_points;
using pavlshape::detail::alloc_sizes;
using pavlshape::detail::FlatCurve;
using pavlshape::detail::flow_rect;
using pavlshape::detail::FlowRect;
using pavlshape::detail::hand_out_poly;
using pavlshape::detail::KernelArc;
using pavlshape::detail::set_container;
using pavlshape::detail::trunc_mul;

namespace {

using ST = CLiveShape::SHAPETYPE;

// Passed with counts of 2 and 3, so it must hold at least as many entries as the largest count
// used.
const std::int32_t kAllMarked[3] = {1, 1, 1};

// Terms of the lying cylinder. With a honoured horizontal mirror rx is
// negative; the kernel only ever sees its magnitude.
struct Cylinder {
  std::int32_t rx, ry, yc, ex;
  bool mirrored;
};

// Unmirrored with w = 80 and h = 40, this gives rx = 10, ry = 20, yc = t + 20 and ex = r - 10, so
// the end ellipse covers r - 20 to r.
Cylinder cylinder(const FlowRect& f, bool mirrored) {
  const std::int32_t rx = mirrored ? -(f.w / 8) : f.w / 8;
  const std::int32_t ry = f.h / 2;
  return Cylinder{rx, ry, f.t + ry, f.r - rx, mirrored};
}

}  // namespace

// Direct access storage -----------------------------------------------------

CShapeFlowDirectAccessStorage::CShapeFlowDirectAccessStorage() : CShapeFlow(ST(62)) { set_curve_mode(true); }

void CShapeFlowDirectAccessStorage::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  // Unmirrored, this skips the bulge at the left, w / 8 wide, and the whole end ellipse at the
  // right, w / 4 wide. For w = 80 it runs from l + 10 to r - 20.
  set_container(out, f.l + (f.w / 4) / 2, f.t, f.r - f.w / 4, f.b);
}

int CShapeFlowDirectAccessStorage::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes,
                                                           unsigned int* subpaths) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  const Cylinder c = cylinder(f, GetFlipHonour() && (flip_code() & 1u) != 0);
  KernelArc arc;
  // The size test protects the unsigned sums below: n - 2 and 2 * n - 3 would wrap round for a
  // very short arc.
  if (!arc.make(0, 0, c.rx, c.ry, -90.0f, 90.0f) || arc.size() < 3) return 0;
  const unsigned int n = arc.size();
  const std::int32_t sx = c.mirrored ? -1 : 1;
  auto P = [&](unsigned int i) { return CPoint(sx * arc.data()[i].x, arc.data()[i].y); };

  // The body takes n + 6 points and the ellipse 2 * n - 3. With n = 9 both are 15, so 30 are
  // allocated.
  CPoint* pts = alloc_points(static_cast<std::size_t>(n) + 6 + 2 * n - 3);
  unsigned int* sz = alloc_sizes(2);
  if (pts != nullptr && sz != nullptr) {
    unsigned int k = 0;
    // The body starts and ends at ex with a corner node and is left open there, because the
    // ellipse subpath draws that end.
    for (int j = 0; j < 3; ++j) pts[k++] = CPoint(c.ex, c.yc + P(0).y);
    for (unsigned int i = 0; i < n; ++i) pts[k++] = CPoint((f.l + c.rx) - P(i).x, c.yc + P(i).y);
    for (int j = 0; j < 3; ++j) pts[k++] = CPoint(c.ex, c.yc + P(n - 1).y);
    // Stops before the arc's last point, the outgoing handle of its final node. The mirrored half
    // supplies that handle instead, so the ellipse turns smoothly into its other side.
    for (unsigned int i = 0; i + 1 < n; ++i) pts[k++] = CPoint(c.ex + P(i).x, c.yc + P(i).y);
    // Walks back from n - 3, skipping the final node itself, which both halves share. The
    // decrement inside the test lets the unsigned index reach 0 without wrapping. It adds n - 2
    // points and finishes on the node where the ellipse began.
    for (unsigned int i = n - 2; i-- > 0;) pts[k++] = CPoint(c.ex - P(i).x, c.yc + P(i).y);
    sz[0] = n + 6;
    sz[1] = 2 * n - 3;
  }
  if (hand_out_poly(pts, sz, 2, points, sizes, subpaths) == 0) return 0;
  // Reached only once the points have been handed out, so a failed call leaves the attributes as
  // they were.
  set_subpath_attributes(kAllMarked, 2);
  return 1;
}

int CShapeFlowDirectAccessStorage::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes,
                                                          unsigned int* subpaths) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  const Cylinder c = cylinder(f, GetFlipHonour() && (flip_code() & 1u) != 0);
  KernelArc arc;
  FlatCurve flat;
  if (!arc.make(0, 0, c.rx, c.ry, -90.0f, 90.0f) || !flat.make(arc.data(), arc.size())) return 0;
  const unsigned int m = flat.size();
  // The mirror acts on x here as in the curve form, so both forms agree.
  const std::int32_t sx = c.mirrored ? -1 : 1;
  auto F = [&](unsigned int i) { return CPoint(sx * flat[i].x, flat[i].y); };

  const unsigned int body = m + 2;
  // The arc forwards, its inner points backwards, then one point to close. With m = 5 that is 5 +
  // 3 + 1 = 9, next to a body of 7. The test on m keeps the unsigned subtraction from wrapping.
  const unsigned int cap = m + (m >= 2 ? m - 2 : 0) + 1;
  CPoint* pts = alloc_points(static_cast<std::size_t>(body) + cap);
  unsigned int* sz = alloc_sizes(2);
  if (pts != nullptr && sz != nullptr) {
    unsigned int k = 0;
    pts[k++] = CPoint(c.ex, f.t);
    for (unsigned int i = 0; i < m; ++i) pts[k++] = CPoint((f.l + c.rx) - F(i).x, c.yc + F(i).y);
    pts[k++] = CPoint(c.ex, f.b);
    for (unsigned int i = 0; i < m; ++i) pts[k++] = CPoint(c.ex + F(i).x, c.yc + F(i).y);
    // Both end points are left out because they lie on ex, where the two halves meet; including
    // them would double those points.
    for (unsigned int i = m >= 2 ? m - 2 : 0; i >= 1; --i) pts[k++] = CPoint(c.ex - F(i).x, c.yc + F(i).y);
    pts[k++] = CPoint(c.ex + F(0).x, c.yc + F(0).y);
    sz[0] = body;
    sz[1] = cap;
  }
  return hand_out_poly(pts, sz, 2, points, sizes, subpaths);
}

// Multi-document ------------------------------------------------------------

namespace {

// Offsets of the three pages, each a double product truncated.
struct Pages {
  std::int32_t tw08, tw16, tw32, th08, th16, th24, th32;
  std::int32_t wave_y;  // the wave's second control, beyond t
};

// The initialiser fills the fields by position. The last one starts at 0 and is set afterwards,
// since it depends on two of the others.
Pages pages(const FlowRect& f) {
  Pages p{trunc_mul(f.w, 0.08), trunc_mul(f.w, 0.16), trunc_mul(f.w, 0.32), trunc_mul(f.h, 0.08),
          trunc_mul(f.h, 0.16), trunc_mul(f.h, 0.24), trunc_mul(f.h, 0.32), 0};
  // Unlike the other fields this is a coordinate, not an offset. For h = 310 the terms are 74 and
  // 49, and 123 / 3 = 41 puts it at t - 41.
  p.wave_y = f.t - (p.th24 + p.th16) / 3;
  return p;
}

}  // namespace

CShapeFlowMultiDocument::CShapeFlowMultiDocument() : CShapeFlow(ST(43)) { set_curve_mode(true); }

void CShapeFlowMultiDocument::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  const Pages p = pages(f);
  // Covers the straight-sided part of the front page; the wave lies between t and t + th16,
  // outside this area.
  set_container(out, f.l, f.t + p.th16, f.r - p.tw16, f.b - p.th16);
}

int CShapeFlowMultiDocument::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  const Pages p = pages(f);
  // The two rear pages are open lines that trace just the edges showing from behind the page in
  // front. Each is shifted by 0.08 of the width and height from the next.
  const CPoint back[5] = {
      {f.l + p.tw16, f.b - p.th08}, {f.l + p.tw16, f.b}, {f.r, f.b}, {f.r, f.t + p.th32}, {f.r - p.tw08, f.t + p.th32}};
  const CPoint middle[5] = {{f.l + p.tw08, f.b - p.th16},
                            {f.l + p.tw08, f.b - p.th08},
                            {f.r - p.tw08, f.b - p.th08},
                            {f.r - p.tw08, f.t + p.th24},
                            {f.r - p.tw16, f.t + p.th24}};
  const CPoint lb(f.l, f.b - p.th16);
  const CPoint rb(f.r - p.tw16, f.b - p.th16);
  const CPoint rt(f.r - p.tw16, f.t + p.th16);
  const CPoint w0(f.r - p.tw32, f.t + p.th16);
  const CPoint w1(f.l, f.t + p.th08);
  const CPoint front[18] = {
      lb, lb, lb, rb, rb, rb, rt, rt, rt, w0, w0, {f.l + p.tw32, f.t + p.th16}, {f.l + p.tw16, p.wave_y},
      w1, w1, lb, lb, lb};

  // Two rear pages of 5 corners and the front page of 18 points: 15 + 15 + 18 = 48.
  CPoint* pts = alloc_points(48);
  unsigned int* sz = alloc_sizes(3);
  if (pts != nullptr && sz != nullptr) {
    unsigned int k = 0;
    for (const CPoint& a : back)
      for (int j = 0; j < 3; ++j) pts[k++] = a;
    for (const CPoint& a : middle)
      for (int j = 0; j < 3; ++j) pts[k++] = a;
    for (const CPoint& a : front) pts[k++] = a;
    sz[0] = 15;
    sz[1] = 15;
    sz[2] = 18;
  }
  if (hand_out_poly(pts, sz, 3, points, sizes, subpaths) == 0) return 0;
  set_subpath_attributes(kAllMarked, 3);
  return 1;
}

int CShapeFlowMultiDocument::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  CRect rc;
  _GetRect(&rc);
  const FlowRect f = flow_rect(rc);
  const Pages p = pages(f);
  const CPoint w0(f.r - p.tw32, f.t + p.th16);
  const CPoint w1(f.l, f.t + p.th08);
  // The wave alone is flattened, as two nodes with their handles, since the remaining edges are
  // straight already. It uses the same points as the curve form.
  const CPoint wave[6] = {w0, w0, {f.l + p.tw32, f.t + p.th16}, {f.l + p.tw16, p.wave_y}, w1, w1};
  FlatCurve flat;
  if (!flat.make(wave, 6)) return 0;
  const unsigned int m = flat.size();

  const CPoint fixed[14] = {{f.l + p.tw16, f.b - p.th08},
                            {f.l + p.tw16, f.b},
                            {f.r, f.b},
                            {f.r, f.t + p.th32},
                            {f.r - p.tw08, f.t + p.th32},
                            {f.l + p.tw08, f.b - p.th16},
                            {f.l + p.tw08, f.b - p.th08},
                            {f.r - p.tw08, f.b - p.th08},
                            {f.r - p.tw08, f.t + p.th24},
                            {f.r - p.tw16, f.t + p.th24},
                            {f.l, f.b - p.th16},
                            {f.r - p.tw16, f.b - p.th16},
                            {f.r - p.tw16, f.t + p.th16},
                            w0};
  CPoint* pts = alloc_points(static_cast<std::size_t>(m) + 14);
  unsigned int* sz = alloc_sizes(3);
  if (pts != nullptr && sz != nullptr) {
    unsigned int k = 0;
    for (unsigned int i = 0; i < 10; ++i) pts[k++] = fixed[i];
    for (unsigned int i = 0; i < m; ++i) pts[k++] = flat[i];
    // The front page starts with the wave here, not at its corner as in the curve form. The last
    // four points go round the other sides and end on w0, where the wave began, so its size is m +
    // 4.
    for (unsigned int i = 10; i < 14; ++i) pts[k++] = fixed[i];
    sz[0] = 5;
    sz[1] = 5;
    sz[2] = m + 4;
  }
  return hand_out_poly(pts, sz, 3, points, sizes, subpaths);
}
