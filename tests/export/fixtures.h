// Scenes built from catalogue shapes for the exporter's tests and
// benchmarks: one shape on a card, and a labelled grid diagram.
#ifndef PAVLSHAPE_TESTS_EXPORT_FIXTURES_H
#define PAVLSHAPE_TESTS_EXPORT_FIXTURES_H

#include <string>

#include "pavlshape/catalog/catalog.h"
#include "pavlshape/export/scene.h"

namespace pavlshape::exporter::fixtures {

// The font the fixtures' labels use.
inline const char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The entry's shape at the default rectangle (curve form, or its straight
// form), painted in the gallery's style on a white square page of `pixels`.
Scene ShapeCard(const catalog::Entry& entry, bool straight, int pixels);

// One line of text as a glyph run: the font's own glyphs and advances,
// unshaped, starting at (x, y) on the baseline.
GlyphRun Label(const std::string& text, double size, double x, double y);

// `count` catalogue shapes in a grid (starting at catalogue entry `first`),
// each with a two-line label, joined by arrowed connectors to the next
// shape in their row; page width `pixels`, white background.
Scene GridDiagram(int count, std::size_t first, int pixels);

}  // namespace pavlshape::exporter::fixtures

#endif
