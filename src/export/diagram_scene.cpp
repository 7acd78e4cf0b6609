/*
 * Turns a diagram into a scene, the draw list that the renderer paints. DiagramScene derives one
 * value, flip, from the view box and hands it to the helpers, which replace y by flip - y. Shapes
 * go in first, each followed by its label, and connectors last, so later entries paint over
 * earlier ones. Colour strings are resolved on the way, and an unknown one throws and ends the
 * conversion. LabelBox stands apart from that path and reports where a shape's text container
 * lies.
 */
#include "pavlshape/export/diagram_scene.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "pavlshape/export/render.h"
#include "pavlshape/text/label.h"

namespace pavlshape::exporter {
namespace {

struct Named {
  const char* name;
  std::uint32_t rgb;
};

// The CSS colour keywords, sorted by name for a binary search.
constexpr Named kNamed[] = {
    {"aliceblue", 0xf0f8ff},
    {"antiquewhite", 0xfaebd7},
    {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff},
    {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4},
    {"black", 0x000000},
    {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff},
    {"blueviolet", 0x8a2be2},
    {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887},
    {"cadetblue", 0x5f9ea0},
    {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e},
    {"coral", 0xff7f50},
    {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc},
    {"crimson", 0xdc143c},
    {"cyan", 0x00ffff},
    {"darkblue", 0x00008b},
    {"darkcyan", 0x008b8b},
    {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b},
    {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00},
    {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a},
    {"darkseagreen", 0x8fbc8f},
    {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f},
    {"darkslategrey", 0x2f4f4f},
    {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493},
    {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700},
    {"goldenrod", 0xdaa520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xadff2f},
    {"grey", 0x808080},
    {"honeydew", 0xf0fff0},
    {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082},
    {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5},
    {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2},
    {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3},
    {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0},
    {"lime", 0x00ff00},
    {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6},
    {"magenta", 0xff00ff},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd},
    {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa},
    {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5},
    {"navajowhite", 0xffdead},
    {"navy", 0x000080},
    {"oldlace", 0xfdf5e6},
    {"olive", 0x808000},
    {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500},
    {"orangered", 0xff4500},
    {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98},
    {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9},
    {"peru", 0xcd853f},
    {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f},
    {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072},
    {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c},
    {"teal", 0x008080},
    {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},
    {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5},
    {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
};

// The label colour the diagram's SVG uses.
constexpr Color kLabelColor{0x10, 0x2a, 0x43, 255};

// The product sends a point through b first: its offset is b's offset carried through a's linear
// part, plus a's own.
Matrix Multiply(const Matrix& a, const Matrix& b) {  // a after b
  Matrix m;
  m.xx = a.xx * b.xx + a.xy * b.yx;
  m.xy = a.xx * b.xy + a.xy * b.yy;
  m.yx = a.yx * b.xx + a.yy * b.yx;
  m.yy = a.yx * b.xy + a.yy * b.yy;
  m.x0 = a.xx * b.x0 + a.xy * b.y0 + a.x0;
  m.y0 = a.yx * b.x0 + a.yy * b.y0 + a.y0;
  return m;
}

// Turns by `degrees` about (cx, cy), +x toward +y, as the diagram turns a shape.
Matrix Rotation(double degrees, double cx, double cy) {
  // Counted in quarter turns, so 270 gives 3 and 45 gives 0.5. Whole counts take the table, since
  // sin and cos would leave tiny residues where a 0 belongs.
  const double q = degrees / 90;
  double s, c;
  if (q == std::floor(q)) {
    // Quarter turns exactly, as the diagram's own frame does.
    const long long k = ((static_cast<long long>(q) % 4) + 4) % 4;
    // Sines of 0, 90, 180 and 270 degrees; the cosine is the next entry. For -90 degrees q is -1,
    // k becomes 3, s is -1 and c is 0.
    const double table[4] = {0, 1, 0, -1};
    s = table[k];
    c = table[(k + 1) % 4];
  } else {
    const double r = degrees * (3.14159265358979323846 / 180);
    s = std::sin(r);
    c = std::cos(r);
  }
  Matrix m;
  m.xx = c;
  m.xy = -s;
  m.yx = s;
  m.yy = c;
  // The offset is the centre minus the turned centre, which keeps (cx, cy) fixed. A quarter turn
  // about (10, 20) gives x0 = 30 and y0 = 10, and (10, 20) maps to itself.
  m.x0 = cx - c * cx + s * cy;
  m.y0 = cy - s * cx - c * cy;
  return m;
}

// Mirrors y about the line y = axis / 2.
Matrix MirrorY(double axis) { return Matrix{1, 0, 0, -1, 0, axis}; }

double Unit(text::Fixed v) { return static_cast<double>(v) / text::kOne; }

// Adds at most one path item per run of the geometry. No rotation is applied to the coordinates
// here, unlike in AddLabel.
void AddShape(Scene& scene, const diagram::Diagram& d, const std::string& id, double flip) {
  const diagram::ShapeState& st = d.shape(id);
  const diagram::ShapeGeometry& geo = d.geometry(id);
  const std::optional<Color> fill = DiagramColor(st.style.fill);
  const std::optional<Color> stroke = DiagramColor(st.style.stroke);
  for (const diagram::PathRun& run : geo.runs) {
    PathItem item;
    for (const std::vector<diagram::Segment>& sub : run.subpaths) {
      if (sub.empty()) continue;
      item.path.MoveTo(sub.front().p[0].x, flip - sub.front().p[0].y);
      for (const diagram::Segment& s : sub) {
        if (s.curve) {
          item.path.CubicTo(s.p[1].x, flip - s.p[1].y, s.p[2].x, flip - s.p[2].y, s.p[3].x, flip - s.p[3].y);
        } else {
          item.path.LineTo(s.p[3].x, flip - s.p[3].y);
        }
      }
      if (run.closed) item.path.Close();
    }
    if (item.path.empty()) continue;
    item.fill_rule = FillRule::kEvenOdd;
    // An open run is never filled. In a closed one, run.attribute selects the stroke colour as the
    // fill in place of the shape's own.
    if (run.closed) item.fill = run.attribute ? stroke : fill;
    item.stroke = stroke;
    item.stroke_width = st.style.stroke_width;
    // Both colours are none, so there is nothing to paint with. A transparent colour is still a
    // value and keeps the item.
    if (!item.fill && !item.stroke) continue;
    scene.items.emplace_back(std::move(item));
  }
}

// The label laid out in the container (y down, as text runs), mirrored about
// the container's centre so that it reads upright once the page mirrors y,
// turned with the shape about its rectangle's centre.
void AddLabel(Scene& scene, const diagram::Diagram& d, const std::string& id, double flip,
              std::vector<std::string>* warnings) {
  const diagram::ShapeState& st = d.shape(id);
  if (st.label.text.empty()) return;
  // The diagram lays labels out in the shape's frame, mirrored about the
  // rectangle's middle so that they read upright in the picture's flipped
  // y; mirrored back here, the scene's matrix turns glyph shapes and
  // positions alike.
  const text::Layout& layout = d.LabelLayout(id);
  if (warnings != nullptr) {
    for (const text::Warning& w : layout.warnings) warnings->push_back("shape '" + id + "': " + w.message);
  }
  // The sum of the edges, so that axis - y swaps top and bottom and keeps the middle: edges 100
  // and 200 give 300, and 150 maps to 150.
  const double axis = static_cast<double>(st.rect.top) + st.rect.bottom;
  const double rx = (static_cast<double>(st.rect.left) + st.rect.right) / 2;
  const double ry = (static_cast<double>(st.rect.top) + st.rect.bottom) / 2;
  // Read from right to left: undo the label's mirroring, turn about the rectangle's centre, then
  // flip to the page. The two mirrorings cancel, so glyphs come out turned but not reversed.
  const Matrix to_scene = Multiply(MirrorY(flip), Multiply(Rotation(st.rotation, rx, ry), MirrorY(axis)));
  // A glyph wholly outside the clip box is left out; the scene has no clip,
  // so one cut by its edge is drawn whole.
  const double clip_l = Unit(layout.clip.left), clip_r = Unit(layout.clip.right);
  // Mirroring swaps the edges, so the layout's bottom gives the top here: with axis 300, a clip
  // from 110 to 180 becomes 120 to 190.
  const double clip_t = axis - Unit(layout.clip.bottom), clip_b = axis - Unit(layout.clip.top);
  const double asc = Unit(layout.ascender), desc = Unit(layout.descender);
  for (const text::Line& line : layout.lines) {
    const double base = axis - Unit(line.baseline);
    // base - asc is the line's upper edge and base - desc its lower one. A line that merely
    // touches the clip box is dropped.
    if (base - asc >= clip_b || base - desc <= clip_t) continue;
    for (const text::Run& run : line.runs) {
      GlyphRun out;
      out.font_file = layout.fonts.at(run.font);
      out.size = Unit(layout.size);
      out.color = kLabelColor;
      out.transform = to_scene;
      for (const text::Glyph& g : run.glyphs) {
        const double x = Unit(g.x);
        // Judged by advance width, not by ink: with the clip starting at 10, a glyph at 4 with
        // advance 6 ends at 10 and is left out.
        if (x + Unit(g.advance) <= clip_l || x >= clip_r) continue;
        out.glyphs.push_back(Glyph{g.id, x, axis - Unit(g.y)});
      }
      if (!out.glyphs.empty()) scene.items.emplace_back(std::move(out));
    }
  }
}

// Fewer than two points make no line, and a stroke of none drops the arrowheads too, since they
// take the line's colour.
void AddConnector(Scene& scene, const diagram::ConnectorState& c, double flip) {
  if (c.points.size() < 2) return;
  const std::optional<Color> stroke = DiagramColor(c.style.stroke);
  if (!stroke) return;
  PolylineItem line;
  for (const CPoint& p : c.points) line.points.push_back(Point{static_cast<double>(p.x), flip - p.y});
  line.stroke = *stroke;
  line.stroke_width = c.style.stroke_width;
  auto head = [](diagram::Arrowhead a) {
    return a == diagram::Arrowhead::kTriangle ? Arrowhead::kFilled : Arrowhead::kNone;
  };
  // The heads are just marked here; LowerPolyline builds their outlines and shortens the line.
  // Width 1 gives them a length of 10, in place of that function's default of 9.
  line.start = head(c.style.start);
  line.end = head(c.style.end);
  // The head's length in the diagram's own SVG.
  line.arrow_length = 8 + 2 * c.style.stroke_width;
  scene.items.emplace_back(std::move(line));
}

}  // namespace

// Resolves a colour string by its form: the two keywords, then #rgb or #rrggbb, then the name
// table. Matching is case-sensitive, so red is found while Red throws, as does an empty string.
std::optional<Color> DiagramColor(std::string_view text) {
  if (text == "none") return std::nullopt;
  if (text == "transparent") return Color{0, 0, 0, 0};
  if (!text.empty() && text[0] == '#') {
    if (text.size() == 4 || text.size() == 7) return ParseColor(text);
    throw Error("colour '" + std::string(text) + "': expected #rgb or #rrggbb");
  }
  const Named* end = std::end(kNamed);
  const Named* it =
      std::lower_bound(std::begin(kNamed), end, text, [](const Named& n, std::string_view t) { return n.name < t; });
  if (it == end || it->name != text) throw Error("colour '" + std::string(text) + "' is not a colour name");
  // Each cast keeps the low byte of the shifted value: 0xffa500 gives 255, 165 and 0.
  return Color{static_cast<std::uint8_t>(it->rgb >> 16), static_cast<std::uint8_t>(it->rgb >> 8),
               static_cast<std::uint8_t>(it->rgb), 255};
}

// Gives the text container in diagram coordinates, without the shape's rotation. When no first
// rectangle is recorded, the geometry's own container is used.
CRect LabelBox(const diagram::Diagram& d, const std::string& id) {
  const diagram::ShapeState& st = d.shape(id);
  CRect box = d.geometry(id).container_rect;
  if (st.adjustments.initial_rect) {
    // The container as the map of the first rectangle onto the current one
    // carries it: the identity for a shape still where it was made.
    const CRect& from = *st.adjustments.initial_rect;
    const CRect& to = st.rect;
    auto map = [](double v, double f0, double f1, double t0, double t1) {
      // Maps [f0, f1] linearly onto [t0, t1]: with 0..100 moved to 50..250, 10 becomes 50 + 10 *
      // 200 / 100 = 70. A first rectangle without extent has no scale, so the value is just
      // shifted.
      return f1 == f0 ? v - f0 + t0 : t0 + (v - f0) * (t1 - t0) / (f1 - f0);
    };
    box = CRect(static_cast<std::int32_t>(std::lround(map(box.left, from.left, from.right, to.left, to.right))),
                static_cast<std::int32_t>(std::lround(map(box.top, from.top, from.bottom, to.top, to.bottom))),
                static_cast<std::int32_t>(std::lround(map(box.right, from.left, from.right, to.left, to.right))),
                static_cast<std::int32_t>(std::lround(map(box.bottom, from.top, from.bottom, to.top, to.bottom))));
  }
  // A current rectangle with crossed edges reverses the map and leaves left beyond right or top
  // beyond bottom; this puts them in order.
  box.NormalizeRect();
  return box;
}

Scene DiagramScene(const diagram::Diagram& d, std::vector<std::string>* warnings) {
  const CRect b = d.Bounds();
  const std::int64_t w = std::int64_t{b.right} - b.left, h = std::int64_t{b.bottom} - b.top;
  // A twentieth of the longer side plus 10, in integers: 400 by 200 gives 30 and a view of 460 by
  // 260. Empty bounds still give 20 by 20, a size that MapView can divide by.
  const std::int64_t margin = std::max<std::int64_t>(w, h) / 20 + 10;
  Scene scene;
  scene.view = ViewBox{static_cast<double>(b.left - margin), static_cast<double>(b.top - margin),
                       static_cast<double>(w + 2 * margin), static_cast<double>(h + 2 * margin)};
  scene.width = scene.view.width;
  scene.height = scene.view.height;
  scene.background = Color{255, 255, 255, 255};
  // y' = flip - y maps the view box onto itself, upside down.
  const double flip = 2 * scene.view.y + scene.view.height;
  // If the bounds in that example run from y 100 to 300, the view starts at 70, flip is 2 * 70 +
  // 260 = 400, and 100 and 300 trade places.
  for (const std::string& id : d.ShapeIds()) {
    AddShape(scene, d, id, flip);
    AddLabel(scene, d, id, flip, warnings);
  }
  for (const std::string& id : d.ConnectorIds()) AddConnector(scene, d.connector(id), flip);
  return scene;
}

void WritePicture(const std::filesystem::path& path, std::string_view bytes) { WriteFileAtomically(path, bytes); }

}  // namespace pavlshape::exporter
