/*
 * Drives the router through small built scenes and judges the results with the helpers from
 * scene.h. Most tests fill a Scene, load it into a Router, call Update and then read routes with
 * RouteOf, since the routes are worked out in Update. CheckRoute decides whether a route is valid,
 * while BestCost gives an independent answer for the cheapest cost or for no route at all. Box and
 * link indexes double as obstacle and connector ids, which holds because each scene goes into a
 * fresh router in order. After an edit, the scene or its alive flags must be changed to match
 * before checking again.
 */
#include "pavlshape/router/router.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "scene.h"

namespace pavlshape::router {
namespace {

using testing::Bends;
using testing::BestCost;
using testing::CheckRoute;
using testing::Length;
using testing::Link;
using testing::Scene;
using testing::SideSite;

// CheckRoute and BestCost want one flag per box; tests that remove an obstacle clear its flag
// instead of erasing the box, so that indexes still match ids.
std::vector<bool> AllAlive(const Scene& s) { return std::vector<bool>(s.boxes.size(), true); }

// Routes the scene and checks every route; returns the router for more checks.
Router RouteAll(const Scene& scene, Options options = {}) {
  Router router(options);
  // Inside this namespace, testing means pavlshape::router::testing, which hides gtest's namespace
  // of the same name.
  const std::vector<int> ids = testing::Load(router, scene);
  router.Update();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
    // An empty string means that no problem was found.
    EXPECT_EQ(CheckRoute(router.RouteOf(ids[i]), scene.links[i], scene.boxes, AllAlive(scene), options.margin), "")
        << "connector " << i;
  }
  return router;
}

// One row of the table below: two sites given by box index and side, and the exact bends and
// length the route must have.
struct Case {
  const char* name;
  std::vector<Box> boxes;
  // from (box, side), to (box, side); sides 0..3 left, right, top, bottom
  int from_box, from_side, to_box, to_side;
  int bends;
  std::int64_t length;
};

// Hand-worked routes with the default margin 8.
TEST(RouterRoutes, FewestBendsThenShortest) {
  // In the blocker case the sites lie at y 50 and the blocker, grown by 8, spans y 12 to 88. The
  // detour goes 38 up to y 12 and 38 back, hence 300 + 2 * 38, with four bends. In the
  // up-and-right case the route runs from (100, 150) to x 350, then up to (350, 50): 250 + 100
  // with one bend.
  const Case cases[] = {
      {"facing sites, clear between", {{0, 0, 100, 100}, {400, 0, 500, 100}}, 0, 1, 1, 0, 0, 300},
      {"blocker between facing sites",
       {{0, 0, 100, 100}, {400, 0, 500, 100}, {200, 20, 300, 80}},
       0,
       1,
       1,
       0,
       4,
       300 + 2 * 38},
      {"top to bottom of the same shape", {{0, 0, 100, 100}}, 0, 2, 0, 3, 4, 8 + 58 + 116 + 58 + 8},
      {"right to bottom of a shape up and right", {{0, 100, 100, 200}, {300, 0, 400, 50}}, 0, 1, 1, 3, 1, 250 + 100},
      {"same side of two stacked shapes", {{0, 0, 100, 40}, {0, 100, 100, 140}}, 0, 0, 1, 0, 2, 8 + 100 + 8},
  };
  for (const Case& c : cases) {
    Scene scene;
    scene.boxes = c.boxes;
    scene.links.push_back({SideSite(scene, c.from_box, c.from_side), SideSite(scene, c.to_box, c.to_side)});
    Router router = RouteAll(scene);
    const Route& r = router.RouteOf(0);
    EXPECT_EQ(r.fallback, Fallback::kNone) << c.name;
    EXPECT_EQ(Bends(r), c.bends) << c.name;
    EXPECT_EQ(Length(r), c.length) << c.name;
  }
}

// Against a search over the full grid of coordinates: the router's sparse
// graph must not lose the best route, nor claim none when one exists.
TEST(RouterRoutes, MatchesTheFullGridOptimum) {
  Options options;
  // Nudging moves segments away from the cheapest line to separate connectors, so costs can be
  // compared with the optimum only when it is off.
  options.nudge_spacing = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const Scene scene = testing::RandomScene(12, 10, seed);
    Router router = RouteAll(scene, options);
    for (std::size_t i = 0; i < scene.links.size(); ++i) {
      const auto best = BestCost(scene.links[i], scene.boxes, AllAlive(scene), options.margin, options.bend_cost);
      const Route& r = router.RouteOf(static_cast<int>(i));
      // ASSERT stops the test here because best is dereferenced below.
      ASSERT_TRUE(best.has_value()) << "seed " << seed << " link " << i;
      EXPECT_EQ(r.fallback, Fallback::kNone);
      EXPECT_EQ(testing::RouteCost(r, options.bend_cost), *best) << "seed " << seed << " link " << i;
    }
  }
}

