#include "cli/label_svg.h"

#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <vector>

#include "cli/svg.h"

namespace pavlshape::cli {
namespace {

// A 26.6 value exactly: 1/64 has at most six decimals.
std::string Fx(text::Fixed v) {
  const bool negative = v < 0;
  const std::uint64_t a = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  std::string out = (negative ? "-" : "") + std::to_string(a / 64);
  std::uint64_t frac = (a % 64) * 15625;  // millionths
  if (frac != 0) {
    std::string digits = std::to_string(frac);
    digits.insert(0, 6 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    out += "." + digits;
  }
  return out;
}

// Text fit for XML: a tab is drawn as a space (as the layout shapes it);
// other control characters, which draw nothing and XML cannot hold, and the
// noncharacters U+FFFE and U+FFFF are left out.
std::string XmlText(const std::string& utf8) {
  std::string kept;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c == '\t') {
      kept += ' ';
    } else if (c < 0x20 || c == 0x7f) {
      continue;
    } else if (c == 0xef && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xbf &&
               (static_cast<unsigned char>(utf8[i + 2]) & 0xfe) == 0xbe) {
      i += 2;
    } else if (c == 0xc2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xa0) {
      ++i;  // C1 controls
    } else {
      kept += static_cast<char>(c);
    }
  }
  return XmlEscape(kept);
}

// What the line shows, in logical order: its text, and the ellipsis that
// ends a cut line.
std::string LineText(const text::Layout& layout, const text::Line& line) {
  std::uint32_t begin = line.byte_end, end = line.byte_begin;
  bool ellipsis = false;
  for (const text::Run& run : line.runs) {
    if (run.ellipsis) {
      ellipsis = true;
      continue;
    }
    begin = std::min(begin, run.byte_begin);
    end = std::max(end, run.byte_end);
  }
  std::string out = begin < end ? layout.text.substr(begin, end - begin) : std::string();
  return XmlText(out) + (ellipsis ? "\u2026" : "");
}

// Whether the line's paragraph runs right to left: the style's direction,
// or for kAuto the paragraph's first strong character, as the layout takes it.
bool RightToLeft(const text::Layout& layout, const text::Line& line, text::Direction direction) {
  if (direction != text::Direction::kAuto) return direction == text::Direction::kRtl;
  const std::string& t = layout.text;
  auto break_at = [&t](std::size_t i) -> std::size_t {  // length of a mandatory break starting at i, or 0
    const auto c = static_cast<unsigned char>(t[i]);
    if (c == '\n' || c == '\r' || c == '\v' || c == '\f') return 1;
    if (c == 0xc2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0x85) return 2;
    if (c == 0xe2 && i + 2 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(t[i + 2]) & 0xfe) == 0xa8) {
      return 3;
    }
    return 0;
  };
  std::size_t begin = 0;
  for (std::size_t i = 0; i < line.byte_begin && i < t.size(); ++i) {
    if (const std::size_t n = break_at(i)) begin = i + n;
  }
  std::size_t end = begin;
  while (end < t.size() && break_at(end) == 0) ++end;
  if (end == begin) return false;
  std::vector<FriBidiChar> cps(end - begin + 1);
  const FriBidiStrIndex n = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, t.data() + begin,
                                                       static_cast<FriBidiStrIndex>(end - begin), cps.data());
  std::vector<FriBidiCharType> types(static_cast<std::size_t>(n));
  fribidi_get_bidi_types(cps.data(), n, types.data());
  return fribidi_get_par_direction(types.data(), n) == FRIBIDI_PAR_RTL;
}

}  // namespace

std::string FontFamily(const std::string& path) {
  // Read once per file: a diagram names few fonts and draws many labels.
  static std::map<std::string, std::string> known;
  const auto it = known.find(path);
  if (it != known.end()) return it->second;
  std::string family;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) == 0) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) == 0) {
      if (face->family_name != nullptr) family = face->family_name;
      FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
  }
  known[path] = family;
  return family;
}

void DrawLabel(std::ostringstream& s, const diagram::Diagram& d, const std::string& id, LabelSink& sink) {
  const text::Layout& layout = d.LabelLayout(id);
  for (const text::Warning& w : layout.warnings) {
    if (w.code == text::WarningCode::kFontUnreadable || w.code == text::WarningCode::kMissingGlyph ||
        w.code == text::WarningCode::kInvalidUtf8) {
      sink.warnings.insert(w.message);
    }
  }
  if (layout.lines.empty()) return;
  // The layout's lines read upright with +y up; its glyphs are placed in the
  // frame mirrored about the rectangle's centre line, which this transform
  // maps back inside the picture's flipped axis.
  const text::Fixed axis = (text::Fixed{layout.rect.top} + layout.rect.bottom) * text::kOne;
  std::string family;
  for (const std::string& font : layout.fonts) {
    const std::string f = FontFamily(font);
    if (!f.empty() && family.find(f) == std::string::npos) family += f + ", ";
  }
  family += "sans-serif";
  s << "<g class=\"label\" transform=\"matrix(1 0 0 -1 0 " << Fx(axis) << ")\">";
  std::string clip;
  if (layout.overflowed) {
    clip = "label-clip-" + std::to_string(++sink.clips);
    const text::Box& c = layout.clip;
    // Mirrored back to the frame the text is written in.
    s << "<clipPath id=\"" << clip << "\"><rect x=\"" << Fx(c.left) << "\" y=\"" << Fx(axis - c.bottom) << "\" width=\""
      << Fx(c.right - c.left) << "\" height=\"" << Fx(c.bottom - c.top) << "\"/></clipPath>";
  }
  s << "<text xml:space=\"preserve\" font-family=\"" << XmlText(family) << "\" font-size=\"" << Fx(layout.size)
    << "\" fill=\"#102a43\"";
  if (!clip.empty()) s << " clip-path=\"url(#" << clip << ")\"";
  s << ">";
  const text::Direction direction = d.shape(id).label.style.direction;
  for (const text::Line& line : layout.lines) {
    // A right-to-left line starts at its right end, and the renderer must
    // order it as the layout did.
    const bool rtl = RightToLeft(layout, line, direction);
    s << "<tspan x=\"" << Fx(rtl ? line.x + line.width : line.x) << "\" y=\"" << Fx(axis - line.baseline) << "\"";
    if (rtl) s << " direction=\"rtl\" unicode-bidi=\"embed\"";
    s << ">" << LineText(layout, line) << "</tspan>";
  }
  s << "</text></g>";
}

}  // namespace pavlshape::cli
