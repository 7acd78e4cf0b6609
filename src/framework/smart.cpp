#include "pavlshape/smart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/alloc_p.h"
#include "core/numeric_p.h"
#include "kernel/bezier_p.h"
#include "kernel/flatten_p.h"
#include "pavlshape/bezier.h"

using pavlshape::detail::alloc_array;
using pavlshape::detail::capacity_of;
using pavlshape::detail::duplicate_block;
using pavlshape::detail::free_block;
using pavlshape::detail::release;

CShapeSmart::CShapeSmart(CLiveShape::SHAPETYPE type) : CLiveShape(), subpath_attrs_(nullptr) {
  shape_type_ = type;
  set_curve_mode(false);
}

CShapeSmart::CShapeSmart(const CShapeSmart& other)
    : CLiveShape(other), subpath_attrs_(duplicate_block(other.subpath_attrs_)) {}

CShapeSmart& CShapeSmart::operator=(const CShapeSmart& other) {
  if (this == &other) return *this;
  CLiveShape::operator=(other);
  release(subpath_attrs_);
  subpath_attrs_ = duplicate_block(other.subpath_attrs_);
  return *this;
}

CShapeSmart::~CShapeSmart() { release(subpath_attrs_); }

int CShapeSmart::IsCurve() { return curve_mode() ? 1 : 0; }

void CShapeSmart::set_subpath_attributes(const std::int32_t* values, unsigned int count) {
  // Converters set these on every render; an array of the same count is
  // overwritten in place.
  if (subpath_attrs_ == nullptr || capacity_of(subpath_attrs_) != count) {
    release(subpath_attrs_);
    subpath_attrs_ = alloc_array<std::int32_t>(count);
  }
  if (subpath_attrs_ != nullptr && count != 0) std::memcpy(subpath_attrs_, values, count * sizeof(std::int32_t));
}

int CShapeSmart::single_curve_poly_polycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  unsigned int* s = alloc_array<unsigned int>(1);
  *points = nullptr;
  *sizes = s;
  *subpaths = 0;
  if (s == nullptr) return 0;
  s[0] = 0;
  if (_ConvertToPolycurve(points, &s[0]) == 0 || *points == nullptr) {
    // A failed curve hands out nothing rather than an empty subpath.
    free_block(*points);
    free_block(s);
    *points = nullptr;
    *sizes = nullptr;
    return 0;
  }
  *subpaths = 1;
  return 1;
}

int CShapeSmart::flattened_polyline(CPoint** points, unsigned int* count, LONG tolerance) {
  *points = nullptr;
  *count = 0;
  CPoint* curve = nullptr;
  unsigned int curveCount = 0;
  // A failed flattening hands out nothing, like a failed conversion.
  const int ok = _ConvertToPolycurve(&curve, &curveCount) != 0 && curve != nullptr &&
                 pavlshape::detail::flatten_points(curve, curveCount, tolerance, points, count) != 0;
  free_block(curve);
  return ok ? 1 : 0;
}

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;

struct Handle {
  double x;
  double y;
};

Handle handle(const tagPOINT& from, const tagPOINT& to) {
  return Handle{static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y};
}

// A handle within epsilon of zero. Its ends are integers, so that is exactly
// when they coincide, which is cheaper to ask of both coordinates at once.
static_assert(sizeof(tagPOINT) == sizeof(std::uint64_t) && std::is_trivially_copyable<tagPOINT>::value,
              "a point is one 64-bit word");
bool degenerate(const tagPOINT& from, const tagPOINT& to) {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  std::memcpy(&a, &from, sizeof a);
  std::memcpy(&b, &to, sizeof b);
  return a == b;
}

bool bent(const Handle& u, const Handle& v) { return std::fabs(u.x * v.y - u.y * v.x) > kEpsilon; }

// The joint of handles a->b and c->d is a cusp unless both are nonzero and
// parallel.
bool cusp(const tagPOINT& a, const tagPOINT& b, const tagPOINT& c, const tagPOINT& d) {
  return degenerate(a, b) || degenerate(c, d) || bent(handle(a, b), handle(c, d));
}

// A third of the integer d, rounded half away from zero: the rounded double
// product d * 0.3333333333333333 the rule is written in. For |d| <= 2^33 that
// product lies within 2^-20 of d / 3, whose fraction is 0, 1/3 or 2/3, so it
// never reaches a half and the nearest integer to d / 3 is the same value.
inline std::int64_t third(std::int64_t d) { return d >= 0 ? (d + 1) / 3 : -((1 - d) / 3); }

