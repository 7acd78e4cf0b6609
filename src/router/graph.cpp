#include "graph.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <tuple>

namespace pavlshape::router::detail {

void Simplify(std::vector<Point>& points) {
  std::vector<Point> out;
  out.reserve(points.size());
  for (const Point& p : points) {
    if (!out.empty() && out.back() == p) continue;
    out.push_back(p);
    while (out.size() >= 3) {
      const Point& a = out[out.size() - 3];
      const Point& b = out[out.size() - 2];
      // Only a straight run is merged; a route that doubles back keeps its turn.
      const bool straight = (a.x == b.x && b.x == p.x && (a.y < b.y) == (b.y < p.y)) ||
                            (a.y == b.y && b.y == p.y && (a.x < b.x) == (b.x < p.x));
      if (!straight) break;
      out.erase(out.end() - 2);
      if (out.size() >= 2 && out[out.size() - 2] == out.back()) out.pop_back();
    }
  }
  points.swap(out);
}

namespace {

struct Seg {
  std::int32_t at, lo, hi;  // a line at `at` from lo to hi
  bool operator<(const Seg& o) const { return std::tie(at, lo, hi) < std::tie(o.at, o.lo, o.hi); }
  bool operator==(const Seg& o) const { return at == o.at && lo == o.lo && hi == o.hi; }
};

}  // namespace

void Graph::Build(const std::vector<Rect>& obstacles, std::vector<Point> interesting) {
  pos_.clear();
  next_.clear();
  // Where grown boxes overlap, their union has corners that are no box's
  // corner: the crossings of their edges. They are interesting too, or a
  // pocket between overlapping boxes could be unreachable.
  {
    std::vector<Rect> sorted(obstacles);
    std::sort(sorted.begin(), sorted.end(), [](const Rect& a, const Rect& b) { return a.l < b.l; });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      const Rect& a = sorted[i];
      for (std::size_t j = i + 1; j < sorted.size() && sorted[j].l <= a.r; ++j) {
        const Rect& b = sorted[j];
        if (b.t > a.b || a.t > b.b) continue;
        for (const Rect* v : {&a, &b}) {
          const Rect* h = v == &a ? &b : &a;
          for (std::int32_t x : {v->l, v->r}) {
            for (std::int32_t y : {h->t, h->b}) {
              if (h->l <= x && x <= h->r && v->t <= y && y <= v->b) interesting.push_back({x, y});
            }
          }
        }
      }
    }
  }
  std::sort(interesting.begin(), interesting.end(),
            [](Point a, Point b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
  interesting.erase(std::unique(interesting.begin(), interesting.end()), interesting.end());
  if (interesting.empty()) return;

  std::int32_t min_x = interesting[0].x, max_x = min_x, min_y = interesting[0].y, max_y = min_y;
  for (const Point& p : interesting) {
    min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
  }

  // Obstacles sorted by top and by left, so that a line only looks at those
  // whose extent could cross it.
  std::vector<Rect> by_top(obstacles), by_left(obstacles);
  std::sort(by_top.begin(), by_top.end(), [](const Rect& a, const Rect& b) { return a.t < b.t; });
  std::sort(by_left.begin(), by_left.end(), [](const Rect& a, const Rect& b) { return a.l < b.l; });
  std::int32_t max_h = 0, max_w = 0;
  for (const Rect& r : obstacles) {
    max_h = std::max(max_h, r.b - r.t);
    max_w = std::max(max_w, r.r - r.l);
  }

  std::vector<Seg> hs, vs;
  hs.reserve(interesting.size());
  vs.reserve(interesting.size());
  for (const Point& p : interesting) {
    // Rects with t < p.y < b: t in (p.y - max_h, p.y).
    std::int32_t left = min_x, right = max_x, up = min_y, down = max_y;
    bool inside = false;
    {
      auto it = std::lower_bound(by_top.begin(), by_top.end(), p.y - max_h,
                                 [](const Rect& r, std::int32_t v) { return r.t < v; });
      for (; it != by_top.end() && it->t < p.y; ++it) {
        if (it->b <= p.y) continue;
        if (it->r <= p.x) {
          left = std::max(left, it->r);
        } else if (it->l >= p.x) {
          right = std::min(right, it->l);
        } else {
          inside = true;
          break;
        }
      }
    }
    if (inside) continue;
    {
      auto it = std::lower_bound(by_left.begin(), by_left.end(), p.x - max_w,
                                 [](const Rect& r, std::int32_t v) { return r.l < v; });
      for (; it != by_left.end() && it->l < p.x; ++it) {
        if (it->r <= p.x) continue;
        if (it->b <= p.y) {
          up = std::max(up, it->b);
        } else if (it->t >= p.y) {
          down = std::min(down, it->t);
        }
      }
    }
    hs.push_back({p.y, left, right});
    vs.push_back({p.x, up, down});
  }
  std::sort(hs.begin(), hs.end());
  hs.erase(std::unique(hs.begin(), hs.end()), hs.end());
  std::sort(vs.begin(), vs.end());
  vs.erase(std::unique(vs.begin(), vs.end()), vs.end());

  // Crossings, found line by line in (y, x) order so that vertex ids follow it.
  std::vector<std::pair<int, int>> on_vertical;  // (vertical segment, vertex)
  for (const Seg& h : hs) {
    auto it = std::lower_bound(vs.begin(), vs.end(), h.lo, [](const Seg& s, std::int32_t v) { return s.at < v; });
    int prev = -1;
    for (; it != vs.end() && it->at <= h.hi; ++it) {
      if (it->lo > h.at || it->hi < h.at) continue;
      const int v = static_cast<int>(pos_.size());
      pos_.push_back({it->at, h.at});
      next_.push_back({-1, -1, -1, -1});
      if (prev >= 0 && pos_[static_cast<std::size_t>(prev)].x != it->at) {
        next_[static_cast<std::size_t>(prev)][kRight] = v;
        next_.back()[kLeft] = prev;
      } else if (prev >= 0) {
        // Two vertical lines at the same x touch this line: one vertex suffices.
        pos_.pop_back();
        next_.pop_back();
        on_vertical.push_back({static_cast<int>(it - vs.begin()), prev});
        continue;
      }
      on_vertical.push_back({static_cast<int>(it - vs.begin()), v});
      prev = v;
    }
  }
  std::sort(on_vertical.begin(), on_vertical.end(), [this](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first
                              : pos_[static_cast<std::size_t>(a.second)].y < pos_[static_cast<std::size_t>(b.second)].y;
  });
  for (std::size_t i = 1; i < on_vertical.size(); ++i) {
    if (on_vertical[i].first != on_vertical[i - 1].first) continue;
    const int a = on_vertical[i - 1].second, b = on_vertical[i].second;
    if (a == b) continue;
    next_[static_cast<std::size_t>(a)][kDown] = b;
    next_[static_cast<std::size_t>(b)][kUp] = a;
  }
}

int Graph::Find(Point p) const {
  auto it = std::lower_bound(pos_.begin(), pos_.end(), p,
                             [](Point a, Point b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
  return it != pos_.end() && *it == p ? static_cast<int>(it - pos_.begin()) : -1;
}

namespace {

std::int64_t Manhattan(Point a, Point b) {
  return std::abs(static_cast<std::int64_t>(a.x) - b.x) + std::abs(static_cast<std::int64_t>(a.y) - b.y);
}

// The fewest bends of any path in the empty plane that leaves p travelling
// d and reaches goal travelling goal_dir (kNoDir: any). A lower bound with
// obstacles too, so the search stays exact.
int MinBends(Point p, int d, Point goal, int goal_dir) {
  // Turn the frame so that d points right: (ax, ay) is the goal relative to
  // p, g the goal's direction in that frame.
  std::int64_t ax = static_cast<std::int64_t>(goal.x) - p.x, ay = static_cast<std::int64_t>(goal.y) - p.y;
  int g = goal_dir;
  auto rotate = [&](std::int64_t& x, std::int64_t& y) {
    // A quarter turn mapping direction `d` onto kRight.
    const std::int64_t ox = x, oy = y;
    if (d == kLeft) x = -ox, y = -oy;
    if (d == kUp) x = -oy, y = ox;
    if (d == kDown) x = oy, y = -ox;
  };
  rotate(ax, ay);
  if (g != kNoDir) {
    std::int64_t gx = g == kLeft ? -1 : g == kRight ? 1 : 0, gy = g == kUp ? -1 : g == kDown ? 1 : 0;
    rotate(gx, gy);
    g = gx == 1 ? kRight : gx == -1 ? kLeft : gy == -1 ? kUp : kDown;
  }
  // A path may turn at p itself, so a turn anywhere at x >= 0 is allowed.
  const bool on_line = ay == 0;
  switch (g) {
    case kNoDir:
      if (on_line && ax >= 0) return 0;
      return ax >= 0 ? 1 : 2;
    case kRight:
      if (on_line && ax >= 0) return 0;
      return ax > 0 ? 2 : 4;
    case kLeft:
      return on_line ? 4 : 2;
    case kUp:  // arrive travelling up, from below the goal (or turn at it)
      return ax >= 0 && ay <= 0 ? 1 : 3;
    default:  // kDown
      return ax >= 0 && ay >= 0 ? 1 : 3;
  }
}

}  // namespace

SearchResult Search::Run(const Graph& g, int from, int from_dir, bool turn_at_from, int to, int to_dir, bool turn_at_to,
                         std::int64_t bend_cost, std::int64_t max_expansions) {
  SearchResult result;
  const std::size_t states = static_cast<std::size_t>(g.size()) * 4;
  if (dist_.size() < states) {
    dist_.resize(states);
    parent_.resize(states);
    stamp_.assign(states, 0);
    generation_ = 0;
  }
  if (++generation_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0);
    generation_ = 1;
  }
  const Point goal = g.Pos(to);
  using Entry = std::tuple<std::int64_t, std::int64_t, int>;  // f, -g (deeper first), state
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  auto relax = [&](int state, std::int64_t cost, int par) {
    const auto s = static_cast<std::size_t>(state);
    if (stamp_[s] == generation_ && dist_[s] <= cost) return;
    stamp_[s] = generation_;
    dist_[s] = cost;
    parent_[s] = par;
    const int v = state >> 2, d = state & 3;
    const Point p = g.Pos(v);
    open.emplace(cost + Manhattan(p, goal) + bend_cost * MinBends(p, d, goal, to_dir), -cost, state);
  };
  for (int d = 0; d < 4; ++d) {
    if (from_dir == kNoDir || from_dir == d) relax(from * 4 + d, 0, -1);
  }
  int found = -1;
  while (!open.empty()) {
    const auto [f, neg_g, state] = open.top();
    open.pop();
    const auto s = static_cast<std::size_t>(state);
    if (-neg_g != dist_[s]) continue;  // stale entry
    const int v = state >> 2, d = state & 3;
    if (v == to && (to_dir == kNoDir || d == to_dir)) {
      found = state;
      break;
    }
    if (result.expansions == max_expansions) {
      result.capped = true;
      return result;
    }
    ++result.expansions;
    const std::int64_t cost = dist_[s];
    // An end without a stub leaves straight, even when the goal is right there.
    const bool straight_only = !turn_at_from && parent_[s] < 0;
    if (v == to && turn_at_to && to_dir != kNoDir && d != Opposite(to_dir) && !straight_only) {
      relax(to * 4 + to_dir, cost + bend_cost, state);
    }
    const Point p = g.Pos(v);
    for (int nd = 0; nd < 4; ++nd) {
      if (nd == Opposite(d) || (straight_only && nd != d)) continue;
      const int u = g.Next(v, nd);
      if (u < 0) continue;
      relax(u * 4 + nd, cost + Manhattan(p, g.Pos(u)) + (nd == d ? 0 : bend_cost), state);
    }
  }
  if (found < 0) return result;
  result.found = true;
  for (int s = found; s >= 0; s = parent_[static_cast<std::size_t>(s)]) result.points.push_back(g.Pos(s >> 2));
  std::reverse(result.points.begin(), result.points.end());
  return result;
}

}  // namespace pavlshape::router::detail
