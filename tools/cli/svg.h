// SVG pictures of a rendered shape. The engine's y axis grows toward the
// rectangle's bottom field and "up" shapes point that way, so the picture
// flips y: what points up in the host points up on the page.
#ifndef PAVLSHAPE_CLI_SVG_H
#define PAVLSHAPE_CLI_SVG_H

#include <string>
#include <vector>

#include "pavlshape/catalog/catalog.h"
#include "pavlshape/catalog/geometry.h"

namespace pavlshape::cli {

// The tool is a thin layer over the companion library.
using namespace ::pavlshape::catalog;

struct View {
  const Snapshot* snap = nullptr;
  CRect host_rect;  // as the host passed it; drawn normalised
  // Straight form and control points, drawn in a group of class "overlay".
  const std::vector<std::vector<CPoint>>* straight = nullptr;
  // Tight bounds and connection sites, drawn in the same overlay group.
  const Outline* outline = nullptr;
  int pixels = 480;  // width and height the picture is shown at
  // Placement inside an enclosing SVG (for the overview sheet); 0 = none.
  int x = 0;
  int y = 0;
  bool placed = false;
};

// One <svg> element; with `standalone` it declares the namespace for use
// as a file of its own.
std::string ViewSvg(const View& view, bool standalone);

// A file: XML declaration and the picture.
std::string SvgDocument(const View& view);

// Text escaped for XML content and attribute values.
std::string XmlEscape(const std::string& text);

}  // namespace pavlshape::cli

#endif
