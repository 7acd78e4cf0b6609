/*
 * Routes connectors around boxes in batches: edits just record what changed, and Update does the
 * routing. Box edits store grown rectangles in `changed`, edits to a connector's ends mark it
 * dirty, and both set any_change. Update searches a graph again for the connectors affected, keeps
 * each result in `raw`, then spreads copies of the raw routes together and stores the outcome in
 * `route`, which RouteOf hands out. Ids are indexes into vectors that do not shrink, so a removed
 * id is not used again.
 */
#include "pavlshape/router/router.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "graph.h"
#include "nudge.h"

namespace pavlshape::router {
namespace {

using detail::Rect;

int ToIndex(Dir d) {
  switch (d) {
    case Dir::kLeft:
      return detail::kLeft;
    case Dir::kRight:
      return detail::kRight;
    case Dir::kUp:
      return detail::kUp;
    case Dir::kDown:
      return detail::kDown;
    default:
      return detail::kNoDir;
  }
}

// Takes 64 bits so that callers can pass a sum before it is narrowed. The limit itself is accepted
// on both sides.
void CheckCoordinate(std::int64_t v, const char* what) {
  if (v < -kCoordinateLimit || v > kCoordinateLimit) {
    throw std::invalid_argument(std::string("router: ") + what + " outside +-67108864");
  }
}

// An end resolved against its obstacle: the stub is where the route leaves
// the obstacle's grown box, travelling `dir` (kNoDir: free to choose).
struct Resolved {
  Point point, stub;
  int dir = detail::kNoDir;
  // -1 for a free end, which matches no entry of rect_owner in Update.
  int obstacle = -1;
};

struct Connector {
  End from, to;
  bool alive = true;
  // Starts true, so a new connector is routed by the next Update without further marking.
  bool dirty = true;
  std::vector<Point> raw;  // the searched route, before nudging
  Fallback fallback = Fallback::kNone;
  // What RouteOf returns; Update compares against it to decide whether the connector changed.
  Route route;
};

// Compares the bounding box of each segment, which is exact for axis-parallel ones. Edges count as
// touching: a route that runs along a grown box must be found when that box moves or goes away,
// and a strict test would miss it.
bool Touches(const std::vector<Point>& pts, const Rect& r) {
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const Point a = pts[i], b = pts[i + 1];
    if (std::max(a.x, b.x) >= r.l && std::min(a.x, b.x) <= r.r && std::max(a.y, b.y) >= r.t &&
        std::min(a.y, b.y) <= r.b) {
      return true;
    }
  }
  // A connector whose ends coincide has a single point and no segment, so the loop above cannot
  // find it.
  return pts.size() == 1 && pts[0].x >= r.l && pts[0].x <= r.r && pts[0].y >= r.t && pts[0].y <= r.b;
}

// A frame one pad outside everything, so that a route may leave the
// outermost ends and turn around them.
void AddFrame(std::vector<Point>& points, std::int32_t pad) {
  if (points.empty()) return;
  std::int32_t l = points[0].x, r = l, t = points[0].y, b = t;
  for (const Point& p : points) {
    l = std::min(l, p.x), r = std::max(r, p.x), t = std::min(t, p.y), b = std::max(b, p.y);
  }
  l -= pad, r += pad, t -= pad, b += pad;
  points.insert(points.end(), {{l, t}, {r, t}, {l, b}, {r, b}});
}

// The fallback's first turn: the stub, or a pad out of a free end, so that
// the fallback too leaves each end in its direction.
Point Outward(const Resolved& e, std::int32_t pad) {
  Point p = e.stub;
  // A stub away from the point already leads outward, and a free direction gives nothing to
  // follow. Otherwise the end moves one pad: x = 100 with pad 8 going left becomes 92.
  if (p != e.point || e.dir == detail::kNoDir) return p;
  if (e.dir == detail::kLeft) p.x -= pad;
  if (e.dir == detail::kRight) p.x += pad;
  if (e.dir == detail::kUp) p.y -= pad;
  if (e.dir == detail::kDown) p.y += pad;
  return p;
}

}  // namespace

