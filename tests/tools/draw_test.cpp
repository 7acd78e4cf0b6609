// `pavlshape draw` to PNG and PDF, one document and many: pixels read back
// with cairo, the PDF's font, a batch with bad documents among good ones.
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "pavlshape/export/diagram_scene.h"
#include "run_p.h"

namespace pavlshape::cli::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as given, and the stream closes when the function returns, so the
// document is complete on disk before a later RunCli reads it. An existing file of the same name
// is replaced.
void Write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Two rectangles, red below (y 0..100) and blue above (y 200..300) in the
// engine's y, so the page, which mirrors y, shows the blue one on top; a
// green connector between them. Bounds 0..200 x 0..300: margin 25, page
// 250 x 350, view (-25, -25).
const char kTwoBoxes[] = R"({"format": "pavlshape-diagram", "version": 1,
  "shapes": [
    {"id": "low", "shape": "rectangle", "rect": [0, 0, 200, 100], "style": {"fill": "#ff0000", "stroke": "none"}},
    {"id": "high", "shape": "rectangle", "rect": [0, 200, 200, 300], "style": {"fill": "blue", "stroke": "none"}}
  ],
  "connectors": [
    {"id": "c", "from": {"shape": "low", "site": "bottom"}, "to": {"shape": "high", "site": "top"},
     "route": "straight", "points": [], "style": {"stroke": "#00ff00", "stroke_width": 6, "end": "none"}}
  ]})";

// Straight colour, not premultiplied, so a wanted value can be written as it stands in the
// document.
struct Pixel {
  std::uint8_t r, g, b, a;
};

// Pixels are stored row by row with no padding. Width and height stay 0 when the picture could not
// be read, which is how callers notice a failed load.
struct Png {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // premultiplied, as cairo keeps it
  // There is no bounds check: x and y must lie inside the picture, so callers test its size first.
  Pixel at(int x, int y) const {
    const std::uint32_t v =
        argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    const auto a = static_cast<std::uint8_t>(v >> 24);
    // Undoes the premultiplication with integer division: a stored 64 under alpha 128 gives 64 *
    // 255 / 128 = 127. Opaque pixels come back exactly, and alpha 0 yields 0 instead of dividing
    // by zero.
    auto un = [a](std::uint32_t c) { return static_cast<std::uint8_t>(a == 0 ? 0 : (c & 0xff) * 255 / a); };
    return Pixel{un(v >> 16), un(v >> 8), un(v), a};
  }
};

