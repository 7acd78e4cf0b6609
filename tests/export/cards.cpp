// Writes NAME.png and NAME.svg of every catalogue shape (curve and straight
// forms) and of two example diagrams into the folder given, and lists the
// names on standard output, one a line: the pictures the browser comparison
// checks against each other.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "fixtures.h"
#include "pavlshape/export/render.h"

namespace {

using namespace pavlshape;
using namespace pavlshape::exporter;

void Write(const std::filesystem::path& dir, const std::string& name, const Scene& scene, double scale = 1) {
  RenderOptions options;
  options.scale = scale;
  RenderPng(scene, dir / (name + ".png"), options);
  RenderSvg(scene, dir / (name + ".svg"), options);
  std::printf("%s\n", name.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: export_cards OUT_DIR\n");
    return 2;
  }
  try {
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    for (const catalog::Entry& entry : catalog::Catalog()) {
      Write(dir, entry.name, fixtures::ShapeCard(entry, false, 240));
      Write(dir, std::string(entry.name) + "-straight", fixtures::ShapeCard(entry, true, 240));
    }
    Write(dir, "diagram-grid", fixtures::GridDiagram(100, 0, 1000));
    // Labels turned with their shapes, at twice the pixels.
    Scene turned = fixtures::GridDiagram(9, 40, 400);
    for (std::size_t i = 0; i < 9; ++i) {
      GlyphRun run = fixtures::Label("turned label " + std::to_string(i), 14, 0, 0);
      const double angle = 0.3 * static_cast<double>(i) - 1.2;
      const double c = std::cos(angle), s = std::sin(angle);
      run.transform =
          Matrix{c, s, -s, c, 60 + 200.0 * static_cast<double>(i % 3), 70 + 160.0 * static_cast<double>(i / 3)};
      turned.items.emplace_back(std::move(run));
    }
    Write(dir, "diagram-turned-labels", turned, 2);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "export_cards: %s\n", e.what());
    return 1;
  }
  return 0;
}
