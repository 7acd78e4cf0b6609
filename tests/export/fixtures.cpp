/*
 * Turns catalogue shapes into scenes ready for export. A shape is laid out in a session, captured
 * as a snapshot, then converted by ShapeItems into path items that are moved into the scene. Both
 * scene builders flip y within the shape's own rectangle, so bounds and painted items must use the
 * same rectangle. The grid adds glyph runs and connectors to the same item list, cell by cell.
 */
#include "fixtures.h"

#include <cairo-ft.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "pavlshape/catalog/session.h"

namespace pavlshape::exporter::fixtures {
namespace {

// Throws with the entry's name when the rectangle is refused, so a failing fixture tells which
// shape caused it. The session ends here; callers work from the snapshot alone.
catalog::Snapshot Shape(const catalog::Entry& entry, bool straight, const CRect& rect) {
  catalog::Session session(entry, straight, false);
  if (!session.Initialize(rect)) throw std::runtime_error(std::string(entry.name) + ": Initialize refused");
  return catalog::Capture(session.shape());
}

}  // namespace

Scene ShapeCard(const catalog::Entry& entry, bool straight, int pixels) {
  const CRect rect = catalog::DefaultRect();
  const catalog::Snapshot snap = Shape(entry, straight, rect);
  // With top 0 and bottom 160, a node at y 40 lands at 120. The bounds below need this flip to
  // agree with FlipY(rect), or the view would frame the wrong area.
  const double mirror = static_cast<double>(rect.top) + rect.bottom;  // the gallery's flip
  double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const catalog::NodeRecord& n : snap.nodes) {
    x0 = std::min<double>(x0, n.x);
    y0 = std::min<double>(y0, mirror - n.y);
    x1 = std::max<double>(x1, n.x);
    y1 = std::max<double>(y1, mirror - n.y);
  }
  // The floor of 1 keeps a shape without extent from giving a zero side. A side of 160 gives a
  // margin of 16.
  const double side = std::max({x1 - x0, y1 - y0, 1.0});
  const double margin = side / 16 + 6;
  Scene scene;
  scene.width = scene.height = pixels;
  scene.view = ViewBox{x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin};
  scene.background = Color{255, 255, 255, 255};
  // Strokes of about 1.5 pixels whatever the shape's size, as the gallery draws them.
  ShapeStyle style;
  // View units per pixel along the longer side: a 282-unit view on 564 pixels gives 0.5, so a
  // 1.5-pixel stroke is 0.75 units wide.
  const double px = std::max(scene.view.width, scene.view.height) / pixels;
  style.stroke_width = 1.5 * px;
  style.attribute_stroke_width = 3 * px;
  for (PathItem& item : ShapeItems(snap, style, FlipY(rect))) scene.items.emplace_back(std::move(item));
  return scene;
}

GlyphRun Label(const std::string& text, double size, double x, double y) {
  // The glyph lookup and advances cairo takes from the font; the text
  // library's shaping is not needed for a fixture of plain Latin text.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  // If the font cannot be opened, the throw leaves this static uninitialized and the next call
  // tries again.
  static cairo_font_face_t* face = [] {
    // Opened once; the face lives for the process.
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face ft = nullptr;
    if (FT_New_Face(library, kFont, 0, &ft) != 0) throw std::runtime_error(std::string(kFont) + ": cannot read");
    return cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
  }();
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  // Without hinting, advances are not rounded to whole pixels. The options must be set before the
  // scaled font is fetched.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  // Given a null array, cairo allocates the glyphs, hence cairo_glyph_free below. The scaled font
  // belongs to the context and is not released here.
  cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), x, y, text.data(), static_cast<int>(text.size()), &glyphs,
                                   &count, nullptr, nullptr, nullptr);
  GlyphRun run;
  run.font_file = kFont;
  run.size = size;
  run.color = Color{0x20, 0x20, 0x20, 255};
  for (int i = 0; i < count; ++i) {
    run.glyphs.push_back(Glyph{static_cast<std::uint32_t>(glyphs[i].index), glyphs[i].x, glyphs[i].y});
  }
  cairo_glyph_free(glyphs);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return run;
}

Scene GridDiagram(int count, std::size_t first, int pixels) {
  const auto& catalog = catalog::Catalog();
  // Nearly square grid: 5 shapes give 3 columns and 2 rows. The minimum of 1 keeps a count of 0
  // from dividing by zero.
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count))));
  const int rows = (count + columns - 1) / columns;
  const int cell_w = 200, cell_h = 160;
  Scene scene;
  scene.view = ViewBox{0, 0, double(columns * cell_w), double(rows * cell_h)};
  scene.width = pixels;
  scene.height = std::ceil(pixels * scene.view.height / scene.view.width);
  scene.background = Color{255, 255, 255, 255};
  ShapeStyle style;
  for (int i = 0; i < count; ++i) {
    // Wraps round, so a count beyond the catalogue's end repeats entries from its start.
    const catalog::Entry& entry = catalog[(first + static_cast<std::size_t>(i)) % catalog.size()];
    const int cx = (i % columns) * cell_w, cy = (i / columns) * cell_h;
    const CRect rect(cx + 30, cy + 20, cx + 170, cy + 110);
    for (PathItem& item : ShapeItems(Shape(entry, false, rect), style, FlipY(rect))) {
      scene.items.emplace_back(std::move(item));
    }
    scene.items.emplace_back(Label("#" + std::to_string(i), 12, cx + 30, cy + 130));
    scene.items.emplace_back(Label(entry.name, 11, cx + 30, cy + 146));
    // No connector leaves the last column or the last shape: with 5 shapes, only 0, 1 and 3 have
    // one.
    if (i % columns + 1 < columns && i + 1 < count) {
      PolylineItem line;
      // Runs from the right edge at mid-height, steps up 10 and stops 2 units short of the next
      // rectangle, whose left edge is at cx + 230.
      line.points = {{double(cx + 170), double(cy + 65)},
                     {double(cx + 185), double(cy + 65)},
                     {double(cx + 185), double(cy + 55)},
                     {double(cx + 228), double(cy + 55)}};
      line.stroke = Color{0x44, 0x44, 0x44, 255};
      line.stroke_width = 1.5;
      line.end = Arrowhead::kFilled;
      scene.items.emplace_back(std::move(line));
    }
  }
  return scene;
}

}  // namespace pavlshape::exporter::fixtures