// Moves a control that sits on anchor a a third of the way toward anchor b.
inline void repair(tagPOINT& control, const tagPOINT& a, const tagPOINT& b) {
  using pavlshape::detail::sat_i32;
  control.x = sat_i32(control.x + third(static_cast<std::int64_t>(b.x) - a.x));
  control.y = sat_i32(control.y + third(static_cast<std::int64_t>(b.y) - a.y));
}

NODETYPE node_flag(unsigned kind, unsigned continuity) {
  NODETYPE f{};
  f.kind = kind & 3u;
  f.continuity = continuity & 3u;
  return f;
}

// One pass over the anchors of a subpath (nodes p .. q, q the last anchor,
// whose flag is set): the midpoint of each segment into `mids`, the kind of
// each inner anchor, cusp or smooth at every anchor, and the repair of
// controls that sit on their anchor. A segment's midpoint is taken before
// the repairs at its first anchor, the first that can move its controls, so
// it comes from the controls as converted.
void anchor_pass(tagPOINT* pts, NODETYPE* flags, std::size_t p, std::size_t q, tagPOINT* mids, NODETYPE* mid_flags) {
  using pavlshape::detail::bezier_midpoint;
  std::size_t m = 0;
  mids[m] = bezier_midpoint(pts + p);
  mid_flags[m++] = NODETYPE{};
  if (flags[p].closed == 0 || cusp(pts[q], pts[q - 1], pts[p], pts[p + 1])) {
    flags[p].continuity = flags[p + 1].continuity = 0;
  }
  if (degenerate(pts[p], pts[p + 1])) repair(pts[p + 1], pts[p], pts[p + 3]);

  for (std::size_t i = p + 3; i < q; i += 3) {
    mids[m] = bezier_midpoint(pts + i);
    mid_flags[m++] = NODETYPE{};
    const bool du = degenerate(pts[i], pts[i - 1]);
    const bool dv = degenerate(pts[i], pts[i + 1]);
    const bool corner = du || dv || bent(handle(pts[i], pts[i - 1]), handle(pts[i], pts[i + 1]));
    flags[i] = node_flag(2, corner ? 0 : 1);
    if (corner) flags[i - 1].continuity = flags[i + 1].continuity = 0;
    if (du) repair(pts[i - 1], pts[i], pts[i - 3]);
    if (dv) repair(pts[i + 1], pts[i], pts[i + 3]);
  }

  const bool du = degenerate(pts[q], pts[q - 1]);
  if (flags[q].closed == 0 || cusp(pts[q], pts[q - 1], pts[p], pts[p + 1])) {
    flags[q - 1].continuity = flags[q].continuity = 0;
  }
  if (du) repair(pts[q - 1], pts[q], pts[q - 3]);
}

// The converter's points as node points. The types differ, so std::copy
// would assign them one by one; their bytes are the same, so one memcpy
// moves them.
static_assert(sizeof(CPoint) == sizeof(tagPOINT) && std::is_trivially_copyable<CPoint>::value &&
                  std::is_trivially_copyable<tagPOINT>::value,
              "a CPoint is a tagPOINT's bytes");
void copy_points(const CPoint* from, std::size_t n, tagPOINT* to) {
  if (n != 0) std::memcpy(to, from, n * sizeof(tagPOINT));
}

// Midpoint of each of the n - 1 segments of a polyline of n points.
void segment_midpoints(const CPoint* raw, std::size_t n, tagPOINT* out) {
  for (std::size_t m = 0; m + 1 < n; ++m) {
    out[m] = tagPOINT{pavlshape::detail::half_sum(raw[m].x, raw[m + 1].x),
                      pavlshape::detail::half_sum(raw[m].y, raw[m + 1].y)};
  }
}

// Sets n flags to one value. A flag is one byte, so this is a memset; a
// plain loop over the bit-field struct stores them one at a time.
static_assert(sizeof(NODETYPE) == 1, "one byte per flag");
void fill_flags(NODETYPE* at, std::size_t n, NODETYPE flag) {
  unsigned char byte = 0;
  std::memcpy(&byte, &flag, 1);
  std::memset(at, byte, n);
}

// Nodes and segment midpoints one subpath of f points yields. Counted per
// subpath, so a short subpath can never make the arrays too small.
std::size_t straight_nodes(std::size_t f) { return f; }
std::size_t straight_midpoints(std::size_t f) { return f >= 1 ? f - 1 : 0; }
std::size_t curve_nodes(std::size_t f) { return f >= 3 ? f - 2 : 0; }
std::size_t curve_midpoints(std::size_t f) { return f >= 3 ? f / 3 - 1 : 0; }

}  // namespace

