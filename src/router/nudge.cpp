/*
 * Spreads out route segments that overlap on one line by moving them across that line. The method
 * is written for horizontal segments: Nudge runs it, swaps x and y in the routes and in a copy of
 * the obstacles, runs it again for the vertical ones and swaps back. Each pass collects the inner
 * segments, sorts them so that those on one line are adjacent, forms overlapping groups, orders
 * and places each group, then writes the new positions into the caller's points.
 */
#include "nudge.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace pavlshape::router::detail {
namespace {

// A horizontal inner segment: points[j] to points[j + 1] of route r.
struct Seg {
  std::size_t r, j;
  std::int32_t y, lo, hi;  // line and span
  int turn_lo, turn_hi;    // where the route goes at each end: -1 up, +1 down
  // Inclusive range for the new y. The present y stays inside it, because each limit lies on its
  // own side of the line.
  std::int32_t min_y, max_y;
};

int Sign(std::int32_t v) { return (v > 0) - (v < 0); }

// Crossings made by placing `upper` above `lower` in one channel.
int Crossings(const Seg& upper, const Seg& lower) {
  int n = 0;
  // Strict on both sides, so ends that share an x do not count. For upper 0..10 turning down at 10
  // and lower 5..20, the vertical at x = 10 lies inside lower and counts as one crossing.
  auto within = [](std::int32_t x, const Seg& s) { return s.lo < x && x < s.hi; };
  if (upper.turn_lo > 0 && within(upper.lo, lower)) ++n;
  if (upper.turn_hi > 0 && within(upper.hi, lower)) ++n;
  if (lower.turn_lo < 0 && within(lower.lo, upper)) ++n;
  if (lower.turn_hi < 0 && within(lower.hi, upper)) ++n;
  return n;
}

void NudgeHorizontal(const std::vector<std::vector<Point>*>& routes, const std::vector<Rect>& obstacles,
                     std::int32_t spacing) {
  std::vector<Seg> segs;
  for (std::size_t r = 0; r < routes.size(); ++r) {
    const std::vector<Point>* pts = routes[r];
    // Four points give one inner segment, j = 1; shorter routes have none.
    if (pts == nullptr || pts->size() < 4) continue;
    const std::vector<Point>& p = *pts;
    for (std::size_t j = 1; j + 2 < p.size(); ++j) {
      if (p[j].y != p[j + 1].y || p[j].x == p[j + 1].x) continue;
      Seg s{r, j, p[j].y, std::min(p[j].x, p[j + 1].x), std::max(p[j].x, p[j + 1].x), 0, 0, 0, 0};
      const int before = Sign(p[j - 1].y - s.y), after = Sign(p[j + 2].y - s.y);
      const bool forward = p[j].x < p[j + 1].x;
      s.turn_lo = forward ? before : after;
      s.turn_hi = forward ? after : before;
      s.min_y = std::numeric_limits<std::int32_t>::min();
      s.max_y = std::numeric_limits<std::int32_t>::max();
      // Never past a neighbour's far end: the route keeps its shape.
      for (std::int32_t far : {p[j - 1].y, p[j + 2].y}) {
        // One unit short of the far end, so that the joining vertical keeps some length: with y =
        // 20 and far = 10 the limit is 11.
        if (far < s.y) s.min_y = std::max(s.min_y, far + 1);
        if (far > s.y) s.max_y = std::min(s.max_y, far - 1);
      }
      segs.push_back(s);
    }
  }
  std::sort(segs.begin(), segs.end(), [](const Seg& a, const Seg& b) {
    return std::tie(a.y, a.lo, a.hi, a.r, a.j) < std::tie(b.y, b.lo, b.hi, b.r, b.j);
  });

  std::vector<Seg> group;
  std::vector<std::pair<std::size_t, std::int32_t>> moves;  // (index in segs, new y)
  std::size_t i = 0;
  while (i < segs.size()) {
    std::size_t k = i + 1;
    // Overlap is chained through the furthest end so far: spans 0..10, 5..20 and 18..30 form one
    // group though the first and third do not meet. A span starting exactly at `reach` begins a
    // new group.
    std::int32_t reach = segs[i].hi;
    while (k < segs.size() && segs[k].y == segs[i].y && segs[k].lo < reach) reach = std::max(reach, segs[k++].hi);
    if (k - i >= 2) {
      group.assign(segs.begin() + static_cast<std::ptrdiff_t>(i), segs.begin() + static_cast<std::ptrdiff_t>(k));
      std::int32_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
      for (Seg& s : group) {
        for (const Rect& o : obstacles) {
          if (!(o.l < s.hi && s.lo < o.r)) continue;
          if (o.b <= s.y) s.min_y = std::max(s.min_y, o.b);
          if (o.t >= s.y) s.max_y = std::min(s.max_y, o.t);
        }
        lo = std::max(lo, s.min_y);
        hi = std::min(hi, s.max_y);
      }
      // Order: routes turning up at their ends go on top, then each segment
      // is inserted where it adds the fewest crossings.
      std::vector<std::size_t> order(group.size());
      for (std::size_t n = 0; n < order.size(); ++n) order[n] = n;
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return group[a].turn_lo + group[a].turn_hi < group[b].turn_lo + group[b].turn_hi;
      });
      // Trying each slot against each placed member takes cubic time, so larger groups keep the
      // order of the sort.
      if (group.size() <= 32) {
        std::vector<std::size_t> placed;
        for (std::size_t n : order) {
          std::size_t best = 0;
          int best_cost = std::numeric_limits<int>::max();
          for (std::size_t at = 0; at <= placed.size(); ++at) {
            int cost = 0;
            for (std::size_t m = 0; m < placed.size(); ++m) {
              cost += m < at ? Crossings(group[placed[m]], group[n]) : Crossings(group[n], group[placed[m]]);
            }
            // Strict, so the topmost of equally cheap slots wins.
            if (cost < best_cost) best_cost = cost, best = at;
          }
          placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(best), n);
        }
        order.swap(placed);
      }
      // The spread fits the room all members share when it can; where it
      // cannot, each member still moves as far as its own room allows, so
      // that a tight neighbour does not pin the whole channel.
      const auto gaps = static_cast<std::int64_t>(group.size() - 1);
      const std::int64_t room = static_cast<std::int64_t>(hi) - lo;
      std::int64_t step = spacing;
      if (lo <= hi && room / gaps >= 1) step = std::min<std::int64_t>(spacing, room / gaps);
      std::int64_t start = segs[i].y - step * gaps / 2;
      if (lo <= hi && room >= step * gaps)
        start = std::min<std::int64_t>(std::max<std::int64_t>(start, lo), hi - step * gaps);
      for (std::size_t n = 0; n < order.size(); ++n) {
        const Seg& s = group[order[n]];
        const std::int64_t want = start + step * static_cast<std::int64_t>(n);
        moves.push_back({i + order[n], static_cast<std::int32_t>(
                                           std::min<std::int64_t>(std::max<std::int64_t>(want, s.min_y), s.max_y))});
      }
    }
    i = k;
  }
  // Both points take the same y, so the segment stays horizontal. No point is added or removed,
  // which keeps the stored indexes valid.
  for (const auto& [index, y] : moves) {
    std::vector<Point>& p = *routes[segs[index].r];
    p[segs[index].j].y = y;
    p[segs[index].j + 1].y = y;
  }
}

// Its own inverse, so a second call restores the axes.
void Transpose(const std::vector<std::vector<Point>*>& routes, std::vector<Rect>& obstacles) {
  for (std::vector<Point>* r : routes) {
    if (r == nullptr) continue;
    for (Point& p : *r) std::swap(p.x, p.y);
  }
  for (Rect& o : obstacles) {
    std::swap(o.l, o.t);
    std::swap(o.r, o.b);
  }
}

}  // namespace

void Nudge(const std::vector<std::vector<Point>*>& routes, const std::vector<Rect>& obstacles, std::int32_t spacing) {
  if (spacing <= 0) return;
  NudgeHorizontal(routes, obstacles, spacing);
  std::vector<Rect> transposed(obstacles);
  Transpose(routes, transposed);
  NudgeHorizontal(routes, transposed, spacing);
  Transpose(routes, transposed);
}

}  // namespace pavlshape::router::detail
