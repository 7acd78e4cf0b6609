/*
 * Reads a live shape into a plain Snapshot and writes snapshots out as SVG path text or JSON.
 * CaptureOutline works out how the node list divides into subpaths and trailing midpoints, and
 * Capture adds the glyphs and the container. The SVG and JSON writers then rely on those subpath
 * records instead of asking the shape again. ShapeJson also builds an Outline from the live shape,
 * so the snapshot and the shape passed to it must be in the same state.
 */
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

#include "catalog/capture_p.h"
#include "catalog/text_p.h"
#include "pavlshape/catalog/catalog.h"
#include "pavlshape/catalog/geometry.h"

namespace pavlshape::catalog {
namespace {

using json = nlohmann::ordered_json;

// Node counts the smart render gives a subpath of `size` converter points.
unsigned int CurveNodes(unsigned int size) { return size > 2 ? size - 2 : 0; }
// For 15 converter points there are 13 nodes (a start and four groups of three) and (15 - 3) / 3 =
// 4 midpoints, one per group. The guard keeps the unsigned subtraction from wrapping for short
// subpaths.
unsigned int CurveMidpoints(unsigned int size) { return size > 2 ? (size - 3) / 3 : 0; }

json Number(float value) { return PercentNumber(value); }

json RectJson(const RECT& r) {
  return json{{"left", r.left}, {"top", r.top}, {"right", r.right}, {"bottom", r.bottom}};
}

// The mask keeps the index inside the table for any input; 7, for example, reads as "control".
const char* KindName(unsigned kind) {
  static const char* const kNames[] = {"move", "line", "curve", "control"};
  return kNames[kind & 3u];
}

// Objects and arrays that fit on a line stay on one line; larger ones get one
// member per line. Keeps node lists readable and diffs small.
void Pretty(const json& j, int depth, std::string& out) {
  // The limit counts the indent but not a member's key, which the caller has already written, so a
  // line can run past 100. At depth 2 a value of up to 96 characters stays flat.
  std::string flat = j.dump();
  if (!j.is_structured() || j.empty() || flat.size() + static_cast<std::size_t>(depth) * 2 <= 100) {
    out += flat;
    return;
  }
  const std::string pad(static_cast<std::size_t>(depth + 1) * 2, ' ');
  const bool object = j.is_object();
  out += object ? "{\n" : "[\n";
  bool first = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out += pad;
    // Dumping the key as a JSON string quotes and escapes it.
    if (object) out += json(it.key()).dump() + ": ";
    Pretty(it.value(), depth + 1, out);
  }
  out += "\n" + std::string(static_cast<std::size_t>(depth) * 2, ' ') + (object ? "}" : "]");
}

std::string PrettyText(const json& j) {
  std::string out;
  Pretty(j, 0, out);
  out += "\n";
  return out;
}

// Writes every adjustment it is given, so callers pass only those present. An empty list gives {}
// rather than null, and the ordered JSON type keeps the letters in list order.
json AdjustmentsJson(const std::vector<Adjustment>& adjustments) {
  json out = json::object();
  for (const Adjustment& a : adjustments) {
    const char letter[2] = {a.letter, '\0'};
    out[letter] = json{{"value", Number(a.value)}, {"min", Number(a.min)}, {"max", Number(a.max)}};
  }
  return out;
}

// Path text is made at every step of an interactive drag, so without
// iostreams (much slower, in the WebAssembly build above all).
void AppendInt(std::string& out, std::int32_t v) {
  // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room. It
  // writes no terminator, hence the append up to r.ptr.
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// `command` then "x y".
void AppendPoint(std::string& out, const char* command, std::int32_t x, std::int32_t y) {
  out += command;
  AppendInt(out, x);
  out += ' ';
  AppendInt(out, y);
}

}  // namespace

std::string FloatText(float value) { return detail::ShortestText(value); }

double PercentNumber(float value) { return std::strtod(FloatText(value).c_str(), nullptr); }

// The description only decides which letters appear; values and bounds are read from the live
// shape. It must therefore describe the shape's own class.
std::vector<Adjustment> CurrentAdjustments(CLiveShape& shape, const Description& d) {
  std::vector<Adjustment> out;
  for (const Adjustment& a : d.adjustments) {
    if (!a.present) continue;
    out.push_back(Adjustment{a.letter, true, GetPercent(shape, a.letter), GetPercentMin(shape, a.letter),
                             GetPercentMax(shape, a.letter)});
  }
  return out;
}

namespace detail {

// Expects a fresh Snapshot: nodes and subpaths are appended, and curve is only ever set to true.
// The arrays the shape returns are copied and not freed here, unlike those in StraightForm.
void CaptureOutline(CLiveShape& shape, Snapshot& s, bool with_raw) {
  tagPOINT* points = nullptr;
  NODETYPE* flags = nullptr;
  const unsigned int n = shape.GetShape(&points, &flags);
  CPoint* raw = nullptr;
  const unsigned int t = shape.GetShape(&raw);
  unsigned int* sizes = nullptr;
  const unsigned int count = shape.GetSubpathNum(&sizes);
  if (with_raw && raw != nullptr) s.raw.assign(raw, raw + t);

  std::vector<unsigned int> sz;
  // With fewer than two reported sizes, all the converter points count as a single subpath.
  if (count >= 2 && sizes != nullptr) {
    sz.assign(sizes, sizes + count);
  } else if (t > 0) {
    sz.push_back(t);
  }

  s.nodes.reserve(n);
  for (unsigned int i = 0; i < n && points != nullptr && flags != nullptr; ++i) {
    const NODETYPE& f = flags[i];
    std::uint8_t byte = 0;
    static_assert(sizeof byte == sizeof f, "NODETYPE is one byte");
    // Copies the flag byte whole, so the record keeps its raw value beside the decoded fields.
    std::memcpy(&byte, &f, 1);
    s.nodes.push_back(
        NodeRecord{points[i].x, points[i].y, byte, f.kind, f.continuity, f.closed != 0, f.subpathAttribute != 0});
  }

  // Which layout the node list has: the smart render's curve or straight
  // layout, or the plain rectangle's (its first subpath, straight, no midpoints).
  unsigned int curve_total = 0;
  unsigned int straight_total = 0;
  // Each total is the node count that layout would produce. A single subpath of 5 points gives 5
  // nodes and 4 midpoints, 9 in all, in the straight layout; one of 15 gives 13 + 4 = 17 in the
  // curve layout.
  for (unsigned int f : sz) {
    curve_total += CurveNodes(f) + CurveMidpoints(f);
    straight_total += f + (f > 0 ? f - 1 : 0);
  }
  unsigned int first = 0;
  // The curve layout needs both the shape's curve flag and a matching count, and is tried first,
  // so it wins if both totals fit.
  if (shape.HasCurve() != 0 && n == curve_total) {
    s.curve = true;
    for (unsigned int f : sz) {
      // Subpaths' nodes lie one after another with all midpoints behind them, so `first` ends up
      // where the midpoints start.
      s.subpaths.push_back(SubpathRecord{f, first, CurveNodes(f), false, false});
      first += CurveNodes(f);
    }
  } else if (n == straight_total) {
    for (unsigned int f : sz) {
      s.subpaths.push_back(SubpathRecord{f, first, f, false, false});
      first += f;
    }
  } else if (n > 0) {
    // Neither layout fits, so the whole list is one subpath and no node counts as a midpoint.
    s.subpaths.push_back(SubpathRecord{sz.empty() ? n : sz[0], 0, n, false, false});
    first = n;
  }
  s.midpoints_start = first;
  for (SubpathRecord& sp : s.subpaths) {
    // A curve subpath of two or fewer points has no nodes, and its first_node may lie past the end
    // of the list.
    if (sp.node_count == 0) continue;
    sp.closed = s.nodes[sp.first_node].closed;
    sp.attribute = s.nodes[sp.first_node].attribute;
  }
}

}  // namespace detail

// Complete snapshot: the outline with its raw converter points, then every glyph with one axis
// record per degree of freedom, and the container rectangle.
Snapshot Capture(CLiveShape& shape) {
  Snapshot s{};
  detail::CaptureOutline(shape, s, true);
  CPoint* glyphs = nullptr;
  const unsigned int g = shape.GetGlyphPts(&glyphs);
  for (unsigned int i = 0; i < g && glyphs != nullptr; ++i) {
    GlyphRecord r{glyphs[i].x, glyphs[i].y, shape.GetGlyphDof(static_cast<int>(i)), {}};
    for (int axis = 0; axis < r.dof; ++axis) {
      const int gi = static_cast<int>(i);
      r.axes.push_back(GlyphAxis{shape.GetGlyphPercent(gi, axis), shape.GetGlyphPercentMin(gi, axis),
                                 shape.GetGlyphPercentMax(gi, axis)});
    }
    s.glyphs.push_back(std::move(r));
  }
  shape.GetContainerRect(&s.container);
  return s;
}

// The converter hands over both arrays, so they are copied into the result and then released here
// with ShapeFree.
std::vector<std::vector<CPoint>> StraightForm(CLiveShape& shape) {
  CPoint* points = nullptr;
  unsigned int* sizes = nullptr;
  unsigned int count = 0;
  shape._ConvertToPolyPolyline(&points, &sizes, &count);
  std::vector<std::vector<CPoint>> out;
  if (points != nullptr && sizes != nullptr) {
    // `at` is the running start of each subpath: sizes 4 and 3 take points 0 to 3 and 4 to 6.
    std::size_t at = 0;
    for (unsigned int i = 0; i < count; ++i) {
      out.emplace_back(points + at, points + at + sizes[i]);
      at += sizes[i];
    }
  }
  ShapeFree(points);
  ShapeFree(sizes);
  return out;
}

// A negative `which` takes every subpath, 1 those with the attribute set, and any other value
// those without it.
std::string SvgPathData(const Snapshot& snap, int which) {
  std::string d;
  d.reserve(snap.nodes.size() * 12);  // about a point's text each
  for (const SubpathRecord& sp : snap.subpaths) {
    if (sp.node_count == 0) continue;
    if (which >= 0 && sp.attribute != (which == 1)) continue;
    // The last two control points since the previous anchor.
    const NodeRecord* control1 = nullptr;
    const NodeRecord* control2 = nullptr;
    int controls = 0;
    // Stops at node_count, so the midpoints after the subpaths are never drawn.
    for (unsigned int i = sp.first_node; i < sp.first_node + sp.node_count; ++i) {
      const NodeRecord& node = snap.nodes[i];
      if (i == sp.first_node) {
        AppendPoint(d, d.empty() ? "M" : " M", node.x, node.y);
        continue;
      }
      if (node.kind == 3) {
        // Keeps the latest two controls by shifting. The pointers are not cleared at an anchor;
        // the count alone says whether they belong to the current piece.
        control1 = control2;
        control2 = &node;
        ++controls;
        continue;
      }
      // A start at 0 0, controls 0 5 and 5 10 and a curve node at 10 10 give "M0 0 C0 5 5 10 10
      // 10". A curve node with fewer than two controls becomes a line, which also keeps control1
      // from being null here.
      if (node.kind == 2 && controls >= 2) {
        AppendPoint(d, " C", control1->x, control1->y);
        AppendPoint(d, " ", control2->x, control2->y);
        AppendPoint(d, " ", node.x, node.y);
      } else {
        AppendPoint(d, node.kind == 0 ? " M" : " L", node.x, node.y);
      }
      controls = 0;
    }
    if (sp.closed) d += " Z";
  }
  return d;
}

// Each subpath is an open run of lines: no Z is written, so closing it depends on the points
// themselves. An empty subpath writes nothing.
std::string SvgPolylineData(const std::vector<std::vector<CPoint>>& subpaths) {
  std::string d;
  for (const auto& sp : subpaths) {
    for (std::size_t i = 0; i < sp.size(); ++i)
      AppendPoint(d, i == 0 ? (d.empty() ? "M" : " M") : " L", sp[i].x, sp[i].y);
  }
  return d;
}

std::string CatalogJson() {
  json out = json::array();
  for (const Entry& e : Catalog()) {
    const Description d = Describe(e);
    // A new shape in its default state, so the values listed are the defaults.
    std::unique_ptr<CLiveShape> shape = e.make(false);
    json entry{{"type", e.type},
               {"class", e.class_name},
               {"name", e.name},
               {"family", e.family},
               {"construct", e.construct == Construct::kDefault ? "default" : "with-type"},
               {"glyphs", d.glyphs},
               {"curve", d.curve},
               {"adjustments", AdjustmentsJson(CurrentAdjustments(*shape, d))}};
    json glyph_axes = json::array();
    for (const GlyphAdjustment& g : d.glyph_axes) {
      glyph_axes.push_back(json{{"glyph", g.glyph},
                                {"axis", g.axis},
                                {"value", Number(g.value)},
                                {"min", Number(g.min)},
                                {"max", Number(g.max)}});
    }
    entry["glyph_adjustments"] = std::move(glyph_axes);
    // An empty note is left out; the pointer itself must not be null.
    if (*e.note != '\0') entry["note"] = e.note;
    out.push_back(std::move(entry));
  }
  return PrettyText(out);
}

std::string ShapeJson(const RenderContext& context, const Snapshot& snap, CLiveShape& shape) {
  // Outline::Of throws for a shape without segments, so it is called only when some subpath has
  // nodes.
  const bool drawn = std::any_of(snap.subpaths.begin(), snap.subpaths.end(),
                                 [](const SubpathRecord& sp) { return sp.node_count > 0; });
  const std::optional<Outline> outline =
      drawn ? std::optional<Outline>(Outline::Of(shape, context.rect)) : std::nullopt;
  // Describe builds a default shape just to learn which letters the class uses; the numbers come
  // from the live shape.
  return detail::ShapeJson(context, snap, CurrentAdjustments(shape, Describe(*context.entry)),
                           outline ? &*outline : nullptr);
}

std::string detail::ShapeJson(const RenderContext& context, const Snapshot& snap,
                              const std::vector<Adjustment>& adjustments, const Outline* outline) {
  const Entry& e = *context.entry;
  json nodes = json::array();
  // Includes the midpoints; readers separate them with midpoints_start.
  for (const NodeRecord& n : snap.nodes) {
    nodes.push_back(json{{"x", n.x},
                         {"y", n.y},
                         {"kind", KindName(n.kind)},
                         {"continuity", n.continuity == 1   ? "smooth"
                                        : n.continuity == 0 ? "cusp"
                                                            : "other"},
                         {"closed", n.closed},
                         {"attribute", n.attribute ? 1 : 0},
                         {"flags", n.flags}});
  }
  json subpaths = json::array();
  for (const SubpathRecord& sp : snap.subpaths) {
    subpaths.push_back(json{{"size", sp.size},
                            {"first_node", sp.first_node},
                            {"node_count", sp.node_count},
                            {"closed", sp.closed},
                            {"attribute", sp.attribute ? 1 : 0}});
  }
  json raw = json::array();
  for (const CPoint& p : snap.raw) raw.push_back(json::array({p.x, p.y}));
  json glyphs = json::array();
  for (const GlyphRecord& g : snap.glyphs) {
    json axes = json::array();
    for (const GlyphAxis& a : g.axes) {
      axes.push_back(json{{"percent", Number(a.percent)}, {"min", Number(a.min)}, {"max", Number(a.max)}});
    }
    const detail::HitSquare hit = detail::HitSquareOf(g.x, g.y);
    glyphs.push_back(json{{"x", g.x},
                          {"y", g.y},
                          {"hit", json::array({hit.left, hit.top, hit.right, hit.bottom})},
                          {"dof", g.dof},
                          {"axes", std::move(axes)}});
  }
  json out{{"name", e.name},
           {"class", e.class_name},
           {"type", e.type},
           {"family", e.family},
           {"calls", context.calls},
           {"straight", context.straight},
           {"flip_honour", context.flip_honour},
           {"rect", RectJson(context.rect)},
           {"curve", snap.curve},
           {"adjustments", AdjustmentsJson(adjustments)},
           {"container", RectJson(snap.container)},
           {"subpaths", std::move(subpaths)},
           {"midpoints_start", snap.midpoints_start},
           {"nodes", std::move(nodes)},
           {"raw_points", std::move(raw)},
           {"glyphs", std::move(glyphs)}};
  // Written only when calls were left out, so a missing member means none were.
  if (context.calls_omitted > 0) out["calls_omitted"] = context.calls_omitted;
  // Host geometry, null for a shape without an outline.
  json bounds, repaint, sites;
  if (outline != nullptr) {
    bounds = RectJson(outline->Bounds());
    repaint = RectJson(outline->RepaintBounds());
    // Becomes an array before the loop, so an outline without sites gives [] while a shape without
    // an outline keeps null.
    sites = json::array();
    for (const Site& site : outline->Sites()) {
      sites.push_back(json{{"name", site.name}, {"x", site.point.x}, {"y", site.point.y}});
    }
  }
  out["bounds"] = std::move(bounds);
  out["repaint_bounds"] = std::move(repaint);
  out["sites"] = std::move(sites);
  return PrettyText(out);
}

}  // namespace pavlshape::catalog
