// The diagram commands of the tool: check a diagram file, draw one as SVG.
#ifndef PAVLSHAPE_CLI_DIAGRAM_CMD_H
#define PAVLSHAPE_CLI_DIAGRAM_CMD_H

#include <CLI/CLI.hpp>
#include <string>

#include "pavlshape/diagram/diagram.h"

namespace pavlshape::cli {

// The whole diagram as one SVG file: outlines filled with the gallery's
// rule, strokes, connectors with their arrowheads, labels as plain text.
std::string DiagramSvg(const diagram::Diagram& d);

// Adds `check` and `draw` to the tool.
struct DiagramCommands {
  CLI::App* check = nullptr;
  CLI::App* draw = nullptr;
  std::string input;
  std::string output;

  void Add(CLI::App& app);
  // When one of them was parsed, runs it and sets `status` (0, 1 for a file
  // that cannot be written, 2 for a refused diagram, message on stderr).
  bool Run(int& status) const;
};

}  // namespace pavlshape::cli

#endif
