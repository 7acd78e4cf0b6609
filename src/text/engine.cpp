/*
 * Opens and caches fonts, decodes UTF-8, finds line breaks and turns laid-out glyphs into path
 * commands and SVG path text. An Engine owns one FreeType library and a map of fonts by file path,
 * each opened in both FreeType and HarfBuzz. Outlines fetches a layout's fonts from that map, and
 * FreeType walks each glyph through callbacks that append scaled commands to one list. Text for
 * break analysis is decoded and repaired first, so results count code points, not bytes.
 */
#include <linebreak.h>

#include <cstdio>
#include <mutex>

#include "text/text_p.h"
// After text_p.h, which includes ft2build.h that defines the header macros.
#include FT_OUTLINE_H

namespace pavlshape::text {

const char kDefaultFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

namespace detail {

// The null checks matter for a Font that Impl::Get abandons half built.
Font::~Font() {
  if (font != nullptr) hb_font_destroy(font);
  if (face != nullptr) hb_face_destroy(face);
  if (ft != nullptr) FT_Done_Face(ft);
}

// Changes the one shared hb_font_t, so the returned pointer has this size just until the next call
// of At.
hb_font_t* Font::At(Fixed size) {
  hb_font_set_scale(font, static_cast<int>(size), static_cast<int>(size));
  return font;
}

// Glyph 0 is the missing-glyph entry, so mapping to it counts as not having the character.
bool Font::Has(char32_t cp) const {
  hb_codepoint_t g = 0;
  return hb_font_get_nominal_glyph(font, cp, &g) != 0 && g != 0;
}

// Offsets index the repaired text, not the input, and end with one extra entry for its length.
// Bytes 41 FF 42 give three code points, offsets 0, 1, 4, 5 and repaired set, as U+FFFD takes
// three bytes.
Decoded Decode(std::string_view in) {
  Decoded d;
  d.utf8.reserve(in.size());
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  const std::size_t n = in.size();
  std::size_t i = 0;
  auto emit = [&](char32_t cp, std::string_view bytes) {
    d.offsets.push_back(static_cast<std::uint32_t>(d.utf8.size()));
    d.cps.push_back(cp);
    d.utf8.append(bytes);
  };
  while (i < n) {
    const unsigned char c = s[i];
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // Bytes that match no branch keep len 0 and are refused: stray continuations, C0 and C1
    // (overlong), and F5 upwards (past U+10FFFF).
    if (c < 0x80) {
      len = 1, cp = c;
    } else if (c >= 0xC2 && c < 0xE0) {
      len = 2, cp = c & 0x1Fu, min = 0x80;
    } else if (c >= 0xE0 && c < 0xF0) {
      len = 3, cp = c & 0x0Fu, min = 0x800;
    } else if (c >= 0xF0 && c < 0xF5) {
      len = 4, cp = c & 0x07u, min = 0x10000;
    }
    bool ok = len > 0 && i + static_cast<std::size_t>(len) <= n;
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char cc = s[i + static_cast<std::size_t>(k)];
      if ((cc & 0xC0u) != 0x80u) ok = false;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are refused too.
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))) ok = false;
    if (!ok) {
      // One U+FFFD for a lead byte and the continuation bytes that follow
      // it, as far as the sequence could still have been valid.
      std::size_t used = 1;
      // Some leads restrict their second byte. E2 82 41 gives one U+FFFD for two bytes and then A,
      // while E0 80 80 gives three, because 80 can never follow E0.
      const bool lead_ok =
          len > 0 && (c != 0xE0 || i + 1 >= n || s[i + 1] >= 0xA0) && (c != 0xED || i + 1 >= n || s[i + 1] < 0xA0) &&
          (c != 0xF0 || i + 1 >= n || s[i + 1] >= 0x90) && (c != 0xF4 || i + 1 >= n || s[i + 1] < 0x90);
      while (lead_ok && used < static_cast<std::size_t>(len) && i + used < n && (s[i + used] & 0xC0u) == 0x80u) {
        ++used;
      }
      emit(0xFFFD, "\xEF\xBF\xBD");
      d.repaired = true;
      i += used;
      continue;
    }
    emit(cp, in.substr(i, static_cast<std::size_t>(len)));
    i += static_cast<std::size_t>(len);
  }
  d.offsets.push_back(static_cast<std::uint32_t>(d.utf8.size()));
  return d;
}

