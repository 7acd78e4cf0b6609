#include "cli/diagram_cmd.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "cli/svg.h"

namespace pavlshape::cli {
namespace {

std::string Num(double v) {
  std::ostringstream s;
  s.precision(10);
  s << (v == 0 ? 0.0 : v);
  return s.str();
}

// One subpath run of a snapshot as path data, in the shape's own frame.
std::string RunData(const catalog::Snapshot& snap, std::size_t first, std::size_t last) {
  catalog::Snapshot run = snap;
  run.subpaths.assign(snap.subpaths.begin() + static_cast<std::ptrdiff_t>(first),
                      snap.subpaths.begin() + static_cast<std::ptrdiff_t>(last));
  return catalog::SvgPathData(run);
}

void DrawShape(std::ostringstream& s, const diagram::Diagram& d, const std::string& id) {
  const diagram::ShapeState& st = d.shape(id);
  const catalog::Snapshot snap = d.Capture(id);
  const double cx = (static_cast<double>(st.rect.left) + st.rect.right) / 2;
  const double cy = (static_cast<double>(st.rect.top) + st.rect.bottom) / 2;
  s << "<g class=\"shape\" id=\"" << XmlEscape(id) << "\"";
  if (st.rotation != 0) s << " transform=\"rotate(" << Num(st.rotation) << ' ' << Num(cx) << ' ' << Num(cy) << ")\"";
  s << ">";
  const std::string fill = XmlEscape(st.style.fill);
  const std::string stroke = XmlEscape(st.style.stroke);
  const std::string width = Num(st.style.stroke_width);
  // Consecutive subpaths alike in closed bit and attribute form one path, so
  // that even-odd holes stay holes; the attribute's parts are drawn in the
  // stroke colour.
  for (std::size_t i = 0; i < snap.subpaths.size();) {
    const catalog::SubpathRecord& first = snap.subpaths[i];
    std::size_t j = i;
    while (j < snap.subpaths.size() && snap.subpaths[j].closed == first.closed &&
           snap.subpaths[j].attribute == first.attribute) {
      ++j;
    }
    const std::string data = RunData(snap, i, j);
    i = j;
    if (data.empty()) continue;
    s << "<path d=\"" << data << "\" fill=\"" << (first.closed ? (first.attribute ? stroke : fill) : "none")
      << "\" fill-rule=\"evenodd\" stroke=\"" << stroke << "\" stroke-width=\"" << width
      << "\" stroke-linejoin=\"round\"/>";
  }
  if (!st.label.text.empty()) {
    const CRect& c = snap.container;
    const double x = (static_cast<double>(c.left) + c.right) / 2, y = (static_cast<double>(c.top) + c.bottom) / 2;
    // Upright again inside the picture's flipped y axis.
    s << "<text transform=\"matrix(1 0 0 -1 " << Num(x) << ' ' << Num(y)
      << ")\" text-anchor=\"middle\" dominant-baseline=\"central\" font-family=\"DejaVu Sans, sans-serif\" "
         "font-size=\"14\" fill=\"#102a43\">"
      << XmlEscape(st.label.text) << "</text>";
  }
  s << "</g>";
}

void Arrowhead(std::ostringstream& s, const CPoint& tip, const CPoint& from, double width, const std::string& colour) {
  const double dx = static_cast<double>(tip.x) - from.x, dy = static_cast<double>(tip.y) - from.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (len == 0) return;
  const double ux = dx / len, uy = dy / len, size = 8 + 2 * width;
  const double bx = tip.x - ux * size, by = tip.y - uy * size;
  s << "<path d=\"M" << tip.x << ' ' << tip.y << " L" << Num(bx - uy * size / 2) << ' ' << Num(by + ux * size / 2)
    << " L" << Num(bx + uy * size / 2) << ' ' << Num(by - ux * size / 2) << " Z\" fill=\"" << colour << "\"/>";
}

void DrawConnector(std::ostringstream& s, const diagram::ConnectorState& c) {
  if (c.points.size() < 2) return;
  const std::string colour = XmlEscape(c.style.stroke);
  s << "<g class=\"connector\" id=\"" << XmlEscape(c.id) << "\"><path d=\"";
  for (std::size_t i = 0; i < c.points.size(); ++i) s << (i ? " L" : "M") << c.points[i].x << ' ' << c.points[i].y;
  s << "\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"" << Num(c.style.stroke_width) << "\"/>";
  if (c.style.start == diagram::Arrowhead::kTriangle)
    Arrowhead(s, c.points[0], c.points[1], c.style.stroke_width, colour);
  if (c.style.end == diagram::Arrowhead::kTriangle) {
    Arrowhead(s, c.points.back(), c.points[c.points.size() - 2], c.style.stroke_width, colour);
  }
  s << "</g>";
}

}  // namespace

// Routes are made on load; the connectors left on their fallback route are
// named on stderr, and the document is written all the same.
bool DiagramCommands::RunRoute(diagram::Diagram& d, int& status) const {
  if (!kind.empty()) {
    const diagram::RouteKind k = kind == "orthogonal" ? diagram::RouteKind::kOrthogonal : diagram::RouteKind::kStraight;
    for (const std::string& id : d.ConnectorIds()) d.SetRoute(id, k);
  }
  for (const std::string& id : d.ConnectorIds()) {
    const diagram::RouteStatus s = d.route_status(id);
    if (s == diagram::RouteStatus::kRouted) continue;
    std::cerr << "pavlshape: " << input << ": connector '" << diagram::Escaped(id) << "': "
              << (s == diagram::RouteStatus::kNoRoute ? "no route around the shapes" : "routing reached its work cap")
              << "; the fallback route is written\n";
  }
  const std::string json = d.ToJson();
  if (output.empty() || output == "-") {
    std::cout << json;
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "pavlshape: cannot write to standard output\n";
      status = 1;
    }
    return true;
  }
  try {
    diagram::WriteFileAtomically(output, json);
  } catch (const std::exception& e) {
    std::cerr << "pavlshape: " << e.what() << "\n";
    status = 1;
  }
  return true;
}

