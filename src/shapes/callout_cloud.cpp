#include "pavlshape/callout_cloud.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/numeric_p.h"
#include "kernel/arc_p.h"
#include "pavlshape/alloc.h"
#include "shapes/hand_out_p.h"

using pavlshape::detail::arc_to_bezier_into;
using pavlshape::detail::hand_out;
using pavlshape::detail::kArcMaxPoints;
using pavlshape::detail::round_i32;
using pavlshape::detail::sat_i32;
using pavlshape::detail::trunc_i32;

namespace {

enum Edge : std::uint8_t { kL, kT, kR, kB };

// One coordinate of the template: an edge of the body plus a whole multiple
// of the unit (4 % of the width for x, of the height for y).
struct Offset {
  Edge edge;
  std::int8_t units;
};

struct TemplatePoint {
  Offset x;
  Offset y;
};

// The cloud's 12 anchors, each as incoming control, anchor, outgoing control.
// Anchor 12 repeats anchor 1 and closes the outline.
constexpr TemplatePoint kCloud[36] = {
    {{kL, 2}, {kB, -11}},  {{kL, 2}, {kB, -11}}, {{kL, -2}, {kB, -8}},  // 1
    {{kL, 1}, {kB, -3}},   {{kL, 4}, {kB, -4}},  {{kL, 4}, {kB, -1}},   // 2
    {{kL, 9}, {kB, 0}},    {{kL, 11}, {kB, -3}}, {{kL, 11}, {kB, 1}},   // 3
    {{kR, -8}, {kB, 1}},   {{kR, -8}, {kB, -3}}, {{kR, -5}, {kB, 0}},   // 4
    {{kR, 0}, {kB, -4}},   {{kR, -2}, {kB, -7}}, {{kR, 1}, {kB, -8}},   // 5
    {{kR, 0}, {kT, 12}},   {{kR, -2}, {kT, 12}}, {{kR, 1}, {kT, 11}},   // 6
    {{kR, 0}, {kT, 6}},    {{kR, -2}, {kT, 6}},  {{kR, 0}, {kT, 3}},    // 7
    {{kR, -5}, {kT, -1}},  {{kR, -8}, {kT, 3}},  {{kR, -9}, {kT, -1}},  // 8
    {{kL, 10}, {kT, -1}},  {{kL, 10}, {kT, 3}},  {{kL, 8}, {kT, 0}},    // 9
    {{kL, 4}, {kT, 1}},    {{kL, 5}, {kT, 4}},   {{kL, 2}, {kT, 3}},    // 10
    {{kL, 0}, {kT, 7}},    {{kL, 2}, {kT, 9}},   {{kL, 0}, {kT, 9}},    // 11
    {{kL, -1}, {kB, -11}}, {{kL, 2}, {kB, -11}}, {{kL, 2}, {kB, -11}},  // 12
};
constexpr unsigned int kCloudPoints = 36;
constexpr unsigned int kSubpaths = 4;

constexpr int magnitude(Offset o) { return o.units < 0 ? -o.units : o.units; }

constexpr int largest_units() {
  int m = 0;
  for (const TemplatePoint& p : kCloud) {
    m = magnitude(p.x) > m ? magnitude(p.x) : m;
    m = magnitude(p.y) > m ? magnitude(p.y) : m;
  }
  return m;
}
constexpr int kMaxUnits = largest_units();

// One axis of the body: the edges (indexed by Edge) and the signed whole
// multiples of the unit, step[kMaxUnits + k] for k = -kMaxUnits .. kMaxUnits.
// Each product is truncated per multiple, and a negative k subtracts
// trunc(|k| * unit).
struct Axis {
  std::int64_t edge[4];
  std::int64_t step[2 * kMaxUnits + 1];
};

Axis make_axis(const RECT& body, double unit) {
  Axis a{{body.left, body.top, body.right, body.bottom}, {}};
  for (int k = 0; k <= kMaxUnits; ++k) {
    const std::int64_t t = trunc_i32(static_cast<double>(k) * unit);
    a.step[kMaxUnits + k] = t;
    a.step[kMaxUnits - k] = -t;
  }
  return a;
}

// edge + trunc(k * unit).
std::int32_t template_coord(const Axis& axis, Offset o) {
  return sat_i32(axis.edge[o.edge] + axis.step[kMaxUnits + o.units]);
}

// Most of the template's 72 coordinates repeat (35 differ). The different
// ones are listed here once per axis at compile time, with each point's pair
// of indices into the lists, so that a render works each out once.
struct Layout {
  Offset x[kCloudPoints];
  Offset y[kCloudPoints];
  unsigned int nx;
  unsigned int ny;
  std::uint8_t ix[kCloudPoints];
  std::uint8_t iy[kCloudPoints];
};

constexpr std::uint8_t index_of(Offset o, Offset* list, unsigned int* n) {
  for (unsigned int i = 0; i < *n; ++i) {
    if (list[i].edge == o.edge && list[i].units == o.units) return static_cast<std::uint8_t>(i);
  }
  list[*n] = o;
  return static_cast<std::uint8_t>((*n)++);
}

constexpr Layout make_layout() {
  Layout l{};
  for (unsigned int i = 0; i < kCloudPoints; ++i) {
    l.ix[i] = index_of(kCloud[i].x, l.x, &l.nx);
    l.iy[i] = index_of(kCloud[i].y, l.y, &l.ny);
  }
  return l;
}

constexpr Layout kLayout = make_layout();

// The cloud's 36 points into out.
void cloud_points(const RECT& body, CPoint* out) {
  const Axis ax = make_axis(body, 0.04 * (body.right - body.left));
  const Axis ay = make_axis(body, 0.04 * (body.bottom - body.top));
  std::int32_t xs[kCloudPoints];
  std::int32_t ys[kCloudPoints];
  for (unsigned int i = 0; i < kLayout.nx; ++i) xs[i] = template_coord(ax, kLayout.x[i]);
  for (unsigned int i = 0; i < kLayout.ny; ++i) ys[i] = template_coord(ay, kLayout.y[i]);
  for (unsigned int i = 0; i < kCloudPoints; ++i) out[i] = CPoint(xs[kLayout.ix[i]], ys[kLayout.iy[i]]);
}

bool near_zero(double v) { return v > -0.000001 && v < 0.000001; }

std::int32_t at_least_one(std::int32_t v) { return v < 1 ? 1 : v; }

void fail(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  *points = nullptr;
  *sizes = nullptr;
  *subpaths = 0;
}

}  // namespace

