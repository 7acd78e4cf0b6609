// Orthogonal connector routing among rectangular obstacles.
//
// Routes are made of horizontal and vertical segments. Each glued end leaves
// its point perpendicular to its side (End::dir) and runs straight out of its
// own obstacle's margin; no route enters the interior of any obstacle grown by
// Options::margin. Among such routes the search minimises
// length + bend_cost * bends; a nudging pass then spreads apart segments that
// share a channel. All arithmetic is integer, so every build gives the same
// routes point for point. See docs/routing.md.
#ifndef PAVLSHAPE_ROUTER_ROUTER_H
#define PAVLSHAPE_ROUTER_ROUTER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pavlshape::router {

struct Point {
  std::int32_t x = 0, y = 0;
  friend bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
  friend bool operator!=(const Point& a, const Point& b) { return !(a == b); }
};

// Normalised: left <= right, top <= bottom (y grows downwards).
struct Box {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The way a route leaves (or enters) an end, seen from the end: kLeft means the
// route attaches to the end's left, travelling left away from it. kUp is
// towards smaller y. kAny lets the router choose: a glued end then leaves by
// the side of its obstacle nearest to the point, a free end in any direction.
enum class Dir : std::uint8_t { kAny, kLeft, kRight, kUp, kDown };

struct End {
  Point point;
  Dir dir = Dir::kAny;
  int obstacle = -1;  // id of the obstacle the end is glued to, or -1 for a free point
};

// Coordinates, margins and spacings must keep every grown box within
// +-kCoordinateLimit; larger values are refused with std::invalid_argument.
inline constexpr std::int32_t kCoordinateLimit = 67108864;

struct Options {
  // Clearance kept between routes and every obstacle, in units (>= 0).
  std::int32_t margin = 8;
  // Extra cost of one bend, in units of length (>= 0). A route with one bend
  // fewer is preferred unless it is longer by more than this.
  std::int32_t bend_cost = 30;
  // Distance between parallel segments spread apart in a shared channel
  // (>= 0; 0 turns nudging off). Narrow channels get a smaller spacing.
  std::int32_t nudge_spacing = 6;
  // Work cap: the most search states one connector's routing may expand
  // (>= 1). A connector that reaches it gets the fallback route.
  std::int64_t max_expansions = 2000000;
};

enum class Fallback : std::uint8_t {
  kNone,     // a true route
  kNoRoute,  // no route avoids the obstacles: an end is enclosed or inside another obstacle's margin
  kWorkCap,  // the search reached Options::max_expansions
};

// points: the route from the `from` end's point to the `to` end's point, each
// consecutive pair differing in one coordinate only, no repeated points and no
// three consecutive collinear points. When fallback != kNone the route is the
// documented fallback: straight out of each end to its margin, then one bend
// joining the two (it may cross obstacles).
struct Route {
  std::vector<Point> points;
  Fallback fallback = Fallback::kNone;
};

class Router {
 public:
  explicit Router(Options options = {});
  ~Router();
  Router(Router&&) noexcept;
  Router& operator=(Router&&) noexcept;
  Router(const Router&) = delete;
  Router& operator=(const Router&) = delete;

  // Ids are small non-negative integers, never reused while the router lives.
  // Unknown ids, removed ids, unnormalised boxes and coordinates outside the
  // limit throw std::invalid_argument and change nothing.
  int AddObstacle(const Box& box);
  void MoveObstacle(int id, const Box& box);
  // Connectors glued to a removed obstacle keep their ends as free points.
  void RemoveObstacle(int id);

  int AddConnector(const End& from, const End& to);
  void SetEnds(int id, const End& from, const End& to);
  void RemoveConnector(int id);

  // Routes the connectors the changes since the last Update touch: new or
  // changed connectors, those glued to a moved obstacle, and those whose
  // route or channel lies near an obstacle that moved, appeared or went.
  // Returns the ids (ascending) of live connectors whose route changed.
  std::vector<int> Update();

  // The route as of the last Update; throws std::invalid_argument for an
  // unknown or removed id. A connector not yet routed has an empty route.
  const Route& RouteOf(int id) const;

  const Options& options() const { return options_; }
  // Search states expanded by the last Update (for tests and benchmarks).
  std::int64_t last_expansions() const;

 private:
  struct Impl;
  Options options_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pavlshape::router

#endif  // PAVLSHAPE_ROUTER_ROUTER_H
