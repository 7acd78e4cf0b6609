// Prints one hash of the routes of a generated set of scenes: whole routings
// with several options, and a drag re-routed step by step. Every compiler,
// optimisation level and WebAssembly must print the same value; with
// --expect HASH the program fails when it differs.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "pavlshape/router/router.h"
#include "scene.h"

namespace {

using namespace pavlshape::router;
namespace rt = pavlshape::router::testing;

struct Hash {
  std::uint64_t h = 1469598103934665603ull;
  void Add(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  }
};

void AddRoutes(Hash& hash, const Router& router, const std::vector<int>& ids) {
  for (int id : ids) {
    const Route& r = router.RouteOf(id);
    hash.Add(static_cast<std::uint32_t>(r.points.size()));
    hash.Add(static_cast<std::uint32_t>(r.fallback));
    for (const Point& p : r.points) {
      hash.Add(static_cast<std::uint32_t>(p.x));
      hash.Add(static_cast<std::uint32_t>(p.y));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Hash hash;
  const Options variants[] = {{}, {0, 0, 4, 2000000}, {16, 50, 10, 2000000}, {8, 400, 6, 300}};
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    for (const Options& options : variants) {
      for (const rt::Scene& scene : {rt::GridScene(80, 120, seed), rt::RandomScene(80, 120, seed)}) {
        Router router(options);
        const std::vector<int> ids = rt::Load(router, scene);
        router.Update();
        AddRoutes(hash, router, ids);
      }
    }
  }
  {
    rt::Scene scene = rt::RandomScene(150, 150, 9);
    Router router;
    const std::vector<int> ids = rt::Load(router, scene);
    router.Update();
    const Box start = scene.boxes[40];
    for (std::int32_t step = 1; step <= 20; ++step) {
      router.MoveObstacle(
          40, {start.left + step * 31, start.top + step * 19, start.right + step * 31, start.bottom + step * 19});
      for (int id : router.Update()) hash.Add(static_cast<std::uint32_t>(id));
      AddRoutes(hash, router, ids);
    }
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash.h);
  std::printf("%s\n", text);
  if (argc == 3 && std::strcmp(argv[1], "--expect") == 0 && std::string(argv[2]) != text) {
    std::fprintf(stderr, "route hash %s differs from the expected %s\n", text, argv[2]);
    return 1;
  }
  return 0;
}
