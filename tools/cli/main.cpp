// pavlshape: list the shapes, render one through the host calls, hit-test a
// point against one, or write the gallery. Exit status 0 on success, 2 for
// bad input (one line on stderr), 1 when an output file cannot be written.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "cli/diagram_cmd.h"
#include "cli/gallery.h"
#include "cli/output.h"
#include "cli/render.h"
#include "cli/svg.h"
#include "pavlshape/catalog/catalog.h"
#include "pavlshape/version.h"

namespace {

using namespace pavlshape::cli;

constexpr int kBadInput = 2;
constexpr int kIoError = 1;

// `file` is a path, or "-" for standard output.
void Emit(const std::string& text, const std::string& file) {
  // Only the exact text - selects standard output; a file of that name can still be written as
  // ./-.
  if (file == "-") {
    WriteStdout(text);
  } else {
    WriteFile(file, text);
  }
}

// The playground installed with the tool, found from the executable's own
// place so that the prefix can move.
std::filesystem::path InstalledPlayground() {
  // Where this link cannot be read, the empty path returned makes PlacePlayground go without an
  // installed copy. The path built from the executable's folder is not checked here, as
  // PlacePlayground looks for the page itself.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path() / PAVLSHAPE_BIN_TO_WEB;
}

// Help and version text, written as every other result is.
int Reply(const CLI::App& app, const CLI::Error& e) {
  // CLI11 writes the text into a string first, so that a failed write to standard output is
  // noticed and ends in status 1 instead of the status CLI11 chose.
  std::ostringstream text;
  const int status = app.exit(e, text, std::cerr);
  try {
    WriteStdout(text.str());
  } catch (const OutputError& failure) {
    std::cerr << "pavlshape: " << failure.what() << "\n";
    return kIoError;
  }
  return status;
}

// Exit status once the command has run: standard output must have reached
// its destination, or the run failed.
int Finish(int status) {
  // An error status already set is kept; only a success is turned into an output failure.
  try {
    FinishStdout();
  } catch (const OutputError& e) {
    std::cerr << "pavlshape: " << e.what() << "\n";
    return status == 0 ? kIoError : status;
  }
  return status;
}

void List(bool as_json) {
  if (as_json) {
    Emit(CatalogJson(), "-");
    return;
  }
  std::string out;
  char line[256];
  // The header and the row format below must keep the same column widths. A row has to fit in 255
  // characters, because snprintf cuts the rest, the newline included.
  std::snprintf(line, sizeof line, "%5s  %-32s %-35s %-20s %6s  %-8s %s\n", "type", "name", "class", "family", "glyphs",
                "mode", "adjustments (default [min, max])");
  out += line;
  for (const Entry& e : Catalog()) {
    const Description d = Describe(e);
    const std::string adjustments = AdjustmentSummary(d);
    std::snprintf(line, sizeof line, "%5d  %-32s %-35s %-20s %6u  %-8s %s\n", e.type, e.name, e.class_name, e.family,
                  d.glyphs, d.curve ? "curve" : "straight", adjustments.c_str());
    out += line;
  }
  Emit(out, "-");
}

// The options that say which shape to build and which host calls to make,
// shared by render and hit.
struct ShapeOptions {
  // CLI11 stores the parsed values straight into these fields, so an instance must stay in place
  // from Add until the parse is over. Render and hit each have their own, which keeps their values
  // apart.
  std::string shape_name;
  std::string rect_text;
  std::vector<std::string> sets;
  std::vector<std::string> drags;
  std::vector<std::string> resizes;
  bool straight = false;
  bool flip_honour = false;

