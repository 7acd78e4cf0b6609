// Generated scenes and independent checks for the router's tests, fuzz
// target and benchmarks.
#ifndef PAVLSHAPE_TESTS_ROUTER_SCENE_H
#define PAVLSHAPE_TESTS_ROUTER_SCENE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pavlshape/router/router.h"

namespace pavlshape::router::testing {

// A portable generator: the same numbers on every compiler and target.
class Lcg {
 public:
  explicit Lcg(std::uint64_t seed) : state_(seed * 6364136223846793005ull + 1442695040888963407ull) {}
  std::uint32_t Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  // Uniform enough in [lo, hi].
  std::int32_t Range(std::int32_t lo, std::int32_t hi) {
    return lo + static_cast<std::int32_t>(Next() % static_cast<std::uint32_t>(hi - lo + 1));
  }

 private:
  std::uint64_t state_;
};

struct Link {
  End from, to;
};

struct Scene {
  std::vector<Box> boxes;  // obstacle i has id i
  std::vector<Link> links;
};

// A site at the middle of one side of box `id` (side 0..3: left, right, top, bottom).
End SideSite(const Scene& scene, int id, int side);

// Shapes in a square grid with clear gaps, and random links between side sites.
Scene GridScene(int shapes, int links, std::uint64_t seed);
// The grid, with each link joining shapes at most two rows and columns apart,
// as connectors in a drawn diagram mostly do.
Scene LocalGridScene(int shapes, int links, std::uint64_t seed);
// Shapes placed at random without overlap, and random links between side sites.
Scene RandomScene(int shapes, int links, std::uint64_t seed);

// Adds every box and link of the scene; returns the connector ids.
std::vector<int> Load(Router& router, const Scene& scene);

// "" when the route is well formed for its ends: it starts and ends at the
// end points, each segment is horizontal or vertical, a fixed direction is
// kept at each end, and (unless it is a fallback) no segment enters an
// obstacle grown by the margin other than its own end obstacle on its first
// or last segment. `alive` lists which boxes are obstacles.
std::string CheckRoute(const Route& route, const Link& link, const std::vector<Box>& boxes,
                       const std::vector<bool>& alive, std::int32_t margin);

// The least length + bend_cost * bends of any valid route for the link,
// searched on the full grid of every obstacle and end coordinate, or nothing
// when no valid route exists. Independent of the router's own graph.
std::optional<std::int64_t> BestCost(const Link& link, const std::vector<Box>& boxes, const std::vector<bool>& alive,
                                     std::int32_t margin, std::int32_t bend_cost);

std::int64_t RouteCost(const Route& route, std::int32_t bend_cost);
int Bends(const Route& route);
std::int64_t Length(const Route& route);

}  // namespace pavlshape::router::testing

#endif  // PAVLSHAPE_TESTS_ROUTER_SCENE_H
