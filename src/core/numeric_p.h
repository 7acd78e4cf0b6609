// The library's one place for turning doubles and floats into integers and
// for the few integer rules every shape shares. Use these everywhere a value
// becomes an integer so that a rounding rule cannot drift between call sites.
#ifndef PAVLSHAPE_CORE_NUMERIC_P_H
#define PAVLSHAPE_CORE_NUMERIC_P_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/isa_p.h"
#include "pavlshape/live_shape.h"
#include "pavlshape/types.h"

namespace pavlshape {
namespace detail {

#if PAVLSHAPE_ISA_SSE2
// Both lanes readied for the truncating conversion into 32 bits, without
// branches: values above the range are clamped to its top. Below it the
// conversion gives its out-of-range value, INT32_MIN, which is already the
// saturated result, so that side needs no clamp. min returns its second
// operand for a NaN, so a NaN lane passes.
inline __m128d clamp_i32_pd(__m128d v) { return _mm_min_pd(_mm_set1_pd(2147483647.0), v); }

// The same with a NaN lane turned into +0 by the ordered mask: what a
// saturating truncation into 32 bits converts.
inline __m128d saturate_i32_pd(__m128d v) {
  const __m128d clamped = clamp_i32_pd(v);
  return _mm_and_pd(clamped, _mm_cmpord_pd(v, v));
}
#endif

// Truncation toward zero that cannot be undefined: NaN gives 0, values beyond
// the 32-bit range saturate.
inline std::int32_t trunc_i32(double v) {
#if PAVLSHAPE_ISA_SSE2
  return _mm_cvttsd_si32(saturate_i32_pd(_mm_set_sd(v)));
#else
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
#endif
}

// Round half away from zero in double precision: x + 0.5 or x - 0.5, then
// truncated. The half takes the sign of x instead of a branch on it (signs of
// coordinates around a centre are not predictable); that differs only for -0
// and NaN, where truncation gives the same 0.
inline std::int32_t round_i32(double v) { return trunc_i32(v + std::copysign(0.5, v)); }

// 64-bit value clamped into 32 bits.
inline std::int32_t sat_i32(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

#if PAVLSHAPE_ISA_SSE2
// The point whose x and y are the two low 32-bit lanes, as one 64-bit value,
// so that the caller writes it with one store and a wider read of the array
// soon after can take it from the store.
inline CPoint point_from_lanes(__m128i xy) {
  static_assert(sizeof(CPoint) == sizeof(long long), "a point is x then y in one 64-bit word");
  const long long packed = _mm_cvtsi128_si64(xy);
  CPoint p;
  std::memcpy(static_cast<tagPOINT*>(&p), &packed, sizeof packed);
  return p;
}
#endif

// A point from 64-bit coordinates, each clamped into 32 bits (sat_i32).
// Both are clamped at once in double: the conversion from 64 bits keeps
// order and is exact within the 32-bit range, so the clamp picks the same
// bound.
inline CPoint sat_point(std::int64_t x, std::int64_t y) {
#if PAVLSHAPE_ISA_SSE2
  const __m128d xy = _mm_unpacklo_pd(_mm_cvtsi64_sd(_mm_setzero_pd(), x), _mm_cvtsi64_sd(_mm_setzero_pd(), y));
  // From integers, so no NaN to mask.
  return point_from_lanes(_mm_cvttpd_epi32(clamp_i32_pd(xy)));
#else
  return CPoint(sat_i32(x), sat_i32(y));
#endif
}

// A point from two doubles, each truncated as trunc_i32 does, both at once.
inline CPoint trunc_point(double x, double y) {
#if PAVLSHAPE_ISA_SSE2
  return point_from_lanes(_mm_cvttpd_epi32(saturate_i32_pd(_mm_set_pd(y, x))));
#else
  return CPoint(trunc_i32(x), trunc_i32(y));
#endif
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