  void Add(CLI::App* command) {
    command->add_option("SHAPE", shape_name, "Shape name or type value (see 'pavlshape list')")->required();
    command->add_option("--rect", rect_text, "Rectangle passed to Initialize, L,T,R,B (default 0,0,240,160)");
    // A vector option would otherwise go on taking the arguments after it, and --set X=0.3 NAME
    // would swallow the shape name. One value per occurrence also keeps the vectors in step with
    // the parse order that Request walks.
    command->add_option("--set", sets, "Percent setter, e.g. X=0.3 (W, X, Y or Z); repeatable")
        ->type_name("L=P")
        ->allow_extra_args(false);
    command->add_option("--drag", drags, "Glyph drag to a point, e.g. 0=120,40; repeatable")
        ->type_name("G=X,Y")
        ->allow_extra_args(false);
    command->add_option("--resize", resizes, "AdjustShape to a rectangle L,T,R,B; repeatable")
        ->type_name("L,T,R,B")
        ->allow_extra_args(false);
    command->add_flag("--straight", straight, "Render the straight form (curve-mode bit cleared)");
    command->add_flag("--flip-honour", flip_honour, "Set the flip-honour bit before Initialize");
  }

  // Call it only after parsing, since it reads the counts and the order CLI11 recorded for this
  // command.
  RenderRequest Request(const CLI::App* command) const {
    RenderRequest request;
    request.entry = &FindShape(shape_name);
    // Given at all, even empty, it must be a rectangle: "" is not the default.
    if (command->get_option("--rect")->count() > 0) request.rect = ParseRect(rect_text, "--rect");
    request.straight = straight;
    request.flip_honour = flip_honour;
    // The steps run in the order they were given, whatever their option.
    std::size_t next_set = 0;
    std::size_t next_drag = 0;
    std::size_t next_resize = 0;
    // The parse order has one item per occurrence, and each option keeps its own cursor into its
    // vector. For --set X=0.3 --drag 0=120,40 --set Y=0.2 the steps become sets[0], drags[0],
    // sets[1].
    for (const CLI::Option* opt : command->parse_order()) {
      if (opt->get_name() == "--set") request.steps.push_back(ParseSet(sets.at(next_set++)));
      if (opt->get_name() == "--drag") request.steps.push_back(ParseDrag(drags.at(next_drag++)));
      if (opt->get_name() == "--resize") request.steps.push_back(ParseResize(resizes.at(next_resize++)));
    }
    return request;
  }
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"pavlshape: the shapes of the pavlshape engine on the command line"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "pavlshape " PAVLSHAPE_VERSION_STRING, "Print the version and exit");

  bool list_json = false;
  CLI::App* list = app.add_subcommand("list", "List every shape: type value, name, class, glyphs, adjustments");
  list->add_flag("--json", list_json, "Write the catalogue as JSON");

  ShapeOptions render_options;
  std::string format = "svg";
  std::string output = "-";
  CLI::App* render = app.add_subcommand("render", "Render one shape through the calls a host makes");
  render_options.Add(render);
  // Other values are refused while parsing, so the code below can test for json and take
  // everything else as svg.
  render->add_option("--format", format, "Output format")->check(CLI::IsMember({"svg", "json"}));
  render->add_option("-o,--output", output, "Output file; - for standard output (the default)");

  ShapeOptions hit_options;
  std::string at_text;
  std::string hit_format = "text";
  CLI::App* hit = app.add_subcommand(
      "hit", "Hit-test a point against a rendered shape: contains, distance to the outline, perimeter point");
  hit_options.Add(hit);
  hit->add_option("--at", at_text, "The point, X,Y")->required();
  hit->add_option("--format", hit_format, "Output format")->check(CLI::IsMember({"text", "json"}));

  std::string gallery_dir = "gallery";
  CLI::App* gallery = app.add_subcommand("gallery", "Write the HTML gallery of every shape");
  gallery->add_option("-o,--output", gallery_dir, "Directory to write into (default: ./gallery)");

  // Holds the option values and subcommand pointers that Run reads, so it has to live past the
  // parse.
  DiagramCommands diagram_commands;
  diagram_commands.Add(app);

