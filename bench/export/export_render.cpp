// The native side of the exporter's comparison with a headless browser
// (bench/export/bench.mjs runs both). Each diagram is built from catalogue
// shapes, labels and connectors in a grid, then drawn.
//   export_render [--shapes N] [--pixels W] -o OUT.png|.pdf|.svg
//       one diagram to one file
//   export_render [--shapes N] [--pixels W] --batch COUNT --jobs J -o DIR
//       COUNT diagrams (each starting at another catalogue entry) into DIR
//       through the batch renderer on J threads
//   export_render [--shapes N] [--pixels W] --svg COUNT -o DIR
//       the same COUNT diagrams as SVG, for the browser to draw
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "fixtures.h"
#include "pavlshape/export/batch.h"
#include "pavlshape/export/render.h"

namespace {

using namespace pavlshape::exporter;

int Usage() {
  std::fprintf(stderr,
               "usage: export_render [--shapes N] [--pixels W] [--batch COUNT --jobs J | --svg COUNT] -o OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int shapes = 100;
  int pixels = 1000;
  int batch = 0;
  int svg = 0;
  unsigned jobs = 1;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* v = argv[++i];
    if (a == "--shapes") {
      shapes = std::atoi(v);
    } else if (a == "--pixels") {
      pixels = std::atoi(v);
    } else if (a == "--batch") {
      batch = std::atoi(v);
    } else if (a == "--svg") {
      svg = std::atoi(v);
    } else if (a == "--jobs") {
      jobs = static_cast<unsigned>(std::atoi(v));
    } else if (a == "-o") {
      out = v;
    } else {
      return Usage();
    }
  }
  if (out.empty() || shapes <= 0 || pixels <= 0) return Usage();
  try {
    auto scene_of = [&](const std::filesystem::path& input) {
      return fixtures::GridDiagram(shapes, std::stoul(input.stem().string().substr(4)), pixels);
    };
    if (batch > 0 || svg > 0) {
      std::vector<std::filesystem::path> inputs;
      for (int i = 0; i < std::max(batch, svg); ++i) inputs.push_back("doc-" + std::to_string(i) + ".json");
      BatchOptions options;
      options.format = svg > 0 ? Format::kSvg : Format::kPng;
      options.out_dir = out;
      options.jobs = jobs;
      const BatchResult result = RenderBatch(inputs, scene_of, options);
      for (const BatchItem& item : result.items) {
        if (!item.ok) std::fprintf(stderr, "%s: %s\n", item.input.c_str(), item.error.c_str());
      }
      return result.failed == 0 ? 0 : 1;
    }
    Render(scene_of("doc-0.json"), FormatFromPath(out), out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "export_render: %s\n", e.what());
    return 1;
  }
  return 0;
}
