// Writes the scenes of the routing benchmark as JSON, one file per scene, so
// that both routers see the same obstacles and sites: shapes of mixed
// catalogue classes placed in a grid or at random, each obstacle the tight
// bounds of the rendered outline, each connector end one of the outline's
// sites (top, right, bottom, left), and a 60-step drag of one shape.
//   route_scenes OUT_DIR
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "pavlshape/catalog/catalog.h"
#include "pavlshape/catalog/geometry.h"
#include "pavlshape/catalog/session.h"
#include "scene.h"

namespace {

using namespace pavlshape;
namespace rt = pavlshape::router::testing;

struct Shape {
  std::string cls;
  router::Box box;
  std::vector<router::End> sites;
};

// A class whose outline stays within its rectangle (give or take rounding),
// so that neighbours placed with gaps do not overlap, and its four sites.
bool Place(const catalog::Entry& entry, const router::Box& rect, int id, Shape& out) {
  catalog::Session session(entry, false, false);
  const CRect r(rect.left, rect.top, rect.right, rect.bottom);
  if (!session.Initialize(r)) return false;
  const catalog::Outline outline = catalog::Outline::Of(session);
  const CRect b = outline.Bounds();
  if (b.left < rect.left - 2 || b.top < rect.top - 2 || b.right > rect.right + 2 || b.bottom > rect.bottom + 2) {
    return false;
  }
  out.cls = entry.name;
  out.box = {b.left, b.top, b.right, b.bottom};
  out.sites.clear();
  for (const catalog::Site& s : outline.Sites()) {
    router::Dir dir = router::Dir::kAny;
    if (s.name == "top") dir = router::Dir::kUp;
    if (s.name == "right") dir = router::Dir::kRight;
    if (s.name == "bottom") dir = router::Dir::kDown;
    if (s.name == "left") dir = router::Dir::kLeft;
    if (dir == router::Dir::kAny) continue;
    out.sites.push_back({{static_cast<std::int32_t>(s.point.x), static_cast<std::int32_t>(s.point.y)}, dir, id});
  }
  return !out.sites.empty();
}

nlohmann::json EndJson(const router::End& e) {
  return {{"shape", e.obstacle}, {"x", e.point.x}, {"y", e.point.y}, {"dir", static_cast<int>(e.dir)}};
}

void Write(const std::string& dir, const std::string& name, const rt::Scene& hosts, int links, std::uint64_t seed) {
  rt::Lcg rng(seed);
  const std::vector<catalog::Entry>& all = catalog::Catalog();
  std::vector<Shape> shapes;
  for (const router::Box& rect : hosts.boxes) {
    Shape s;
    bool placed = false;
    for (int tries = 0; tries < 20 && !placed; ++tries) {
      placed = Place(all[rng.Next() % all.size()], rect, static_cast<int>(shapes.size()), s);
    }
    if (!placed) placed = Place(*catalog::FindByName("rectangle"), rect, static_cast<int>(shapes.size()), s);
    if (placed) shapes.push_back(s);
  }
  nlohmann::json j;
  j["name"] = name;
  for (const Shape& s : shapes) {
    j["shapes"].push_back({{"class", s.cls}, {"box", {s.box.left, s.box.top, s.box.right, s.box.bottom}}});
  }
  const int n = static_cast<int>(shapes.size());
  for (int i = 0; i < links && n >= 2; ++i) {
    const int a = rng.Range(0, n - 1);
    int b = rng.Range(0, n - 2);
    if (b >= a) ++b;
    const Shape& sa = shapes[static_cast<std::size_t>(a)];
    const Shape& sb = shapes[static_cast<std::size_t>(b)];
    j["links"].push_back({{"from", EndJson(sa.sites[rng.Next() % sa.sites.size()])},
                          {"to", EndJson(sb.sites[rng.Next() % sb.sites.size()])}});
  }
  // One shape near the middle dragged down and to the right in 60 steps.
  nlohmann::json drag;
  drag["shape"] = n / 2;
  for (int k = 1; k <= 60; ++k) drag["steps"].push_back({k * 29, k * 17});
  j["drag"] = drag;
  std::ofstream(dir + "/" + name + ".json") << j.dump() << "\n";
  std::printf("%s: %d shapes, %d connectors\n", name.c_str(), n, links);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: route_scenes OUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int sizes[][2] = {{25, 25}, {100, 100}, {300, 300}, {300, 1000}, {1000, 1000}, {1000, 2000}};
  for (const auto& s : sizes) {
    const std::string tag = std::to_string(s[0]) + "x" + std::to_string(s[1]);
    Write(dir, "grid-" + tag, rt::GridScene(s[0], 0, 5), s[1], 5);
    Write(dir, "random-" + tag, rt::RandomScene(s[0], 0, 6), s[1], 6);
  }
  return 0;
}