LONG CShapeSmart::_RenderShape() {
  CPoint* points = nullptr;
  unsigned int* sizes = nullptr;
  unsigned int subpaths = 0;
  const bool curve = curve_mode();
  if (curve) {
    _ConvertToPolyPolycurve(&points, &sizes, &subpaths);
  } else {
    _ConvertToPolyPolyline(&points, &sizes, &subpaths);
  }
  if (sizes == nullptr || points == nullptr) subpaths = 0;

  std::size_t total = 0;
  std::size_t nodes = 0;
  std::size_t midpoints = 0;
  for (unsigned int s = 0; s < subpaths; ++s) {
    total += sizes[s];
    nodes += curve ? curve_nodes(sizes[s]) : straight_nodes(sizes[s]);
    midpoints += curve ? curve_midpoints(sizes[s]) : straight_midpoints(sizes[s]);
  }

  release(subpath_sizes_);
  subpath_sizes_ = sizes;
  subpath_count_ = subpaths;

  // Reuse the arrays in place when the sizes repeat, so that a drag or a
  // resize of a fixed topology allocates nothing here.
  const std::size_t capacity = nodes + midpoints;
  if (capacity_of(node_points_) != capacity || capacity_of(node_flags_) != capacity) {
    release(node_points_);
    release(node_flags_);
    node_points_ = alloc_array<tagPOINT>(capacity);
    node_flags_ = alloc_array<NODETYPE>(capacity);
  }
  if (capacity_of(raw_points_) != total) {
    release(raw_points_);
    raw_points_ = alloc_array<CPoint>(total);
  }
  if ((node_points_ == nullptr || node_flags_ == nullptr || raw_points_ == nullptr) && total != 0) {
    release(node_points_);
    release(node_flags_);
    release(raw_points_);
    raw_count_ = 0;
    node_count_ = 0;
    free_block(points);
    return 0;
  }
  std::copy(points, points + total, raw_points_);
  raw_count_ = static_cast<unsigned int>(total);

  const std::size_t attrCount = capacity_of(subpath_attrs_);
  auto attribute = [&](unsigned int s) -> unsigned {
    return s < attrCount ? static_cast<unsigned>(subpath_attrs_[s]) & 1u : 0u;
  };

  // Each subpath's nodes are its points (curve form: all but the two outer
  // controls) under one flag, then its first and last node and, in curve
  // form, its anchors get their own; a midpoint per segment follows all
  // nodes.
  tagPOINT* out = node_points_;
  NODETYPE* fl = node_flags_;
  std::size_t next = 0;
  std::size_t mid = nodes;
  std::size_t e = 0;
  for (unsigned int s = 0; s < subpaths; ++s) {
    const std::size_t f = sizes[s];
    const CPoint* raw = points + e;
    e += f;
    if (!curve) {
      if (f == 0) continue;
      copy_points(raw, f, out + next);
      fill_flags(fl + next, f, node_flag(1, 0));
      segment_midpoints(raw, f, out + mid);
      fill_flags(fl + mid, f - 1, NODETYPE{});
      const bool closed = raw[0] == raw[f - 1];
      fl[next] = node_flag(0, 0);
      fl[next].subpathAttribute = attribute(s) & 1u;
      fl[next].closed = closed ? 1 : 0;
      if (f > 1) fl[next + f - 1].closed = closed ? 1 : 0;
      next += f;
      mid += f - 1;
    } else if (f > 2) {
      const std::size_t first = next;
      const std::size_t count = f - 2;
      copy_points(raw + 1, count, out + first);
      fill_flags(fl + first, count, node_flag(3, 1));
      fl[first] = node_flag(0, 1);
      fl[first].subpathAttribute = attribute(s) & 1u;
      fl[first].closed = raw[1] == raw[f - 2] ? 1 : 0;
      next += count;
      const std::size_t anchors = f / 3;
      if (anchors >= 2) {
        const std::size_t last = first + 3 * anchors - 3;
        fl[last] = node_flag(2, 1);
        // The last node is an anchor only when the controls come in whole
        // segments.
        if (f == 3 * anchors) fl[last].closed = raw[f - 2] == raw[0] ? 1 : 0;
        anchor_pass(out, fl, first, last, out + mid, fl + mid);
        mid += anchors - 1;
      }
    }
  }
  node_count_ = static_cast<unsigned int>(next + (mid - nodes));
  free_block(points);
  return 0;
}
