/*
 * Checks, draws and re-routes diagram files for the command line. The options are bound to members
 * first, then Run picks the parsed subcommand and reports through a status: 0 for success, 1 when
 * output could not be written, 2 when options or input were refused. Drawing one document builds
 * the whole picture in memory and then writes it, with SVG composed here and PNG or PDF left to
 * the exporter; many documents go to the exporter's batch renderer. Re-routing loads a diagram,
 * optionally switches its connectors' route kind, and writes the diagram back as JSON.
 */
#include "cli/diagram_cmd.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "cli/label_svg.h"
#include "cli/svg.h"
#include "pavlshape/export/batch.h"
#include "pavlshape/export/diagram_scene.h"
#include "pavlshape/export/render.h"

namespace pavlshape::cli {
namespace {

// Ten significant digits, so 1.0 / 3 prints as 0.3333333333. The comparison with zero also catches
// negative zero, which would otherwise print as "-0".
std::string Num(double v) {
  std::ostringstream s;
  s.precision(10);
  s << (v == 0 ? 0.0 : v);
  return s.str();
}

// One subpath run of a snapshot as path data, in the shape's own frame.
std::string RunData(const catalog::Snapshot& snap, std::size_t first, std::size_t last) {
  // Only the list of subpaths is narrowed to [first, last); the rest of the snapshot stays whole,
  // so the records that are kept mean the same as before.
  catalog::Snapshot run = snap;
  run.subpaths.assign(snap.subpaths.begin() + static_cast<std::ptrdiff_t>(first),
                      snap.subpaths.begin() + static_cast<std::ptrdiff_t>(last));
  return catalog::SvgPathData(run);
}

void DrawShape(std::ostringstream& s, const diagram::Diagram& d, const std::string& id, LabelSink& labels) {
  const diagram::ShapeState& st = d.shape(id);
  const catalog::Snapshot snap = d.Capture(id);
  // Widened to double before adding, because the sum of two large coordinates could overflow an
  // int.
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
    // The subpath at i always matches itself, so j ends at least one past i and the outer loop
    // moves on even when a run yields no path data and is skipped.
    while (j < snap.subpaths.size() && snap.subpaths[j].closed == first.closed &&
           snap.subpaths[j].attribute == first.attribute) {
      ++j;
    }
    const std::string data = RunData(snap, i, j);
    i = j;
    if (data.empty()) continue;
    // Three cases: an open run is never filled, a closed attribute run is filled with the stroke
    // colour, and any other closed run takes the shape's fill.
    s << "<path d=\"" << data << "\" fill=\"" << (first.closed ? (first.attribute ? stroke : fill) : "none")
      << "\" fill-rule=\"evenodd\" stroke=\"" << stroke << "\" stroke-width=\"" << width
      << "\" stroke-linejoin=\"round\"/>";
  }
  // Drawn inside the shape's group and after its paths, so the label turns with the shape and lies
  // on top of it.
  DrawLabel(s, d, id, labels);
  s << "</g>";
}

// A filled triangle with its point at tip, facing away from `from`. Its length and its base are
// both 8 + 2 * width. With width 2, tip (100, 0) and from (0, 0), the size is 12, the base centre
// is (88, 0) and the other corners are (88, 6) and (88, -6).
void Arrowhead(std::ostringstream& s, const CPoint& tip, const CPoint& from, double width, const std::string& colour) {
  const double dx = static_cast<double>(tip.x) - from.x, dy = static_cast<double>(tip.y) - from.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  // Coinciding points give no direction, and the divisions below would be by zero.
  if (len == 0) return;
  const double ux = dx / len, uy = dy / len, size = 8 + 2 * width;
  const double bx = tip.x - ux * size, by = tip.y - uy * size;
  s << "<path d=\"M" << tip.x << ' ' << tip.y << " L" << Num(bx - uy * size / 2) << ' ' << Num(by + ux * size / 2)
    << " L" << Num(bx + uy * size / 2) << ' ' << Num(by - ux * size / 2) << " Z\" fill=\"" << colour << "\"/>";
}

void DrawConnector(std::ostringstream& s, const diagram::ConnectorState& c) {
  // Besides having no line to draw, a shorter list would make the arrowhead code below index
  // points that don't exist.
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
  // The option accepts only "straight" and "orthogonal", so whatever isn't orthogonal here is
  // straight. An empty kind leaves each connector as it was loaded.
  if (!kind.empty()) {
    const diagram::RouteKind k = kind == "orthogonal" ? diagram::RouteKind::kOrthogonal : diagram::RouteKind::kStraight;
    for (const std::string& id : d.ConnectorIds()) d.SetRoute(id, k);
  }
  // Read after any switch of kind, so the statuses belong to the routes being written. A fallback
  // route is only reported; it leaves status as the caller set it.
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
    // A full device may show up only when the buffer is written out, so the stream is tested after
    // the flush.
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

std::string DiagramSvg(const diagram::Diagram& d, double scale, const std::optional<exporter::Color>& background,
                       std::set<std::string>* warnings) {
  LabelSink labels;
  const CRect b = d.Bounds();
  // 64-bit, since the distance between two 32-bit coordinates may not fit in 32 bits.
  const std::int64_t w = std::int64_t{b.right} - b.left, h = std::int64_t{b.bottom} - b.top;
  // A twentieth of the longer side plus 10, so even a diagram without extent gets a page of some
  // size. Bounds of (100, 200) to (700, 500) give w = 600, h = 300 and a margin of 40.
  const std::int64_t margin = std::max<std::int64_t>(w, h) / 20 + 10;
  // Those bounds give a view box of 60 160 680 380. The flip further down maps y to 2 * vy + vh -
  // y, here 700 - y, which swaps the edges 160 and 540 and so keeps the drawing on the same page.
  const std::int64_t vx = b.left - margin, vy = b.top - margin, vw = w + 2 * margin, vh = h + 2 * margin;
  const exporter::Color page = background.value_or(exporter::Color{255, 255, 255, 255});
  std::ostringstream s;
  // Scale changes only the width and height; the view box stays in diagram units. At scale 2 the
  // 680 by 380 page becomes 1360 by 760.
  s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Num(static_cast<double>(vw) * scale) << "\" height=\""
    << Num(static_cast<double>(vh) * scale) << "\" viewBox=\"" << vx << ' ' << vy << ' ' << vw << ' ' << vh << "\">\n";
  // A fully transparent page gets no rectangle at all. Otherwise the colour is cut to its first
  // seven characters and a partial alpha is written apart as opacity, 128 becoming 0.5019607843.
  if (page.a != 0) {
    const std::string text = exporter::ColorText(page);
    s << "<rect x=\"" << vx << "\" y=\"" << vy << "\" width=\"" << vw << "\" height=\"" << vh << "\" fill=\""
      << text.substr(0, 7) << "\"";
    if (page.a != 255) s << " fill-opacity=\"" << Num(page.a / 255.0) << "\"";
    s << "/>\n";
  }
  // As in the gallery, y is flipped so that what points up in the engine points up on the page.
  s << "<g transform=\"matrix(1 0 0 -1 0 " << (vy + vy + vh) << ")\">\n";
  for (const std::string& id : d.ShapeIds()) {
    DrawShape(s, d, id, labels);
    s << "\n";
  }
  // Connectors come after all the shapes, so they are painted over them.
  for (const std::string& id : d.ConnectorIds()) {
    DrawConnector(s, d.connector(id));
    s << "\n";
  }
  s << "</g>\n</svg>\n";
  // Merged into whatever the caller's set already holds; a null pointer means the warnings are
  // dropped.
  if (warnings != nullptr) warnings->insert(labels.warnings.begin(), labels.warnings.end());
  return s.str();
}

namespace {

constexpr int kWriteFailed = 1;
constexpr int kRefused = 2;

// A refused option: the message goes out as is.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void WriteStdoutBytes(const std::string& bytes) {
  // Written by length, since PNG and PDF data can contain zero bytes.
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::cout.flush();
  if (!std::cout) throw exporter::Error("cannot write to standard output");
}

}  // namespace

// The parser keeps references to these members, so this object must stay in place until parsing is
// done. Run reads the subcommand pointers set here and so must come after. `input` and `output`
// are each shared by two subcommands.
void DiagramCommands::Add(CLI::App& app) {
  check = app.add_subcommand("check", "Check a diagram file: status 0, or 2 with the reason");
  check->add_option("DOC", input, "The diagram file (JSON)")->required();
  draw = app.add_subcommand("draw", "Draw diagram files as SVG, PNG or PDF");
  draw->add_option("DOC", inputs, "The diagram files (JSON)")->required();
  draw->add_option("-o,--output", output, "Output file (default: standard output), or the folder for many documents");
  draw->add_option("--format", format, "svg, png or pdf (default: the output's extension; png for many)")
      ->check(CLI::IsMember({"svg", "png", "pdf"}, CLI::ignore_case));
  draw->add_option("--scale", scale, "Multiplies the page size (default 1)");
  draw->add_option("--background", background, "Page colour: #rgb, #rrggbb, #rrggbbaa, white, black, transparent");
  // Kept so that Run can tell a given -j from the default value.
  jobs_option = draw->add_option("-j,--jobs", jobs, "Threads for many documents (0: one per hardware thread)");
  route = app.add_subcommand("route", "Write a diagram file with every connector's route made again");
  route->add_option("DOC", input, "The diagram file (JSON)")->required();
  route->add_option("-o,--output", output, "Output file (default: standard output)");
  route->add_option("--kind", kind, "Switch every connector to this route kind (default: keep each one's)")
      ->check(CLI::IsMember({"straight", "orthogonal"}));
}

// Returns false, with status untouched, when none of these subcommands was given; true means the
// command was handled, even if it failed.
bool DiagramCommands::Run(int& status) const {
  if (!check->parsed() && !draw->parsed() && !route->parsed()) return false;
  if (draw->parsed()) {
    try {
      // NaN compares false with everything, so the sign test alone would let it through.
      if (!std::isfinite(scale) || scale <= 0) throw Refusal("--scale " + Num(scale) + ": expected a number above 0");
      // Parsed here only to refuse a bad colour before any document is loaded.
      if (!background.empty()) (void)exporter::ParseColor(background);
      // One document still counts as many if -j is given or the output is an existing folder. A
      // folder that doesn't exist yet is taken as a file name.
      const bool many = inputs.size() > 1 || jobs_option->count() > 0 ||
                        (!output.empty() && output != "-" && std::filesystem::is_directory(output));
      status = many ? DrawMany() : DrawOne();
    } catch (const Refusal& e) {
      std::cerr << "pavlshape: " << e.what() << "\n";
      status = kRefused;
    } catch (const exporter::Error& e) {
      std::cerr << "pavlshape: " << e.what() << "\n";
      status = kRefused;
    }
    return true;
  }
  diagram::Diagram d;
  try {
    d = diagram::Diagram::Load(input);
  } catch (const std::exception& e) {
    std::cerr << "pavlshape: " << input << ": " << e.what() << "\n";
    status = kRefused;
    return true;
  }
  // Loading was the whole of `check`. `route` goes on from here and changes status only if its
  // write fails.
  status = 0;
  if (route->parsed()) return RunRoute(d, status);
  return true;
}

int DiagramCommands::DrawOne() const {
  const std::string& doc = inputs.front();
  const bool to_stdout = output.empty() || output == "-";
  exporter::Format fmt = exporter::Format::kSvg;
  // An explicit --format wins over the output's extension; standard output without either means
  // SVG.
  if (!format.empty()) {
    fmt = exporter::FormatFromName(format);
  } else if (!to_stdout) {
    try {
      fmt = exporter::FormatFromPath(output);
    } catch (const exporter::Error&) {
      throw Refusal("-o " + output + ": the extension names no format (.svg, .png, .pdf); or give --format");
    }
  }
  // Only a missing -o is refused: "-" asks for binary data on standard output on purpose. The + 1
  // skips the extension's dot.
  if (output.empty() && fmt != exporter::Format::kSvg) {
    throw Refusal(std::string(exporter::Extension(fmt) + 1) + " needs -o FILE (- for standard output)");
  }
  const std::optional<exporter::Color> page =
      background.empty() ? std::nullopt : std::optional<exporter::Color>(exporter::ParseColor(background));
  diagram::Diagram d;
  std::string bytes;
  // Everything is rendered before the output is touched, so a document that fails to load or draw
  // leaves an existing file as it was.
  try {
    d = diagram::Diagram::Load(doc);
    if (fmt == exporter::Format::kSvg) {
      std::set<std::string> warnings;
      bytes = DiagramSvg(d, scale, page, &warnings);
      for (const std::string& w : warnings) std::cerr << "pavlshape: " << doc << ": warning: " << w << "\n";
    } else {
      std::vector<std::string> warnings;
      const exporter::Scene scene = exporter::DiagramScene(d, &warnings);
      for (const std::string& w : warnings) std::cerr << "pavlshape: " << doc << ": warning: " << w << "\n";
      bytes = exporter::RenderBytes(scene, fmt, exporter::RenderOptions{scale, page});
    }
  } catch (const std::exception& e) {
    std::cerr << "pavlshape: " << doc << ": " << e.what() << "\n";
    return kRefused;
  }
  // A separate try block, so that a failed write returns 1 and not the 2 of a bad document.
  try {
    if (to_stdout) {
      WriteStdoutBytes(bytes);
    } else {
      exporter::WritePicture(output, bytes);
    }
  } catch (const std::exception& e) {
    std::cerr << "pavlshape: " << e.what() << "\n";
    return kWriteFailed;
  }
  return 0;
}

int DiagramCommands::DrawMany() const {
  if (output.empty() || output == "-") throw Refusal("many documents need -o FOLDER");
  exporter::BatchOptions options;
  options.format = format.empty() ? exporter::Format::kPng : exporter::FormatFromName(format);
  options.out_dir = output;
  options.jobs = jobs;
  options.render.scale = scale;
  if (!background.empty()) options.render.background = exporter::ParseColor(background);
  // Progress lines rewrite themselves with control codes, so they are left out when stderr goes to
  // a file or pipe.
  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  if (terminal) {
    options.progress = [](const exporter::BatchProgress& p) {
      // Erases what a longer line before it left.
      std::fprintf(stderr, "\r\033[K%s", exporter::ProgressLine(p).c_str());
      std::fflush(stderr);
    };
  }
  std::vector<std::filesystem::path> paths(inputs.begin(), inputs.end());
  exporter::BatchResult result;
  try {
    // Each document is loaded through this callback. Failures of single documents come back as
    // items that are not ok; an exporter error thrown from the call ends the batch.
    result = exporter::RenderBatch(
        paths,
        [](const std::filesystem::path& in) { return exporter::DiagramScene(diagram::Diagram::Load(in.string())); },
        options);
  } catch (const exporter::Error& e) {
    if (terminal) std::fputs("\n", stderr);
    std::cerr << "pavlshape: " << e.what() << "\n";
    return kWriteFailed;
  }
  // The progress line has no newline of its own, so it is ended here before messages follow.
  if (terminal) std::fputs("\n", stderr);
  for (const exporter::BatchItem& item : result.items) {
    if (!item.ok) std::cerr << "pavlshape: " << item.input.string() << ": " << item.error << "\n";
  }
  // One failure is enough for status 2, though the other pictures are written: 3 failures among 10
  // documents report 7 written.
  if (result.failed > 0) {
    std::cerr << "pavlshape: " << result.failed << " of " << result.items.size() << " documents failed; "
              << (result.items.size() - result.failed) << " written to " << output << "\n";
    return kRefused;
  }
  return 0;
}

}  // namespace pavlshape::cli
