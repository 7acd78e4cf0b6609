// Generated diagrams for the routing tests and the route hash: shapes of
// mixed classes and rotations, and orthogonal connectors between random sites.
#ifndef PAVLSHAPE_TESTS_DIAGRAM_ROUTE_SCENE_H
#define PAVLSHAPE_TESTS_DIAGRAM_ROUTE_SCENE_H

#include <cstdint>
#include <string>
#include <vector>

#include "pavlshape/diagram/diagram.h"

namespace pavlshape::diagram::test {

// A portable generator: the same scene on every platform and compiler.
struct Lcg {
  std::uint64_t s;
  std::uint32_t Next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(s >> 33);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

inline ShapeState MakeShape(const std::string& id, const std::string& cls, const CRect& r, double rotation = 0) {
  ShapeState s;
  s.id = id;
  s.shape = cls;
  s.rect = r;
  s.rotation = rotation;
  return s;
}

inline ConnectorState Ortho(const std::string& id, const End& from, const End& to, std::int32_t margin = 8) {
  ConnectorState c;
  c.id = id;
  c.from = from;
  c.to = to;
  c.route = RouteKind::kOrthogonal;
  c.style.margin = margin;
  return c;
}

// A cols x rows grid of shapes with room between them (`scatter` false), or
// the same count placed at random over the same area, where shapes may
// overlap and some ends have no route (`scatter` true).
inline Diagram Scene(std::uint64_t seed, int cols, int rows, int connectors, bool scatter = false) {
  static const char* classes[] = {"rectangle", "diamond",  "flow-process", "flow-terminator", "hexagon",
                                  "can",       "triangle", "arrow-right",  "star-5-point",    "octagon"};
  static const double turns[] = {0, 0, 90, 180, -90, 30, -15, 40};
  static const char* sites[] = {"top", "right", "bottom", "left", "perimeter"};
  Lcg rng{seed};
  Diagram d;
  std::vector<std::string> ids;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const std::int32_t x = scatter ? rng.Below(cols * 220) : c * 220 + rng.Below(30);
      const std::int32_t y = scatter ? rng.Below(rows * 200) : r * 200 + rng.Below(30);
      const std::int32_t w = 60 + rng.Below(50), h = 40 + rng.Below(40);
      const std::string id = "s" + std::to_string(ids.size());
      // One draw per statement: the order of a call's arguments is unspecified.
      const char* cls = classes[rng.Below(10)];
      const double turn = turns[rng.Below(8)];
      d.AddShape(MakeShape(id, cls, CRect(x, y, x + w, y + h), turn));
      ids.push_back(id);
    }
  }
  for (int i = 0; i < connectors; ++i) {
    const int a = rng.Below(static_cast<int>(ids.size()));
    int b = rng.Below(static_cast<int>(ids.size()) - 1);
    if (b >= a) ++b;
    const char* from = sites[rng.Below(5)];
    const char* to = sites[rng.Below(5)];
    d.AddConnector(Ortho("c" + std::to_string(i), End::Glued(ids[static_cast<std::size_t>(a)], from),
                         End::Glued(ids[static_cast<std::size_t>(b)], to)));
  }
  return d;
}

}  // namespace pavlshape::diagram::test

#endif
