// Random scenes from fuzz input: every route must be orthogonal, start and
// end at its ends and keep their directions, miss every other obstacle, and
// fall back only when no route exists (checked by an independent full-grid
// search). With nudging off, the first routing must also find the best cost.
// Moves, removals and re-glues follow, each checked the same way, and Update
// must report exactly the routes that changed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "pavlshape/router/router.h"
#include "scene.h"

namespace {

using namespace pavlshape::router;
namespace rt = pavlshape::router::testing;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  bool empty() const { return pos_ >= size_; }
  // A coordinate on a coarse grid (so that edges line up and touch) or, now
  // and then, near the limits.
  std::int32_t Coord() {
    const std::uint8_t b = Byte();
    if (b == 255) return kCoordinateLimit - 40 + (Byte() % 20);
    if (b == 254) return -kCoordinateLimit + 20 + (Byte() % 20);
    return static_cast<std::int32_t>(b) * 4;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// The scene being checked, printed with a finding so that it can be redrawn.
const rt::Scene* g_scene = nullptr;
const std::vector<bool>* g_alive = nullptr;
const Router* g_router = nullptr;
std::vector<int> g_ids;

[[noreturn]] void Fail(const char* what, int id, const std::string& detail) {
  std::fprintf(stderr, "router fuzz: %s (connector %d): %s\n", what, id, detail.c_str());
  if (g_scene != nullptr && g_router != nullptr) {
    const Options& o = g_router->options();
    std::fprintf(stderr, "margin %d bend_cost %d spacing %d\n", o.margin, o.bend_cost, o.nudge_spacing);
    for (std::size_t k = 0; k < g_scene->boxes.size(); ++k) {
      const Box& b = g_scene->boxes[k];
      std::fprintf(stderr, "box %zu%s: %d %d %d %d\n", k, (*g_alive)[k] ? "" : " (removed)", b.left, b.top, b.right,
                   b.bottom);
    }
    for (std::size_t k = 0; k < g_scene->links.size(); ++k) {
      const rt::Link& l = g_scene->links[k];
      std::fprintf(stderr, "link %zu: (%d %d) dir %d box %d -> (%d %d) dir %d box %d; route", k, l.from.point.x,
                   l.from.point.y, static_cast<int>(l.from.dir), l.from.obstacle, l.to.point.x, l.to.point.y,
                   static_cast<int>(l.to.dir), l.to.obstacle);
      for (const Point& p : g_router->RouteOf(g_ids[k]).points) std::fprintf(stderr, " (%d %d)", p.x, p.y);
      std::fprintf(stderr, "\n");
    }
  }
  std::abort();
}

End MakeEnd(Input& in, const rt::Scene& scene, const std::vector<bool>& alive) {
  const std::uint8_t kind = in.Byte();
  const Dir dir = static_cast<Dir>(in.Byte() % 5);
  const int n = static_cast<int>(scene.boxes.size());
  if (kind % 4 != 0 && n > 0) {
    const int id = in.Byte() % n;
    if (alive[static_cast<std::size_t>(id)]) {
      // A point on the box's boundary, on the side its direction names.
      const Box& b = scene.boxes[static_cast<std::size_t>(id)];
      const std::int32_t t = in.Byte();
      const std::int32_t x =
          b.left + static_cast<std::int32_t>((static_cast<std::int64_t>(b.right) - b.left) * t / 255);
      const std::int32_t y = b.top + static_cast<std::int32_t>((static_cast<std::int64_t>(b.bottom) - b.top) * t / 255);
      switch (dir) {
        case Dir::kLeft:
          return {{b.left, y}, dir, id};
        case Dir::kRight:
          return {{b.right, y}, dir, id};
        case Dir::kUp:
          return {{x, b.top}, dir, id};
        case Dir::kDown:
          return {{x, b.bottom}, dir, id};
        default:
          return {{b.left, y}, dir, id};
      }
    }
  }
  return {{in.Coord(), in.Coord()}, dir, -1};
}

Box MakeBox(Input& in) {
  const std::int32_t x = in.Coord(), y = in.Coord();
  const std::int32_t w = in.Byte() % 64 * 4, h = in.Byte() % 64 * 4;
  const std::int32_t r =
      static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(x) + w, kCoordinateLimit - 40));
  const std::int32_t b =
      static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(y) + h, kCoordinateLimit - 40));
  return {std::min(x, r), std::min(y, b), std::max(x, r), std::max(y, b)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  Options options;
  options.margin = in.Byte() % 17;
  options.bend_cost = in.Byte() % 8 * 60;
  options.nudge_spacing = in.Byte() % 3 * 4;
  const std::uint8_t cap = in.Byte();
  options.max_expansions = cap < 32 ? 1 + cap * 3 : 2000000;
  Router router(options);

  rt::Scene scene;
  const int boxes = in.Byte() % 13;
  for (int i = 0; i < boxes; ++i) scene.boxes.push_back(MakeBox(in));
  std::vector<bool> alive(scene.boxes.size(), true);
  for (const Box& b : scene.boxes) router.AddObstacle(b);
  const int links = 1 + in.Byte() % 8;
  std::vector<int> ids;
  for (int i = 0; i < links; ++i) {
    const End from = MakeEnd(in, scene, alive);
    const End to = MakeEnd(in, scene, alive);
    scene.links.push_back({from, to});
    ids.push_back(router.AddConnector(from, to));
  }

  bool all_glued = true;
  for (const rt::Link& l : scene.links) all_glued = all_glued && l.from.obstacle >= 0 && l.to.obstacle >= 0;
  g_scene = &scene;
  g_alive = &alive;
  g_router = &router;
  g_ids = ids;
  std::vector<Route> before(ids.size());
  for (int round = 0; round < 6; ++round) {
    const std::vector<int> changed = router.Update();
    if (router.last_expansions() > options.max_expansions * static_cast<std::int64_t>(ids.size())) {
      Fail("work cap exceeded", -1, std::to_string(router.last_expansions()));
    }
    for (std::size_t k = 1; k < changed.size(); ++k) {
      if (changed[k - 1] >= changed[k]) Fail("changed ids not ascending", changed[k], "");
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const Route& r = router.RouteOf(ids[i]);
      const std::string problem = rt::CheckRoute(r, scene.links[i], scene.boxes, alive, options.margin);
      if (!problem.empty()) Fail("bad route", ids[i], problem);
      const bool differs = r.points != before[i].points || r.fallback != before[i].fallback;
      const bool listed = std::find(changed.begin(), changed.end(), ids[i]) != changed.end();
      if (differs != listed) Fail("Update's list is wrong", ids[i], differs ? "unlisted change" : "listed unchanged");
      before[i] = r;
      if (r.fallback == Fallback::kWorkCap) continue;
      const auto best = rt::BestCost(scene.links[i], scene.boxes, alive, options.margin, options.bend_cost);
      if (r.fallback == Fallback::kNoRoute && best.has_value()) Fail("fallback although a route exists", ids[i], "");
      // The best cost is well defined when every end has a stub of its own
      // (glued, margin > 0): free ends or a zero margin leave the route free
      // to turn arbitrarily close to an end, and the router and the grid
      // search then pick different nearest lines.
      if (round == 0 && options.nudge_spacing == 0 && options.margin > 0 && all_glued &&
          r.fallback == Fallback::kNone && best.has_value() && rt::RouteCost(r, options.bend_cost) != *best) {
        Fail("not the best route", ids[i],
             std::to_string(rt::RouteCost(r, options.bend_cost)) + " > " + std::to_string(*best));
      }
    }
    if (in.empty()) break;
    // An edit: move, remove or add a shape, or re-glue a connector.
    const std::uint8_t op = in.Byte();
    const int n = static_cast<int>(scene.boxes.size());
    if (op % 4 == 0 && n > 0) {
      const int id = in.Byte() % n;
      if (!alive[static_cast<std::size_t>(id)]) continue;
      scene.boxes[static_cast<std::size_t>(id)] = MakeBox(in);
      router.MoveObstacle(id, scene.boxes[static_cast<std::size_t>(id)]);
      // Glued ends follow their shape: re-glue them at the same relative side.
      for (std::size_t i = 0; i < ids.size(); ++i) {
        rt::Link& l = scene.links[i];
        if (l.from.obstacle != id && l.to.obstacle != id) continue;
        const Box& b = scene.boxes[static_cast<std::size_t>(id)];
        for (End* e : {&l.from, &l.to}) {
          if (e->obstacle != id) continue;
          e->point = {std::min(std::max(e->point.x, b.left), b.right), std::min(std::max(e->point.y, b.top), b.bottom)};
          if (e->dir == Dir::kLeft || e->dir == Dir::kAny) e->point.x = b.left;
          if (e->dir == Dir::kRight) e->point.x = b.right;
          if (e->dir == Dir::kUp) e->point.y = b.top;
          if (e->dir == Dir::kDown) e->point.y = b.bottom;
        }
        router.SetEnds(ids[i], l.from, l.to);
      }
    } else if (op % 4 == 1 && n > 0) {
      const int id = in.Byte() % n;
      if (!alive[static_cast<std::size_t>(id)]) continue;
      router.RemoveObstacle(id);
      alive[static_cast<std::size_t>(id)] = false;
      for (rt::Link& l : scene.links) {
        if (l.from.obstacle == id) l.from.obstacle = -1;
        if (l.to.obstacle == id) l.to.obstacle = -1;
      }
    } else if (op % 4 == 2) {
      scene.boxes.push_back(MakeBox(in));
      alive.push_back(true);
      router.AddObstacle(scene.boxes.back());
    } else {
      const std::size_t i = in.Byte() % ids.size();
      scene.links[i] = {MakeEnd(in, scene, alive), MakeEnd(in, scene, alive)};
      router.SetEnds(ids[i], scene.links[i].from, scene.links[i].to);
    }
  }
  return 0;
}