struct Router::Impl {
  std::vector<Box> boxes;
  // Runs parallel to `boxes`. A removed box keeps its slot and is just marked here.
  std::vector<bool> box_alive;
  std::vector<Connector> conns;
  std::vector<Rect> changed;  // grown boxes that appeared, moved or went
  // Set by each edit and cleared by Update, which returns early while it is false.
  bool any_change = false;
  std::int64_t last_expansions = 0;
  detail::Graph graph;
  detail::Search search;
  Route empty;

  // Does not look at box_alive, so the id must have been checked before. The sums cannot overflow,
  // since CheckBox has tested the same four values in 64 bits.
  Rect Grown(int id, std::int32_t margin) const {
    const Box& b = boxes[static_cast<std::size_t>(id)];
    return {b.left - margin, b.top - margin, b.right + margin, b.bottom + margin};
  }
};

Router::Router(Options options) : options_(options), impl_(std::make_unique<Impl>()) {
  if (options_.margin < 0 || options_.margin > kCoordinateLimit)
    throw std::invalid_argument("router: margin out of range");
  if (options_.bend_cost < 0) throw std::invalid_argument("router: bend_cost must be >= 0");
  if (options_.nudge_spacing < 0 || options_.nudge_spacing > kCoordinateLimit) {
    throw std::invalid_argument("router: nudge_spacing out of range");
  }
  if (options_.max_expansions < 1) throw std::invalid_argument("router: max_expansions must be >= 1");
}
// Defaulted here, where Impl is a complete type, because destroying or replacing the object behind
// a unique_ptr needs that.
Router::~Router() = default;
Router::Router(Router&&) noexcept = default;
Router& Router::operator=(Router&&) noexcept = default;

namespace {

// A box of zero width or height passes. With margin 8 the right edge may be at most
// kCoordinateLimit - 8.
void CheckBox(const Box& b, std::int32_t margin) {
  if (b.left > b.right || b.top > b.bottom) throw std::invalid_argument("router: box not normalised");
  // The grown box must stay within the limit too, so that sums never overflow.
  CheckCoordinate(static_cast<std::int64_t>(b.left) - margin, "box");
  CheckCoordinate(static_cast<std::int64_t>(b.top) - margin, "box");
  CheckCoordinate(static_cast<std::int64_t>(b.right) + margin, "box");
  CheckCoordinate(static_cast<std::int64_t>(b.bottom) + margin, "box");
}

}  // namespace

int Router::AddObstacle(const Box& box) {
  // Checked before anything is stored, so a rejected box leaves the router as it was.
  CheckBox(box, options_.margin);
  const int id = static_cast<int>(impl_->boxes.size());
  impl_->boxes.push_back(box);
  impl_->box_alive.push_back(true);
  impl_->changed.push_back(impl_->Grown(id, options_.margin));
  impl_->any_change = true;
  return id;
}

void Router::MoveObstacle(int id, const Box& box) {
  if (id < 0 || static_cast<std::size_t>(id) >= impl_->boxes.size() ||
      !impl_->box_alive[static_cast<std::size_t>(id)]) {
    throw std::invalid_argument("router: unknown obstacle " + std::to_string(id));
  }
  CheckBox(box, options_.margin);
  // Taken before the box is overwritten, since Grown reads `boxes`. The old place matters because
  // routes that bent around it may now be shorter, the new one because it may block routes.
  impl_->changed.push_back(impl_->Grown(id, options_.margin));
  impl_->boxes[static_cast<std::size_t>(id)] = box;
  impl_->changed.push_back(impl_->Grown(id, options_.margin));
  // Glued connectors get a new stub even where their route touches neither rectangle. Their end
  // points are not moved here; that is up to SetEnds.
  for (Connector& c : impl_->conns) {
    if (c.alive && (c.from.obstacle == id || c.to.obstacle == id)) c.dirty = true;
  }
  impl_->any_change = true;
}

