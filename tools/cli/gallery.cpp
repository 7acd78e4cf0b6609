/*
 * Runs catalogue entries through the live shape calls and turns the results into an HTML page, an
 * overview sheet and one SVG file per shape. WriteGallery picks the variants for an entry, Draw
 * builds a fresh shape for each one and captures it in a Picture, and a View pointing into that
 * Picture is rendered. Card and sheet markup grow side by side in the same loop and reach the disk
 * only after the last entry, so a shape that fails midway leaves some per-shape files but no new
 * page. PlacePlayground supplies the link prefix for the cards and therefore has to run first.
 */
#include "cli/gallery.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "cli/output.h"
#include "cli/render.h"
#include "cli/svg.h"
#include "pavlshape/catalog/catalog.h"

namespace pavlshape::cli {
namespace {

// The values index kCaptions in Draw, so a new variant needs its caption at the same position
// there.
enum class Variant { kDefault, kMinimum, kMaximum, kTallDragged, kMirrored };

// The card that shows how a shape answers a host: a tall rectangle, and its
// first handle dragged halfway toward the centre.
const CRect kTallRect(0, 0, 120, 200);

// One drawn variant. A View keeps pointers into it, so it has to outlive the ViewSvg calls that
// use them. The outline is optional only because the struct is created before the shape has run:
// Draw has filled it by the time it returns.
struct Picture {
  const char* caption;
  CRect host_rect;
  Snapshot snap;
  std::vector<std::vector<CPoint>> straight;
  std::optional<Outline> outline;  // bounds and sites for the overlay
};

// The limits come from the Description here, whereas the lettered setters in MoveAdjustments ask
// the live shape for theirs.
void SetGlyphPercentTo(CLiveShape& shape, const GlyphAdjustment& g, bool to_max) {
  shape.SetGlyphPercent(g.glyph, g.axis, to_max ? g.max : g.min);
}

// The percents a two-adjustment model couples (Y's maximum is X, X's
// minimum is Y) settle after a second pass.
// Families adjusted only through glyph percents store them unclamped and size
// at the next resize; the caller resizes to the same rectangle afterwards.
void MoveAdjustments(CLiveShape& shape, const Description& d, bool to_max) {
  // One present letter is enough to choose the lettered setters. The glyph percents are used only
  // when no letter is present, so a shape is never moved through both.
  bool lettered = false;
  for (const Adjustment& a : d.adjustments) lettered = lettered || a.present;
  if (!lettered) {
    for (const GlyphAdjustment& g : d.glyph_axes) SetGlyphPercentTo(shape, g, to_max);
    return;
  }
  // The limits are read again before each setter because an earlier one may have moved them. Say X
  // is 0.3 with its own maximum at 0.5, and Y is visited first: pass one sets Y to 0.3 and then X
  // to 0.5, and pass two finds Y's maximum at 0.5 and takes it there.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Adjustment& a : d.adjustments) {
      if (!a.present) continue;
      SetPercent(shape, a.letter, to_max ? GetPercentMax(shape, a.letter) : GetPercentMin(shape, a.letter));
    }
  }
}

// Every call makes its own shape, so the adjustments of one variant cannot leak into the next. The
// flip-honour bit is set before Initialize, while drags and percents are applied to the
// initialised shape. Throws when Initialize does not return 1, which ends the whole gallery run.
Picture Draw(const Entry& entry, const Description& d, Variant variant) {
  static const char* const kCaptions[] = {"as constructed", "minimum", "maximum", "tall, glyph 0 dragged",
                                          "mirrored, flip-honour on"};
  Picture p{kCaptions[static_cast<int>(variant)], DefaultRect(), {}, {}, {}};
  std::unique_ptr<CLiveShape> shape = entry.make(false);
  if (variant == Variant::kMirrored) {
    shape->SetFlipHonour(true);
    const CRect r = DefaultRect();
    // Both axes are swapped: 0,0,240,160 becomes 240,160,0,0, with left above right and top above
    // bottom.
    p.host_rect = CRect(r.right, r.bottom, r.left, r.top);
  }
  if (variant == Variant::kTallDragged) {
    p.host_rect = kTallRect;
    // Without a glyph nothing gets dragged below, so the caption must not claim a drag.
    if (d.glyphs == 0) p.caption = "tall rectangle";
  }
  // The shape is given the address of a copy, so p.host_rect still holds the signed rectangle when
  // the outline, the view and the playground link need it.
  CRect rect = p.host_rect;
  if (shape->Initialize(&rect) != 1) throw std::runtime_error(std::string(entry.name) + ": Initialize failed");
  if (variant == Variant::kTallDragged && d.glyphs > 0) {
    CPoint* glyphs = nullptr;
    shape->GetGlyphPts(&glyphs);
    // The centre is 60,100, and the target is the midpoint between it and the glyph: a glyph at
    // 30,200 is dragged to 45,150.
    const CPoint centre((kTallRect.left + kTallRect.right) / 2, (kTallRect.top + kTallRect.bottom) / 2);
    CPoint to((glyphs[0].x + centre.x) / 2, (glyphs[0].y + centre.y) / 2);
    // A glyph already at the centre would be dragged onto itself and the picture would show no
    // change, so it is moved to 80,120 instead.
    if (to == glyphs[0]) to = CPoint(to.x + 20, to.y + 20);
    shape->DragGlyph(0, &to);
  }
  if (variant == Variant::kMinimum || variant == Variant::kMaximum) {
    MoveAdjustments(*shape, d, variant == Variant::kMaximum);
    CRect again = p.host_rect;
    shape->AdjustShape(&again);  // setters do not render
  }
  // Captured after the last host call and before the return, which destroys the shape.
  p.snap = Capture(*shape);
  p.straight = StraightForm(*shape);
  p.outline = Outline::Of(*shape, p.host_rect);
  return p;
}

