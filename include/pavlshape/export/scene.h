// The draw list: a plain, format-neutral description of one page that a
// diagram (or any host) converts into and the renderer draws to PNG, PDF or
// SVG. Coordinates are user units; y grows downward. The view box is mapped
// onto the page as SVG does by default: scaled uniformly to fit and centred
// ("xMidYMid meet"), so the PNG, the PDF and the SVG agree.
#ifndef PAVLSHAPE_EXPORT_SCENE_H
#define PAVLSHAPE_EXPORT_SCENE_H

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pavlshape/catalog/catalog.h"

namespace pavlshape::exporter {

// Bad input or a failed render or write. The message is one line that names
// what failed, e.g. "out/a.png: cannot write (Permission denied)".
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Straight (not premultiplied) sRGB colour; alpha 255 is opaque.
struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;
  friend bool operator==(const Color& x, const Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  friend bool operator!=(const Color& x, const Color& y) { return !(x == y); }
};

// "#rgb", "#rrggbb", "#rrggbbaa" (case-insensitive), "white", "black" or
// "transparent". Throws Error naming the text for anything else.
Color ParseColor(std::string_view text);
// "#rrggbb", or "#rrggbbaa" when not opaque.
std::string ColorText(const Color& color);

enum class FillRule { kNonZero, kEvenOdd };

// Subpaths of move, line, cubic and close. Every subpath starts with a move;
// a close joins back to that move's point, and a command after a close
// without a move of its own continues from there.
class Path {
 public:
  enum class Verb : std::uint8_t { kMove, kLine, kCubic, kClose };
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void CubicTo(double x1, double y1, double x2, double y2, double x, double y);
  void Close();
  bool empty() const { return verbs_.empty(); }
  const std::vector<Verb>& verbs() const { return verbs_; }
  // Two numbers per move or line, six per cubic, none per close.
  const std::vector<double>& coords() const { return coords_; }

 private:
  std::vector<Verb> verbs_;
  std::vector<double> coords_;
};

// SVG path data of a path: "M0 0 L10 0 C... Z", numbers in the shortest
// text that reads back as the same double (integers without a point).
std::string PathData(const Path& path);

// A filled and/or stroked path. No fill or no stroke leaves that part out;
// strokes join round and end square at the point (butt caps).
struct PathItem {
  Path path;
  FillRule fill_rule = FillRule::kEvenOdd;
  std::optional<Color> fill;
  std::optional<Color> stroke;
  double stroke_width = 1;  // user units, >= 0
};

struct Point {
  double x = 0;
  double y = 0;
};

enum class Arrowhead {
  kNone,
  kFilled,  // a filled triangle whose point is the end point
  kOpen,    // two strokes meeting at the end point
};

// An open polyline with optional arrowheads, as a connector is drawn. The
// line is shortened under a filled head so that its width does not poke out
// of the point. `arrow_length` 0 means 3 * stroke_width + 6.
struct PolylineItem {
  std::vector<Point> points;  // at least two
  Color stroke;
  double stroke_width = 1;
  Arrowhead start = Arrowhead::kNone;
  Arrowhead end = Arrowhead::kNone;
  double arrow_length = 0;
};

// Glyph ids of a font file at positions on the baseline, in the run's own
// frame; `transform` maps that frame into the scene (identity by default),
// for labels that rotate with their shape. Drawn through FreeType, so a PDF
// embeds a subset of the font and keeps the outlines as vectors; outlines
// are unhinted, so every format and scale shows the same shapes.
struct Glyph {
  std::uint32_t id = 0;
  double x = 0;
  double y = 0;
};
struct Matrix {
  // x' = xx * x + xy * y + x0; y' = yx * x + yy * y + y0
  double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
};
struct GlyphRun {
  std::string font_file;  // a TrueType/OpenType/Type 1 file FreeType reads
  int face_index = 0;     // the face in a collection (.ttc)
  double size = 12;       // em size, user units, > 0
  Color color;
  std::vector<Glyph> glyphs;
  Matrix transform;
};

using Item = std::variant<PathItem, PolylineItem, GlyphRun>;

struct ViewBox {
  double x = 0;
  double y = 0;
  double width = 0;  // > 0
  double height = 0;
};

struct Scene {
  double width = 0;  // page size at scale 1: pixels for PNG and SVG, points for PDF
  double height = 0;
  ViewBox view;                     // the user-unit area shown on the page
  std::optional<Color> background;  // none: transparent (PNG, SVG) or blank (PDF)
  std::vector<Item> items;          // drawn in order: later items on top
};

// Checks what the renderer relies on: finite numbers, positive page and view
// sizes, non-negative widths, paths that start with a move, polylines of two
// points or more, positive font sizes. Throws Error naming the first fault,
// e.g. "item 3: stroke width -1 is negative". Fonts are checked when drawn.
void Validate(const Scene& scene);

// How a catalogue shape is painted: closed runs filled (attribute runs with
// `attribute_fill`) and outlined, open runs stroked only. The defaults are
// the gallery's colours and widths.
struct ShapeStyle {
  Color fill{0xcf, 0xe3, 0xf7, 255};
  Color attribute_fill{0x5b, 0x8c, 0xc0, 255};
  Color stroke{0x1a, 0x4d, 0x80, 255};
  Color attribute_stroke{0x0d, 0x3a, 0x66, 255};  // open subpaths with the attribute bit
  double stroke_width = 1.5;
  double attribute_stroke_width = 3;  // open subpaths with the attribute bit
};

// The subpaths of one run: consecutive subpaths sharing the closed flag and
// the attribute bit, [first, last) indices into snap.subpaths.
struct SubpathRun {
  std::size_t first = 0;
  std::size_t last = 0;
  bool closed = false;
  bool attribute = false;
};
std::vector<SubpathRun> Runs(const catalog::Snapshot& snap);

// The outline of the given subpaths, segment for segment what
// catalog::SvgPathData gives for them (lines, the engine's cubics, a close
// on closed subpaths), each point mapped by `to_scene` (engine coordinates
// by default).
Path SubpathsPath(const catalog::Snapshot& snap, std::size_t first, std::size_t last, const Matrix& to_scene = {});

// The shape as the gallery paints it: one item per run, in order, closed
// runs even-odd within the run, so holes stay holes and a run of another
// attribute paints over the one before it. `to_scene` places the engine's
// coordinates in the scene (a diagram's rotation, or FlipY); stroke widths
// are scene units and are not scaled by it.
std::vector<PathItem> ShapeItems(const catalog::Snapshot& snap, const ShapeStyle& style = {},
                                 const Matrix& to_scene = {});

// The gallery's orientation: the engine's y grows toward the rectangle's
// bottom field and "up" shapes point that way, so this mirrors about the
// rectangle's horizontal centre line, mapping the rectangle onto itself,
// and what points up for the host points up on the page.
Matrix FlipY(const CRect& rect);

}  // namespace pavlshape::exporter

#endif