void Router::RemoveObstacle(int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= impl_->boxes.size() ||
      !impl_->box_alive[static_cast<std::size_t>(id)]) {
    throw std::invalid_argument("router: unknown obstacle " + std::to_string(id));
  }
  impl_->changed.push_back(impl_->Grown(id, options_.margin));
  impl_->box_alive[static_cast<std::size_t>(id)] = false;
  for (Connector& c : impl_->conns) {
    if (!c.alive) continue;
    for (End* e : {&c.from, &c.to}) {
      // The end stays at its point with its direction and becomes a free end, so that no connector
      // refers to a dead box.
      if (e->obstacle == id) e->obstacle = -1, c.dirty = true;
    }
  }
  impl_->any_change = true;
}

namespace {

void CheckEnd(const End& e, const std::vector<bool>& alive) {
  CheckCoordinate(e.point.x, "end point");
  CheckCoordinate(e.point.y, "end point");
  // -1 means free; any other value must be the id of a live box.
  if (e.obstacle < -1 || (e.obstacle >= 0 && (static_cast<std::size_t>(e.obstacle) >= alive.size() ||
                                              !alive[static_cast<std::size_t>(e.obstacle)]))) {
    throw std::invalid_argument("router: end glued to unknown obstacle " + std::to_string(e.obstacle));
  }
  if (static_cast<int>(e.dir) > static_cast<int>(Dir::kDown)) throw std::invalid_argument("router: bad direction");
}

}  // namespace

int Router::AddConnector(const End& from, const End& to) {
  // Both ends are checked before the connector is stored, so a throw adds nothing. Its route stays
  // empty until the next Update.
  CheckEnd(from, impl_->box_alive);
  CheckEnd(to, impl_->box_alive);
  const int id = static_cast<int>(impl_->conns.size());
  Connector c;
  c.from = from;
  c.to = to;
  impl_->conns.push_back(std::move(c));
  impl_->any_change = true;
  return id;
}

namespace {

// The reference holds until `conns` grows, as push_back may move the elements.
Connector& LiveConnector(std::vector<Connector>& conns, int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= conns.size() || !conns[static_cast<std::size_t>(id)].alive) {
    throw std::invalid_argument("router: unknown connector " + std::to_string(id));
  }
  return conns[static_cast<std::size_t>(id)];
}

}  // namespace

void Router::SetEnds(int id, const End& from, const End& to) {
  Connector& c = LiveConnector(impl_->conns, id);
  // Both checks come before the first assignment, so a bad `to` cannot leave a new `from` behind.
  CheckEnd(from, impl_->box_alive);
  CheckEnd(to, impl_->box_alive);
  c.from = from;
  c.to = to;
  c.dirty = true;
  impl_->any_change = true;
}

void Router::RemoveConnector(int id) {
  Connector& c = LiveConnector(impl_->conns, id);
  // The slot stays so that other ids keep their meaning; LiveConnector rejects this one from now
  // on.
  c.alive = false;
  c.raw.clear();
  c.route = Route{};
  // Its neighbours in shared channels may now spread differently.
  impl_->any_change = true;
}

// Gives the result of the last Update, not of later edits. The reference refers to the stored
// route: Update can rewrite it and AddConnector can invalidate it.
const Route& Router::RouteOf(int id) const {
  const Connector& c = LiveConnector(impl_->conns, id);
  return c.route;
}

std::int64_t Router::last_expansions() const { return impl_->last_expansions; }

