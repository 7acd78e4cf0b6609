// Point and rectangle output shared by the straight block arrows, the arrow
// callouts and the pentagon arrows.
//
// Their coordinates are a rectangle edge plus or minus a few sizes. The sizes
// are products of a length and a percent; a percent stored unclamped through
// SetGlyphPercent can saturate a size to the 32-bit limit, so every sum is
// formed in 64 bits and saturated only when it becomes a coordinate.
#ifndef PAVLSHAPE_SHAPES_ARROW_POINTS_P_H
#define PAVLSHAPE_SHAPES_ARROW_POINTS_P_H

#include <cstddef>
#include <cstdint>

#include "core/alloc_p.h"
#include "core/numeric_p.h"
#include "pavlshape/types.h"
#include "shapes/hand_out_p.h"

namespace pavlshape {
namespace detail {

// A point whose coordinates are still in 64 bits.
struct WidePoint {
  std::int64_t x;
  std::int64_t y;
};

inline CPoint narrow_point(const WidePoint& p) { return sat_point(p.x, p.y); }

inline int hand_out_points(const WidePoint* pts, std::size_t n, CPoint** points, unsigned int* count) {
  return hand_out(n, points, count, [pts, n](CPoint* out) {
    for (std::size_t i = 0; i < n; ++i) out[i] = narrow_point(pts[i]);
  });
}

template <std::size_t N>
inline int hand_out_polyline(const WidePoint (&pts)[N], CPoint** points, unsigned int* count) {
  return hand_out_points(pts, N, points, count);
}

// Writes (left, top, right, bottom) as given, each saturated; no
// normalisation (some containers are inverted on purpose).
inline void set_wide_rect(CRect* out, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  if (out == nullptr) return;
  out->left = sat_i32(left);
  out->top = sat_i32(top);
  out->right = sat_i32(right);
  out->bottom = sat_i32(bottom);
}

// trunc(length * percent) on the exact value of the single-precision percent.
inline std::int32_t scaled_size(std::int32_t length, float percent) {
  return trunc_i32(static_cast<double>(length) * static_cast<double>(percent));
}

}  // namespace detail
}  // namespace pavlshape

#endif