// Both ends are the same point, so there is no segment to draw. CheckRoute accepts a single point
// only when the two ends coincide.
TEST(RouterDegenerate, SameSiteGivesOnePoint) {
  Scene scene;
  scene.boxes = {{0, 0, 100, 100}};
  scene.links.push_back({SideSite(scene, 0, 1), SideSite(scene, 0, 1)});
  Router router = RouteAll(scene);
  EXPECT_EQ(router.RouteOf(0).points.size(), 1u);
  EXPECT_EQ(router.RouteOf(0).fallback, Fallback::kNone);
}

TEST(RouterDegenerate, EnclosedEndFallsBack) {
  // The middle shape is walled in on every side, closer than the margin.
  Scene scene;
  scene.boxes = {{100, 100, 200, 200}, {80, 60, 220, 90},   {80, 210, 220, 240},
                 {60, 60, 90, 240},    {210, 60, 240, 240}, {500, 100, 600, 200}};
  // The right site of shape 0 needs a stub from x 200 to 208, but the right wall grown by 8
  // already starts at x 202. The bottom site used by the second link is blocked in the same way at
  // y 202.
  scene.links.push_back({SideSite(scene, 0, 1), SideSite(scene, 5, 0)});
  scene.links.push_back({SideSite(scene, 5, 2), SideSite(scene, 0, 3)});
  Router router = RouteAll(scene);
  for (int id : {0, 1}) {
    const Route& r = router.RouteOf(id);
    EXPECT_EQ(r.fallback, Fallback::kNoRoute);
    // The search must agree that nothing exists; the bend cost of 400 has no influence on that, as
    // it changes a route's price and not its existence.
    EXPECT_EQ(BestCost(scene.links[static_cast<std::size_t>(id)], scene.boxes, AllAlive(scene), 8, 400), std::nullopt);
    EXPECT_LE(r.points.size(), 5u);  // out of each end, one bend between
  }
  // Opening the wall on the right gives a true route.
  router.RemoveObstacle(4);
  // Removal takes effect on the routes at the next Update. The box stays in the scene with its
  // flag cleared, so box 5 keeps its index and id.
  router.Update();
  std::vector<bool> alive = AllAlive(scene);
  alive[4] = false;
  EXPECT_EQ(router.RouteOf(0).fallback, Fallback::kNone);
  EXPECT_EQ(CheckRoute(router.RouteOf(0), scene.links[0], scene.boxes, alive, 8), "");
}

