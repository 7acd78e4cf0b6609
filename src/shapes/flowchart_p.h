// Helpers shared by the flowchart families: rectangle terms, array hand-out,
// the container rules several symbols share, kernel arcs and flattening.
#ifndef PAVLSHAPE_SHAPES_FLOWCHART_P_H
#define PAVLSHAPE_SHAPES_FLOWCHART_P_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "core/alloc_p.h"
#include "core/numeric_p.h"
#include "kernel/arc_p.h"
#include "kernel/flatten_p.h"
#include "pavlshape/alloc.h"
#include "pavlshape/bezier.h"
#include "pavlshape/types.h"
#include "shapes/hand_out_p.h"

namespace pavlshape {
namespace detail {

// The current rectangle and its derived terms. Coordinates stay within the
// core's bound, so w, h and the halves fit in 32 bits.
struct FlowRect {
  std::int32_t l, t, r, b, w, h, cx, cy;
};

inline FlowRect flow_rect(const CRect& rc) {
  return FlowRect{rc.left,
                  rc.top,
                  rc.right,
                  rc.bottom,
                  rc.right - rc.left,
                  rc.bottom - rc.top,
                  half_sum(rc.left, rc.right),
                  half_sum(rc.top, rc.bottom)};
}

// trunc(v * k) with the product in double precision.
inline std::int32_t trunc_mul(std::int32_t v, double k) { return trunc_i32(static_cast<double>(v) * k); }

// (n * v) / d in 64 bits, truncated toward zero.
inline std::int32_t mul_div(std::int32_t v, std::int32_t n, std::int32_t d) {
  return sat_i32(static_cast<std::int64_t>(v) * n / d);
}

inline CPoint* alloc_points(std::size_t n) { return alloc_array<CPoint>(n); }
inline unsigned int* alloc_sizes(std::size_t n) { return alloc_array<unsigned int>(n); }

// Hands out points and sizes of a poly-polyline or poly-polycurve built by the
// caller; releases both and returns 0 when either allocation failed.
inline int hand_out_poly(CPoint* pts, unsigned int* sizes, unsigned int subpaths, CPoint** points,
                         unsigned int** out_sizes, unsigned int* out_subpaths) {
  if (pts == nullptr || sizes == nullptr) {
    free_block(pts);
    free_block(sizes);
    return 0;
  }
  *points = pts;
  *out_sizes = sizes;
  *out_subpaths = subpaths;
  return 1;
}

inline void set_container(CRect* out, std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
  if (out != nullptr) *out = CRect(l, t, r, b);
}

// (l + w / 4, t, r - w / 4, b): shared by several straight and curved symbols.
inline void container_quarter_inset(const FlowRect& f, CRect* out) {
  set_container(out, f.l + f.w / 4, f.t, f.r - f.w / 4, f.b);
}

// The rectangle inscribed in the ellipse of the bounding box.
inline void container_inscribed(const FlowRect& f, CRect* out) {
  const std::int32_t dx = trunc_mul(f.w, 0.1464);
  const std::int32_t dy = trunc_mul(f.h, 0.1464);
  set_container(out, f.l + dx, f.t + dy, f.r - dx, f.b - dy);
}

// A kernel arc, held in place.
class KernelArc {
 public:
  KernelArc() = default;
  KernelArc(const KernelArc&) = delete;
  KernelArc& operator=(const KernelArc&) = delete;

  // Open forward arc; false (and nothing held) when the kernel fails.
  bool make(int cx, int cy, std::int32_t rx, std::int32_t ry, float start, float end) {
    // Negative radii must never reach the unsigned parameters.
    const unsigned int urx = rx < 0 ? 0u - static_cast<unsigned int>(rx) : static_cast<unsigned int>(rx);
    const unsigned int ury = ry < 0 ? 0u - static_cast<unsigned int>(ry) : static_cast<unsigned int>(ry);
    n_ = arc_to_bezier_into(cx, cy, urx, ury, start, end, 0, 1, pts_);
    return n_ != 0;
  }
  unsigned int size() const { return n_; }
  const CPoint* data() const { return pts_; }
  // Point i, or `fallback` (the centre) for a point the kernel did not return:
  // zero radii give fewer points than a full arc.
  CPoint at(unsigned int i, CPoint fallback) const { return i < n_ ? pts_[i] : fallback; }

 private:
  // The kernel writes the arc here, so no array is allocated for it.
  CPoint pts_[kArcMaxPoints];
  unsigned int n_ = 0;
};

// Flattens a triplet curve with the flattener (no closing segment,
// tolerance 2) into a ShapeAlloc array of CPoint; returns 1, or 0 with
// nothing handed out.
inline int flatten_curve(const CPoint* curve, unsigned int n, CPoint** out, unsigned int* m) {
  CPoint* pts = nullptr;
  unsigned int count = 0;
  if (flatten_points(curve, n, 2, &pts, &count) == 0 || pts == nullptr || count == 0) {
    free_block(pts);
    return 0;
  }
  *out = pts;
  *m = count;
  return 1;
}

// Owns a flattened polyline for the duration of a conversion.
class FlatCurve {
 public:
  FlatCurve() = default;
  FlatCurve(const FlatCurve&) = delete;
  FlatCurve& operator=(const FlatCurve&) = delete;
  ~FlatCurve() { free_block(pts_); }
  bool make(const CPoint* curve, unsigned int n) {
    free_block(pts_);
    pts_ = nullptr;
    m_ = 0;
    return flatten_curve(curve, n, &pts_, &m_) != 0;
  }
  unsigned int size() const { return m_; }
  const CPoint& operator[](unsigned int i) const { return pts_[i]; }

 private:
  CPoint* pts_ = nullptr;
  unsigned int m_ = 0;
};

}  // namespace detail
}  // namespace pavlshape

#endif
