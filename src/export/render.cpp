/*
 * Draws a scene as PNG, PDF or SVG bytes and saves them. RenderBytes checks the scale and the
 * scene, then picks a back end: PNG and PDF share DrawScene on a cairo context, while SVG writes
 * its own text and uses cairo just for glyph outlines. Connectors are broken into paths by
 * LowerPolyline in all three, so the formats agree. Opened fonts are shared between calls and
 * threads through a locked cache. A drawing failure leaves as an exception before the output file
 * is touched.
 */
#include "pavlshape/export/render.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "export/lower_p.h"
#include "pavlshape/diagram/diagram.h"

namespace pavlshape::exporter {
namespace {

// ---- fonts ----------------------------------------------------------------

struct Font {
  cairo_font_face_t* face = nullptr;
  long num_glyphs = 0;
};

// Faces are opened once per process and kept: cairo's font caches may hold
// them past any one render, and cairo serialises its own use of each face,
// so one face serves every thread.
Font OpenFont(const std::string& file, int index) {
  // The lock covers the lookup, FreeType's start and the opening of the face, so two threads
  // asking for the same new font open it once. A failed open throws without being stored and is
  // tried afresh next time.
  static std::mutex mutex;
  static FT_Library library = nullptr;
  static std::map<std::pair<std::string, int>, Font> fonts;
  const std::lock_guard<std::mutex> lock(mutex);
  const auto key = std::make_pair(file, index);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  if (library == nullptr && FT_Init_FreeType(&library) != 0) throw Error("FreeType could not start");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw Error("font file " + file + ": no such file");
  FT_Face ft = nullptr;
  if (FT_Error e = FT_New_Face(library, file.c_str(), index, &ft); e != 0) {
    throw Error("font file " + file + ": FreeType cannot read face " + std::to_string(index) + " (error " +
                std::to_string(e) + ")");
  }
  // Unhinted outlines: the same shapes at every scale and in every format.
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
  // cairo's face refers to the FreeType face without owning it. On failure the cairo face
  // therefore goes first; on success the FreeType face stays open for the life of the process.
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    FT_Done_Face(ft);
    throw Error("font file " + file + ": cairo cannot use it");
  }
  Font font{face, ft->num_glyphs};
  fonts.emplace(key, font);
  return font;
}

// Selects the run's font after checking its glyph ids against the font's count, so a wrong id is
// reported by item and file before any of the run is drawn. Valid ids are 0 to num_glyphs - 1.
void SetFont(cairo_t* cr, const GlyphRun& run, std::size_t item) {
  const Font font = OpenFont(run.font_file, run.face_index);
  for (const Glyph& g : run.glyphs) {
    if (g.id >= static_cast<unsigned long>(font.num_glyphs)) {
      throw Error("item " + std::to_string(item) + ": glyph " + std::to_string(g.id) + " is not in " + run.font_file +
                  " (" + std::to_string(font.num_glyphs) + " glyphs)");
    }
  }
  cairo_set_font_face(cr, font.face);
  cairo_set_font_size(cr, run.size);
  // Hinting is off here as well as in the face's load flags, so that glyph shapes and metrics do
  // not vary with the scale.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

std::vector<cairo_glyph_t> CairoGlyphs(const GlyphRun& run) {
  std::vector<cairo_glyph_t> out;
  out.reserve(run.glyphs.size());
  for (const Glyph& g : run.glyphs) out.push_back(cairo_glyph_t{g.id, g.x, g.y});
  return out;
}

void ApplyMatrix(cairo_t* cr, const Matrix& m) {
  cairo_matrix_t cm;
  // cairo takes yx before xy. cairo_transform puts the run's matrix ahead of the page mapping
  // already in place, so glyph points meet it first.
  cairo_matrix_init(&cm, m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
  cairo_transform(cr, &cm);
}

// ---- drawing with cairo ---------------------------------------------------

void SetColor(cairo_t* cr, const Color& c) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

void AddPath(cairo_t* cr, const Path& path) {
  cairo_new_path(cr);
  // The coordinates are one flat array read in step with the verbs: two numbers for a move or a
  // line, six for a curve, none for a close. A wrong step would shift every later point.
  const double* c = path.coords().data();
  for (Path::Verb v : path.verbs()) {
    switch (v) {
      case Path::Verb::kMove:
        cairo_move_to(cr, c[0], c[1]);
        c += 2;
        break;
      case Path::Verb::kLine:
        cairo_line_to(cr, c[0], c[1]);
        c += 2;
        break;
      case Path::Verb::kCubic:
        cairo_curve_to(cr, c[0], c[1], c[2], c[3], c[4], c[5]);
        c += 6;
        break;
      case Path::Verb::kClose:
        cairo_close_path(cr);
        break;
    }
  }
}

// Fills before it strokes, so the full width of the outline lies on top. The preserve calls keep
// the path for the next step, and the last cairo_new_path clears it for the next item.
void DrawPath(cairo_t* cr, const PathItem& item) {
  if (item.path.empty()) return;
  AddPath(cr, item.path);
  if (item.fill) {
    cairo_set_fill_rule(cr, item.fill_rule == FillRule::kEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    SetColor(cr, *item.fill);
    cairo_fill_preserve(cr);
  }
  if (item.stroke && item.stroke_width > 0) {
    SetColor(cr, *item.stroke);
    cairo_set_line_width(cr, item.stroke_width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A butt end stops exactly at the last point; LowerPolyline counts on that when it ends a line
    // inside a filled head.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke_preserve(cr);
  }
  cairo_new_path(cr);
}

void DrawScene(cairo_t* cr, const Scene& scene, const RenderOptions& options) {
  // A background in the options replaces the scene's, even a fully transparent one, which then
  // paints nothing.
  const std::optional<Color> background = options.background ? options.background : scene.background;
  cairo_scale(cr, options.scale, options.scale);
  if (background && background->a > 0) {
    SetColor(cr, *background);
    cairo_paint(cr);
  }
  const PageMap map = MapView(scene);
  // cairo applies the latest call to a point first, so a point is scaled by map.s, shifted by dx
  // and dy, and then scaled for the output.
  cairo_translate(cr, map.dx, map.dy);
  cairo_scale(cr, map.s, map.s);
  for (std::size_t i = 0; i < scene.items.size(); ++i) {
    const Item& item = scene.items[i];
    if (const auto* p = std::get_if<PathItem>(&item)) {
      DrawPath(cr, *p);
    } else if (const auto* l = std::get_if<PolylineItem>(&item)) {
      for (const PathItem& part : LowerPolyline(*l)) DrawPath(cr, part);
    } else {
      const auto& run = std::get<GlyphRun>(item);
      if (run.glyphs.empty()) continue;
      // Confines the run's matrix and font to this item, so the next one starts from the page
      // mapping again.
      cairo_save(cr);
      ApplyMatrix(cr, run.transform);
      SetFont(cr, run, i);
      SetColor(cr, run.color);
      const std::vector<cairo_glyph_t> glyphs = CairoGlyphs(run);
      cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
      cairo_restore(cr);
    }
  }
}

// A cairo context keeps its first error and ignores later drawing, so one check after the whole
// scene catches a failure anywhere in it.
void CheckStatus(cairo_status_t status, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS) throw Error(std::string(what) + ": " + cairo_status_to_string(status));
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Owns a cairo surface and context for the length of one render.
struct Canvas {
  cairo_surface_t* surface;
  cairo_t* cr;
  explicit Canvas(cairo_surface_t* s) : surface(s), cr(cairo_create(s)) {}
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  // Runs when drawing throws as well, so an Error from SetFont leaks neither object.
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  try {
    out->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    png_error(png, "out of memory");
  }
}

// A string needs no flushing, but the function must be supplied: without it libpng uses its own
// flush, which takes the io pointer for a FILE.
void PngFlush(png_structp) {}

// libpng on its own rather than cairo's PNG writer: zlib's fastest level
// without row filters encodes a diagram (large flat areas) about 3.5 times
// faster, into a file no larger. 8 bits a channel: RGB from an opaque
// surface (CAIRO_FORMAT_RGB24), else straight (not premultiplied) RGBA.
std::string EncodePng(cairo_surface_t* surface) {
  const bool rgb = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
  const int channels = rgb ? 3 : 4;
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::string out;
  std::vector<unsigned char> row(static_cast<std::size_t>(w) * static_cast<std::size_t>(channels));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    throw Error("PNG encoding: out of memory");
  }
  // libpng reports an error by jumping back here, so its structures are freed before the error
  // becomes an exception.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw Error("PNG encoding failed");
  }
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    const unsigned char* src = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < w; ++x) {
      std::uint32_t p;
      // A pixel is a native 32-bit word with alpha in the top byte, then red, green and blue, so
      // shifts pick out the channels on either byte order. The top byte of RGB24 is unused, hence
      // the fixed 255.
      std::memcpy(&p, src + 4 * x, 4);
      const unsigned a = rgb ? 255 : p >> 24;
      unsigned char* o = &row[static_cast<std::size_t>(x * channels)];
      for (int c = 0; c < 3; ++c) {
        const unsigned v = (p >> (16 - 8 * c)) & 255;
        // Undoes the premultiplication with rounding: alpha 128 and a stored 64 give (64 * 255 +
        // 64) / 128 = 128. Alpha 0 is set apart because it would divide by zero.
        o[c] = static_cast<unsigned char>(a == 255 ? v : a == 0 ? 0 : (v * 255 + a / 2) / a);
      }
      if (!rgb) o[3] = static_cast<unsigned char>(a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string Png(const Scene& scene, const RenderOptions& options) {
  const double w = std::ceil(scene.width * options.scale);
  const double h = std::ceil(scene.height * options.scale);
  // Tested while still a double, before the casts to int and the allocation; cairo's image
  // surfaces go no larger. Sizes are rounded up, so a width of 100.2 takes 101 pixels.
  if (w > 32767 || h > 32767) {
    throw Error("PNG of " + std::to_string(static_cast<long long>(w)) + "x" +
                std::to_string(static_cast<long long>(h)) + " pixels: at most 32767 either way");
  }
  const std::optional<Color> background = options.background ? options.background : scene.background;
  // Over an opaque background no pixel ends up transparent, so the alpha channel can go and
  // EncodePng writes three channels.
  const bool opaque = background && background->a == 255;
  Canvas canvas(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, static_cast<int>(w),
                                           static_cast<int>(h)));
  CheckStatus(cairo_surface_status(canvas.surface), "PNG surface");
  DrawScene(canvas.cr, scene, options);
  CheckStatus(cairo_status(canvas.cr), "drawing");
  // Pending drawing has to reach the pixel memory before EncodePng reads it directly.
  cairo_surface_flush(canvas.surface);
  return EncodePng(canvas.surface);
}

std::string Pdf(const Scene& scene, const RenderOptions& options) {
  // Declared before the canvas so that it outlives the surface, which writes into it.
  std::string bytes;
  Canvas canvas(cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, scene.width * options.scale,
                                                    scene.height * options.scale));
  CheckStatus(cairo_surface_status(canvas.surface), "PDF surface");
  DrawScene(canvas.cr, scene, options);
  CheckStatus(cairo_status(canvas.cr), "drawing");
  cairo_show_page(canvas.cr);
  // Finishing writes the rest of the document, so bytes is complete only after this, and the
  // status is tested once more to catch an error in that last part.
  cairo_surface_finish(canvas.surface);
  CheckStatus(cairo_surface_status(canvas.surface), "PDF encoding");
  return bytes;
}

// ---- SVG ------------------------------------------------------------------
// Our own writer rather than cairo's SVG surface: plain <path> elements with
// the numbers of the draw list, exact and readable, one element per item.

void AppendNum(std::string& out, double v) {
  if (v == 0) v = 0;  // no "-0"
  char buf[32];
  // Whole numbers as integers, as engine coordinates are written elsewhere.
  const bool whole = std::fabs(v) < 1e15 && std::floor(v) == v;
  // to_chars ignores the locale and gives the shortest text that reads back as the same double:
  // 3.0 becomes 3 and 0.1 stays 0.1. Below 1e15 the cast cannot overflow, and 32 bytes hold either
  // form.
  const auto r =
      whole ? std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v)) : std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendPathData(std::string& out, const Path& path) {
  const double* c = path.coords().data();
  bool first = true;
  auto point = [&](const char* cmd, int n) {
    // The first command loses its leading space, giving for example M0 0 L10 0 Z.
    out += first ? cmd + (cmd[0] == ' ' ? 1 : 0) : cmd;
    first = false;
    for (int i = 0; i < n; ++i) {
      if (i > 0) out += ' ';
      AppendNum(out, c[i]);
    }
    c += n;
  };
  for (Path::Verb v : path.verbs()) {
    switch (v) {
      case Path::Verb::kMove:
        point(" M", 2);
        break;
      case Path::Verb::kLine:
        point(" L", 2);
        break;
      case Path::Verb::kCubic:
        point(" C", 6);
        break;
      case Path::Verb::kClose:
        point(" Z", 0);
        break;
    }
  }
}

void AppendPaint(std::string& out, const char* attribute, const std::optional<Color>& color) {
  out += ' ';
  out += attribute;
  out += "=\"";
  // The colour goes out opaque and its alpha in a separate opacity attribute: 128 adds
  // 0.5019607843137255. A missing fill must be written as none, since SVG would otherwise fill
  // with black.
  out += color ? ColorText(Color{color->r, color->g, color->b, 255}) : "none";
  out += '"';
  if (color && color->a != 255) {
    out += ' ';
    out += attribute;
    out += "-opacity=\"";
    AppendNum(out, color->a / 255.0);
    out += '"';
  }
}

void AppendSvgPath(std::string& out, const PathItem& item) {
  if (item.path.empty()) return;
  out += "<path d=\"";
  AppendPathData(out, item.path);
  out += '"';
  AppendPaint(out, "fill", item.fill);
  if (item.fill && item.fill_rule == FillRule::kEvenOdd) out += " fill-rule=\"evenodd\"";
  // The same condition as in DrawPath, so a width of 0 draws no outline in any format. Butt caps
  // are SVG's default and need no attribute.
  const bool stroked = item.stroke && item.stroke_width > 0;
  AppendPaint(out, "stroke", stroked ? item.stroke : std::nullopt);
  if (stroked) {
    out += " stroke-width=\"";
    AppendNum(out, item.stroke_width);
    out += "\" stroke-linejoin=\"round\"";
  }
  out += "/>\n";
}

// The run's glyph outlines as cairo makes them for the raster and the PDF,
// in the run's own frame.
Path GlyphOutlines(cairo_t* scratch, const GlyphRun& run, std::size_t item) {
  // The identity matrix keeps the outlines in the run's own frame. The scratch context is reused
  // between runs and cairo_save does not cover the path, so cairo_new_path has to drop the
  // previous outlines.
  cairo_save(scratch);
  cairo_identity_matrix(scratch);
  SetFont(scratch, run, item);
  const std::vector<cairo_glyph_t> glyphs = CairoGlyphs(run);
  cairo_new_path(scratch);
  cairo_glyph_path(scratch, glyphs.data(), static_cast<int>(glyphs.size()));
  cairo_path_t* cp = cairo_copy_path(scratch);
  cairo_restore(scratch);
  Path path;
  // Copied out so that the path can be destroyed before CheckStatus may throw.
  const cairo_status_t status = cp->status;
  // An element is a header followed by its points, so d[1] is the first point and header.length is
  // the step to the next element.
  for (int i = 0; status == CAIRO_STATUS_SUCCESS && i < cp->num_data; i += cp->data[i].header.length) {
    const cairo_path_data_t* d = &cp->data[i];
    switch (d->header.type) {
      case CAIRO_PATH_MOVE_TO:
        path.MoveTo(d[1].point.x, d[1].point.y);
        break;
      case CAIRO_PATH_LINE_TO:
        path.LineTo(d[1].point.x, d[1].point.y);
        break;
      case CAIRO_PATH_CURVE_TO:
        path.CubicTo(d[1].point.x, d[1].point.y, d[2].point.x, d[2].point.y, d[3].point.x, d[3].point.y);
        break;
      case CAIRO_PATH_CLOSE_PATH:
        path.Close();
        break;
    }
  }
  cairo_path_destroy(cp);
  CheckStatus(status, "glyph outlines");
  return path;
}

std::string Svg(const Scene& scene, const RenderOptions& options) {
  const std::optional<Color> background = options.background ? options.background : scene.background;
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  // The output scale enters through width and height alone; the viewBox and the coordinates stay
  // in the scene's units, and the viewer does the scaling.
  AppendNum(out, scene.width * options.scale);
  out += "\" height=\"";
  AppendNum(out, scene.height * options.scale);
  out += "\" viewBox=\"";
  for (double v : {scene.view.x, scene.view.y, scene.view.width, scene.view.height}) {
    AppendNum(out, v);
    out += ' ';
  }
  out.back() = '"';
  out += ">\n";
  if (background && background->a > 0) {
    // The whole page, margins the view box leaves included, in user units.
    const PageMap map = MapView(scene);
    out += "<rect x=\"";
    // Inverts the page mapping at the page's corner. A 200 by 100 page with a view of 0 0 100 100
    // has s = 1 and dx = 50, so the rectangle starts at x = -50 and is 200 wide.
    AppendNum(out, -map.dx / map.s);
    out += "\" y=\"";
    AppendNum(out, -map.dy / map.s);
    out += "\" width=\"";
    AppendNum(out, scene.width / map.s);
    out += "\" height=\"";
    AppendNum(out, scene.height / map.s);
    out += '"';
    AppendPaint(out, "fill", background);
    out += "/>\n";
  }
  std::unique_ptr<Canvas> scratch;
  for (std::size_t i = 0; i < scene.items.size(); ++i) {
    const Item& item = scene.items[i];
    if (const auto* p = std::get_if<PathItem>(&item)) {
      AppendSvgPath(out, *p);
    } else if (const auto* l = std::get_if<PolylineItem>(&item)) {
      for (const PathItem& part : LowerPolyline(*l)) AppendSvgPath(out, part);
    } else {
      const auto& run = std::get<GlyphRun>(item);
      if (run.glyphs.empty()) continue;
      // Unbounded, so that cairo drops no glyph as lying off the surface.
      if (!scratch) scratch = std::make_unique<Canvas>(cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr));
      PathItem glyphs;
      glyphs.path = GlyphOutlines(scratch->cr, run, i);
      if (glyphs.path.empty()) continue;  // spaces only
      glyphs.fill_rule = FillRule::kNonZero;
      glyphs.fill = run.color;
      const Matrix& m = run.transform;
      // An identity transform needs no group around the path. Otherwise the numbers go out as xx,
      // yx, xy, yy, x0, y0, the order SVG's matrix expects.
      const bool identity = m.xx == 1 && m.yx == 0 && m.xy == 0 && m.yy == 1 && m.x0 == 0 && m.y0 == 0;
      if (!identity) {
        out += "<g transform=\"matrix(";
        for (double v : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}) {
          AppendNum(out, v);
          out += ' ';
        }
        out.back() = ')';
        out += "\">";
      }
      AppendSvgPath(out, glyphs);
      if (!identity) {
        // Drops the newline that AppendSvgPath wrote, so that the group closes on the same line.
        out.pop_back();
        out += "</g>\n";
      }
    }
  }
  out += "</svg>\n";
  return out;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

}  // namespace