TEST(RouterDegenerate, OverlappingShapes) {
  // Shape 1 covers the right side of shape 0; their other sites are free.
  Scene scene;
  scene.boxes = {{0, 0, 100, 100}, {60, 20, 160, 80}, {400, 0, 500, 100}};
  // The site is (100, 50), strictly inside shape 1 grown to x 52 to 168 and y 12 to 88.
  scene.links.push_back({SideSite(scene, 0, 1), SideSite(scene, 2, 0)});  // covered site
  scene.links.push_back({SideSite(scene, 0, 2), SideSite(scene, 2, 2)});
  scene.links.push_back({SideSite(scene, 1, 1), SideSite(scene, 2, 3)});
  Router router = RouteAll(scene);
  EXPECT_EQ(router.RouteOf(0).fallback, Fallback::kNoRoute);
  EXPECT_EQ(router.RouteOf(1).fallback, Fallback::kNone);
  EXPECT_EQ(router.RouteOf(2).fallback, Fallback::kNone);

  // A pocket whose only way in turns at a crossing of two overlapping grown
  // boxes' edges, a corner of neither box.
  Scene pocket;
  pocket.boxes = {{4, 0, 4, 244}, {0, 132, 4, 144}, {0, 0, 244, 0}};
  // With margin 1, the left edge of shape 0 lies at x 3 and the bottom edge of shape 2 at y 1. The
  // end at (0, 4) faces right, so it must be entered moving left. A route can run along y 1, turn
  // down at (3, 1) and then go left along y 4.
  pocket.links.push_back({{{0, 0}, Dir::kLeft, 2}, {{0, 4}, Dir::kRight, -1}});
  Options thin;
  thin.margin = 1;
  Router pocket_router = RouteAll(pocket, thin);
  EXPECT_EQ(pocket_router.RouteOf(0).fallback, Fallback::kNone);
}

TEST(RouterDegenerate, ShapesAtTheCoordinateLimits) {
  // With the default margin of 8, a box edge at far grows to exactly kCoordinateLimit, the
  // furthest position still accepted.
  const std::int32_t far = kCoordinateLimit - 8;
  Scene scene;
  // A wide shape across the middle: both routes go around it, far out.
  scene.boxes = {
      {-far, -far, -far + 100, -far + 100}, {far - 100, far - 100, far, far}, {-far + 200, -1000, far - 200, 1000}};
  scene.links.push_back({SideSite(scene, 0, 3), SideSite(scene, 1, 2)});
  scene.links.push_back({SideSite(scene, 0, 1), SideSite(scene, 1, 0)});
  Router router = RouteAll(scene);
  EXPECT_EQ(router.RouteOf(0).fallback, Fallback::kNone);
  EXPECT_EQ(router.RouteOf(1).fallback, Fallback::kNone);
  // The two sites are 2 * far - 200 apart across and 2 * far - 100 down, so an orthogonal route
  // must be longer than 2 * far. The product is taken in 64 bits, as Length returns.
  EXPECT_GT(Length(router.RouteOf(1)), std::int64_t{2} * far);

  // One unit beyond far, the grown edge would pass the coordinate limit.
  EXPECT_THROW(router.AddObstacle({far - 10, 0, far + 1, 10}), std::invalid_argument);
}

TEST(RouterDegenerate, FreeEnds) {
  Scene scene;
  scene.boxes = {{100, -50, 200, 50}};
  // Without a fixed direction the route may leave straight up or down, so going around the shape
  // at y -58 or 58 takes two bends: one onto that line and one off it.
  scene.links.push_back({{{0, 0}, Dir::kAny, -1}, {{300, 0}, Dir::kAny, -1}});
  scene.links.push_back({{{0, 0}, Dir::kLeft, -1}, {{300, 0}, Dir::kLeft, -1}});
  scene.links.push_back({{{150, 0}, Dir::kAny, -1}, {{300, 0}, Dir::kAny, -1}});  // inside the shape
  Router router = RouteAll(scene);
  EXPECT_EQ(Bends(router.RouteOf(0)), 2);
  EXPECT_EQ(router.RouteOf(1).fallback, Fallback::kNone);
  EXPECT_EQ(router.RouteOf(2).fallback, Fallback::kNoRoute);
}