std::string DiagramSvg(const diagram::Diagram& d) {
  const CRect b = d.Bounds();
  const std::int64_t w = std::int64_t{b.right} - b.left, h = std::int64_t{b.bottom} - b.top;
  const std::int64_t margin = std::max<std::int64_t>(w, h) / 20 + 10;
  const std::int64_t vx = b.left - margin, vy = b.top - margin, vw = w + 2 * margin, vh = h + 2 * margin;
  std::ostringstream s;
  s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << vw << "\" height=\"" << vh << "\" viewBox=\"" << vx
    << ' ' << vy << ' ' << vw << ' ' << vh << "\">\n"
    << "<rect x=\"" << vx << "\" y=\"" << vy << "\" width=\"" << vw << "\" height=\"" << vh
    << "\" fill=\"#ffffff\"/>\n"
    // As in the gallery, y is flipped so that what points up in the engine points up on the page.
    << "<g transform=\"matrix(1 0 0 -1 0 " << (vy + vy + vh) << ")\">\n";
  for (const std::string& id : d.ShapeIds()) {
    DrawShape(s, d, id);
    s << "\n";
  }
  for (const std::string& id : d.ConnectorIds()) {
    DrawConnector(s, d.connector(id));
    s << "\n";
  }
  s << "</g>\n</svg>\n";
  return s.str();
}

void DiagramCommands::Add(CLI::App& app) {
  check = app.add_subcommand("check", "Check a diagram file: status 0, or 2 with the reason");
  check->add_option("DOC", input, "The diagram file (JSON)")->required();
  draw = app.add_subcommand("draw", "Draw a diagram file as SVG");
  draw->add_option("DOC", input, "The diagram file (JSON)")->required();
  draw->add_option("-o,--output", output, "Output file (default: standard output)");
  route = app.add_subcommand("route", "Write a diagram file with every connector's route made again");
  route->add_option("DOC", input, "The diagram file (JSON)")->required();
  route->add_option("-o,--output", output, "Output file (default: standard output)");
  route->add_option("--kind", kind, "Switch every connector to this route kind (default: keep each one's)")
      ->check(CLI::IsMember({"straight", "orthogonal"}));
}

bool DiagramCommands::Run(int& status) const {
  if (!check->parsed() && !draw->parsed() && !route->parsed()) return false;
  diagram::Diagram d;
  try {
    d = diagram::Diagram::Load(input);
  } catch (const std::exception& e) {
    std::cerr << "pavlshape: " << input << ": " << e.what() << "\n";
    status = 2;
    return true;
  }
  status = 0;
  if (check->parsed()) return true;
  if (route->parsed()) return RunRoute(d, status);
  const std::string svg = DiagramSvg(d);
  if (output.empty() || output == "-") {
    std::cout << svg;
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "pavlshape: cannot write to standard output\n";
      status = 1;
    }
    return true;
  }
  try {
    diagram::WriteFileAtomically(output, svg);
  } catch (const std::exception& e) {
    std::cerr << "pavlshape: " << e.what() << "\n";
    status = 1;
  }
  return true;
}

}  // namespace pavlshape::cli