std::string PathData(const Path& path) {
  std::string out;
  AppendPathData(out, path);
  return out;
}

PageMap MapView(const Scene& scene) {
  const ViewBox& v = scene.view;
  // The smaller ratio fits the whole view box on the page, and the slack on the other axis is
  // halved to centre it, as SVG viewers do by default. The view's width and height are divisors
  // and must not be zero.
  const double s = std::min(scene.width / v.width, scene.height / v.height);
  return PageMap{s, (scene.width - v.width * s) / 2 - v.x * s, (scene.height - v.height * s) / 2 - v.y * s};
}

Format FormatFromName(std::string_view name) {
  const std::string n = Lower(name);
  if (n == "png") return Format::kPng;
  if (n == "pdf") return Format::kPdf;
  if (n == "svg") return Format::kSvg;
  throw Error("format \"" + std::string(name.substr(0, 32)) + "\": expected png, pdf or svg");
}

Format FormatFromPath(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  // The dot counts, so a name ending in a bare dot is refused too. A file named just .png has no
  // extension by the rules of std::filesystem.
  if (ext.size() < 2) throw Error(path.string() + ": no extension to tell the format (.png, .pdf or .svg)");
  try {
    return FormatFromName(std::string_view(ext).substr(1));
  } catch (const Error&) {
    throw Error(path.string() + ": unknown extension " + ext + " (expected .png, .pdf or .svg)");
  }
}

