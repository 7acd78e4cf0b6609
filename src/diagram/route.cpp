// Connector routes. A route is made from its kind and the positions of its
// two ends: straight in one step here, orthogonal through the router, kept
// in step with the shapes (Routing).
#include <algorithm>
#include <cmath>

#include "diagram/routing_p.h"

namespace pavlshape::diagram::detail {

// Turns connector ends and shape edits into routes. Route gives only the two end points; paths
// around shapes come from Routing, which keeps the bounds of the shapes in shapes_ and one Lane,
// with its own router, per margin in use. Edits go to the routers at once, but paths are computed
// in Update, which maps router numbers back to connector ids, and are then read through RouteOf. A
// shape must be set before a connector glued to it, because ToRouter looks its obstacle up when
// the connector is set.
std::vector<CPoint> Route(RouteKind kind, const CPoint& a, const CPoint& b) {
  switch (kind) {
    case RouteKind::kStraight:
    case RouteKind::kOrthogonal:  // until the router has routed it
      return {a, b};
  }
  return {a, b};
}

const char* RouteName(RouteKind kind) {
  switch (kind) {
    case RouteKind::kStraight:
      return "straight";
    case RouteKind::kOrthogonal:
      return "orthogonal";
  }
  return "straight";
}

// Matches exactly, case included; on an unknown name `kind` is left as it was.
bool ParseRouteName(const std::string& name, RouteKind& kind) {
  if (name == "straight") {
    kind = RouteKind::kStraight;
    return true;
  }
  if (name == "orthogonal") {
    kind = RouteKind::kOrthogonal;
    return true;
  }
  return false;
}

const char* ArrowName(Arrowhead a) { return a == Arrowhead::kTriangle ? "triangle" : "none"; }

router::Dir SiteDirection(const std::string& site, const CRect& rect, const Frame& frame) {
  // The side's outward normal in the shape's frame. A rectangle passed with
  // top below bottom (or left right of right) has its named fields there.
  const double h = static_cast<double>(rect.bottom) - rect.top, w = static_cast<double>(rect.right) - rect.left;
  // For a rectangle with top 100 and bottom 0, h is -100, so "top" points to +y.
  double nx = 0, ny = 0;
  if (site == "top") {
    ny = h < 0 ? 1 : -1;
  } else if (site == "bottom") {
    ny = h < 0 ? -1 : 1;
  } else if (site == "left") {
    nx = w < 0 ? 1 : -1;
  } else if (site == "right") {
    nx = w < 0 ? -1 : 1;
  } else {
    return router::Dir::kAny;
  }
  // Subtracting the turned origin cancels the frame's centre and leaves the rotation alone. At 90
  // degrees the top normal (0, -1) becomes (1, 0), which gives kRight.
  const Point o = frame.Out(0, 0), p = frame.Out(nx, ny);
  const double dx = p.x - o.x, dy = p.y - o.y;
  if (std::fabs(dx) >= std::fabs(dy)) return dx < 0 ? router::Dir::kLeft : router::Dir::kRight;
  return dy < 0 ? router::Dir::kUp : router::Dir::kDown;
}

Routing::Lane::Lane(std::int32_t m)
    : margin(m), router([m] {
        router::Options o;
        o.margin = m;
        return o;
      }()) {}

router::Box Routing::Clamped(const CRect& b, std::int32_t margin) const {
  const std::int32_t lim = router::kCoordinateLimit - margin;
  auto c = [lim](std::int32_t v) { return std::clamp(v, -lim, lim); };
  // The min and max put an inverted rectangle in order: left 50 and right 10 become 10 and 50.
  return router::Box{c(std::min(b.left, b.right)), c(std::min(b.top, b.bottom)), c(std::max(b.left, b.right)),
                     c(std::max(b.top, b.bottom))};
}

// Obstacle numbers belong to one lane's router, so an end must be converted with the lane it will
// be used in.
router::End Routing::ToRouter(const Lane& lane, const RouteEnd& end) const {
  auto c = [](std::int32_t v) { return std::clamp(v, -router::kCoordinateLimit, router::kCoordinateLimit); };
  router::End e;
  e.point = {c(end.point.x), c(end.point.y)};
  e.dir = end.dir;
  if (!end.shape.empty()) {
    const auto it = lane.obstacles.find(end.shape);
    if (it != lane.obstacles.end()) e.obstacle = it->second;
  }
  return e;
}

void Routing::SetShape(const std::string& id, const CRect& bounds) {
  const auto known = shapes_.find(id);
  if (known != shapes_.end() && known->second.left == bounds.left && known->second.top == bounds.top &&
      known->second.right == bounds.right && known->second.bottom == bounds.bottom) {
    return;
  }
  shapes_[id] = bounds;
  // Without lanes there are no connectors, so no route can depend on the shape; a change still
  // waiting for TakeChanged is kept.
  changed_ = !lanes_.empty() || changed_;
  for (auto& [margin, lane] : lanes_) {
    const router::Box box = Clamped(bounds, margin);
    const auto it = lane.obstacles.find(id);
    if (it == lane.obstacles.end()) {
      lane.obstacles[id] = lane.router.AddObstacle(box);
    } else {
      // Moving keeps the obstacle's number, so the ends stored for glued connectors still match.
      lane.router.MoveObstacle(it->second, box);
    }
  }
}

void Routing::RemoveShape(const std::string& id) {
  if (shapes_.erase(id) == 0) return;
  changed_ = !lanes_.empty() || changed_;
  for (auto& [margin, lane] : lanes_) {
    const auto it = lane.obstacles.find(id);
    if (it == lane.obstacles.end()) continue;
    // The router frees the ends glued to it; the copies kept here follow.
    for (auto& [conn, ends] : lane.ends) {
      if (ends.first.obstacle == it->second) ends.first.obstacle = -1;
      if (ends.second.obstacle == it->second) ends.second.obstacle = -1;
    }
    lane.router.RemoveObstacle(it->second);
    lane.obstacles.erase(it);
  }
}

namespace {

// Meaningful only for two ends of the same lane, since obstacle numbers are compared.
bool Same(const router::End& a, const router::End& b) {
  return a.point == b.point && a.dir == b.dir && a.obstacle == b.obstacle;
}

}  // namespace

void Routing::SetConnector(const std::string& id, std::int32_t margin, const RouteEnd& from, const RouteEnd& to) {
  const auto had = margin_of_.find(id);
  // A lane's margin is fixed, so a new margin means leaving the old lane and joining another as a
  // new connector. This may erase the old lane, hence the lane lookup comes after it.
  if (had != margin_of_.end() && had->second != margin) RemoveConnector(id);
  auto lane_it = lanes_.find(margin);
  if (lane_it == lanes_.end()) {
    lane_it =
        lanes_.emplace(std::piecewise_construct, std::forward_as_tuple(margin), std::forward_as_tuple(margin)).first;
    Lane& lane = lane_it->second;
    // The new router must know the shapes before ToRouter runs below, or glued ends would find no
    // obstacle.
    for (const auto& [shape, bounds] : shapes_)
      lane.obstacles[shape] = lane.router.AddObstacle(Clamped(bounds, margin));
  }
  Lane& lane = lane_it->second;
  const router::End a = ToRouter(lane, from), b = ToRouter(lane, to);
  const auto it = lane.conns.find(id);
  if (it == lane.conns.end()) {
    changed_ = true;
    const int n = lane.router.AddConnector(a, b);
    lane.conns[id] = n;
    lane.names[n] = id;
    lane.ends[n] = {a, b};
    margin_of_[id] = margin;
    return;
  }
  auto& ends = lane.ends[it->second];
  if (Same(ends.first, a) && Same(ends.second, b)) return;  // a shape's other edits leave its route be
  lane.router.SetEnds(it->second, a, b);
  ends = {a, b};
  changed_ = true;
}

void Routing::RemoveConnector(const std::string& id) {
  const auto had = margin_of_.find(id);
  if (had == margin_of_.end()) return;
  changed_ = true;
  Lane& lane = lanes_.at(had->second);
  const int n = lane.conns.at(id);
  lane.router.RemoveConnector(n);
  lane.conns.erase(id);
  lane.names.erase(n);
  lane.ends.erase(n);
  // An empty lane is dropped, so lanes_ is empty exactly when no connector is held; SetConnector
  // rebuilds a lane from shapes_ when needed. `lane` dangles from here on.
  if (lane.conns.empty()) lanes_.erase(had->second);
  margin_of_.erase(had);
}

// Leaves changed_ alone; only TakeChanged clears it.
std::vector<std::string> Routing::Update() {
  std::vector<std::string> out;
  for (auto& [margin, lane] : lanes_) {
    for (int n : lane.router.Update()) out.push_back(lane.names.at(n));
  }
  return out;
}

// An id that is not held makes at() throw std::out_of_range.
const router::Route& Routing::RouteOf(const std::string& id) const {
  const Lane& lane = lanes_.at(margin_of_.at(id));
  return lane.router.RouteOf(lane.conns.at(id));
}

}  // namespace pavlshape::diagram::detail
