// A diagram as a draw list: what `pavlshape draw` renders to PNG and PDF.
#ifndef PAVLSHAPE_EXPORT_DIAGRAM_SCENE_H
#define PAVLSHAPE_EXPORT_DIAGRAM_SCENE_H

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pavlshape/diagram/diagram.h"
#include "pavlshape/export/scene.h"

namespace pavlshape::exporter {

// A diagram file's colour: "#rgb", "#rrggbb", a CSS colour name or "none"
// (no paint: nullopt). Throws Error naming the text for anything else.
std::optional<Color> DiagramColor(std::string_view text);

// The whole diagram, drawn as its SVG is: the page is the diagram's bounds
// plus a margin of max(width, height) / 20 + 10 units, one unit a pixel at
// scale 1, on a white background; y is mirrored so that what points up in
// the engine points up on the page. Shapes in z-order, each run of its
// outline filled even-odd (closed runs; attribute runs in the stroke
// colour) and stroked; then connectors with their arrowheads; labels laid
// out by the text library in each shape's container, turned with the shape.
// Throws Error for a colour it cannot read, and the text library's Error
// for a label it refuses. The text library's warnings (a character no font
// has, text that does not fit) are appended to `warnings`, when given, as
// "shape 'ID': MESSAGE".
Scene DiagramScene(const diagram::Diagram& diagram, std::vector<std::string>* warnings = nullptr);

// The box a shape's label is laid out in, in the shape's unrotated frame:
// the engine's container. The classes that keep an `initial_rect` report
// their container at that first rectangle however the shape was moved or
// resized since; for them it is carried by the map of the first rectangle
// onto the current one, so the label moves and resizes with the shape.
CRect LabelBox(const diagram::Diagram& diagram, const std::string& id);

// Writes a picture to `path`, as WriteFileAtomically does (render.h).
void WritePicture(const std::filesystem::path& path, std::string_view bytes);

}  // namespace pavlshape::exporter

#endif
