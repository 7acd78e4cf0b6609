// Internal geometry shared by the graph, the search and the nudging pass.
#ifndef PAVLSHAPE_SRC_ROUTER_GEOMETRY_H
#define PAVLSHAPE_SRC_ROUTER_GEOMETRY_H

#include <cstdint>
#include <vector>

#include "pavlshape/router/router.h"

namespace pavlshape::router::detail {

// Directions as array indices; kNoDir stands for "any".
enum : int { kLeft = 0, kRight = 1, kUp = 2, kDown = 3, kNoDir = 4 };

inline int Opposite(int d) { return d ^ 1; }
inline bool Horizontal(int d) { return d == kLeft || d == kRight; }

// An obstacle grown by the margin. Its interior (open) is forbidden; its
// boundary may be travelled along.
struct Rect {
  std::int32_t l, t, r, b;
  bool StrictlyContains(Point p) const { return l < p.x && p.x < r && t < p.y && p.y < b; }
};

// True when the closed segment a-b (axis-parallel) meets the open interior of
// r; a box of zero width or height has none.
inline bool SegmentEnters(const Rect& r, Point a, Point b) {
  const std::int32_t x0 = a.x < b.x ? a.x : b.x, x1 = a.x < b.x ? b.x : a.x;
  const std::int32_t y0 = a.y < b.y ? a.y : b.y, y1 = a.y < b.y ? b.y : a.y;
  return r.l < r.r && r.t < r.b && r.l < x1 && x0 < r.r && r.t < y1 && y0 < r.b;
}

// Drops repeated points and the middle point of every straight run of three.
void Simplify(std::vector<Point>& points);

}  // namespace pavlshape::router::detail

#endif  // PAVLSHAPE_SRC_ROUTER_GEOMETRY_H
