/*
 * Evaluates and splits cubic Bezier segments held as integer points, and measures line lengths. A
 * segment is addressed by the index of its end anchor. Evaluation and the split's middle anchor
 * use the same double-precision polynomial and truncation, so both give the same point for the
 * same t.
 */
#include "pavlshape/bezier.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/numeric_p.h"
#include "kernel/bezier_p.h"

using pavlshape::detail::sat_i32;
using pavlshape::detail::trunc_i32;

namespace {

double cubic(double s, double t, double p0, double p1, double p2, double p3) {
  return s * s * s * p0 + 3.0 * (s * s * t * p1 + s * t * t * p2) + t * t * t * p3;
}

// An anchor plus a truncated offset, saturating.
std::int32_t offset(std::int32_t anchor, double delta) {
  return sat_i32(static_cast<std::int64_t>(anchor) + trunc_i32(delta));
}

}  // namespace

void _BezierPoint(NODETYPE* /*types*/, tagPOINT* points, int i, tagPOINT* out, double t) {
  const double s = 1.0 - t;
  const tagPOINT& p0 = points[i - 3];
  const tagPOINT& p1 = points[i - 2];
  const tagPOINT& p2 = points[i - 1];
  const tagPOINT& p3 = points[i];
  out->x = trunc_i32(cubic(s, t, p0.x, p1.x, p2.x, p3.x));
  out->y = trunc_i32(cubic(s, t, p0.y, p1.y, p2.y, p3.y));
}

// Turns four points into seven in place and returns the growth, 3. The array must have room
// through points[i + 2], whose old contents are overwritten; p3 is not stored at points[i + 3]. A
// 0 return leaves the points untouched.
unsigned int _SplitBezier(NODETYPE* /*types*/, tagPOINT* points, int i, double t) {
  if (points == nullptr || i < 3 || !std::isfinite(t)) return 0;
  const double s = 1.0 - t;
  const tagPOINT p0 = points[i - 3];
  const tagPOINT p1 = points[i - 2];
  const tagPOINT p2 = points[i - 1];
  const tagPOINT p3 = points[i];
  auto left1 = [&](double a0, double a1) { return t * (a1 - a0); };
  auto left2 = [&](double a0, double a1, double a2) { return t * t * (a0 - 2.0 * a1 + a2) + 2.0 * t * (a1 - a0); };
  auto right1 = [&](double a1, double a2, double a3) { return s * s * (a1 - 2.0 * a2 + a3) + 2.0 * s * (a2 - a3); };
  auto right2 = [&](double a2, double a3) { return s * (a2 - a3); };

  // Truncating the offset rather than the sum rounds toward the anchor: from -10 to -5 at t = 0.5,
  // 2.5 becomes 2 and gives -8, where truncating -7.5 would give -7.
  const tagPOINT q1{offset(p0.x, left1(p0.x, p1.x)), offset(p0.y, left1(p0.y, p1.y))};
  const tagPOINT q2{offset(p0.x, left2(p0.x, p1.x, p2.x)), offset(p0.y, left2(p0.y, p1.y, p2.y))};
  const tagPOINT m{trunc_i32(cubic(s, t, p0.x, p1.x, p2.x, p3.x)), trunc_i32(cubic(s, t, p0.y, p1.y, p2.y, p3.y))};
  const tagPOINT r1{offset(p3.x, right1(p1.x, p2.x, p3.x)), offset(p3.y, right1(p1.y, p2.y, p3.y))};
  const tagPOINT r2{offset(p3.x, right2(p2.x, p3.x)), offset(p3.y, right2(p2.y, p3.y))};
  points[i - 2] = q1;
  points[i - 1] = q2;
  points[i] = m;
  points[i + 1] = r1;
  points[i + 2] = r2;
  return 3;
}

// Coincident points give 1, never 0; a 3 by 4 offset gives 5.5, truncated to 5, plus 1 = 6.
unsigned int _LineLength(LONG x1, LONG y1, LONG x2, LONG y2) {
  const double dx = static_cast<double>(x1) - x2;
  const double dy = static_cast<double>(y1) - y2;
  const double rounded = std::sqrt(dx * dx + dy * dy) + 0.5;
  // The rounded length plus one, kept within the result's range.
  if (rounded >= static_cast<double>(std::numeric_limits<unsigned int>::max())) {
    // Stopping here keeps the cast in range and the added 1 from wrapping to 0.
    return std::numeric_limits<unsigned int>::max();
  }
  return static_cast<unsigned int>(rounded) + 1u;
}
