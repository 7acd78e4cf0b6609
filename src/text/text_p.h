// Internals shared by the text library's sources: fonts, decoded text and
// the per-thread engine.
#ifndef PAVLSHAPE_TEXT_TEXT_P_H
#define PAVLSHAPE_TEXT_TEXT_P_H

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pavlshape/text/label.h"

namespace pavlshape::text::detail {

// One font file, loaded once per engine: HarfBuzz shapes with it at any
// scale, FreeType reads its outlines.
struct Font {
  std::string path;
  FT_Face ft = nullptr;
  hb_face_t* face = nullptr;
  hb_font_t* font = nullptr;
  unsigned upem = 0;
  Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();
  // The font scaled so that HarfBuzz answers in 26.6 at em size `size`.
  hb_font_t* At(Fixed size);
  bool Has(char32_t cp) const;
};

// UTF-8 decoded into code points with the byte offset of each (offsets has
// one more entry: the text's length).
struct Decoded {
  std::string utf8;  // the input with invalid sequences replaced by U+FFFD
  std::vector<char32_t> cps;
  std::vector<std::uint32_t> offsets;
  bool repaired = false;
};
Decoded Decode(std::string_view in);

std::vector<Break> Breaks(const std::vector<char32_t>& cps, const std::string& language);

}  // namespace pavlshape::text::detail

namespace pavlshape::text {

struct Engine::Impl {
  FT_Library ft = nullptr;
  std::map<std::string, std::unique_ptr<detail::Font>> fonts;
  // The font at `path`, loaded on first use; null (with `error` set) when
  // the file cannot be read as a font.
  detail::Font* Get(const std::string& path, std::string* error);
};

Engine& ThreadEngine();

}  // namespace pavlshape::text

#endif

namespace pavlshape::text::detail {

// The filled interior of a rendered shape (the catalogue's fill rule:
// even-odd within each run of consecutive closed subpaths alike in
// attribute, the union of the runs), curves flattened, for horizontal spans.
class Interior {
 public:
  explicit Interior(const catalog::Snapshot& snap);
  bool empty() const { return edges_.empty(); }
  // Tight box of the closed subpaths, in 26.6.
  Box Bounds() const;
  // The widest interval [left, right] (26.6, rounded inward) lying inside
  // the shape along every y of the band [y0, y1]; false when there is none.
  bool Span(Fixed y0, Fixed y1, Fixed* left, Fixed* right) const;

 private:
  struct Edge {
    double x0, y0, x1, y1;
    int run;
  };
  std::vector<std::pair<double, double>> At(double y) const;
  std::vector<Edge> edges_;
  std::vector<double> ys_;  // vertex ys, sorted
  double x_min_ = 0, y_min_ = 0, x_max_ = 0, y_max_ = 0;
};

}  // namespace pavlshape::text::detail
