// The orthogonal visibility graph and the bend-aware shortest-path search.
#ifndef PAVLSHAPE_SRC_ROUTER_GRAPH_H
#define PAVLSHAPE_SRC_ROUTER_GRAPH_H

#include <array>
#include <cstdint>
#include <vector>

#include "geometry.h"

namespace pavlshape::router::detail {

// Vertices are the crossings of the maximal free horizontal and vertical
// lines through the interesting points (grown obstacle corners, the crossings
// of overlapping obstacles' edges, and the connectors' stub points); edges
// join neighbouring vertices on a line.
class Graph {
 public:
  // Points strictly inside an obstacle are dropped: nothing may reach them.
  void Build(const std::vector<Rect>& obstacles, std::vector<Point> interesting);
  // Vertex at p, or -1.
  int Find(Point p) const;
  Point Pos(int v) const { return pos_[static_cast<std::size_t>(v)]; }
  int Next(int v, int dir) const { return next_[static_cast<std::size_t>(v)][static_cast<std::size_t>(dir)]; }
  int size() const { return static_cast<int>(pos_.size()); }

 private:
  std::vector<Point> pos_;  // sorted by (y, x)
  std::vector<std::array<int, 4>> next_;
};

struct SearchResult {
  std::vector<Point> points;  // the vertices passed, bends only after Simplify
  bool found = false;
  bool capped = false;
  std::int64_t expansions = 0;
};

// A* over (vertex, direction of travel) states. A path starts at `from`
// travelling `from_dir` (kNoDir: any) and ends at `to` travelling `to_dir`
// (kNoDir: any); it never reverses in place. Cost = length + bend_cost * bends.
// Without turn_at_from the path's first edge keeps from_dir, and without
// turn_at_to its last edge arrives in to_dir: an end with no stub of its own
// still leaves in its direction.
class Search {
 public:
  SearchResult Run(const Graph& g, int from, int from_dir, bool turn_at_from, int to, int to_dir, bool turn_at_to,
                   std::int64_t bend_cost, std::int64_t max_expansions);

 private:
  std::vector<std::int64_t> dist_;
  std::vector<int> parent_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t generation_ = 0;
};

}  // namespace pavlshape::router::detail

#endif  // PAVLSHAPE_SRC_ROUTER_GRAPH_H