// Entry i describes the break after code point i. Library results come first, then the corrections
// below override them.
std::vector<Break> Breaks(const std::vector<char32_t>& cps, const std::string& language) {
  static std::once_flag once;
  std::call_once(once, [] { init_linebreak(); });
  std::vector<Break> out(cps.size(), Break::kNone);
  if (cps.empty()) return out;
  // The packaged libunibreak aborts the process on regional indicators and
  // on U+FFFF. Regional indicators break like ideographs except inside a
  // pair (one flag), so they are given as an ideograph and their pairs
  // joined below; noncharacters break like U+FFFD.
  std::vector<utf32_t> s(cps.begin(), cps.end());
  auto is_ri = [](char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; };
  for (utf32_t& c : s) {
    // The mask test below matches the last two code points of each plane: 0x1FFFF & 0xFFFE is
    // 0xFFFE.
    if (is_ri(c)) {
      c = 0x4E00;
    } else if ((c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF)) {
      c = 0xFFFD;
    }
  }
  std::vector<char> brks(cps.size());
  set_linebreaks_utf32(s.data(), s.size(), language.empty() ? nullptr : language.c_str(), brks.data());
  for (std::size_t i = 0; i < cps.size(); ++i) {
    if (brks[i] == LINEBREAK_MUSTBREAK) {
      out[i] = Break::kMandatory;
    } else if (brks[i] == LINEBREAK_ALLOWBREAK) {
      out[i] = Break::kAllowed;
    }
  }
  // Rules newer than the packaged library: no break after a zero-width
  // joiner (emoji sequences), nor between a pictograph and the skin-tone
  // modifier after it.
  for (std::size_t i = 0; i + 1 < cps.size(); ++i) {
    const char32_t c = cps[i], next = cps[i + 1];
    const bool pictograph = (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF);
    if (c == 0x200D || (pictograph && next >= 0x1F3FB && next <= 0x1F3FF)) out[i] = Break::kNone;
  }
  for (std::size_t i = 0; i < cps.size();) {
    if (!is_ri(cps[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < cps.size() && is_ri(cps[j])) ++j;
    // Joins pairs from the start of the run: with five indicators, breaks after the first and
    // third are removed, and the rest stay as found.
    for (std::size_t k = i; k + 1 < j; k += 2) out[k] = Break::kNone;
    i = j;
  }
  out.back() = Break::kMandatory;
  return out;
}

}  // namespace detail

Engine::Engine() : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->ft) != 0) throw Error("FreeType could not be initialised");
}

Engine::~Engine() {
  // Each Font releases its FT_Face, which needs the library alive, so the fonts have to go first.
  impl_->fonts.clear();
  if (impl_->ft != nullptr) FT_Done_FreeType(impl_->ft);
}

// The map owns the font; callers get a plain pointer, or null with an optional message that reads
// on after the path. Failures are not cached, so the next call tries the file again.
detail::Font* Engine::Impl::Get(const std::string& path, std::string* error) {
  auto it = fonts.find(path);
  if (it != fonts.end()) return it->second.get();
  auto f = std::make_unique<detail::Font>();
  f->path = path;
  if (FT_New_Face(ft, path.c_str(), 0, &f->ft) != 0) {
    f->ft = nullptr;
    if (error != nullptr) *error = "cannot be read as a font";
    return nullptr;
  }
  if (!FT_IS_SCALABLE(f->ft) || f->ft->units_per_EM == 0) {
    if (error != nullptr) *error = "is not a scalable font";
    return nullptr;
  }
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
  if (blob == nullptr) {
    if (error != nullptr) *error = "cannot be read";
    return nullptr;
  }
  f->face = hb_face_create(blob, 0);
  // The face keeps its own reference to the blob.
  hb_blob_destroy(blob);
  f->upem = hb_face_get_upem(f->face);
  // HarfBuzz returns an empty face rather than null for unusable data, so the glyph count is the
  // test.
  if (hb_face_get_glyph_count(f->face) == 0 || f->upem == 0) {
    if (error != nullptr) *error = "has no glyphs";
    return nullptr;
  }
  f->font = hb_font_create(f->face);
  detail::Font* raw = f.get();
  fonts.emplace(path, std::move(f));
  return raw;
}

// Each thread builds its own engine on first use, so FreeType objects and the scale set by At are
// not shared; its fonts end with the thread.
Engine& ThreadEngine() {
  thread_local Engine engine;
  return engine;
}

