// Prints one hash of the orthogonal routes of a generated set of diagrams
// (grids and scattered placements of mixed classes and rotations, margins 0
// to 20, and a drag re-routed step by step), so that builds can be compared
// point for point. With --expect HASH it fails unless the hash is HASH.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "diagram/route_scene.h"

namespace {

using namespace pavlshape::diagram;

struct Fnv {
  std::uint64_t h = 1469598103934665603ULL;
  void Add(std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xffu;
      h *= 1099511628211ULL;
    }
  }
  void Add(const Diagram& d) {
    for (const std::string& id : d.ConnectorIds()) {
      Add(static_cast<std::int64_t>(d.route_status(id)));
      const auto& pts = d.connector(id).points;
      Add(static_cast<std::int64_t>(pts.size()));
      for (const CPoint& p : pts) {
        Add(p.x);
        Add(p.y);
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  Fnv f;
  int routes = 0;
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    Diagram d = test::Scene(seed, 6, 5, 45, seed % 3 == 0);
    if (seed % 2 == 0) {
      for (const std::string& id : d.ConnectorIds()) {
        ConnectorStyle s = d.connector(id).style;
        s.margin = static_cast<std::int32_t>(std::stoi(id.substr(1)) % 3 * 10);
        d.SetConnectorStyle(id, s);
      }
    }
    f.Add(d);
    // A drag: the routes kept step by step, then settled.
    for (int step = 0; step < 12; ++step) {
      d.Move({"s" + std::to_string(seed * 3)}, 9, step < 6 ? 7 : -5);
      f.Add(d);
    }
    (void)d.ToJson();
    f.Add(d);
    routes += static_cast<int>(d.connector_count());
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(f.h));
  std::printf("diagram route hash: %s (%d connectors in 6 diagrams, 12 drag steps each)\n", hex, routes);
  if (argc == 3 && std::strcmp(argv[1], "--expect") == 0 && std::strcmp(argv[2], hex) != 0) {
    std::fprintf(stderr, "diagram route hash: expected %s\n", argv[2]);
    return 1;
  }
  return 0;
}
