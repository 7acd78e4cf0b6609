/*
 * Builds repeatable scenes for the router tests and judges routes without using the router's own
 * search. The generators draw boxes and then links from a seeded Lcg, so the order of draws is
 * part of the result, and Load hands a scene to a router. CheckRoute tests one route against the
 * rules, while BestCost finds the cheapest possible cost with a Dijkstra search over a full grid.
 * Both rely on ResolveEnd, GrowBox and Enters, so they share one idea of margins, directions and
 * stubs.
 */
#include "scene.h"

#include <algorithm>
#include <cstdlib>
#include <queue>
#include <tuple>

namespace pavlshape::router::testing {
namespace {

// A box widened by the margin, held in 64 bits so that adding the margin near the coordinate limit
// cannot overflow.
struct Grown {
  std::int64_t l, t, r, b;
};

Grown GrowBox(const Box& b, std::int32_t m) {
  return {static_cast<std::int64_t>(b.left) - m, static_cast<std::int64_t>(b.top) - m,
          static_cast<std::int64_t>(b.right) + m, static_cast<std::int64_t>(b.bottom) + m};
}

// True when an axis-aligned segment passes through the inside of the rectangle. The comparisons
// are strict, so running along an edge is allowed: for y 12 to 88, a segment at y 12 passes and
// one at y 13 enters. With a equal to b it tests a single point. A rectangle without area is never
// entered.
bool Enters(const Grown& r, Point a, Point b) {
  const std::int64_t x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  const std::int64_t y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  return r.l < r.r && r.t < r.b && r.l < x1 && x0 < r.r && r.t < y1 && y0 < r.b;
}

// 0 left, 1 right, 2 up, 3 down, 4 any: the way from a to b, a != b, aligned.
int Way(Point a, Point b) {
  // Y grows downwards, so a smaller y means up.
  if (a.y == b.y) return b.x < a.x ? 0 : 1;
  return b.y < a.y ? 2 : 3;
}

// Uses the numbering of Way. Opposite directions are paired as 0 with 1 and 2 with 3, so the rest
// of the code reverses a direction with ^ 1; the value 4 must be kept out of that.
int DirIndex(Dir d) {
  switch (d) {
    case Dir::kLeft:
      return 0;
    case Dir::kRight:
      return 1;
    case Dir::kUp:
      return 2;
    case Dir::kDown:
      return 3;
    default:
      return 4;
  }
}

// An end after resolving: stub is where the line from point has cleared the margin of its own box,
// and equals point when no such line is needed. dir is 4 only for a free end without a direction.
struct Stub {
  Point point, stub;
  int dir;
};

// Turns an end into its stub and direction. On {0, 0, 100, 100} with margin 8, the right site
// (100, 50) gets the stub (108, 50). A free end keeps its point as its stub.
Stub ResolveEnd(const End& e, const std::vector<Box>& boxes, std::int32_t m) {
  Stub s{e.point, e.point, DirIndex(e.dir)};
  if (e.obstacle < 0) return s;
  const Box& b = boxes[static_cast<std::size_t>(e.obstacle)];
  if (s.dir == 4) {
    const std::int64_t d[4] = {std::abs(static_cast<std::int64_t>(e.point.x) - b.left),
                               std::abs(static_cast<std::int64_t>(b.right) - e.point.x),
                               std::abs(static_cast<std::int64_t>(e.point.y) - b.top),
                               std::abs(static_cast<std::int64_t>(b.bottom) - e.point.y)};
    // A glued end without a direction takes the nearest side. min_element returns the first
    // minimum, so ties go to left, then right, top and bottom.
    s.dir = static_cast<int>(std::min_element(d, d + 4) - d);
  }
  // The min and max keep the stub from moving backwards when the point is already beyond the grown
  // edge: x -20 stays -20 although the edge is at -8.
  if (s.dir == 0) s.stub.x = std::min(e.point.x, b.left - m);
  if (s.dir == 1) s.stub.x = std::max(e.point.x, b.right + m);
  if (s.dir == 2) s.stub.y = std::min(e.point.y, b.top - m);
  if (s.dir == 3) s.stub.y = std::max(e.point.y, b.bottom + m);
  return s;
}

}  // namespace

// Sides are 0 left, 1 right, 2 top, and other values mean bottom. Centres round down, so a box
// from 0 to 61 has its centre at 30.
End SideSite(const Scene& scene, int id, int side) {
  const Box& b = scene.boxes[static_cast<std::size_t>(id)];
  const std::int32_t cx = b.left + (b.right - b.left) / 2, cy = b.top + (b.bottom - b.top) / 2;
  switch (side) {
    case 0:
      return {{b.left, cy}, Dir::kLeft, id};
    case 1:
      return {{b.right, cy}, Dir::kRight, id};
    case 2:
      return {{cx, b.top}, Dir::kUp, id};
    default:
      return {{cx, b.bottom}, Dir::kDown, id};
  }
}

namespace {

void AddLinks(Scene& scene, int links, Lcg& rng) {
  const int n = static_cast<int>(scene.boxes.size());
  if (n < 2) return;
  for (int i = 0; i < links; ++i) {
    const int a = rng.Range(0, n - 1);
    // Draws from one value fewer and steps over a, so the two shapes differ without redrawing.
    // With five shapes and a = 2, draws 0, 1, 2, 3 become 0, 1, 3, 4.
    int b = rng.Range(0, n - 2);
    if (b >= a) ++b;
    // The braces matter: an initializer list is evaluated from left to right, so both sides are
    // drawn in the same order by each compiler.
    scene.links.push_back({SideSite(scene, a, rng.Range(0, 3)), SideSite(scene, b, rng.Range(0, 3))});
  }
}

}  // namespace

// Lays shapes out in rows of the smallest column count whose square holds them, for example 9
// columns for 80. Cells are 200 by 160 and boxes at most 120 by 90, so neighbours keep gaps of at
// least 80 across and 70 down.
Scene GridScene(int shapes, int links, std::uint64_t seed) {
  Lcg rng(seed);
  Scene scene;
  int cols = 1;
  while (cols * cols < shapes) ++cols;
  for (int i = 0; i < shapes; ++i) {
    const std::int32_t x = (i % cols) * 200, y = (i / cols) * 160;
    const std::int32_t w = rng.Range(60, 120), h = rng.Range(40, 90);
    scene.boxes.push_back({x, y, x + w, y + h});
  }
  AddLinks(scene, links, rng);
  return scene;
}

// Like GridScene, but links join shapes up to two columns and two rows apart. The column count
// must be worked out as in GridScene, or the offsets would point to the wrong neighbours.
Scene LocalGridScene(int shapes, int links, std::uint64_t seed) {
  Scene scene = GridScene(shapes, 0, seed);
  Lcg rng(seed + 1);
  int cols = 1;
  while (cols * cols < shapes) ++cols;
  // With a single shape the redraw loop below could never find a partner, hence the test for two.
  for (int i = 0; i < links && shapes >= 2; ++i) {
    const int a = rng.Range(0, shapes - 1);
    int b = a;
    while (b == a || b < 0 || b >= shapes) b = a + rng.Range(-2, 2) + cols * rng.Range(-2, 2);
    scene.links.push_back({SideSite(scene, a, rng.Range(0, 3)), SideSite(scene, b, rng.Range(0, 3))});
  }
  return scene;
}

// Places boxes at random and rejects those too near an earlier one. The area grows with the count:
// 12 shapes need 480000, which gives a side of 700.
Scene RandomScene(int shapes, int links, std::uint64_t seed) {
  Lcg rng(seed);
  Scene scene;
  std::int32_t side = 200;
  while (static_cast<std::int64_t>(side) * side < static_cast<std::int64_t>(shapes) * 40000) side += 100;
  // The limit on tries ends the loop when space runs out, so the scene can hold fewer shapes than
  // asked for.
  for (int tries = 0; static_cast<int>(scene.boxes.size()) < shapes && tries < shapes * 200; ++tries) {
    const std::int32_t w = rng.Range(40, 130), h = rng.Range(30, 90);
    const std::int32_t x = rng.Range(0, side), y = rng.Range(0, side);
    const Box b{x, y, x + w, y + h};
    bool clear = true;
    for (const Box& o : scene.boxes) {
      // Gaps of at least 24 keep the grown boxes (margin 8) apart.
      if (b.left < o.right + 24 && o.left < b.right + 24 && b.top < o.bottom + 24 && o.top < b.bottom + 24) {
        clear = false;
        break;
      }
    }
    if (clear) scene.boxes.push_back(b);
  }
  AddLinks(scene, links, rng);
  return scene;
}

// Obstacles go in first because link ends name them by box index. The router must be empty
// beforehand, or its ids would not match those indexes. The caller still has to run Update.
std::vector<int> Load(Router& router, const Scene& scene) {
  for (const Box& b : scene.boxes) router.AddObstacle(b);
  std::vector<int> ids;
  for (const Link& l : scene.links) ids.push_back(router.AddConnector(l.from, l.to));
  return ids;
}

// Returns the first problem found, or an empty string for a valid route. The alive flags must
// cover each box.
std::string CheckRoute(const Route& route, const Link& link, const std::vector<Box>& boxes,
                       const std::vector<bool>& alive, std::int32_t margin) {
  const std::vector<Point>& p = route.points;
  if (p.empty()) return "empty route";
  if (p.front() != link.from.point) return "does not start at its from end";
  if (p.back() != link.to.point) return "does not end at its to end";
  if (p.size() == 1) return link.from.point == link.to.point ? "" : "one point for distinct ends";
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    // Repeated and diagonal segments are ruled out first, because Way needs distinct, aligned
    // points.
    if (p[i] == p[i + 1]) return "repeated point " + std::to_string(i);
    if (p[i].x != p[i + 1].x && p[i].y != p[i + 1].y) return "diagonal segment " + std::to_string(i);
  }
  const Stub a = ResolveEnd(link.from, boxes, margin), b = ResolveEnd(link.to, boxes, margin);
  if (a.dir != 4 && Way(p[0], p[1]) != a.dir) return "does not leave its from end in its direction";
  // The last segment travels against the side the end faces: a left site, direction 0, is entered
  // moving right, 1.
  if (b.dir != 4 && Way(p[p.size() - 2], p.back()) != (b.dir ^ 1)) return "does not enter its to end in its direction";
  // A fallback route may cross shapes, so it answers only for its ends, directions and right
  // angles.
  if (route.fallback != Fallback::kNone) return "";
  const std::size_t segs = p.size() - 1;
  for (std::size_t s = 0; s < segs; ++s) {
    for (std::size_t k = 0; k < boxes.size(); ++k) {
      if (!alive[k]) continue;
      const int id = static_cast<int>(k);
      // The first and last segments have to cross the margin of their own shape. Segments in
      // between get no such exception.
      if ((s == 0 && id == link.from.obstacle) || (s + 1 == segs && id == link.to.obstacle)) continue;
      if (Enters(GrowBox(boxes[k], margin), p[s], p[s + 1])) {
        return "segment " + std::to_string(s) + " enters obstacle " + std::to_string(k);
      }
    }
  }
  return "";
}