// Returns an empty 0 x 0 Png on failure. Cairo reports a missing or damaged file through the
// surface's status, not a null pointer, so the status is tested before anything else touches the
// surface.
Png ReadPng(const fs::path& path) {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> s(
      cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
  Png png;
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return png;
  // Mapping the whole surface (null extents) gives direct access to its pixels. The mapping has to
  // be undone before the unique_ptr destroys the surface.
  cairo_surface_t* img = cairo_surface_map_to_image(s.get(), nullptr);
  png.width = cairo_image_surface_get_width(img);
  png.height = cairo_image_surface_get_height(img);
  const int stride = cairo_image_surface_get_stride(img);
  const unsigned char* data = cairo_image_surface_get_data(img);
  for (int y = 0; y < png.height; ++y) {
    // The stride counts bytes and may be larger than 4 * width, so the row start is found on the
    // byte pointer, and just width pixels are copied from there.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    png.argb.insert(png.argb.end(), row, row + png.width);
  }
  cairo_surface_unmap_image(s.get(), img);
  return png;
}

// The match is exact, with no tolerance, so sample points belong well inside an area, away from
// antialiased edges. The int{} casts make the channels print as numbers; a uint8_t would be
// streamed as a character.
void ExpectColour(const Png& png, int x, int y, Pixel want, const std::string& what) {
  const Pixel p = png.at(x, y);
  EXPECT_TRUE(p.r == want.r && p.g == want.g && p.b == want.b && p.a == want.a)
      << what << " at (" << x << ", " << y << "): " << int{p.r} << "," << int{p.g} << "," << int{p.b} << ","
      << int{p.a};
}

TEST(Draw, PngShowsFillsConnectorAndBackgroundWhereTheyAre) {
  const fs::path dir = TempDir("draw-png");
  Write(dir / "boxes.json", kTwoBoxes);
  struct Case {
    std::vector<std::string> extra;
    int scale;
    Pixel margin;
  };
  // The margin expected when no --background is given: opaque white, not transparent.
  const Pixel white{255, 255, 255, 255};
  const Case cases[] = {
      {{}, 1, white},
      {{"--scale", "2"}, 2, white},
      {{"--background", "transparent"}, 1, Pixel{0, 0, 0, 0}},
      {{"--background", "#000"}, 1, Pixel{0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"draw", (dir / "boxes.json").string(), "-o", (dir / "boxes.png").string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Result r = RunCli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Png png = ReadPng(dir / "boxes.png");
    // 200 + 2 * 25 by 300 + 2 * 25, times the scale: 500 x 700 at scale 2. These are ASSERTs
    // because the samples below index the pixels unchecked.
    ASSERT_EQ(png.width, 250 * c.scale);
    ASSERT_EQ(png.height, 350 * c.scale);
    const int k = c.scale;
    // Page (x + 25, 325 - y) for engine (x, y): the blue box spans rows 25..125.
    ExpectColour(png, 125 * k, 75 * k, Pixel{0, 0, 255, 255}, "blue box (upper)");
    // Engine (100, 50), the middle of the red box: row 325 - 50 = 275.
    ExpectColour(png, 125 * k, 275 * k, Pixel{255, 0, 0, 255}, "red box (lower)");
    // Engine (100, 150), halfway across the gap between the boxes, which covers page rows
    // 125..225.
    ExpectColour(png, 125 * k, 175 * k, Pixel{0, 255, 0, 255}, "connector");
    ExpectColour(png, 5 * k, 5 * k, c.margin, "margin");
    // Column 20 is engine x -5, just left of both boxes, in the same row as the connector sample;
    // the background has to show there too.
    ExpectColour(png, 20 * k, 175 * k, c.margin, "beside the connector");
  }
  fs::remove_all(dir);
}

TEST(Draw, LabelsAreDrawnInPngAndEmbeddedInPdf) {
  const fs::path dir = TempDir("draw-label");
  // Deliberately left open after the style: each use appends an optional label and then closes the
  // shape, the list and the document.
  const std::string plain = R"({"format": "pavlshape-diagram", "version": 1, "shapes": [
    {"id": "a", "shape": "rectangle", "rect": [0, 0, 300, 100], "style": {"fill": "#ffffff", "stroke": "none"})";
  Write(dir / "labelled.json", plain + R"(, "label": {"text": "Hello world"}}]})");
  Write(dir / "plain.json", plain + "}]}");
  // Moved from its first rectangle: the engine's container stays there, the
  // label follows the shape (the page shows only the shape's bounds).
  Write(dir / "moved.json", R"({"format": "pavlshape-diagram", "version": 1, "shapes": [
    {"id": "a", "shape": "rectangle", "rect": [0, 300, 300, 400], "adjustments": {"initial_rect": [0, 0, 300, 100]},
     "style": {"fill": "#ffffff", "stroke": "none"}, "label": {"text": "Hello world"}}]})");
  // The label is dark ink inside the white box; without it the box is white.
  auto ink = [](const Png& png) {
    // Counts pixels whose red channel is below half. White fill and the white margin add nothing,
    // while the darker part of antialiased glyph edges still counts.
    int dark = 0;
    for (int y = 0; y < png.height; ++y) {
      for (int x = 0; x < png.width; ++x) dark += png.at(x, y).r < 128 ? 1 : 0;
    }
    return dark;
  };
  ASSERT_EQ(RunCli({"draw", (dir / "labelled.json").string(), "-o", (dir / "labelled.png").string()}).status, 0);
  ASSERT_EQ(RunCli({"draw", (dir / "plain.json").string(), "-o", (dir / "plain.png").string()}).status, 0);
  EXPECT_GT(ink(ReadPng(dir / "labelled.png")), 50);
  EXPECT_EQ(ink(ReadPng(dir / "plain.png")), 0);
  ASSERT_EQ(RunCli({"draw", (dir / "moved.json").string(), "-o", (dir / "moved.png").string()}).status, 0);
  // Both shapes are 300 x 100, so their pages are the same size and the label should give the same
  // number of dark pixels. A label left at the first rectangle would fall outside the page and
  // lower the count.
  EXPECT_EQ(ink(ReadPng(dir / "moved.png")), ink(ReadPng(dir / "labelled.png")));
  // The SVG puts its line in the moved rectangle too, not in the first one.
  ASSERT_EQ(RunCli({"draw", (dir / "moved.json").string(), "-o", (dir / "moved.svg").string()}).status, 0);
  std::smatch line;
  // Kept in a named variable because the smatch holds iterators into this string, and line[2] is
  // read after the search.
  const std::string svg = ReadFile(dir / "moved.svg");
  ASSERT_TRUE(std::regex_search(svg, line, std::regex("<tspan x=\"([0-9.]+)\" y=\"([0-9.]+)\">Hello world"))) << svg;
  EXPECT_GT(std::stod(line[2]), 300);
  EXPECT_LT(std::stod(line[2]), 400);

  ASSERT_EQ(RunCli({"draw", (dir / "labelled.json").string(), "-o", (dir / "labelled.pdf").string()}).status, 0);
  // The extension .out names no format, so this run depends on --format.
  ASSERT_EQ(
      RunCli({"draw", (dir / "plain.json").string(), "--format", "pdf", "-o", (dir / "plain.out").string()}).status, 0);
  // A character the font lacks is drawn as the fallback and said on stderr.
  Write(dir / "cjk.json", plain + R"(, "label": {"text": "A \u6f22"}}]})");
  // A missing glyph is a warning, not a failure: the status stays 0, the message names the
  // document and the shape's id, and the picture is still written.
  const Result cjk = RunCli({"draw", (dir / "cjk.json").string(), "-o", (dir / "cjk.png").string()});
  EXPECT_EQ(cjk.status, 0) << cjk.err;
  EXPECT_NE(cjk.err.find("cjk.json: warning: shape 'a': "), std::string::npos) << cjk.err;
  EXPECT_GT(ink(ReadPng(dir / "cjk.png")), 0);
  const std::string labelled = ReadFile(dir / "labelled.pdf"), bare = ReadFile(dir / "plain.out");
  // rfind with position 0 can match at the very start of the text alone, so this is a prefix test.
  EXPECT_EQ(labelled.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(bare.rfind("%PDF-", 0), 0u);
  EXPECT_NE(labelled.find("/FontFile"), std::string::npos) << "a labelled PDF embeds its font";
  EXPECT_NE(labelled.find("DejaVuSans"), std::string::npos);
  EXPECT_EQ(bare.find("/FontFile"), std::string::npos);
  fs::remove_all(dir);
}

TEST(Draw, RefusalsSayWhyAndWriteNothing) {
  const fs::path dir = TempDir("draw-refuse");
  Write(dir / "boxes.json", kTwoBoxes);
  Write(dir / "odd-colour.json", R"({"format": "pavlshape-diagram", "version": 1, "shapes": [
    {"id": "a", "shape": "rectangle", "rect": [0, 0, 10, 10], "style": {"fill": "reddish"}}]})");
  const std::string doc = (dir / "boxes.json").string();
  // The message is a piece of text that stderr must contain. The output is a file, relative to the
  // test folder, that must not exist afterwards; it is left empty where there is none to look for.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
    std::string output;
  };
  // Status 2 covers bad arguments and unusable documents; status 1 is for a good drawing that
  // cannot be saved, here because the target folder is missing.
  const Case cases[] = {
      {{"draw", doc, "-o", (dir / "x.jpg").string()}, 2, "extension names no format", "x.jpg"},
      {{"draw", doc, "--scale", "0", "-o", (dir / "x.png").string()}, 2, "--scale 0", "x.png"},
      {{"draw", doc, "--scale", "nan", "-o", (dir / "x.png").string()}, 2, "--scale", "x.png"},
      {{"draw", doc, "--background", "sky", "-o", (dir / "x.png").string()}, 2, "sky", "x.png"},
      {{"draw", doc, "--format", "png"}, 2, "needs -o", ""},
      {{"draw", (dir / "none.json").string(), "-o", (dir / "x.png").string()}, 2, "none.json", "x.png"},
      {{"draw", (dir / "odd-colour.json").string(), "-o", (dir / "x.png").string()}, 2, "'reddish'", "x.png"},
      {{"draw", doc, "-o", (dir / "missing" / "x.pdf").string()}, 1, "cannot save", ""},
      {{"draw", doc, doc, "--format", "png"}, 2, "-o FOLDER", ""},
  };
  // Several cases share x.png, so a file wrongly written by one also fails the later ones that
  // check for it.
  for (const Case& c : cases) {
    const Result r = RunCli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Joining an empty name would give the test folder itself, which does exist.
    if (!c.output.empty()) {
      EXPECT_FALSE(fs::exists(dir / c.output)) << c.output;
    }
  }
  fs::remove_all(dir);
}

