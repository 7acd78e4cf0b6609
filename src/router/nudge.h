// Spreading apart the segments of different routes that lie on one line.
#ifndef PAVLSHAPE_SRC_ROUTER_NUDGE_H
#define PAVLSHAPE_SRC_ROUTER_NUDGE_H

#include <vector>

#include "geometry.h"

namespace pavlshape::router::detail {

// Moves the inner segments (never the first or last, which hold the ends) of
// the routes so that overlapping collinear segments sit `spacing` apart,
// ordered to cross few of their neighbours. A segment only moves within the
// free channel around it and never past the far end of its neighbours, so the
// routes stay orthogonal and clear of `obstacles`. Null entries are skipped.
void Nudge(const std::vector<std::vector<Point>*>& routes, const std::vector<Rect>& obstacles, std::int32_t spacing);

}  // namespace pavlshape::router::detail

#endif  // PAVLSHAPE_SRC_ROUTER_NUDGE_H
