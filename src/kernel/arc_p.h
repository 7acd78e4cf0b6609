#ifndef PAVLSHAPE_KERNEL_ARC_P_H
#define PAVLSHAPE_KERNEL_ARC_P_H

#include <cstdint>

#include "pavlshape/types.h"

// The arc from startAngle to endAngle (degrees, growing angle, y toward the
// bottom) around (cx, cy) as cubic Bezier triplets, split at multiples of 90.
// With both radii non-zero the arc lies on the circle of the larger radius.
// closure: 0 open, 1 pie, 2 chord; other values give an open arc. forward 0 reverses the points.
// Hands out an array from ShapeAlloc in *points and its length in *count and
// returns 1; returns 0 with *count 0 and nothing handed out on failure
// (allocation, non-finite angles).
std::int16_t _ArcToBezier(int cx, int cy, unsigned int rx, unsigned int ry, float startAngle, float endAngle,
                          int reserved, int closure, int forward, CPoint** points, unsigned int* count);

namespace pavlshape {
namespace detail {

// The most points _ArcToBezier hands out: five pieces, the copies of the end
// points and a pie's closure.
constexpr unsigned int kArcMaxPoints = 3 * 5 + 1 + 2 + 6;

// The points _ArcToBezier would hand out, written into out[0 .. count)
// instead, for a caller that places them in a larger array; count is at most
// kArcMaxPoints. Returns the count, or 0 with nothing written where the
// kernel fails.
unsigned int arc_to_bezier_into(int cx, int cy, unsigned int rx, unsigned int ry, float startAngle, float endAngle,
                                int closure, int forward, CPoint* out);

}  // namespace detail
}  // namespace pavlshape

#endif
