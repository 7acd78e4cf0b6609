#ifndef PAVLSHAPE_KERNEL_BEZIER_P_H
#define PAVLSHAPE_KERNEL_BEZIER_P_H

#include <cstdint>

#include "pavlshape/types.h"

// Point at parameter t of the cubic segment points[i-3 .. i], truncated
// toward zero (saturating). `types` is not used.
void _BezierPoint(NODETYPE* types, tagPOINT* points, int i, tagPOINT* out, double t);

namespace pavlshape {
namespace detail {

// The point _BezierPoint gives at t = 0.5 for the segment p[0 .. 3]. There
// every term is an integer over 8, so the sum is exact in 64 bits and its
// truncated quotient is the same integer.
inline tagPOINT bezier_midpoint(const tagPOINT* p) {
  const std::int64_t x = static_cast<std::int64_t>(p[0].x) + 3 * (static_cast<std::int64_t>(p[1].x) + p[2].x) + p[3].x;
  const std::int64_t y = static_cast<std::int64_t>(p[0].y) + 3 * (static_cast<std::int64_t>(p[1].y) + p[2].y) + p[3].y;
  return tagPOINT{static_cast<std::int32_t>(x / 8), static_cast<std::int32_t>(y / 8)};
}

}  // namespace detail
}  // namespace pavlshape

#endif
