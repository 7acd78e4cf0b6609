/*
 * Turns a snapshot's subpaths into styled path items, checks scenes before use, and converts
 * colours to and from text. ShapeItems drives the conversion: Runs groups neighbouring subpaths
 * that share a style, and SubpathsPath maps each group's nodes through a matrix into one Path.
 * Validate works on a complete Scene and throws Error at the first bad value, naming the item by
 * its index. The colour functions stand apart from both and share no state with them.
 */
#include "pavlshape/export/scene.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace pavlshape::exporter {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Default stream formatting keeps six significant digits, so 1234567 reads 1.23457e+06. That suits
// the error messages built here, not output that must keep its precision.
std::string Num(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

void CheckFinite(double v, const std::string& where) {
  if (!std::isfinite(v)) throw Error(where + ": a coordinate is not a finite number");
}

void CheckWidth(double w, const std::string& where) {
  // Tested before the sign because a NaN compares false with 0 and would pass the next check.
  if (!std::isfinite(w)) throw Error(where + ": stroke width is not a finite number");
  if (w < 0) throw Error(where + ": stroke width " + Num(w) + " is negative");
}

}  // namespace

// Names and the # forms are matched exactly, without trimming; hex digits may be in either case.
// Alpha is 255 unless the text gives one.
Color ParseColor(std::string_view text) {
  if (text == "white") return Color{255, 255, 255, 255};
  if (text == "black") return Color{0, 0, 0, 255};
  if (text == "transparent") return Color{0, 0, 0, 0};
  const std::size_t n = text.size();
  bool hex = n > 1 && text[0] == '#' && (n == 4 || n == 7 || n == 9);
  for (std::size_t i = 1; hex && i < n; ++i) hex = HexDigit(text[i]) >= 0;
  if (!hex) {
    // Quotes at most 32 characters, so a huge input cannot swell the message.
    throw Error("colour \"" + std::string(text.substr(0, 32)) +
                "\": expected #rgb, #rrggbb, #rrggbbaa, white, black or transparent");
  }
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1])); };
  if (n == 4) {
    // Multiplying by 17 repeats the digit: 8 gives 136, which is 0x88, so #8af equals #88aaff.
    auto one = [&](std::size_t i) { return static_cast<std::uint8_t>(HexDigit(text[i]) * 17); };
    return Color{one(1), one(2), one(3), 255};
  }
  return Color{byte(1), byte(3), byte(5), n == 9 ? byte(7) : std::uint8_t{255}};
}

std::string ColorText(const Color& c) {
  // Room for the longest form: #, eight digits and the terminating zero.
  char buf[10];
  if (c.a == 255) {
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  } else {
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
  }
  return buf;
}

// Verbs and coordinates live in separate arrays, so a reader must consume two numbers per move or
// line, six per cubic and none per close to stay in step.
void Path::MoveTo(double x, double y) {
  verbs_.push_back(Verb::kMove);
  coords_.insert(coords_.end(), {x, y});
}

void Path::LineTo(double x, double y) {
  verbs_.push_back(Verb::kLine);
  coords_.insert(coords_.end(), {x, y});
}

void Path::CubicTo(double x1, double y1, double x2, double y2, double x, double y) {
  verbs_.push_back(Verb::kCubic);
  coords_.insert(coords_.end(), {x1, y1, x2, y2, x, y});
}

void Path::Close() { verbs_.push_back(Verb::kClose); }

void Validate(const Scene& scene) {
  const double sizes[] = {scene.width, scene.height, scene.view.width, scene.view.height};
  for (double v : sizes) {
    if (!std::isfinite(v) || v <= 0) {
      throw Error("page " + Num(scene.width) + "x" + Num(scene.height) + ", view box " + Num(scene.view.width) + "x" +
                  Num(scene.view.height) + ": sizes must be finite and positive");
    }
  }
  if (!std::isfinite(scene.view.x) || !std::isfinite(scene.view.y)) throw Error("view box origin is not finite");
  for (std::size_t i = 0; i < scene.items.size(); ++i) {
    const std::string where = "item " + std::to_string(i);
    const Item& item = scene.items[i];
    if (const auto* p = std::get_if<PathItem>(&item)) {
      if (!p->path.empty() && p->path.verbs().front() != Path::Verb::kMove) {
        throw Error(where + ": the path does not start with a move");
      }
      for (double v : p->path.coords()) CheckFinite(v, where);
      CheckWidth(p->stroke_width, where);
    } else if (const auto* l = std::get_if<PolylineItem>(&item)) {
      // Also guarantees that a first and a last segment exist.
      if (l->points.size() < 2) throw Error(where + ": a polyline needs two points or more");
      for (const Point& pt : l->points) {
        CheckFinite(pt.x, where);
        CheckFinite(pt.y, where);
      }
      CheckWidth(l->stroke_width, where);
      if (!std::isfinite(l->arrow_length) || l->arrow_length < 0) {
        throw Error(where + ": arrow length must be finite and >= 0");
      }
    } else {
      // The last alternative is assumed here; a new Item type needs its own branch above, or
      // std::get throws std::bad_variant_access.
      const auto& g = std::get<GlyphRun>(item);
      if (!std::isfinite(g.size) || g.size <= 0) throw Error(where + ": font size must be finite and positive");
      if (g.face_index < 0) throw Error(where + ": face index is negative");
      if (g.glyphs.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw Error(where + ": too many glyphs in one run");
      }
      for (const Glyph& gl : g.glyphs) {
        CheckFinite(gl.x, where);
        CheckFinite(gl.y, where);
      }
      const Matrix& m = g.transform;
      for (double v : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}) CheckFinite(v, where);
      // Rejects only a determinant of exactly zero, such as xx=2, yx=4, xy=1, yy=2; a merely tiny
      // one passes.
      if (m.xx * m.yy - m.xy * m.yx == 0) throw Error(where + ": the transform is not invertible");
    }
  }
}

