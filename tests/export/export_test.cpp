/*
 * Checks that scenes come out right as PNG, SVG and PDF, that catalogue shapes turn into the right
 * path items, and that batches report and write what they should. Pixel tests build a Scene with
 * Page, render it to bytes and pass those through Decode, which gives straight colours to compare.
 * SVG and PDF output is searched as text. Tests that write files work in a TempDir, which is
 * emptied before use and removed at the end of the test.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <thread>

#include "fixtures.h"
#include "pavlshape/catalog/geometry.h"
#include "pavlshape/catalog/session.h"
#include "pavlshape/export/batch.h"
#include "pavlshape/export/render.h"

namespace pavlshape::exporter {
namespace {

namespace fs = std::filesystem;

// A decoded PNG, straight (not premultiplied) colours.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Color> pixels;
  // Pixels are stored row by row from the top. There is no range check, so callers must keep x
  // below width and y below height.
  Color at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A read position in a string owned by the caller, which must outlive the decoding.
struct Reader {
  const std::string* bytes;
  std::size_t at;
};

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  // Cairo expects exactly `length` bytes or an error, so a short remainder is a read error and not
  // a partial copy. `at` never passes the size, so the subtraction cannot wrap.
  if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(r->bytes->data() + r->at, length, data);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

Image Decode(const std::string& png) {
  Reader reader{&png, 0};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadBytes, &reader);
  EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  Image image;
  image.width = cairo_image_surface_get_width(s);
  image.height = cairo_image_surface_get_height(s);
  // Rows are stepped by cairo's stride, which may be larger than four bytes times the width.
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const cairo_format_t format = cairo_image_surface_get_format(s);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t p = 0;
      // A cairo pixel is a 32-bit word in the machine's byte order; reading it whole and shifting
      // gives the channels on either order.
      std::memcpy(&p, data + y * stride + 4 * x, 4);
      // In RGB24 the top byte is unused and may hold anything, so the pixel is taken as opaque.
      const unsigned a = format == CAIRO_FORMAT_RGB24 ? 255 : p >> 24;
      // Cairo stores colours multiplied by alpha; this divides it out again with rounding. At
      // alpha 128 a stored 128 gives (32640 + 64) / 128 = 255. Alpha 0 is handled apart to avoid a
      // division by zero.
      auto un = [&](unsigned v) { return static_cast<std::uint8_t>(a == 0 ? 0 : (v * 255 + a / 2) / a); };
      image.pixels.push_back(Color{un((p >> 16) & 255), un((p >> 8) & 255), un(p & 255), static_cast<std::uint8_t>(a)});
    }
  }
  cairo_surface_destroy(s);
  return image;
}

Image RenderImage(const Scene& scene, const RenderOptions& options = {}) {
  return Decode(RenderBytes(scene, Format::kPng, options));
}

const Color kWhite{255, 255, 255, 255};
const Color kRed{255, 0, 0, 255};

// A page of w by h with an opaque white background, so that unpainted pixels can be told by
// comparing with kWhite.
Scene Page(double w, double h, ViewBox view) {
  Scene scene;
  scene.width = w;
  scene.height = h;
  scene.view = view;
  scene.background = kWhite;
  return scene;
}

// The corners run clockwise on the screen, y growing downward. The fill-rule test relies on this
// when it adds an inner square wound the same way.
PathItem Box(double x0, double y0, double x1, double y1, Color fill) {
  PathItem item;
  item.path.MoveTo(x0, y0);
  item.path.LineTo(x1, y0);
  item.path.LineTo(x1, y1);
  item.path.LineTo(x0, y1);
  item.path.Close();
  item.fill = fill;
  return item;
}

// Reads in binary so that written files can be compared byte for byte with RenderBytes.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The process id and the test's name keep folders of parallel runs apart. It must be created
// inside a running test, since the name comes from the current test's info.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("pavlshape_export_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// ---- catalogue shapes ------------------------------------------------------

// Every run of every shape gives the same segments as the SVG path data the
// catalogue writes, and the runs split the subpaths where the closed flag or
// the attribute bit changes.
TEST(ShapeItems, RunsMatchTheCataloguePathDataOnEveryShape) {
  for (const catalog::Entry& entry : catalog::Catalog()) {
    for (bool straight : {false, true}) {
      SCOPED_TRACE(std::string(entry.name) + (straight ? " straight" : ""));
      catalog::Session session(entry, straight, false);
      ASSERT_TRUE(session.Initialize(catalog::DefaultRect()));
      const catalog::Snapshot snap = catalog::Capture(session.shape());
      const std::vector<SubpathRun> runs = Runs(snap);
      // Holds where the next run must begin. Checked against each run's first subpath and, after
      // the loop, against the total, it shows that the runs cover the subpaths with no gap or
      // overlap.
      std::size_t next = 0;
      std::size_t nonempty = 0;
      for (std::size_t r = 0; r < runs.size(); ++r) {
        const SubpathRun& run = runs[r];
        EXPECT_EQ(run.first, next);
        EXPECT_LT(run.first, run.last);
        if (r > 0) {
          // Neighbouring runs must differ in one of the two flags; if not, they should have been a
          // single run.
          EXPECT_TRUE(runs[r - 1].closed != run.closed || runs[r - 1].attribute != run.attribute);
        }
        next = run.last;
        // A copy with all the nodes but just this run's subpaths, so the catalogue's own writer
        // gives the expected path data for the run.
        catalog::Snapshot part = snap;
        part.subpaths.assign(snap.subpaths.begin() + static_cast<std::ptrdiff_t>(run.first),
                             snap.subpaths.begin() + static_cast<std::ptrdiff_t>(run.last));
        const std::string expected = catalog::SvgPathData(part);
        EXPECT_EQ(PathData(SubpathsPath(snap, run.first, run.last)), expected);
        if (!expected.empty()) ++nonempty;
      }
      EXPECT_EQ(next, snap.subpaths.size());
      const std::vector<PathItem> items = ShapeItems(snap);
      // A run without path data makes no item, so the items are counted against the non-empty
      // runs.
      ASSERT_EQ(items.size(), nonempty);
    }
  }
}

// The painted area is the library's documented fill rule: a PNG pixel well
// clear of the outline is painted exactly when Outline::Contains says the
// point is inside (a donut's hole and a no-symbol's holes stay empty, the
// smiley's eyes are painted over the face).
TEST(ShapeItems, PaintsWhatTheFillRuleContainsOnEveryShape) {
  ShapeStyle style;
  // Strokes are switched off because they would paint pixels outside the filled area.
  style.stroke_width = 0;
  style.attribute_stroke_width = 0;
  for (const catalog::Entry& entry : catalog::Catalog()) {
    SCOPED_TRACE(entry.name);
    catalog::Session session(entry, false, false);
    const CRect rect(0, 0, 240, 160);
    ASSERT_TRUE(session.Initialize(rect));
    const catalog::Snapshot snap = catalog::Capture(session.shape());
    const catalog::Outline outline = catalog::Outline::Of(session);
    const CRect b = outline.Bounds();
    // Page and view have the same size, so one pixel is one unit, and the outline gets a border of
    // 10 on each side. Pixel x therefore stands for b.left - 10 + x.
    Scene scene = Page(b.Width() + 20, b.Height() + 20,
                       ViewBox{b.left - 10.0, b.top - 10.0, b.Width() + 20.0, b.Height() + 20.0});
    for (PathItem& item : ShapeItems(snap, style)) scene.items.emplace_back(std::move(item));
    const Image image = RenderImage(scene);
    int checked = 0;
    int wrong = 0;
    for (int y = 0; y < image.height; y += 3) {
      for (int x = 0; x < image.width; x += 3) {
        const CPoint p(b.left - 10 + x, b.top - 10 + y);
        // Pixels within 2 units of the outline may be blended by antialiasing, so they are left
        // out.
        if (outline.DistanceTo(p) < 2) continue;
        ++checked;
        const Color c = image.at(x, y);
        const bool painted = c == style.fill || c == style.attribute_fill;
        // Two ways to be wrong: painted and contained disagree, or an unpainted pixel is not pure
        // white, which would mean a partial or unexpected colour.
        if (painted != outline.Contains(p) || (!painted && c != kWhite)) ++wrong;
      }
    }
    // Guards against a shape whose sampled points nearly all lie too close to the outline to be
    // judged.
    EXPECT_GT(checked, 100);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ShapeItems, AttributeRunsPaintOverTheRunBefore) {
  catalog::Session session(catalog::FindShape("smiley-face"), false, false);
  ASSERT_TRUE(session.Initialize(CRect(0, 0, 240, 160)));
  const catalog::Snapshot snap = catalog::Capture(session.shape());
  Scene scene = Page(240, 160, ViewBox{0, 0, 240, 160});
  ShapeStyle style;
  for (PathItem& item : ShapeItems(snap, style)) scene.items.emplace_back(std::move(item));
  const Image image = RenderImage(scene);
  // The eyes are a run of their own after the face, in the other attribute:
  // each one's centroid shows its own run's colour, painted over the face.
  ASSERT_GE(snap.subpaths.size(), 3u);
  const bool face_attribute = snap.subpaths[0].attribute;
  int eyes = 0;
  for (const catalog::SubpathRecord& sp : snap.subpaths) {
    // Open subpaths and closed ones with the face's attribute are passed over, which leaves the
    // eyes.
    if (!sp.closed || sp.attribute == face_attribute || sp.node_count == 0) continue;
    // The mean of the subpath's nodes serves as its centre. The view matches the page, so the node
    // coordinates can be used directly as pixel coordinates.
    double x = 0, y = 0;
    for (unsigned i = sp.first_node; i < sp.first_node + sp.node_count; ++i) {
      x += snap.nodes[i].x;
      y += snap.nodes[i].y;
    }
    EXPECT_EQ(image.at(static_cast<int>(x / sp.node_count), static_cast<int>(y / sp.node_count)),
              sp.attribute ? style.attribute_fill : style.fill);
    ++eyes;
  }
  EXPECT_EQ(eyes, 2);
}

// The gallery's orientation is the engine's picture mirrored about the
// rectangle's centre line: pixel for pixel, but for a few edge pixels that
// the rasteriser, which is not exactly mirror-symmetric, covers differently.
TEST(ShapeItems, FlipYMirrorsTheShapeInItsRectangle) {
  for (const char* name : {"arrow-up", "callout-cloud", "can"}) {
    SCOPED_TRACE(name);
    catalog::Session session(catalog::FindShape(name), false, false);
    const CRect rect(0, 40, 240, 200);
    ASSERT_TRUE(session.Initialize(rect));
    const catalog::Snapshot snap = catalog::Capture(session.shape());
    // The view is symmetric about the rectangle's centre line (y = 120).
    Scene plain = Page(400, 400, ViewBox{-80, -80, 400, 400});
    // Copied while still empty, so both scenes share page and view and differ only in the items
    // added next.
    Scene flipped = plain;
    for (PathItem& item : ShapeItems(snap)) plain.items.emplace_back(std::move(item));
    // In this rectangle, y from 40 to 200, the flip sends y to 240 - y, so 40 and 200 change
    // places and 120 stays.
    for (PathItem& item : ShapeItems(snap, {}, FlipY(rect))) flipped.items.emplace_back(std::move(item));
    const Image a = RenderImage(plain);
    const Image b = RenderImage(flipped);
    int differ = 0;
    int painted = 0;
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        // Row y of one picture is held against row height - 1 - y of the other, 0 against 399.
        const Color p = a.at(x, y), q = b.at(x, a.height - 1 - y);
        // The three channel differences are added up, and small ones are let through as edge
        // blending.
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 96) ++differ;
        if (p != kWhite) ++painted;
      }
    }
    EXPECT_GT(painted, 10000);
    // Fewer than one differing pixel per thousand painted ones is allowed; the check before it
    // makes sure enough was painted for that to mean something.
    EXPECT_LT(differ, painted / 1000);
  }
}

// ---- page, scale, background ---------------------------------------------

TEST(Render, ViewBoxIsFittedAndCentredAsSvgDoes) {
  // A square view on a page twice as wide: the square lands in the middle.
  Scene scene = Page(200, 100, ViewBox{-50, -50, 100, 100});
  // The 100-unit square fits the page's height at factor 1, and the spare 100 of the width is
  // split evenly, so the box lands on page x from 50 to 150.
  scene.items.emplace_back(Box(-50, -50, 50, 50, kRed));
  for (double scale : {1.0, 2.0, 0.5}) {
    RenderOptions options;
    options.scale = scale;
    const Image image = RenderImage(scene, options);
    ASSERT_EQ(image.width, static_cast<int>(200 * scale));
    ASSERT_EQ(image.height, static_cast<int>(100 * scale));
    // Takes page units and multiplies by the scale, so the same four probes, two units either side
    // of the box's edges, serve for all three sizes.
    auto px = [&](double x, double y) { return image.at(static_cast<int>(x * scale), static_cast<int>(y * scale)); };
    EXPECT_EQ(px(48, 50), kWhite);
    EXPECT_EQ(px(52, 50), kRed);
    EXPECT_EQ(px(148, 50), kRed);
    EXPECT_EQ(px(152, 50), kWhite);
  }
  // The SVG's background covers the whole page, not only the view box.
  const std::string svg = RenderBytes(scene, Format::kSvg);
  // In view coordinates the page begins 50 units left of the view box, at -50 - 50 = -100, and is
  // 200 wide.
  EXPECT_NE(svg.find("<rect x=\"-100\" y=\"-50\" width=\"200\" height=\"100\" fill=\"#ffffff\"/>"), std::string::npos)
      << svg;
}

TEST(Render, BackgroundOptionReplacesTheScenes) {
  Scene scene = Page(10, 10, ViewBox{0, 0, 10, 10});
  EXPECT_EQ(RenderImage(scene).at(0, 0), kWhite);
  RenderOptions options;
  // A fully transparent background still counts as set: it overrides the scene's white, and the
  // SVG gets no rectangle for it.
  options.background = Color{0, 0, 0, 0};
  EXPECT_EQ(RenderImage(scene, options).at(0, 0).a, 0);
  EXPECT_EQ(RenderBytes(scene, Format::kSvg, options).find("<rect"), std::string::npos);
  // The last two digits are alpha, 0x80 = 128. In the SVG this becomes a separate opacity, 128 /
  // 255, about 0.502, hence the search for a prefix.
  options.background = ParseColor("#0000ff80");
  const Color c = RenderImage(scene, options).at(5, 5);
  EXPECT_EQ(c.a, 0x80);
  EXPECT_EQ(c.b, 255);
  EXPECT_NE(RenderBytes(scene, Format::kSvg, options).find("fill=\"#0000ff\" fill-opacity=\"0.50"), std::string::npos);
  // With no background in either the options or the scene the picture stays transparent.
  scene.background.reset();
  EXPECT_EQ(RenderImage(scene).at(5, 5).a, 0);
}

TEST(Render, FillRulesDifferOnANestedSquare) {
  // Two squares wound the same way: even-odd leaves the inner one empty.
  for (FillRule rule : {FillRule::kEvenOdd, FillRule::kNonZero}) {
    Scene scene = Page(100, 100, ViewBox{0, 0, 100, 100});
    PathItem item = Box(0, 0, 100, 100, kRed);
    // The inner square joins the same path. Its inside is then enclosed twice: an even count, so
    // empty under even-odd, but a winding number of 2, so filled under non-zero.
    item.path.MoveTo(30, 30);
    item.path.LineTo(70, 30);
    item.path.LineTo(70, 70);
    item.path.LineTo(30, 70);
    item.path.Close();
    item.fill_rule = rule;
    scene.items.emplace_back(item);
    const Image image = RenderImage(scene);
    EXPECT_EQ(image.at(10, 10), kRed);
    EXPECT_EQ(image.at(50, 50), rule == FillRule::kEvenOdd ? kWhite : kRed);
    const std::string svg = RenderBytes(scene, Format::kSvg);
    EXPECT_EQ(svg.find("evenodd") != std::string::npos, rule == FillRule::kEvenOdd);
  }
}

// ---- connectors ------------------------------------------------------------

TEST(Render, ArrowheadsEndAtThePointsAndTheLineStaysBehindThem) {
  Scene scene = Page(100, 60, ViewBox{0, 0, 100, 60});
  PolylineItem line;
  // On pixel centres; a repeated point does not turn the head.
  line.points = {{10, 30.5}, {50, 30.5}, {50, 30.5}, {90, 30.5}};
  line.stroke = Color{0, 0, 0, 255};
  line.stroke_width = 4;
  line.start = Arrowhead::kOpen;
  line.end = Arrowhead::kFilled;
  line.arrow_length = 20;
  scene.items.emplace_back(line);
  const Image image = RenderImage(scene);
  // Half brightness is the threshold, so pixels partly covered at an edge still fall on one side
  // or the other.
  auto dark = [&](int x, int y) { return image.at(x, y).r < 128; };
  auto white = [&](int x, int y) { return image.at(x, y) == kWhite; };
  EXPECT_TRUE(dark(87, 30));   // just inside the filled point
  EXPECT_TRUE(white(91, 30));  // nothing past it, the line's square end included
  EXPECT_TRUE(white(92, 30));
  EXPECT_TRUE(dark(75, 25));  // the filled head is wider than the line
  EXPECT_TRUE(dark(75, 35));
  EXPECT_TRUE(dark(71, 23));   // near a corner of the filled head
  EXPECT_TRUE(white(50, 26));  // the line itself is 4 wide
  EXPECT_TRUE(dark(29, 22));   // the open head's barbs
  EXPECT_TRUE(dark(29, 38));
  EXPECT_TRUE(white(26, 27));  // between barb and line
  // The SVG draws the same pieces: the line, the open head, the filled head.
  const std::string svg = RenderBytes(scene, Format::kSvg);
  // At the filled end the line stops at x = 80, half the 20-unit head before the tip at 90, so its
  // square end stays hidden. At the open end it runs all the way to the point at x = 10.
  EXPECT_NE(svg.find("<path d=\"M10 30.5 L50 30.5 L50 30.5 L80 30.5\" fill=\"none\" stroke=\"#000000\""),
            std::string::npos)
      << svg;
  // The barbs reach back the full arrow length of 20, to x = 30, and 8 to either side of the line
  // at 30.5.
  EXPECT_NE(svg.find("<path d=\"M30 38.5 L10 30.5 L30 22.5\" fill=\"none\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<path d=\"M70 22.5 L90 30.5 L70 38.5 Z\" fill=\"#000000\" stroke=\"none\"/>"), std::string::npos)
      << svg;
}

// ---- text ------------------------------------------------------------------

struct Ink {
  // Starts inside out, with minima at the largest int and maxima at -1, so the first dark pixel
  // sets all four. Both ends are inclusive, so the right edge of the ink lies at x1 + 1.
  int x0 = std::numeric_limits<int>::max(), y0 = x0, x1 = -1, y1 = -1;
};

Ink InkOf(const Image& image) {
  Ink ink;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // One channel is enough because the text is dark on white; paler edge pixels are not
      // counted.
      if (image.at(x, y).r > 128) continue;
      ink.x0 = std::min(ink.x0, x);
      ink.y0 = std::min(ink.y0, y);
      ink.x1 = std::max(ink.x1, x);
      ink.y1 = std::max(ink.y1, y);
    }
  }
  return ink;
}

TEST(Render, GlyphRunsDrawTheFontsOutlinesInEveryFormat) {
  // Far from the origin, where a bounded scratch surface would drop glyphs.
  Scene scene = Page(600, 300, ViewBox{0, 0, 600, 300});
  scene.items.emplace_back(fixtures::Label("Hello, export", 32, 300, 200));
  const Ink ink = InkOf(RenderImage(scene));
  // Cap height of DejaVu Sans is 0.73 em, the comma's tail goes below.
  EXPECT_NEAR(ink.y0, 200 - 0.73 * 32, 2);
  EXPECT_GT(ink.y1, 200);
  EXPECT_LT(ink.y1, 200 + 0.3 * 32);
  EXPECT_NEAR(ink.x0, 300 + 0.1 * 32, 3);
  EXPECT_GT(ink.x1, 490);

  // The PDF embeds a subset of the font, outlines not pictures.
  const std::string pdf = RenderBytes(scene, Format::kPdf);
  // rfind with position 0 tests for a prefix without searching the rest of the file.
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("/FontFile2"), std::string::npos);
  // The '+' follows the tag that PDF puts before the name of a subset font.
  EXPECT_NE(pdf.find("+DejaVuSans"), std::string::npos);
  EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);
  const std::string font_file = ReadFile(fixtures::kFont);
  EXPECT_LT(pdf.size(), font_file.size() / 10);

  // The SVG carries the same outlines as paths, needing no font at all.
  // Every glyph is there: the outlines span the ink of the PNG.
  const std::string svg = RenderBytes(scene, Format::kSvg);
  EXPECT_EQ(svg.find("<text"), std::string::npos);
  const std::size_t end = svg.find("\" fill=\"#202020\" stroke=\"none\"/>");
  ASSERT_NE(end, std::string::npos) << svg;
  // Searches backwards from the fill attribute to the path that carries it, then skips the 9
  // characters of the opening to reach the data.
  const std::size_t start = svg.rfind("<path d=\"", end) + 9;
  std::istringstream data(svg.substr(start, end - start));
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  // Coordinates come in pairs split by a blank, the command letter joined to the x. A lone Z is
  // empty once its letter is taken off and is skipped. Control points are taken in as well, so the
  // extent may go slightly beyond the curve itself.
  for (std::string word; data >> word;) {
    if (std::isalpha(static_cast<unsigned char>(word[0]))) word.erase(0, 1);
    if (word.empty()) continue;
    const double x = std::stod(word);
    std::string second;
    data >> second;
    const double y = std::stod(second);
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  EXPECT_NEAR(x0, ink.x0, 1.5);
  // The ink box names the last dark pixel, whose right edge is one further on; the same goes for
  // the bottom.
  EXPECT_NEAR(x1, ink.x1 + 1, 1.5);
  EXPECT_NEAR(y0, ink.y0, 1.5);
  EXPECT_NEAR(y1, ink.y1 + 1, 1.5);
}

TEST(Render, GlyphRunsFollowTheirTransform) {
  // A quarter turn about the run's origin: the line of text runs downward.
  Scene scene = Page(100, 300, ViewBox{0, 0, 100, 300});
  GlyphRun run = fixtures::Label("Rotated", 24, 0, 0);
  // Sends (x, y) to (40 - y, 20 + x): advancing along the text moves down the page, and what stood
  // above the baseline, with negative y, comes to lie right of x = 40.
  run.transform = Matrix{0, 1, -1, 0, 40, 20};
  scene.items.emplace_back(run);
  const Ink ink = InkOf(RenderImage(scene));
  // Taller than three times its width: the run really was turned, not just moved.
  EXPECT_GT(ink.y1 - ink.y0, 3 * (ink.x1 - ink.x0));
  EXPECT_GE(ink.x0, 40 - 2);  // the glyphs stand to the right of the turned baseline
  EXPECT_NE(RenderBytes(scene, Format::kSvg).find("<g transform=\"matrix(0 1 -1 0 40 20)\"><path"), std::string::npos);

  // A turned run of spaces has no outline: nothing is written for it.
  Scene spaces = Page(100, 100, ViewBox{0, 0, 100, 100});
  spaces.items.emplace_back(fixtures::Label("   ", 24, 0, 0));
  std::get<GlyphRun>(spaces.items[0]).transform = run.transform;
  const std::string svg = RenderBytes(spaces, Format::kSvg);
  EXPECT_EQ(svg.find("<g"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#ffffff\"/>\n</svg>\n"),
            std::string::npos)
      << svg;
}

// ---- bad input -------------------------------------------------------------

TEST(Render, RefusesBadScenesWithAMessageNamingTheFault) {
  const TempDir dir;
  const fs::path not_a_font = dir.path / "notes.ttf";
  std::ofstream(not_a_font) << "not a font";
  // `spoil` puts one fault into an otherwise good scene, and `message` need only be part of the
  // error text. It is a std::function because the last case captures a path.
  struct Case {
    const char* what;
    std::function<void(Scene&, RenderOptions&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"page", [](Scene& s, RenderOptions&) { s.width = 0; }, "sizes must be finite and positive"},
      {"view", [](Scene& s, RenderOptions&) { s.view.height = std::nan(""); }, "sizes must be finite and positive"},
      {"scale", [](Scene&, RenderOptions& o) { o.scale = 0; }, "scale must be finite and positive"},
      {"huge png", [](Scene&, RenderOptions& o) { o.scale = 400; }, "at most 32767 either way"},
      {"nan", [](Scene& s, RenderOptions&) { s.items.emplace_back(Box(0, 0, INFINITY, 1, kRed)); },
       "item 1: a coordinate is not a finite number"},
      {"width",
       [](Scene& s, RenderOptions&) {
         PathItem p = Box(0, 0, 1, 1, kRed);
         p.stroke_width = -1;
         s.items.emplace_back(p);
       },
       "item 1: stroke width -1 is negative"},
      {"no move",
       [](Scene& s, RenderOptions&) {
         PathItem p;
         p.path.LineTo(1, 1);
         s.items.emplace_back(p);
       },
       "item 1: the path does not start with a move"},
      {"short line",
       [](Scene& s, RenderOptions&) {
         s.items.emplace_back(PolylineItem{{{1, 1}}, {}, 1});
       },
       "item 1: a polyline needs two points or more"},
      {"font size", [](Scene& s, RenderOptions&) { std::get<GlyphRun>(s.items[0]).size = 0; },
       "item 0: font size must be finite and positive"},
      {"singular", [](Scene& s, RenderOptions&) { std::get<GlyphRun>(s.items[0]).transform.yy = 0; },
       "item 0: the transform is not invertible"},
      {"glyph id", [](Scene& s, RenderOptions&) { std::get<GlyphRun>(s.items[0]).glyphs[0].id = 99999; },
       "item 0: glyph 99999 is not in"},
      {"missing font",
       [](Scene& s, RenderOptions&) { std::get<GlyphRun>(s.items[0]).font_file = "/nonexistent/font.ttf"; },
       "font file /nonexistent/font.ttf: no such file"},
      {"not a font", [&](Scene& s, RenderOptions&) { std::get<GlyphRun>(s.items[0]).font_file = not_a_font.string(); },
       "FreeType cannot read face 0"},
  };
  for (const Case& c : cases) {
    for (Format format : {Format::kPng, Format::kPdf, Format::kSvg}) {
      SCOPED_TRACE(std::string(c.what) + Extension(format));
      Scene scene = Page(100, 100, ViewBox{0, 0, 100, 100});
      // The good label is item 0, so faults added by a case are reported as item 1 and faults put
      // into the label as item 0.
      scene.items.emplace_back(fixtures::Label("ok", 10, 10, 50));
      RenderOptions options;
      c.spoil(scene, options);
      // The pixel limit concerns PNG alone: 100 units at scale 400 would be 40000 pixels, over
      // 32767, while the other two formats have no pixel grid.
      if (format != Format::kPng && std::string(c.what) == "huge png") continue;
      try {
        RenderBytes(scene, format, options);
        ADD_FAILURE() << "no error";
      } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      }
    }
  }
}

TEST(Formats, NamesColoursAndPathData) {
  EXPECT_EQ(FormatFromName("PNG"), Format::kPng);
  EXPECT_EQ(FormatFromPath("a/b.c.pdf"), Format::kPdf);
  EXPECT_EQ(FormatFromPath("x.SVG"), Format::kSvg);
  EXPECT_THROW(FormatFromPath("x.jpeg"), Error);
  EXPECT_THROW(FormatFromPath("x"), Error);
  EXPECT_THROW(FormatFromName("gif"), Error);

  const std::pair<const char*, Color> good[] = {{"#fff", kWhite},
                                                {"#FF0000", kRed},
                                                {"#12345678", Color{0x12, 0x34, 0x56, 0x78}},
                                                {"transparent", Color{0, 0, 0, 0}},
                                                {"black", Color{0, 0, 0, 255}}};
  for (const auto& [text, color] : good) {
    EXPECT_EQ(ParseColor(text), color) << text;
    // Only the long hex forms come back as written, in lower case; "#fff" is a short form and
    // names have no '#'.
    if (text[0] == '#' && std::string(text).size() > 4) {
      std::string lower = text;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_EQ(ColorText(color), lower);
    }
  }
  for (const char* bad : {"", "#", "#ff", "#ggg", "#12345", "red ", "#1234567890"}) {
    EXPECT_THROW(ParseColor(bad), Error) << bad;
  }

  Path path;
  path.MoveTo(0.1, -0.0);
  // Covers number writing: a tiny value keeps its exponent, a million is written out, and negative
  // zero loses its sign.
  path.CubicTo(1e-7, 2, 3.5, -4, 1e6, -2147483648.0);
  path.Close();
  EXPECT_EQ(PathData(path), "M0.1 0 C1e-07 2 3.5 -4 1000000 -2147483648 Z");
}

// ---- files -----------------------------------------------------------------

std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Render, WritesWholeFilesOrNone) {
  const TempDir dir;
  Scene good = Page(20, 20, ViewBox{0, 0, 20, 20});
  Scene bad = good;
  bad.items.emplace_back(fixtures::Label("x", 10, 0, 10));
  std::get<GlyphRun>(bad.items[0]).font_file = "/nonexistent.ttf";

  for (Format format : {Format::kPng, Format::kPdf, Format::kSvg}) {
    const fs::path out = dir.path / (std::string("picture") + Extension(format));
    // Old content makes it visible whether a failed render touched the file: it must still read
    // "old" afterwards, and the good render must then replace it entirely.
    std::ofstream(out) << "old";
    EXPECT_THROW(Render(bad, format, out), Error);
    EXPECT_EQ(ReadFile(out), "old");
    Render(good, format, out);
    EXPECT_EQ(ReadFile(out), RenderBytes(good, format));
  }
  // Also shows that neither the failed nor the finished renders left a temporary file in the
  // folder.
  EXPECT_EQ(Listing(dir.path), (std::vector<std::string>{"picture.pdf", "picture.png", "picture.svg"}));

  // A folder that cannot exist (its parent is a file), and a name taken by a
  // folder: the error names the path and the reason, nothing is left behind.
  try {
    RenderPng(good, dir.path / "picture.png" / "inside.png");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("inside.png: cannot create a file in "), std::string::npos) << e.what();
  }
  // The folder holds a child, so it could not be replaced as if it were an empty one.
  fs::create_directories(dir.path / "taken.png" / "child");
  try {
    RenderPng(good, dir.path / "taken.png");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("taken.png: it is a folder"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Listing(dir.path), (std::vector<std::string>{"picture.pdf", "picture.png", "picture.svg", "taken.png"}));
}

// ---- batch -----------------------------------------------------------------

TEST(Batch, ABadInputIsReportedAndTheOthersAreWritten) {
  const TempDir dir;
  // "other/a.json" at index 6 has the same stem as the first input, so both would be written to
  // a.png; the later one must be refused.
  const std::vector<fs::path> inputs = {"in/a.json", "in/bad1.json", "in/c.json",    "in/d.json",
                                        "in/e.json", "in/bad2.json", "other/a.json", "in/f.json"};
  std::atomic<int> loads{0};
  const SceneLoader load = [&](const fs::path& input) {
    // Atomic because the loader may run on several worker threads at once.
    ++loads;
    if (input.stem().string().rfind("bad", 0) == 0) throw std::runtime_error(input.string() + ": not a diagram");
    // The first letter picks the variant, 0 for "a" and 2 for "c", so a picture written under the
    // wrong name would show.
    return fixtures::GridDiagram(6, static_cast<std::size_t>(input.stem().string()[0] - 'a'), 300);
  };
  std::vector<BatchProgress> seen;
  BatchOptions options;
  options.format = Format::kPng;
  options.out_dir = dir.path / "out" / "deep";
  options.jobs = 3;
  // Appends without a lock, which is sound only if RenderBatch never makes two progress calls at
  // the same time.
  options.progress = [&](const BatchProgress& p) { seen.push_back(p); };
  const BatchResult result = RenderBatch(inputs, load, options);

  ASSERT_EQ(result.items.size(), inputs.size());
  EXPECT_EQ(result.failed, 3u);
  EXPECT_EQ(loads.load(), 7);  // the duplicate name is refused before loading
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const BatchItem& item = result.items[i];
    EXPECT_EQ(item.input, inputs[i]);
    const std::string stem = inputs[i].stem().string();
    if (stem.rfind("bad", 0) == 0) {
      EXPECT_FALSE(item.ok);
      EXPECT_EQ(item.error, inputs[i].string() + ": not a diagram");
      EXPECT_FALSE(fs::exists(item.output));
    } else if (i == 6) {
      EXPECT_FALSE(item.ok);
      EXPECT_NE(item.error.find("written for in/a.json"), std::string::npos) << item.error;
    } else {
      EXPECT_TRUE(item.ok) << item.error;
      EXPECT_EQ(item.output, options.out_dir / (stem + ".png"));
      // Calls the loader again for the expected bytes, so the load count has to be checked before
      // this loop.
      EXPECT_EQ(ReadFile(item.output), RenderBytes(load(inputs[i]), Format::kPng));
    }
  }
  EXPECT_EQ(Listing(options.out_dir), (std::vector<std::string>{"a.png", "c.png", "d.png", "e.png", "f.png"}));
  ASSERT_EQ(seen.size(), inputs.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // Calls must arrive in order of completion count, 1 to 8, whichever input finished; refused
    // and failed inputs are counted too.
    EXPECT_EQ(seen[i].done, i + 1);
    EXPECT_EQ(seen[i].total, inputs.size());
  }
  EXPECT_EQ(seen.back().failed, 3u);
  EXPECT_NE(ProgressLine(seen.back()).find("[8/8] 3 failed  "), std::string::npos);
}

TEST(Batch, RunsOnTheThreadsAskedFor) {
  const TempDir dir;
  std::vector<fs::path> inputs;
  for (int i = 0; i < 12; ++i) inputs.push_back("doc" + std::to_string(i) + ".json");
  std::mutex mutex;
  std::set<std::thread::id> threads;
  std::atomic<int> running{0};
  std::atomic<int> most{0};
  const SceneLoader load = [&](const fs::path&) {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      threads.insert(std::this_thread::get_id());
    }
    const int now = ++running;
    // Raises `most` to the highest number seen running together. A failed exchange reloads `seen`,
    // so the loop ends once the value is stored or another thread has stored one as high.
    for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
    }
    // Holds each worker for a while so that the others take up inputs too; with instant loads one
    // thread might finish the list before the rest had started.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    --running;
    return fixtures::GridDiagram(4, 0, 200);
  };
  BatchOptions options;
  options.format = Format::kSvg;
  options.out_dir = dir.path;
  options.jobs = 4;
  const BatchResult result = RenderBatch(inputs, load, options);
  EXPECT_EQ(result.failed, 0u);
  // Twelve inputs for four jobs: exactly four threads must have called the loader, and all four at
  // one moment.
  EXPECT_EQ(threads.size(), 4u);
  EXPECT_EQ(most.load(), 4);
  EXPECT_EQ(Listing(dir.path).size(), inputs.size());
}

TEST(Batch, AProgressCallbackThatThrowsDoesNotStopTheBatch) {
  const TempDir dir;
  BatchOptions options;
  options.format = Format::kSvg;
  options.out_dir = dir.path;
  options.jobs = 2;
  // Throws on each call, so an exception that escaped would end the batch at its first finished
  // input.
  options.progress = [](const BatchProgress&) { throw std::runtime_error("terminal gone"); };
  const BatchResult result = RenderBatch(
      {"a/x.json", "b/x.json", "y.json", "z.json"}, [](const fs::path&) { return fixtures::GridDiagram(2, 0, 100); },
      options);
  EXPECT_EQ(result.failed, 1u);  // the second x.json
  EXPECT_EQ(Listing(dir.path), (std::vector<std::string>{"x.svg", "y.svg", "z.svg"}));
}

TEST(Batch, AnOutputFolderThatCannotBeMadeIsAnError) {
  const TempDir dir;
  std::ofstream(dir.path / "file") << "x";
  BatchOptions options;
  // The parent is a regular file, so the folder cannot be created. This concerns the whole batch
  // and is thrown, unlike a bad input, which is recorded in its own item.
  options.out_dir = dir.path / "file" / "out";
  EXPECT_THROW(RenderBatch(
                   {"a.json"}, [](const fs::path&) { return Scene{}; }, options),
               Error);
}

}  // namespace
}  // namespace pavlshape::exporter