// Gives length plus bend_cost per bend for the cheapest route, or nullopt when none exists. The
// search state is a grid point plus the direction of travel, as the price of the next step depends
// on whether it turns.
std::optional<std::int64_t> BestCost(const Link& link, const std::vector<Box>& boxes, const std::vector<bool>& alive,
                                     std::int32_t margin, std::int32_t bend_cost) {
  if (link.from.point == link.to.point) return 0;
  const Stub a = ResolveEnd(link.from, boxes, margin), b = ResolveEnd(link.to, boxes, margin);
  std::vector<Grown> rects;
  std::vector<int> owner;
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    if (!alive[k]) continue;
    rects.push_back(GrowBox(boxes[k], margin));
    owner.push_back(static_cast<int>(k));
  }
  for (const Stub* s : {&a, &b}) {
    const int own = s == &a ? link.from.obstacle : link.to.obstacle;
    for (std::size_t k = 0; k < rects.size(); ++k) {
      // A blocked stub rules out any route, because the stub is fixed. A free end inside a shape
      // is caught here too, as a segment of one point.
      if (owner[k] != own && Enters(rects[k], s->point, s->stub)) return std::nullopt;
    }
  }
  std::vector<std::int32_t> xs{a.stub.x, b.stub.x}, ys{a.stub.y, b.stub.y};
  for (const Grown& r : rects) {
    xs.push_back(static_cast<std::int32_t>(r.l));
    xs.push_back(static_cast<std::int32_t>(r.r));
    ys.push_back(static_cast<std::int32_t>(r.t));
    ys.push_back(static_cast<std::int32_t>(r.b));
  }
  // The router's frame: one margin (at least 1) outside everything.
  const std::int32_t pad = std::max(margin, 1);
  const auto [x0, x1] = std::minmax_element(xs.begin(), xs.end());
  const auto [y0, y1] = std::minmax_element(ys.begin(), ys.end());
  // Worked out before the push_back calls, which may move the vector and invalidate the iterators
  // x0 and x1. The frame gives the search a way around the outermost shapes.
  const std::int32_t frame[4] = {*x0 - pad, *x1 + pad, *y0 - pad, *y1 + pad};
  xs.push_back(frame[0]);
  xs.push_back(frame[1]);
  ys.push_back(frame[2]);
  ys.push_back(frame[3]);
  std::sort(xs.begin(), xs.end());
  // unique removes only neighbouring duplicates, so it needs the sorted order, and so does
  // lower_bound further down.
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  const int nx = static_cast<int>(xs.size()), ny = static_cast<int>(ys.size());
  auto pt = [&](int i, int j) { return Point{xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(j)]}; };
  auto free_seg = [&](Point p, Point q) {
    for (const Grown& r : rects) {
      if (Enters(r, p, q)) return false;
    }
    return true;
  };
  const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
  const auto index = [&](int i, int j, int d) { return static_cast<std::size_t>((j * nx + i) * 4 + d); };
  // Four slots per grid point, one for each direction; -1 marks a state not yet settled.
  std::vector<std::int64_t> dist(static_cast<std::size_t>(nx * ny * 4), -1);
  using Entry = std::tuple<std::int64_t, int, int, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  const int ai = static_cast<int>(std::lower_bound(xs.begin(), xs.end(), a.stub.x) - xs.begin());
  const int aj = static_cast<int>(std::lower_bound(ys.begin(), ys.end(), a.stub.y) - ys.begin());
  const Point start = pt(ai, aj);
  if (!free_seg(start, start)) return std::nullopt;
  for (int d = 0; d < 4; ++d) {
    // Starting directions cost nothing, so the first leg is not counted as a bend.
    if (a.dir == 4 || a.dir == d) open.emplace(0, ai, aj, d);
  }
  // Both stubs belong to any route, so their length is added once at the end and does not affect
  // the search.
  const std::int64_t stubs = std::abs(static_cast<std::int64_t>(a.point.x) - a.stub.x) +
                             std::abs(static_cast<std::int64_t>(a.point.y) - a.stub.y) +
                             std::abs(static_cast<std::int64_t>(b.point.x) - b.stub.x) +
                             std::abs(static_cast<std::int64_t>(b.point.y) - b.stub.y);
  const int arrive = b.dir == 4 ? 4 : (b.dir ^ 1);
  while (!open.empty()) {
    const auto [cost, i, j, d] = open.top();
    open.pop();
    std::int64_t& best = dist[index(i, j, d)];
    // The queue can hold several entries for one state. The cheapest comes out first, so later
    // ones are dropped.
    if (best >= 0) continue;
    best = cost;
    // Leaving an end without a stub of its own: straight on, no turn yet.
    const bool first = cost == 0 && pt(i, j) == a.stub && a.point == a.stub && a.dir != 4;
    if (pt(i, j) == b.stub) {
      if (arrive == 4 || d == arrive) return cost + stubs;
      // An end without a stub of its own must be entered in its direction.
      if (d != (arrive ^ 1) && b.point != b.stub && !first) open.emplace(cost + bend_cost, i, j, arrive);
    }
    for (int nd = 0; nd < 4; ++nd) {
      // Reversing is not allowed, and an end with a direction but no stub must first move straight
      // on.
      if (nd == (d ^ 1) || (first && nd != d)) continue;
      const int ni = i + dx[nd], nj = j + dy[nd];
      if (ni < 0 || nj < 0 || ni >= nx || nj >= ny) continue;
      // Grown edges are themselves grid lines, so testing one step between neighbouring lines
      // misses no shape.
      if (!free_seg(pt(i, j), pt(ni, nj))) continue;
      const std::int64_t step = std::abs(static_cast<std::int64_t>(pt(ni, nj).x) - pt(i, j).x) +
                                std::abs(static_cast<std::int64_t>(pt(ni, nj).y) - pt(i, j).y);
      open.emplace(cost + step + (nd == d ? 0 : bend_cost), ni, nj, nd);
    }
  }
  return std::nullopt;
}

// Counts the inner points, so it holds for routes whose inner points are all real turns.
int Bends(const Route& route) { return route.points.size() < 3 ? 0 : static_cast<int>(route.points.size()) - 2; }

std::int64_t Length(const Route& route) {
  std::int64_t n = 0;
  for (std::size_t i = 0; i + 1 < route.points.size(); ++i) {
    n += std::abs(static_cast<std::int64_t>(route.points[i + 1].x) - route.points[i].x) +
         std::abs(static_cast<std::int64_t>(route.points[i + 1].y) - route.points[i].y);
  }
  return n;
}

// Priced the same way as BestCost so that the two compare directly: length 376 with four bends at
// 400 gives 1976.
std::int64_t RouteCost(const Route& route, std::int32_t bend_cost) {
  return Length(route) + static_cast<std::int64_t>(bend_cost) * Bends(route);
}

}  // namespace pavlshape::router::testing