CShapeCalloutCloud::CShapeCalloutCloud() : CShapeCallout(CLiveShape::SHAPETYPE(77)) { set_curve_mode(true); }

void CShapeCalloutCloud::GetContainerRect(CRect* out) {
  if (out == nullptr) return;
  const std::int32_t w = rect_.right - rect_.left;
  const std::int32_t h = rect_.bottom - rect_.top;
  *out = CRect(rect_.left + w / 5, rect_.top + h / 5, rect_.right - w / 5, rect_.bottom - h / 5);
}

int CShapeCalloutCloud::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  return hand_out(kCloudPoints, points, count, [this](CPoint* pts) { cloud_points(rect_, pts); });
}

// The float and double mix is the formula's own: R, m, dx, the radii u1..u3,
// 2 u1 in the trail, q, the negated I and the positions x1, y1, x2 (and the
// sums ex + x1, ey + y1, ex + x2) are rounded to single precision at the step
// that makes them; everything else is carried in double. Each rounding can move a
// bubble's centre or radius by one unit, so every variable keeps the type of
// its step.
void CShapeCalloutCloud::_GetBubbleInfo(CPoint* centre1, CPoint* centre2, CPoint* radii1, CPoint* radii2,
                                        CPoint* radii3) {
  const std::int32_t w = rect_.right - rect_.left;
  const std::int32_t h = rect_.bottom - rect_.top;
  const double hw = w * 0.5;
  const double hh = h * 0.5;
  const float big = static_cast<float>(hw < hh ? hh : hw);
  double small = hw < hh ? hw : hh;
  if (near_zero(small)) small = 1.0;
  const float m = static_cast<float>(big / small);
  const double ex = rect_.left + hw;
  const double ey = rect_.top + hh;

  const CPoint tip = callout_glyphs_[0];
  float dx = static_cast<float>(tip.x - ex);
  double dy = tip.y - ey;
  if (near_zero(dx) && near_zero(dy)) {
    dx = 0.0f;
    dy = 1.0;
  }
  // Onto the circle of radius `big`.
  if (hw < hh) dx = static_cast<float>(dx * m);
  if (hw > hh) dy = dy * m;
  const double d = std::sqrt(static_cast<double>(dx) * dx + dy * dy);
  const double gap = d - big;

  float u1 = big * 0.18f;
  float u2 = big * 0.12f;
  float u3 = big * 0.06f;
  if (u1 < 1.0f) u1 = 1.0f;
  if (u2 < 1.0f) u2 = 1.0f;
  if (u3 < 1.0f) u3 = 1.0f;

  const double trail = static_cast<double>(2.0f * u1) + 2.0 * u2 + u3;
  const double room = std::fabs(gap);
  double j = 0.0;  // offset of bubble 1's centre beyond the circle
  double i = 0.0;  // offset of bubble 2's centre
  if (trail <= room) {
    const double s = (room - trail) * 0.33333334;
    j = u1 + s;
    i = u2 + 2.0 * (u1 + s);
  } else {
    const float q = static_cast<float>(room / trail);
    j = u1 * q;
    i = q * (u2 + 2.0f * u1);
  }
  if (gap < 0.0) {
    j = -j;
    i = static_cast<float>(-i);
  }

  float x1 = static_cast<float>(dx * (big + j) / d);
  float y1 = static_cast<float>(dy * (big + j) / d);
  float x2 = static_cast<float>(dx * (big + i) / d);
  double y2 = dy * (big + i) / d;
  if (hw < hh) {
    x1 /= m;
    x2 /= m;
  }
  if (hw > hh) {
    y1 /= m;
    y2 /= m;
  }
  *centre1 = CPoint(round_i32(static_cast<float>(ex + x1)), round_i32(static_cast<float>(ey + y1)));
  *centre2 = CPoint(round_i32(static_cast<float>(ex + x2)), round_i32(ey + y2));

  const auto radii = [&](float u) {
    if (hw < hh) return CPoint(at_least_one(round_i32(u / m)), at_least_one(round_i32(u)));
    if (hw > hh) return CPoint(at_least_one(round_i32(u)), at_least_one(round_i32(u / m)));
    return CPoint(at_least_one(round_i32(u)), at_least_one(round_i32(u)));
  };
  *radii1 = radii(u1);
  *radii2 = radii(u2);
  *radii3 = radii(u3);
}