// The work cap holds for every connector, and a capped search reports it.
TEST(RouterCap, ExpansionsNeverExceedTheCap) {
  // The same scene is routed under each cap, so differences come from the cap alone. A capped
  // route must still join its ends in the right directions; CheckRoute skips the obstacle test for
  // fallbacks.
  const Scene scene = testing::GridScene(100, 60, 7);
  for (std::int64_t cap : {1, 10, 100, 1000}) {
    Options options;
    options.max_expansions = cap;
    Router router(options);
    testing::Load(router, scene);
    router.Update();
    EXPECT_LE(router.last_expansions(), cap * static_cast<std::int64_t>(scene.links.size())) << cap;
    int capped = 0;
    for (std::size_t i = 0; i < scene.links.size(); ++i) {
      const Route& r = router.RouteOf(static_cast<int>(i));
      EXPECT_EQ(CheckRoute(r, scene.links[i], scene.boxes, AllAlive(scene), 8), "");
      capped += r.fallback == Fallback::kWorkCap;
    }
    if (cap == 1) {
      // One expansion is too few to finish a search in this scene, so the whole set must report
      // the cap.
      EXPECT_EQ(capped, static_cast<int>(scene.links.size()));
    }
  }
}

// Parallel connectors through one channel are spread apart and stay clear.
TEST(RouterNudge, SharedChannelSpreadsApart) {
  Scene scene;
  // Three sources on the left, three targets on the right, a wall between
  // them with one gap: all routes go through the gap.
  for (int i = 0; i < 3; ++i) scene.boxes.push_back({0, i * 100, 60, i * 100 + 60});
  for (int i = 0; i < 3; ++i) scene.boxes.push_back({600, i * 100, 660, i * 100 + 60});
  scene.boxes.push_back({300, -200, 340, 100});
  scene.boxes.push_back({300, 160, 340, 500});
  // Source i goes to target 2 - i, so the first and last connectors swap heights on the way.
  // Between the walls grown by 8, the channel spans y 108 to 152.
  for (int i = 0; i < 3; ++i) scene.links.push_back({SideSite(scene, i, 1), SideSite(scene, 5 - i, 0)});

  // Counts pairs of segments from different connectors that lie on the same line and share a
  // stretch of positive length. The strict comparison lets segments that merely touch pass: spans
  // 0 to 10 and 10 to 20 give 10 < 10, which is false. Crossings at right angles do not count
  // either.
  auto overlaps = [&](const Router& router) {
    int n = 0;
    for (int a = 0; a < 3; ++a) {
      for (int b = a + 1; b < 3; ++b) {
        const auto& pa = router.RouteOf(a).points;
        const auto& pb = router.RouteOf(b).points;
        for (std::size_t i = 0; i + 1 < pa.size(); ++i) {
          for (std::size_t j = 0; j + 1 < pb.size(); ++j) {
            const Point a0 = pa[i], a1 = pa[i + 1], b0 = pb[j], b1 = pb[j + 1];
            if (a0.y == a1.y && b0.y == b1.y && a0.y == b0.y &&
                std::max(std::min(a0.x, a1.x), std::min(b0.x, b1.x)) <
                    std::min(std::max(a0.x, a1.x), std::max(b0.x, b1.x))) {
              ++n;
            }
            if (a0.x == a1.x && b0.x == b1.x && a0.x == b0.x &&
                std::max(std::min(a0.y, a1.y), std::min(b0.y, b1.y)) <
                    std::min(std::max(a0.y, a1.y), std::max(b0.y, b1.y))) {
              ++n;
            }
          }
        }
      }
    }
    return n;
  };
  Options off;
  off.nudge_spacing = 0;
  EXPECT_GT(overlaps(RouteAll(scene, off)), 0);  // the scene does share a channel
  EXPECT_EQ(overlaps(RouteAll(scene)), 0);
}

