// A shape's label in the tool's SVG pictures: SVG text, one <tspan> per
// laid-out line at the layout's positions.
#ifndef PAVLSHAPE_CLI_LABEL_SVG_H
#define PAVLSHAPE_CLI_LABEL_SVG_H

#include <set>
#include <sstream>
#include <string>

#include "pavlshape/diagram/diagram.h"

namespace pavlshape::cli {

// What the labels of one picture share.
struct LabelSink {
  std::set<std::string> warnings;  // font and glyph warnings, for the caller to print each once
  int clips = 0;                   // clip paths written so far, for unique ids
};

// Writes the label of shape `id` as one <text> element, for use inside the
// shape's group (which turns it with the shape) in the picture's flipped y
// axis; an overflowing label is clipped to its box. Nothing for a label
// without lines.
void DrawLabel(std::ostringstream& s, const diagram::Diagram& d, const std::string& id, LabelSink& sink);

// The family name of a font file, as FreeType reads it; "" when unreadable.
std::string FontFamily(const std::string& path);

}  // namespace pavlshape::cli

#endif
