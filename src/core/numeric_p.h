// The library's one place for turning doubles and floats into integers and
// for the few integer rules every shape shares. Use these everywhere a value
// becomes an integer so that a rounding rule cannot drift between call sites.
#ifndef PAVLSHAPE_CORE_NUMERIC_P_H
#define PAVLSHAPE_CORE_NUMERIC_P_H

#include <cmath>
#include <cstdint>
#include <limits>

#include "pavlshape/live_shape.h"
#include "pavlshape/types.h"

namespace pavlshape {
namespace detail {

// Truncation toward zero that cannot be undefined: NaN gives 0, values beyond
// the 32-bit range saturate.
inline std::int32_t trunc_i32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// Round half away from zero in double precision: x + 0.5 or x - 0.5, then
// truncated.
inline std::int32_t round_i32(double v) { return trunc_i32(v >= 0.0 ? v + 0.5 : v - 0.5); }

// The same rule with the half added in single precision.
inline std::int32_t round_i32f(float v) { return trunc_i32(static_cast<double>(v >= 0.0f ? v + 0.5f : v - 0.5f)); }

// 64-bit value clamped into 32 bits.
inline std::int32_t sat_i32(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// Integer half of a sum, truncated toward zero, without overflow: (a + b) / 2.
// Computed in 32 bits so that loops over points vectorise: a + b is
// 2 (a & b) + (a ^ b), so the floor of the half sum is (a & b) + ((a ^ b) >> 1);
// one more where the sum is odd (bit 0 of a ^ b) and negative (that floor is).
inline std::int32_t half_sum(std::int32_t a, std::int32_t b) {
  const std::int32_t x = a ^ b;
  const std::int32_t h = (a & b) + (x >> 1);
  return h + (x & static_cast<std::int32_t>(static_cast<std::uint32_t>(h) >> 31));
}

// Length / total as the float percent the adjustment models store. A total of
// 0 (a shape never sized) gives the largest float for a positive length and
// the lowest otherwise, so a following clamp yields the maximum or the minimum.
inline float percent_of(std::int32_t length, std::int32_t total) {
  if (total == 0) return length > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
  return static_cast<float>(static_cast<double>(length) / static_cast<double>(total));
}

// Clamp used by every percent setter: at or below the minimum (or NaN) gives
// the minimum, at or above the maximum the maximum.
inline float clamp_percent(float p, float lo, float hi) {
  if (std::isnan(p) || p <= lo) return lo;
  if (p >= hi) return hi;
  return p;
}

inline bool coord_in_range(std::int32_t v) { return v >= -kShapeCoordMax && v <= kShapeCoordMax; }
inline bool rect_in_range(const RECT& r) {
  return coord_in_range(r.left) && coord_in_range(r.top) && coord_in_range(r.right) && coord_in_range(r.bottom);
}
inline bool point_in_range(const tagPOINT& p) { return coord_in_range(p.x) && coord_in_range(p.y); }

}  // namespace detail
}  // namespace pavlshape

#endif