// Update reports exactly the connectors whose route changed, keeps far
// routes, and every route stays valid through a drag.
TEST(RouterIncremental, DragReroutesWhatItTouches) {
  Scene scene = testing::GridScene(64, 80, 3);
  Router router;
  const std::vector<int> ids = testing::Load(router, scene);
  router.Update();
  // Kept as a copy because the box in the scene is overwritten at each step, and each position is
  // measured from the starting one. Step 30 is 1110 right and 690 down of it.
  const Box start = scene.boxes[9];
  std::size_t total_changed = 0;
  for (int step = 1; step <= 30; ++step) {
    std::vector<Route> before;
    // Full copies taken before the move, since Update replaces routes and the comparison needs the
    // old points.
    for (int id : ids) before.push_back(router.RouteOf(id));
    scene.boxes[9] = {start.left + step * 37, start.top + step * 23, start.right + step * 37, start.bottom + step * 23};
    // Links glued to box 9 keep their old points on purpose of the check below: ResolveEnd
    // stretches a stub until it clears the moved box.
    router.MoveObstacle(9, scene.boxes[9]);
    const std::vector<int> changed = router.Update();
    total_changed += changed.size();
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const Route& r = router.RouteOf(ids[i]);
      ASSERT_EQ(CheckRoute(r, scene.links[i], scene.boxes, AllAlive(scene), 8), "") << "step " << step << " " << i;
      const bool differs = r.points != before[i].points || r.fallback != before[i].fallback;
      // Compared in both directions: a changed route must be listed, and an unchanged one must not
      // be.
      EXPECT_EQ(differs, std::find(changed.begin(), changed.end(), ids[i]) != changed.end()) << step << " " << i;
    }
  }
  // With 80 connectors and 30 steps, fewer than 1200 of the 2400 possible reroutes may occur.
  EXPECT_LT(total_changed, 30 * ids.size() / 2);  // most routes are left alone
  EXPECT_TRUE(router.Update().empty());           // nothing changed since
}

TEST(RouterErrors, BadInputIsRefusedAndChangesNothing) {
  Router router;
  const int a = router.AddObstacle({0, 0, 10, 10});
  // Left lies beyond right, so the box is inverted.
  EXPECT_THROW(router.AddObstacle({10, 0, 0, 10}), std::invalid_argument);
  EXPECT_THROW(router.MoveObstacle(5, {0, 0, 1, 1}), std::invalid_argument);
  // Obstacle 7 was never added; -1 marks a free end, other values must name a live obstacle.
  EXPECT_THROW(router.AddConnector({{0, 0}, Dir::kAny, 7}, {{5, 5}, Dir::kAny, -1}), std::invalid_argument);
  EXPECT_THROW(router.AddConnector({{0, kCoordinateLimit + 1}, Dir::kAny, -1}, {{5, 5}, Dir::kAny, -1}),
               std::invalid_argument);
  EXPECT_THROW(router.AddConnector({{0, 0}, static_cast<Dir>(9), -1}, {{5, 5}, Dir::kAny, -1}), std::invalid_argument);
  const int c = router.AddConnector({{10, 5}, Dir::kRight, a}, {{100, 5}, Dir::kAny, -1});
  EXPECT_THROW(router.RouteOf(c + 1), std::invalid_argument);
  router.Update();
  // The end at (10, 5) already faces the target at the same height, so the route is one straight
  // segment.
  EXPECT_EQ(router.RouteOf(c).points.size(), 2u);
  router.RemoveConnector(c);
  // A removed id stays invalid for reading, editing and removing again.
  EXPECT_THROW(router.RouteOf(c), std::invalid_argument);
  EXPECT_THROW(router.SetEnds(c, {}, {}), std::invalid_argument);
  router.RemoveObstacle(a);
  EXPECT_THROW(router.RemoveObstacle(a), std::invalid_argument);
  // A negative margin and a cap of zero expansions are refused by the constructor.
  EXPECT_THROW(Router(Options{-1, 400, 6, 100}), std::invalid_argument);
  EXPECT_THROW(Router(Options{8, 400, 6, 0}), std::invalid_argument);
}

TEST(RouterErrors, RemovedObstacleFreesItsEnds) {
  Scene scene;
  scene.boxes = {{0, 0, 100, 100}, {400, 0, 500, 100}};
  scene.links.push_back({SideSite(scene, 0, 1), SideSite(scene, 1, 0)});
  Router router = RouteAll(scene);
  router.RemoveObstacle(1);
  router.Update();
  // Once its obstacle is gone, the end keeps its point and direction but counts as free, so it has
  // no stub and the check must see -1 here.
  scene.links[0].to.obstacle = -1;
  EXPECT_EQ(CheckRoute(router.RouteOf(0), scene.links[0], scene.boxes, {true, false}, 8), "");
}

}  // namespace
}  // namespace pavlshape::router