// A picture replaces the file a link names, keeping the link, and goes
// straight into a pipe or device instead of renaming a file over it.
TEST(Draw, OutputThroughALinkOrIntoAPipe) {
  const fs::path dir = TempDir("draw-special");
  Write(dir / "boxes.json", kTwoBoxes);
  Write(dir / "real.png", "old");
  // The link's target is relative, so it resolves against the folder holding the link, not the
  // working directory.
  fs::create_symlink("real.png", dir / "link.png");
  Result r = RunCli({"draw", (dir / "boxes.json").string(), "-o", (dir / "link.png").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
  // Read by its real name: the old text is no PNG and would give width 0, so 250 shows the target
  // was replaced.
  EXPECT_EQ(ReadPng(dir / "real.png").width, 250);

  const fs::path pipe = dir / "pipe.pdf";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Held open for reading and writing, so the tool's open does not wait and
  // a picture renamed over the pipe shows as nothing read, not as a hang.
  const int fd = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  // Nothing reads the pipe until RunCli returns, so the whole PDF has to fit in the pipe's buffer.
  r = RunCli({"draw", (dir / "boxes.json").string(), "-o", pipe.string()});
  std::string got;
  char buf[4096];
  // This descriptor also holds the writing end open, so end of file does not arrive. The loop ends
  // when the drained pipe makes the non-blocking read return -1.
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(got.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
  fs::remove_all(dir);
}

TEST(Draw, BatchWritesEveryGoodDocumentAndReportsTheBadOnes) {
  const fs::path dir = TempDir("draw-batch");
  fs::create_directories(dir / "in");
  const std::vector<std::string> good = {"one", "two", "three", "four"};
  for (const std::string& name : good) Write(dir / "in" / (name + ".json"), kTwoBoxes);
  Write(dir / "in" / "broken.json", "{\"format\": \"pavlshape-diagram\", \"version\": 1, \"shapes\": [");
  Write(dir / "in" / "unknown.json", R"({"format": "pavlshape-diagram", "version": 1, "shapes": [
    {"id": "a", "shape": "no-such-shape", "rect": [0, 0, 10, 10]}]})");
  std::vector<std::string> args = {"draw", "--jobs", "3", "--format", "png", "-o", (dir / "out").string()};
  // The bad documents stand between good ones, so a run that stopped at the first failure would
  // leave later pictures missing.
  for (const char* name : {"one", "broken", "two", "three", "unknown", "four"}) {
    args.push_back((dir / "in" / (std::string(name) + ".json")).string());
  }
  const Result r = RunCli(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("broken.json: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("unknown.json: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("2 of 6 documents failed"), std::string::npos) << r.err;
  // Not a terminal: no progress line.
  EXPECT_EQ(r.err.find('\r'), std::string::npos);
  for (const std::string& name : good) {
    const Png png = ReadPng(dir / "out" / (name + ".png"));
    EXPECT_EQ(png.width, 250) << name;
    // An unreadable picture has no pixels to index. The if, in place of an ASSERT, lets the
    // remaining names still be checked.
    if (png.width == 250) {
      ExpectColour(png, 125, 75, Pixel{0, 0, 255, 255}, name);
    }
  }
  EXPECT_FALSE(fs::exists(dir / "out" / "broken.png"));
  EXPECT_FALSE(fs::exists(dir / "out" / "unknown.png"));
  // Exactly the four good pictures: a leftover temporary file in the folder would fail this too.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 4);

  // All good: status 0; an existing folder as -o is a batch too, PDF here.
  const Result ok =
      RunCli({"draw", "--format", "pdf", "-o", (dir / "out").string(), (dir / "in" / "one.json").string()});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ReadFile(dir / "out" / "one.pdf").rfind("%PDF-", 0), 0u);
  fs::remove_all(dir);
}

// Short hex doubles its digits, so #fff is 255 in each channel, and the colours come back opaque.
// "none" is a valid answer meaning no colour, kept apart from text that cannot be read, which
// throws.
TEST(DiagramColor, ReadsTheFileFormatsColours) {
  using exporter::Color;
  EXPECT_EQ(exporter::DiagramColor("#1a4d80"), (Color{0x1a, 0x4d, 0x80, 255}));
  EXPECT_EQ(exporter::DiagramColor("#fff"), (Color{255, 255, 255, 255}));
  EXPECT_EQ(exporter::DiagramColor("aliceblue"), (Color{0xf0, 0xf8, 0xff, 255}));
  EXPECT_EQ(exporter::DiagramColor("yellowgreen"), (Color{0x9a, 0xcd, 0x32, 255}));
  EXPECT_EQ(exporter::DiagramColor("rebeccapurple"), (Color{0x66, 0x33, 0x99, 255}));
  EXPECT_EQ(exporter::DiagramColor("none"), std::nullopt);
  // Covers wrong digit counts, among them eight digits, so alpha cannot be given in hex, as well
  // as unknown names and digits that are not hexadecimal.
  for (const char* bad : {"", "#12", "#12345678", "bleu", "zzz", "#ggg"}) {
    EXPECT_THROW(exporter::DiagramColor(bad), exporter::Error) << bad;
  }
}

}  // namespace
}  // namespace pavlshape::cli::test