std::vector<Break> BreakOpportunities(std::string_view utf8, const std::string& language) {
  return detail::Breaks(detail::Decode(utf8).cps, language);
}

namespace {

// Font units to 26.6 at em size `size`, rounded half away from zero.
Fixed Scale(FT_Pos v, Fixed size, unsigned upem) {
  // With size 768 and upem 2048, v = 4 is exactly 1.5 and gives 2, and -4 gives -2. The product is
  // taken in 64 bits to avoid overflow.
  const long long p = static_cast<long long>(v) * size;
  const long long h = upem / 2;
  return static_cast<Fixed>(p >= 0 ? (p + h) / upem : -((-p + h) / upem));
}

struct Decomposer {
  std::vector<PathCommand>* out;
  Fixed x, y, size;
  unsigned upem;
  bool open = false;
  Fixed X(const FT_Vector* v) const { return x + Scale(v->x, size, upem); }
  // Font y points up and layout y points down, hence the subtraction.
  Fixed Y(const FT_Vector* v) const { return y - Scale(v->y, size, upem); }
};

// FreeType does not report the end of a contour, so the next move closes the previous one and
// Outlines closes the last. Returning 0 lets the walk continue.
int MoveTo(const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  if (d->open) d->out->push_back(PathCommand{'Z', {}});
  d->out->push_back(PathCommand{'M', {d->X(to), d->Y(to)}});
  d->open = true;
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  d->out->push_back(PathCommand{'L', {d->X(to), d->Y(to)}});
  return 0;
}
int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  d->out->push_back(PathCommand{'Q', {d->X(c), d->Y(c), d->X(to), d->Y(to)}});
  return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  d->out->push_back(PathCommand{'C', {d->X(c1), d->Y(c1), d->X(c2), d->Y(c2), d->X(to), d->Y(to)}});
  return 0;
}

}  // namespace

std::vector<PathCommand> Outlines(Engine& engine, const Layout& layout) {
  std::vector<PathCommand> out;
  std::vector<detail::Font*> fonts;
  // Fonts that fail to load stay as null entries, so run.font still indexes correctly.
  for (const std::string& path : layout.fonts) fonts.push_back(engine.impl().Get(path, nullptr));
  const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  for (const Line& line : layout.lines) {
    for (const Run& run : line.runs) {
      detail::Font* f = run.font < fonts.size() ? fonts[run.font] : nullptr;
      if (f == nullptr) continue;
      for (const Glyph& g : run.glyphs) {
        // Loading unscaled keeps coordinates in font units, leaving all sizing to Scale.
        if (FT_Load_Glyph(f->ft, g.id, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
        if (f->ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE) continue;
        Decomposer d{&out, g.x, g.y, layout.size, f->upem};
        FT_Outline_Decompose(&f->ft->glyph->outline, &funcs, &d);
        if (d.open) out.push_back(PathCommand{'Z', {}});
      }
    }
  }
  return out;
}

std::vector<PathCommand> Outlines(const Layout& layout) { return Outlines(ThreadEngine(), layout); }

std::string SvgPathData(const std::vector<PathCommand>& path) {
  std::string s;
  char buf[32];
  auto num = [&](Fixed v) {
    // Exact: 1/64 has at most 6 decimals.
    const long long a = v < 0 ? -static_cast<long long>(v) : v;
    long long frac = (a % 64) * 15625;  // millionths
    int len = std::snprintf(buf, sizeof buf, "%s%lld", v < 0 ? "-" : "", a / 64);
    s.append(buf, static_cast<std::size_t>(len));
    if (frac != 0) {
      int digits = 6;
      while (frac % 10 == 0) frac /= 10, --digits;
      // Zero padding keeps leading zeros: 1/64 has frac 15625 and six digits, so it prints
      // ".015625".
      len = std::snprintf(buf, sizeof buf, ".%0*lld", digits, frac);
      s.append(buf, static_cast<std::size_t>(len));
    }
  };
  for (const PathCommand& c : path) {
    const int n = c.op == 'M' || c.op == 'L' ? 2 : c.op == 'Q' ? 4 : c.op == 'C' ? 6 : 0;
    if (!s.empty()) s += ' ';
    s += c.op;
    for (int i = 0; i < n; ++i) {
      s += i == 0 ? "" : " ";
      num(c.pt[i]);
    }
  }
  return s;
}

}  // namespace pavlshape::text