// Returns the ids whose points or fallback differ from the last result, in ascending order. A
// connector that was not searched again can be among them, because the spreading step is redone
// for all routes.
std::vector<int> Router::Update() {
  Impl& m = *impl_;
  m.last_expansions = 0;
  if (!m.any_change) return {};
  const std::int32_t margin = options_.margin;
  // At least 1, so that with margin 0 the frame still lies outside the outermost points and the
  // fallback still steps out of an end.
  const std::int32_t pad = std::max(margin, 1);

  std::vector<Rect> rects;
  // rect_owner[k] is the box id of rects[k]; the two differ in index once a box is dead or has no
  // interior.
  std::vector<int> rect_owner;
  for (std::size_t i = 0; i < m.boxes.size(); ++i) {
    if (!m.box_alive[i]) continue;
    const Rect r = m.Grown(static_cast<int>(i), margin);
    if (r.l == r.r || r.t == r.b) continue;  // no interior: blocks nothing
    rects.push_back(r);
    rect_owner.push_back(static_cast<int>(i));
  }

  // Turns an end into a stub and a direction. A free end keeps its own point as the stub, and its
  // direction may stay open; a glued end gets one of the four sides.
  auto resolve = [&](const End& e) {
    Resolved r;
    r.point = e.point;
    r.stub = e.point;
    r.dir = ToIndex(e.dir);
    r.obstacle = e.obstacle;
    if (e.obstacle < 0) return r;
    const Box& b = m.boxes[static_cast<std::size_t>(e.obstacle)];
    if (r.dir == detail::kNoDir) {
      // The side nearest to the point; ties in the order left, right, up, down.
      const std::int64_t d[4] = {
          static_cast<std::int64_t>(e.point.x) - b.left, static_cast<std::int64_t>(b.right) - e.point.x,
          static_cast<std::int64_t>(e.point.y) - b.top, static_cast<std::int64_t>(b.bottom) - e.point.y};
      // k must follow the numbering of the detail directions. For a box 0..100 by 0..40 and the
      // point (95, 20) the distances are 95, 5, 20 and 20, so right wins. The absolute value
      // covers points outside the box.
      r.dir = 0;
      for (int k = 1; k < 4; ++k) {
        if (std::abs(d[k]) < std::abs(d[r.dir])) r.dir = k;
      }
    }
    const Rect g = m.Grown(e.obstacle, margin);
    switch (r.dir) {
      case detail::kLeft:
        r.stub.x = std::min(e.point.x, g.l);
        break;
      case detail::kRight:
        // The stub does not step back towards the box: with the grown edge at 108, a point at x =
        // 100 gets 108, while one at 120 keeps 120.
        r.stub.x = std::max(e.point.x, g.r);
        break;
      case detail::kUp:
        r.stub.y = std::min(e.point.y, g.t);
        break;
      default:
        r.stub.y = std::max(e.point.y, g.b);
        break;
    }
    return r;
  };

  // Which connectors to route: the changed ones, those that failed before
  // (a change may have opened a way), and those whose route touches a
  // region that changed.
  std::vector<std::size_t> todo;
  for (std::size_t i = 0; i < m.conns.size(); ++i) {
    Connector& c = m.conns[i];
    if (!c.alive) continue;
    // Earlier failures are retried when some box changed; edits to other connectors alone cannot
    // open a way.
    bool route = c.dirty || (c.fallback != Fallback::kNone && !m.changed.empty());
    for (std::size_t k = 0; !route && k < m.changed.size(); ++k) route = Touches(c.raw, m.changed[k]);
    if (route) todo.push_back(i);
  }

  if (!todo.empty()) {
    std::vector<Point> interesting;
    interesting.reserve(rects.size() * 4 + m.conns.size() * 2);
    for (const Rect& r : rects) {
      interesting.push_back({r.l, r.t});
      interesting.push_back({r.r, r.t});
      interesting.push_back({r.l, r.b});
      interesting.push_back({r.r, r.b});
    }
    for (const Connector& c : m.conns) {
      if (!c.alive) continue;
      interesting.push_back(resolve(c.from).stub);
      interesting.push_back(resolve(c.to).stub);
    }
    AddFrame(interesting, pad);
    m.graph.Build(rects, std::move(interesting));
  }

  // The stub from an end's point to its grown box crosses only its own obstacle.
  auto stub_clear = [&](const Resolved& e) {
    for (std::size_t k = 0; k < rects.size(); ++k) {
      if (rect_owner[k] != e.obstacle && detail::SegmentEnters(rects[k], e.point, e.stub)) return false;
    }
    return true;
  };

  for (std::size_t i : todo) {
    Connector& c = m.conns[i];
    c.dirty = false;
    const Resolved a = resolve(c.from), b = resolve(c.to);
    c.fallback = Fallback::kNone;
    // Nothing to search for; the route is one point and counts as a true route, not a fallback.
    if (a.point == b.point) {
      c.raw = {a.point};
      continue;
    }
    const int va = m.graph.Find(a.stub), vb = m.graph.Find(b.stub);
    detail::SearchResult found;
    // The search starts and ends at the stubs, so both must be vertices of the graph, and no
    // foreign box may lie across the stretch from either point to its stub.
    if (va >= 0 && vb >= 0 && stub_clear(a) && stub_clear(b)) {
      // b.dir points out of the target while the route travels into it: an end that leaves to the
      // left is entered travelling right.
      const int arrive = b.dir == detail::kNoDir ? detail::kNoDir : detail::Opposite(b.dir);
      found = m.search.Run(m.graph, va, a.dir, a.point != a.stub, vb, arrive, b.point != b.stub, options_.bend_cost,
                           options_.max_expansions);
      m.last_expansions += found.expansions;
    }
    if (found.found) {
      c.raw.clear();
      c.raw.push_back(a.point);
      c.raw.insert(c.raw.end(), found.points.begin(), found.points.end());
      c.raw.push_back(b.point);
    } else {
      // Straight out of each end to its margin, then one bend between them.
      c.fallback = found.capped ? Fallback::kWorkCap : Fallback::kNoRoute;
      const Point sa = Outward(a, pad), sb = Outward(b, pad);
      const bool across = a.dir == detail::kNoDir || detail::Horizontal(a.dir);
      // The bend keeps the first leg along a's direction. From sa (110, 20) to sb (200, 80) a
      // horizontal start bends at (200, 20), a vertical one at (110, 80). Boxes are not consulted.
      const Point corner = across ? Point{sb.x, sa.y} : Point{sa.x, sb.y};
      c.raw = {a.point, sa, corner, sb, b.point};
    }
    detail::Simplify(c.raw);
  }
  m.changed.clear();
  m.any_change = false;

  // Nudge every true route (a spread depends on all the routes in a channel),
  // then keep a nudged route only if it is still clear of the obstacles.
  std::vector<std::vector<Point>> nudged(m.conns.size());
  std::vector<std::vector<Point>*> pointers(m.conns.size(), nullptr);
  for (std::size_t i = 0; i < m.conns.size(); ++i) {
    const Connector& c = m.conns[i];
    // Null keeps dead connectors and fallbacks out of the spreading, so they neither move nor take
    // up room in a channel.
    if (!c.alive || c.fallback != Fallback::kNone) continue;
    nudged[i] = c.raw;
    pointers[i] = &nudged[i];
  }
  detail::Nudge(pointers, rects, options_.nudge_spacing);

  std::vector<int> changed;
  for (std::size_t i = 0; i < m.conns.size(); ++i) {
    Connector& c = m.conns[i];
    if (!c.alive) continue;
    // The raw route is the default, and a spread route replaces it only after passing the checks
    // below. Each route is judged by itself, so one that falls back does not undo its neighbours.
    std::vector<Point> final_points = c.raw;
    if (pointers[i] != nullptr && nudged[i] != c.raw) {
      detail::Simplify(nudged[i]);
      // The loops run only while this holds, so a route with too few points is not indexed.
      bool clear = nudged[i].size() >= 2 && nudged[i].front() == c.raw.front() && nudged[i].back() == c.raw.back();
      const std::size_t segs = nudged[i].size() - 1;
      for (std::size_t s = 0; clear && s < segs; ++s) {
        for (std::size_t k = 0; clear && k < rects.size(); ++k) {
          const int owner = rect_owner[k];
          // The first segment may cross the box its start is glued to and the last one the box of
          // its end. Segments in between get no such exemption, even for those two boxes.
          if ((s == 0 && owner == c.from.obstacle) || (s + 1 == segs && owner == c.to.obstacle)) continue;
          if (detail::SegmentEnters(rects[k], nudged[i][s], nudged[i][s + 1])) clear = false;
        }
      }
      if (clear) final_points = std::move(nudged[i]);
    }
    // The fallback is compared as well, so a connector is reported when its points stay the same
    // but its status changes.
    if (final_points != c.route.points || c.fallback != c.route.fallback) {
      c.route.points = std::move(final_points);
      c.route.fallback = c.fallback;
      changed.push_back(static_cast<int>(i));
    }
  }
  return changed;
}

}  // namespace pavlshape::router