  // CLI11 would only say that a subcommand is required.
  if (argc > 1 && argv[1][0] != '-' && std::string(argv[1]) != "list" && std::string(argv[1]) != "render" &&
      std::string(argv[1]) != "hit" && std::string(argv[1]) != "gallery" && std::string(argv[1]) != "check" &&
      std::string(argv[1]) != "draw" && std::string(argv[1]) != "route") {
    // The command names are spelled out both in the condition and in this message. A new
    // subcommand must be added to the two of them, or it is turned away here before CLI11 sees it.
    // An empty first argument ends up here too.
    std::cerr << "pavlshape: unknown command '" << ShownText(argv[1])
              << "'; the commands are list, render, hit, gallery, check, draw and route\n";
    return kBadInput;
  }
  // CLI11 reports help and version requests as exceptions derived from ParseError, so their
  // handlers must come before the general one, which would print them as errors and return 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return Reply(app, e);
  } catch (const CLI::CallForAllHelp& e) {
    return Reply(app, e);
  } catch (const CLI::CallForVersion& e) {
    return Reply(app, e);
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    // Some message must follow the tool's name, so an error without text is shown by its type
    // name.
    if (what.empty()) what = e.get_name();
    std::cerr << "pavlshape: " << ShownText(what, 4096) << " (see pavlshape --help)\n";
    return kBadInput;
  }

  // True means a diagram command ran and has settled its own status, so none of the branches below
  // apply. False leaves the status unused and goes on to the other commands.
  if (int status = 0; diagram_commands.Run(status)) return status;
  try {
    if (list->parsed()) {
      List(list_json);
    } else if (render->parsed()) {
      // Refused before the shape is run, so a bad name costs no work.
      if (output.empty()) throw UsageError("-o: the file name is empty (- writes to standard output)");
      const Rendered r = Run(render_options.Request(render));
      if (format == "json") {
        Emit(ShapeJson(r.context, r.snap, *r.shape), output);
      } else {
        View view;
        // The view points into r, which therefore has to stay in scope until SvgDocument has
        // returned.
        view.snap = &r.snap;
        view.host_rect = r.context.rect;
        Emit(SvgDocument(view), output);
      }
    } else if (hit->parsed()) {
      const Rendered r = Run(hit_options.Request(hit));
      // Parsed after the shape has run, so when both the shape name and the point are wrong, the
      // name is the one reported.
      const CPoint at = ParsePoint(at_text, "--at");
      Emit(hit_format == "json" ? HitJson(r, at) : HitText(r, at), "-");
    } else if (gallery->parsed()) {
      if (gallery_dir.empty()) throw UsageError("-o: the folder name is empty");
      // The argument is evaluated first: any copy of the playground is in place before the first
      // card is written, and a failed copy stops the command with no gallery made.
      const GalleryResult g = WriteGallery(gallery_dir, PlacePlayground(gallery_dir, InstalledPlayground()));
      // Adding 0.5 before the cast rounds to the nearest millisecond: 1.2346 s gives 1235.1 and
      // prints 1235.
      std::cout << "gallery: " << g.cards << " shapes in " << std::filesystem::absolute(g.page).string() << " ("
                << static_cast<long>(g.seconds * 1000.0 + 0.5) << " ms)\n";
      if (g.playground.empty()) std::cout << "gallery: no playground found; the cards do not link to it\n";
    }
  } catch (const UsageError& e) {
    // The library's message names no tool; the tool points at its list.
    const auto* unknown = dynamic_cast<const UnknownShape*>(&e);
    // The pointer is null for every other usage error, and an unknown shape that comes with
    // suggestions needs no pointer to the full list.
    const bool hint = unknown != nullptr && unknown->suggestions().empty();
    std::cerr << "pavlshape: " << e.what() << (hint ? "; 'pavlshape list' shows them all" : "") << "\n";
    return kBadInput;
  } catch (const std::exception& e) {
    // Failures that are not usage errors end here with status 1, such as the runtime_error Draw
    // throws when a shape cannot be initialised.
    std::cerr << "pavlshape: " << e.what() << "\n";
    return kIoError;
  }
  // List, render, hit and gallery all come through here on success, and the status still becomes 1
  // if their output did not get through.
  return Finish(0);
}
