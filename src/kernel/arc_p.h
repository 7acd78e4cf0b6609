#ifndef PAVLSHAPE_KERNEL_ARC_P_H
#define PAVLSHAPE_KERNEL_ARC_P_H

#include <cstdint>

#include "pavlshape/types.h"

namespace pavlshape {
namespace detail {

// The most points an arc has: five pieces, the copies of the end points and
// a pie's closure.
constexpr unsigned int kArcMaxPoints = 3 * 5 + 1 + 2 + 6;

// The arc from startAngle to endAngle (degrees, growing angle, y toward the
// bottom) around (cx, cy) as cubic Bezier triplets, split at multiples of 90,
// written into out[0 .. count) (count at most kArcMaxPoints). With both radii
// non-zero the arc lies on the circle of the larger radius. closure: 0 open,
// 1 pie, 2 chord; other values give an open arc. forward 0 reverses the
// points. Returns the count, or 0 with nothing written for non-finite angles.
unsigned int arc_to_bezier_into(int cx, int cy, unsigned int rx, unsigned int ry, float startAngle, float endAngle,
                                int closure, int forward, CPoint* out);

}  // namespace detail
}  // namespace pavlshape

#endif