// A small swatch for the legend, drawn with the same colours as the cards.
std::string Swatch(const std::string& body) {
  // The body is inserted as it stands, so it must be valid SVG markup drawn within the 28 by 18
  // box.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"28\" height=\"18\" viewBox=\"0 0 28 18\">" + body +
         "</svg>";
}

// The two toggles work without script. The ~ selector matches only later siblings, so both
// checkboxes must stay ahead of main and under the same parent, and their ids and the class names
// must match the markup written below.
const char kStyle[] = R"(
body{font-family:sans-serif;margin:1.5em;color:#202124;background:#fafafa}
h1{font-size:1.4em;margin:0 0 .3em}
.legend{display:flex;flex-wrap:wrap;gap:.4em 1.4em;margin:.8em 0;font-size:.9em}
.legend span{display:inline-flex;align-items:center;gap:.4em}
main{display:flex;flex-wrap:wrap;gap:1em}
.card{background:#fff;border:1px solid #dadce0;border-radius:6px;padding:.6em .8em}
.card h2{font-size:1em;margin:0}
.card h2 a{color:inherit}
.meta{font-size:.8em;color:#5f6368;margin:.2em 0 .4em}
.views{display:flex;gap:.4em}
figure{margin:0;text-align:center}
figcaption{font-size:.75em;color:#5f6368}
.overlay{display:none}
#overlay:checked ~ main .overlay{display:inline}
.flip{display:none}
#flip:checked ~ main .flip{display:block}
.toggle-note{font-size:.85em;color:#5f6368;margin:.2em 0 .6em 1.6em;max-width:60em}
)";

}  // namespace

std::string PlacePlayground(const std::string& dir, const std::filesystem::path& installed) {
  namespace fs = std::filesystem;
  // For a gallery in out/gallery the staged page is looked for at out/web/playground/index.html.
  // The .. is resolved in the path text, since the file system could not step through a folder
  // that does not exist.
  const fs::path root(dir);
  std::error_code error;
  // Lexically: the gallery folder need not exist yet.
  if (fs::is_regular_file((fs::absolute(root, error) / kStagedPlayground).lexically_normal(), error)) {
    return kStagedPlayground;
  }
  // Having no playground is a normal outcome: the empty string makes WriteGallery leave the links
  // out. A probe that fails counts as not found.
  if (installed.empty() || !fs::is_regular_file(installed / "playground" / "index.html", error)) return "";
  // This call resets the error code, so the test further down sees only a failure to create or
  // copy, not what the probes left behind.
  fs::create_directories(root, error);
  if (!error) {
    // The whole installed folder is copied, not just the page. Overwriting lets a second run into
    // the same folder refresh the copy; without that option an existing file would be an error.
    fs::copy(installed, root / "web", fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
  }
  if (error)
    throw std::runtime_error("cannot copy the playground into " + (root / "web").string() + ": " + error.message());
  return "web/playground/index.html";
}

GalleryResult WriteGallery(const std::string& dir, const std::string& playground_page) {
  const auto start = std::chrono::steady_clock::now();
  namespace fs = std::filesystem;
  const fs::path root(dir);
  // One readable line for the user, not the library's exception text.
  std::error_code error;
  // Creating the cards folder creates the gallery folder above it as well.
  fs::create_directories(root / "cards", error);
  if (error) {
    const bool file = fs::exists(root) && !fs::is_directory(root);
    throw std::runtime_error("cannot write the gallery into " + dir + ": " +
                             (file ? std::string("it is a file, not a directory") : error.message()));
  }

  const std::vector<Entry>& entries = Catalog();
  std::ostringstream cards;
  std::ostringstream sheet;
  constexpr int kColumns = 10;
  constexpr int kCell = 150;
  constexpr int kLabel = 34;
  // Rounds up so that a partly filled last row gets its space: 23 entries give (23 + 9) / 10 = 3
  // rows, and a sheet of 1500 by 552.
  const int rows = static_cast<int>((entries.size() + kColumns - 1) / kColumns);
  sheet << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
        << kColumns * kCell << "\" height=\"" << rows * (kCell + kLabel) << "\">"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>"
        << "<g font-family=\"sans-serif\" font-size=\"10\" fill=\"#202124\" text-anchor=\"middle\">";

  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const Description d = Describe(e);
    std::vector<Variant> variants{Variant::kDefault};
    // A shape without adjustments would look the same at both limits, so it gets three pictures
    // instead of five.
    if (d.HasAdjustments()) {
      variants.push_back(Variant::kMinimum);
      variants.push_back(Variant::kMaximum);
    }
    variants.push_back(Variant::kTallDragged);
    variants.push_back(Variant::kMirrored);

    const std::string glyphs = std::to_string(d.glyphs) + (d.glyphs == 1 ? " glyph" : " glyphs");
    // Each card opens its shape in the playground, when there is one.
    const std::string playground = playground_page.empty() ? "" : playground_page + "#shape=" + e.name;
    cards << "<section class=\"card\" id=\"" << XmlEscape(e.name) << "\"><h2>";
    if (playground.empty()) {
      cards << XmlEscape(e.name);
    } else {
      cards << "<a href=\"" << XmlEscape(playground) << "\" title=\"open in the playground\">" << XmlEscape(e.name)
            << "</a>";
    }
    // The note is left out when its first character is the terminator, so an entry without one
    // needs an empty string, not a null pointer.
    cards << "</h2>"
          << "<p class=\"meta\">" << XmlEscape(e.class_name) << " · type " << e.type << " · " << XmlEscape(e.family)
          << ".h · " << glyphs << " · " << (d.curve ? "curve" : "straight") << " · " << XmlEscape(AdjustmentSummary(d))
          << (*e.note != '\0' ? " · " + XmlEscape(e.note) : "") << "</p><div class=\"views\">";
    for (Variant v : variants) {
      const Picture p = Draw(e, d, v);
      View view;
      view.snap = &p.snap;
      view.host_rect = p.host_rect;
      view.straight = &p.straight;
      view.outline = &*p.outline;
      view.pixels = 170;
      // The pictures the playground can reproduce link to it: as constructed and mirrored.
      std::string link;
      // The mirrored link extends the plain one to #shape=NAME&rect=240,160,0,0&flip=1. The
      // remaining variants keep an empty link and are drawn without an anchor.
      if (v == Variant::kDefault) link = playground;
      if (v == Variant::kMirrored && !playground.empty()) {
        const CRect& r = p.host_rect;
        link = playground + "&rect=" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
               std::to_string(r.right) + "," + std::to_string(r.bottom) + "&flip=1";
      }
      cards << (v == Variant::kMirrored ? "<figure class=\"flip\">" : "<figure>");
      // Escaping is needed here because the mirrored link joins its parts with a bare &, which may
      // not stand in an attribute.
      if (!link.empty()) cards << "<a href=\"" << XmlEscape(link) << "\">";
      cards << ViewSvg(view, true);
      if (!link.empty()) cards << "</a>";
      cards << "<figcaption>" << p.caption << "</figcaption></figure>";
      // The default picture also serves the per-shape file and the sheet, so the shape is not run
      // again for them. Both use copies of the view without the straight form.
      if (v == Variant::kDefault) {
        View file_view = view;
        file_view.straight = nullptr;
        file_view.pixels = 320;
        WriteFile(root / "cards" / (std::string(e.name) + ".svg"), SvgDocument(file_view));
        View cell = file_view;
        // Cells are filled row by row. Entry 23 lands in column 3 of row 2, at x 455 and y 368;
        // its name is centred at x 525 on y 522 and its type on y 536, inside the row that ends at
        // 552.
        cell.pixels = kCell - 10;
        cell.placed = true;
        cell.x = static_cast<int>(i % kColumns) * kCell + 5;
        cell.y = static_cast<int>(i / kColumns) * (kCell + kLabel);
        sheet << ViewSvg(cell, false) << "<text x=\"" << cell.x + cell.pixels / 2 << "\" y=\"" << cell.y + kCell + 4
              << "\">" << XmlEscape(e.name) << "</text><text x=\"" << cell.x + cell.pixels / 2 << "\" y=\""
              << cell.y + kCell + 18 << "\" fill=\"#5f6368\">" << e.type << "</text>";
      }
    }
    cards << "</div></section>\n";
  }
  sheet << "</g></svg>\n";

  std::ostringstream page;
  // The prose and the legend repeat the rectangles and colours as literal text, so a change to
  // kTallRect, for example, has to be made here too.
  page << "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\"><head><meta charset=\"utf-8\"/>"
       << "<title>pavlshape gallery</title><style>" << kStyle << "</style></head><body>\n"
       << "<h1>pavlshape shape gallery</h1><p>" << entries.size()
       << " shapes, each on the rectangle 0,0,240,160 as constructed and at its minimum and maximum adjustments,"
          " then on the tall rectangle 0,0,120,200 with its glyph 0 dragged halfway toward the centre, as a user"
          " would. The y axis points up, as in the host: an up arrow points up.</p>\n"
       << "<input type=\"checkbox\" id=\"flip\"/><label for=\"flip\"> also show each shape on the mirrored"
          " rectangle 240,160,0,0 with the flip-honour bit set</label>\n<p class=\"toggle-note\">What the bit does:"
          " a host that mirrors a shape passes a rectangle whose left exceeds its right (or top its bottom). Without"
          " the flip-honour bit the shape works on the normalised rectangle and looks the same either way. With the"
          " bit set (SetFlipHonour(true)) it keeps the signed width and height, so the adjustment sizes change sign"
          " and many shapes come out inside out or reach outside their frame. That is the geometry the bit asks"
          " for, not a fault.</p>\n"
       << "<input type=\"checkbox\" id=\"overlay\"/><label for=\"overlay\"> overlay the straight (flattened) form,"
          " the Bezier control points, the tight bounds and the connection sites</label>\n<div class=\"legend\">"
       << "<span>" << Swatch("<rect x=\"2\" y=\"2\" width=\"24\" height=\"14\" fill=\"#cfe3f7\" stroke=\"#1a4d80\"/>")
       << "outline</span><span>"
       << Swatch("<rect x=\"2\" y=\"2\" width=\"24\" height=\"14\" fill=\"#5b8cc0\" stroke=\"#1a4d80\"/>")
       << "closed subpath with its attribute bit set</span><span>"
       << Swatch("<path d=\"M2 14 L14 4 L26 14\" fill=\"none\" stroke=\"#1a4d80\"/>")
       << "open subpath (not filled)</span><span>"
       << Swatch("<path d=\"M2 14 L14 4 L26 14\" fill=\"none\" stroke=\"#0d3a66\" stroke-width=\"3\"/>")
       << "open subpath with its attribute bit set</span><span>"
       << Swatch("<rect x=\"2\" y=\"2\" width=\"24\" height=\"14\" fill=\"none\" stroke=\"#9aa0a6\"/>")
       << "host rectangle</span><span>"
       << Swatch(
              "<rect x=\"2\" y=\"2\" width=\"24\" height=\"14\" fill=\"none\" stroke=\"#2e7d32\" "
              "stroke-dasharray=\"4 3\"/>")
       << "container rectangle</span><span>"
       << Swatch("<rect x=\"9\" y=\"4\" width=\"10\" height=\"10\" fill=\"#ffd54f\" stroke=\"#6d4c00\"/>")
       << "glyph hit square (10 x 10)</span><span>"
       << Swatch("<path d=\"M2 14 L10 4 L18 12 L26 4\" fill=\"none\" stroke=\"#d32f2f\"/>")
       << "straight form (overlay)</span><span>"
       << Swatch("<path d=\"M4 14 L14 4\" stroke=\"#f57c00\"/><circle cx=\"14\" cy=\"4\" r=\"2.5\" fill=\"#f57c00\"/>")
       << "control point and its anchor (overlay)</span><span>"
       << Swatch(
              "<rect x=\"2\" y=\"2\" width=\"24\" height=\"14\" fill=\"none\" stroke=\"#8e24aa\" "
              "stroke-dasharray=\"2 2\"/>")
       << "tight bounds of the outline (overlay)</span><span>"
       << Swatch("<rect x=\"10\" y=\"5\" width=\"8\" height=\"8\" fill=\"#8e24aa\" transform=\"rotate(45 14 9)\"/>")
       << "connection site: top, right, bottom, left, a callout's tip (overlay)</span></div>\n<main>\n"
       << cards.str() << "</main></body></html>\n";

  GalleryResult result;
  result.page = (root / "index.html").string();
  result.overview = (root / "gallery.svg").string();
  WriteFile(result.page, page.str());
  WriteFile(result.overview, sheet.str());
  result.cards = entries.size();
  // Handed back so that the caller can tell from an empty string that the cards carry no links.
  result.playground = playground_page;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

}  // namespace pavlshape::cli
