#include "cli/svg.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace pavlshape::cli {
namespace {

struct Box {
  // An empty box has its limits reversed, so the first point added sets all four. It must not be
  // measured while empty. The 64-bit fields keep differences and margins of 32-bit coordinates
  // from overflowing.
  std::int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
  void Add(std::int64_t x, std::int64_t y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  // Two opposite corners are enough, and they may be reversed, because each goes through min and
  // max.
  void Add(const RECT& r) {
    Add(r.left, r.top);
    Add(r.right, r.bottom);
  }
};

// Six significant digits keep attributes short; a large value comes out in exponent form, which
// SVG accepts.
std::string Num(double v) {
  std::ostringstream s;
  s.precision(6);
  s << v;
  return s.str();
}

// An SVG rectangle must have a width and height of at least zero, and the
// engine's rectangles may be inside out (a mirrored host rectangle, a
// container of a flipped shape) or span more than 32 bits: the attributes
// are the normalised rectangle's, computed in 64 bits.
std::string RectAttributes(const RECT& r) {
  const std::int64_t x0 = std::min<std::int64_t>(r.left, r.right);
  const std::int64_t x1 = std::max<std::int64_t>(r.left, r.right);
  const std::int64_t y0 = std::min<std::int64_t>(r.top, r.bottom);
  const std::int64_t y1 = std::max<std::int64_t>(r.top, r.bottom);
  std::ostringstream s;
  s << "x=\"" << x0 << "\" y=\"" << y0 << "\" width=\"" << x1 - x0 << "\" height=\"" << y1 - y0 << '"';
  return s.str();
}

}  // namespace

// One pass over the input, so the ampersand of an inserted entity is not escaped again: "<" gives
// "&lt;" and not "&amp;lt;". Apostrophes pass unchanged, so attribute values must be put in double
// quotes.
std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string ViewSvg(const View& view, bool standalone) {
  const Snapshot& snap = *view.snap;
  Box box;
  box.Add(view.host_rect);
  box.Add(snap.container);
  for (const NodeRecord& n : snap.nodes) box.Add(n.x, n.y);
  for (const GlyphRecord& g : snap.glyphs) {
    box.Add(std::int64_t{g.x} - 5, std::int64_t{g.y} - 5);
    box.Add(std::int64_t{g.x} + 5, std::int64_t{g.y} + 5);
  }
  if (view.straight != nullptr) {
    for (const auto& sp : *view.straight) {
      for (const CPoint& p : sp) box.Add(p.x, p.y);
    }
  }
  const std::int64_t side = std::max<std::int64_t>({box.x1 - box.x0, box.y1 - box.y0, 1});
  const std::int64_t margin = side / 16 + 6;
  const std::int64_t vx = box.x0 - margin;
  const std::int64_t vy = box.y0 - margin;
  const std::int64_t vw = box.x1 - box.x0 + 2 * margin;
  const std::int64_t vh = box.y1 - box.y0 + 2 * margin;
  // One screen pixel in user units, so strokes look alike at every size.
  const double px = static_cast<double>(std::max(vw, vh)) / view.pixels;

  std::ostringstream s;
  s << "<svg";
  if (standalone) s << " xmlns=\"http://www.w3.org/2000/svg\"";
  if (view.placed) s << " x=\"" << view.x << "\" y=\"" << view.y << "\"";
  s << " width=\"" << view.pixels << "\" height=\"" << view.pixels << "\" viewBox=\"" << vx << ' ' << vy << ' ' << vw
    << ' ' << vh << "\">";
  // y' = (y0 + y1) - y maps the box onto itself, upside down.
  s << "<g transform=\"matrix(1 0 0 -1 0 " << (vy + vy + vh) << ")\">";
  s << "<rect class=\"frame\" " << RectAttributes(view.host_rect) << " fill=\"none\" stroke=\"#9aa0a6\" stroke-width=\""
    << Num(px) << "\"/>";
  // Subpaths are drawn in their order, consecutive ones of one style in one
  // path so that even-odd holes (a donut's) stay holes. Closed subpaths are
  // filled, darker where the attribute bit is set; open ones are strokes only,
  // since a fill would close them with an edge the shape does not have.
  for (std::size_t i = 0; i < snap.subpaths.size();) {
    const SubpathRecord& first = snap.subpaths[i];
    std::size_t j = i;
    while (j < snap.subpaths.size() && snap.subpaths[j].closed == first.closed &&
           snap.subpaths[j].attribute == first.attribute) {
      ++j;
    }
    Snapshot run = snap;
    run.subpaths.assign(snap.subpaths.begin() + static_cast<std::ptrdiff_t>(i),
                        snap.subpaths.begin() + static_cast<std::ptrdiff_t>(j));
    const std::string d = SvgPathData(run);
    i = j;
    if (d.empty()) continue;
    if (first.closed) {
      s << "<path class=\"outline" << (first.attribute ? " attribute" : "") << "\" d=\"" << d << "\" fill=\""
        << (first.attribute ? "#5b8cc0" : "#cfe3f7") << "\" fill-rule=\"evenodd\" stroke=\"#1a4d80\""
        << " stroke-width=\"" << Num(1.5 * px) << "\" stroke-linejoin=\"round\"/>";
    } else {
      s << "<path class=\"outline open" << (first.attribute ? " attribute" : "") << "\" d=\"" << d
        << "\" fill=\"none\" stroke=\"" << (first.attribute ? "#0d3a66" : "#1a4d80") << "\" stroke-width=\""
        << Num((first.attribute ? 3.0 : 1.5) * px) << "\" stroke-linejoin=\"round\"/>";
    }
  }
  s << "<rect class=\"container\" " << RectAttributes(snap.container)
    << " fill=\"none\" stroke=\"#2e7d32\" stroke-width=\"" << Num(px) << "\" stroke-dasharray=\"" << Num(4 * px) << ' '
    << Num(3 * px) << "\"/>";
  if (view.straight != nullptr) {
    s << "<g class=\"overlay\">";
    s << "<path class=\"straight\" d=\"" << SvgPolylineData(*view.straight)
      << "\" fill=\"none\" stroke=\"#d32f2f\" stroke-width=\"" << Num(px) << "\"/>";
    // Each control point, joined to the anchor it belongs to.
    std::ostringstream handles;
    std::ostringstream dots;
    for (const SubpathRecord& sp : snap.subpaths) {
      if (!snap.curve) break;
      for (unsigned int i = sp.first_node; i < sp.first_node + sp.node_count; ++i) {
        const NodeRecord& n = snap.nodes[i];
        if (n.kind != 3) continue;
        // Controls come in pairs: the first follows its anchor, the second precedes one.
        const bool after = i > sp.first_node && snap.nodes[i - 1].kind != 3;
        const NodeRecord& anchor = after ? snap.nodes[i - 1] : snap.nodes[i + 1];
        handles << " M" << anchor.x << ' ' << anchor.y << " L" << n.x << ' ' << n.y;
        dots << "<circle cx=\"" << n.x << "\" cy=\"" << n.y << "\" r=\"" << Num(2.5 * px) << "\"/>";
      }
    }
    if (handles.tellp() > 0) {
      s << "<path class=\"handles\" d=\"" << handles.str() << "\" fill=\"none\" stroke=\"#f57c00\" stroke-width=\""
        << Num(0.75 * px) << "\"/>";
      s << "<g class=\"controls\" fill=\"#f57c00\">" << dots.str() << "</g>";
    }
    if (view.outline != nullptr) {
      s << "<rect class=\"bounds\" " << RectAttributes(view.outline->Bounds())
        << " fill=\"none\" stroke=\"#8e24aa\" stroke-width=\"" << Num(px) << "\" stroke-dasharray=\"" << Num(2 * px)
        << ' ' << Num(2 * px) << "\"/>";
      s << "<g class=\"sites\" fill=\"#8e24aa\">";
      for (const Site& site : view.outline->Sites()) {
        s << "<rect x=\"" << Num(site.point.x - 3 * px) << "\" y=\"" << Num(site.point.y - 3 * px) << "\" width=\""
          << Num(6 * px) << "\" height=\"" << Num(6 * px) << "\" transform=\"rotate(45 " << site.point.x << ' '
          << site.point.y << ")\"><title>" << site.name << "</title></rect>";
      }
      s << "</g>";
    }
    s << "</g>";
  }
  for (const GlyphRecord& g : snap.glyphs) {
    s << "<rect class=\"glyph\" x=\"" << (std::int64_t{g.x} - 5) << "\" y=\"" << (std::int64_t{g.y} - 5)
      << "\" width=\"10\" height=\"10\" fill=\"#ffd54f\" stroke=\"#6d4c00\" stroke-width=\"" << Num(px) << "\"/>";
  }
  s << "</g></svg>";
  return s.str();
}

// A separate file needs the namespace declaration, hence standalone is true.
std::string SvgDocument(const View& view) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + ViewSvg(view, true) + "\n";
}

}  // namespace pavlshape::cli
