// The diagram commands of the tool: check a diagram file; draw one or many
// as SVG, PNG or PDF; write its routes.
#ifndef PAVLSHAPE_CLI_DIAGRAM_CMD_H
#define PAVLSHAPE_CLI_DIAGRAM_CMD_H

#include <CLI/CLI.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pavlshape/diagram/diagram.h"
#include "pavlshape/export/scene.h"

namespace pavlshape::cli {

// The whole diagram as one SVG file: outlines filled with the gallery's
// rule, strokes, connectors with their arrowheads, labels as SVG text (one
// tspan per laid-out line). `scale` multiplies the page size (not the view
// box); the background is white unless `background` says otherwise (alpha 0:
// none). The labels' font and glyph warnings, each once, go into `warnings`
// when given.
std::string DiagramSvg(const diagram::Diagram& d, double scale = 1,
                       const std::optional<exporter::Color>& background = std::nullopt,
                       std::set<std::string>* warnings = nullptr);

// Adds `check`, `draw` and `route` to the tool.
//   draw DOC [-o OUT] [--format F] [--scale S] [--background C]
//     one document; the format is --format's or OUT's extension (.svg,
//     .png, .pdf), SVG on standard output without -o.
//   draw --jobs N [--format F] -o DIR DOC...
//     many documents (or --jobs, or an existing folder as OUT): one file per
//     document in DIR on N threads (0: one per hardware thread), PNG unless
//     --format says otherwise; a bad document is reported and skipped.
struct DiagramCommands {
  CLI::App* check = nullptr;
  CLI::App* draw = nullptr;
  CLI::App* route = nullptr;
  std::string input;                // check's and route's document
  std::vector<std::string> inputs;  // draw's documents
  std::string output;
  std::string format;
  double scale = 1;
  std::string background;
  unsigned jobs = 0;
  CLI::Option* jobs_option = nullptr;
  std::string kind;  // route --kind: every connector switched to it; empty keeps each one's

  void Add(CLI::App& app);
  // When one of them was parsed, runs it and sets `status`: 0; 1 for a file
  // that cannot be written; 2 for a refused diagram or option, or a batch
  // in which any document failed (each reported on stderr).
  bool Run(int& status) const;

 private:
  // `route`: the document with its routes made again, to -o or stdout.
  bool RunRoute(diagram::Diagram& d, int& status) const;
  int DrawOne() const;
  int DrawMany() const;
};

}  // namespace pavlshape::cli

#endif
