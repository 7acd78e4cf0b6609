// The diagram commands of the tool: check a diagram file, draw one as SVG,
// write its routes.
#ifndef PAVLSHAPE_CLI_DIAGRAM_CMD_H
#define PAVLSHAPE_CLI_DIAGRAM_CMD_H

#include <CLI/CLI.hpp>
#include <string>

#include "pavlshape/diagram/diagram.h"

namespace pavlshape::cli {

// The whole diagram as one SVG file: outlines filled with the gallery's
// rule, strokes, connectors with their arrowheads, labels as plain text.
std::string DiagramSvg(const diagram::Diagram& d);

// Adds `check`, `draw` and `route` to the tool.
struct DiagramCommands {
  CLI::App* check = nullptr;
  CLI::App* draw = nullptr;
  CLI::App* route = nullptr;
  std::string input;
  std::string output;
  std::string kind;  // route --kind: every connector switched to it; empty keeps each one's

  void Add(CLI::App& app);
  // When one of them was parsed, runs it and sets `status` (0, 1 for a file
  // that cannot be written, 2 for a refused diagram, message on stderr).
  bool Run(int& status) const;
  // `route`: the document with its routes made again, to -o or stdout.
  bool RunRoute(diagram::Diagram& d, int& status) const;
};

}  // namespace pavlshape::cli

#endif