// Splits the subpaths into maximal half-open ranges [first, last) in their original order. With
// (closed, attribute) pairs (1,0), (1,0), (1,1), (1,0) the ranges are 0-2, 2-3 and 3-4: equal
// styles that are not adjacent stay apart, which preserves drawing order.
std::vector<SubpathRun> Runs(const catalog::Snapshot& snap) {
  std::vector<SubpathRun> runs;
  const auto& sps = snap.subpaths;
  for (std::size_t i = 0; i < sps.size();) {
    // Starting at i makes the first comparison match itself, so j always ends past i and the outer
    // loop advances.
    std::size_t j = i;
    while (j < sps.size() && sps[j].closed == sps[i].closed && sps[j].attribute == sps[i].attribute) ++j;
    runs.push_back(SubpathRun{i, j, sps[i].closed, sps[i].attribute});
    i = j;
  }
  return runs;
}

Path SubpathsPath(const catalog::Snapshot& snap, std::size_t first, std::size_t last, const Matrix& m) {
  Path path;
  auto x = [&](const catalog::NodeRecord* n) { return m.xx * n->x + m.xy * n->y + m.x0; };
  auto y = [&](const catalog::NodeRecord* n) { return m.yx * n->x + m.yy * n->y + m.y0; };
  for (std::size_t s = first; s < last && s < snap.subpaths.size(); ++s) {
    const catalog::SubpathRecord& sp = snap.subpaths[s];
    if (sp.node_count == 0) continue;
    // The engine lists a cubic as two control nodes then its end anchor.
    const catalog::NodeRecord* control1 = nullptr;
    const catalog::NodeRecord* control2 = nullptr;
    int controls = 0;
    for (unsigned int i = sp.first_node; i < sp.first_node + sp.node_count; ++i) {
      const catalog::NodeRecord& node = snap.nodes[i];
      // The first node opens the subpath whatever its kind, which keeps a move at the front as
      // Validate requires.
      if (i == sp.first_node) {
        path.MoveTo(x(&node), y(&node));
        continue;
      }
      if (node.kind == 3) {
        // Keeps the latest two controls in order; controls with no anchor after them are dropped.
        control1 = control2;
        control2 = &node;
        ++controls;
        continue;
      }
      // An end anchor with fewer than two controls before it falls through to a straight line.
      if (node.kind == 2 && controls >= 2) {
        path.CubicTo(x(control1), y(control1), x(control2), y(control2), x(&node), y(&node));
      } else if (node.kind == 0) {
        path.MoveTo(x(&node), y(&node));
      } else {
        path.LineTo(x(&node), y(&node));
      }
      controls = 0;
    }
    if (sp.closed) path.Close();
  }
  return path;
}

// Mirrors y within the rectangle as y' = top + bottom - y: with top 10 and bottom 50, 10 maps to
// 50 and 20 to 40. Widening before the sum avoids integer overflow.
Matrix FlipY(const CRect& rect) {
  return Matrix{1, 0, 0, -1, 0, static_cast<double>(rect.top) + static_cast<double>(rect.bottom)};
}

std::vector<PathItem> ShapeItems(const catalog::Snapshot& snap, const ShapeStyle& style, const Matrix& to_scene) {
  std::vector<PathItem> items;
  for (const SubpathRun& run : Runs(snap)) {
    PathItem item;
    item.path = SubpathsPath(snap, run.first, run.last, to_scene);
    if (item.path.empty()) continue;
    // All subpaths of a run share one path, so under even-odd a closed one nested in another cuts
    // a hole.
    item.fill_rule = FillRule::kEvenOdd;
    // On a closed run the attribute selects only the fill; on an open run it selects stroke and
    // width, and the fill keeps its PathItem default.
    if (run.closed) {
      item.fill = run.attribute ? style.attribute_fill : style.fill;
      item.stroke = style.stroke;
      item.stroke_width = style.stroke_width;
    } else {
      item.stroke = run.attribute ? style.attribute_stroke : style.stroke;
      item.stroke_width = run.attribute ? style.attribute_stroke_width : style.stroke_width;
    }
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace pavlshape::exporter