const char* Extension(Format format) {
  switch (format) {
    case Format::kPng:
      return ".png";
    case Format::kPdf:
      return ".pdf";
    case Format::kSvg:
      return ".svg";
  }
  return "";
}

std::string RenderBytes(const Scene& scene, Format format, const RenderOptions& options) {
  // A NaN scale is not <= 0, so isfinite is what catches it.
  if (!std::isfinite(options.scale) || options.scale <= 0) throw Error("scale must be finite and positive");
  Validate(scene);
  switch (format) {
    case Format::kPng:
      return Png(scene, options);
    case Format::kPdf:
      return Pdf(scene, options);
    case Format::kSvg:
      return Svg(scene, options);
  }
  throw Error("unknown format");
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  try {
    // Qualified, since the bare name would call this function again. SaveError becomes Error, the
    // type the rest of the exporter throws.
    diagram::WriteFileAtomically(path.string(), std::string(bytes));
  } catch (const diagram::SaveError& e) {
    throw Error(e.what());
  }
}

void Render(const Scene& scene, Format format, const std::filesystem::path& path, const RenderOptions& options) {
  // The bytes are complete before the write begins, so a failed drawing leaves an existing file as
  // it was.
  WriteFileAtomically(path, RenderBytes(scene, format, options));
}

void RenderPng(const Scene& scene, const std::filesystem::path& path, const RenderOptions& options) {
  Render(scene, Format::kPng, path, options);
}

void RenderPdf(const Scene& scene, const std::filesystem::path& path, const RenderOptions& options) {
  Render(scene, Format::kPdf, path, options);
}

void RenderSvg(const Scene& scene, const std::filesystem::path& path, const RenderOptions& options) {
  Render(scene, Format::kSvg, path, options);
}

}  // namespace pavlshape::exporter