int CShapeCalloutCloud::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  unsigned int* sz = static_cast<unsigned int*>(ShapeAlloc(sizeof(unsigned int) * kSubpaths));
  if (sz == nullptr) {
    fail(points, sizes, subpaths);
    return 0;
  }

  // The cloud through the virtual call, so that a derived shape's own cloud
  // takes its place in the outline.
  CPoint* cloud = nullptr;
  if (!_ConvertToPolycurve(&cloud, &sz[0])) {
    ShapeFree(cloud);
    ShapeFree(sz);
    fail(points, sizes, subpaths);
    return 0;
  }

  CPoint centres[3];
  CPoint radii[3];
  _GetBubbleInfo(&centres[0], &centres[1], &radii[0], &radii[1], &radii[2]);
  centres[2] = callout_glyphs_[0];

  // The bubbles are made in place, then copied in after the cloud, so the
  // outline is allocated once, at its exact size.
  CPoint bubbles[3][kArcMaxPoints];
  unsigned int total = sz[0];
  for (unsigned int b = 0; b < 3; ++b) {
    sz[1 + b] = arc_to_bezier_into(centres[b].x, centres[b].y, static_cast<unsigned int>(radii[b].x),
                                   static_cast<unsigned int>(radii[b].y), 0.0f, 0.0f, 0, 1, bubbles[b]);
    total += sz[1 + b];
  }
  // A bubble the kernel could not make would be a 0-point subpath.
  const bool made = sz[1] != 0 && sz[2] != 0 && sz[3] != 0;
  CPoint* all = made ? static_cast<CPoint*>(ShapeAlloc(sizeof(CPoint) * total)) : nullptr;
  if (all == nullptr) {
    ShapeFree(cloud);
    ShapeFree(sz);
    fail(points, sizes, subpaths);
    return 0;
  }
  if (sz[0] != 0) std::memcpy(all, cloud, sizeof(CPoint) * sz[0]);
  ShapeFree(cloud);
  unsigned int at = sz[0];
  for (unsigned int b = 0; b < 3; ++b) {
    std::memcpy(all + at, bubbles[b], sizeof(CPoint) * sz[1 + b]);
    at += sz[1 + b];
  }

  const std::int32_t attrs[kSubpaths] = {1, 1, 1, 1};
  set_subpath_attributes(attrs, kSubpaths);
  *points = all;
  *sizes = sz;
  *subpaths = kSubpaths;
  return 1;
}

// The curve's arrays are handed out as they are: the same points, controls
// included.
int CShapeCalloutCloud::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  return _ConvertToPolyPolycurve(points, sizes, subpaths);
}
