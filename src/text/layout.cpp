#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>
#include <set>

#include "text/style_p.h"
#include "text/text_p.h"

namespace pavlshape::text {
namespace {

using detail::Font;
using detail::Params;

// Floor division, so centring a line wider than its span leans the same way
// whatever the sign.
Fixed FloorDiv(Fixed a, Fixed b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// C0 controls and DEL: one byte each in UTF-8.
bool IsControlByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

bool IsNewline(char32_t c) {
  return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

hb_unicode_general_category_t Category(char32_t c) {
  return hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
}

bool IsSpace(char32_t c) { return c == '\t' || Category(c) == HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR; }

bool IsMark(char32_t c) {
  const auto g = Category(c);
  return g == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || g == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         g == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

bool IsInvisible(char32_t c) {
  const auto g = Category(c);
  return g == HB_UNICODE_GENERAL_CATEGORY_CONTROL || g == HB_UNICODE_GENERAL_CATEGORY_FORMAT;
}

struct Para {
  std::uint32_t begin, end;  // code points, mandatory break excluded
  FriBidiParType dir;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiLevel> levels;
  bool rtl() const { return FRIBIDI_IS_RTL(dir); }
};

struct Slot {
  Fixed left, width;
  // An interior slot too narrow for the next word is left empty, unless the
  // word is wider than `full` (the box) and must be broken anyway.
  bool skippable;
  Fixed full;
};

struct Placed {
  Line line;  // positions relative to (0, baseline 0)
  const Para* para;
  std::uint32_t a, end;  // code points the line took, spaces after it included
  std::size_t slot;
  bool emergency;  // broken inside a word because no opportunity fitted
};

class Context {
 public:
  Context(Engine::Impl& eng, const Label& label) : label_(label) {
    text_ = detail::Decode(label.text);
    if (text_.repaired) Warn(WarningCode::kInvalidUtf8, "invalid UTF-8 in the label replaced by U+FFFD");
    LoadFonts(eng);
    breaks_ = detail::Breaks(text_.cps, label.style.language);
    lang_ =
        label.style.language.empty() ? HB_LANGUAGE_INVALID : hb_language_from_string(label.style.language.c_str(), -1);
    AssignFonts();
    AssignScripts();
    SplitParagraphs();
    cluster_start_.assign(text_.cps.size() + 1, true);
    // Fonts have no glyphs for control characters: they are shaped as
    // spaces (same byte length, so clusters still index the text).
    shaping_ = text_.utf8;
    for (char& c : shaping_) {
      if (IsControlByte(c)) c = ' ';
    }
    buf_ = hb_buffer_create();
  }
  ~Context() { hb_buffer_destroy(buf_); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Lines at em size `size`, filling the slots in turn.
  std::vector<Placed> Fill(Fixed size, const std::function<Slot(std::size_t)>& slot_for) {
    size_ = size;
    std::vector<Placed> out;
    std::size_t k = 0;
    for (const Para& p : paras_) {
      Measure(p);
      std::uint32_t pos = p.begin;
      do {
        const Slot slot = slot_for(k);
        Placed pl{{}, &p, pos, pos, k, false};
        if (!Fit(p, pos, slot, &pl)) {
          ++k;
          continue;
        }
        out.push_back(std::move(pl));
        pos = out.back().end;
        ++k;
      } while (pos < p.end);
    }
    return out;
  }

  // The line [a, end) cut to fit `width` with an ellipsis at its end in the
  // paragraph's direction.
  Line Ellipsize(const Para& p, std::uint32_t a, std::uint32_t end, Fixed width) {
    Run ell = ExtraRun(0x2026, "...");
    ell.ellipsis = true;
    const Fixed ew = Advance(ell);
    std::vector<std::uint32_t> bounds{a};
    for (std::uint32_t g = a + 1; g <= end; ++g) {
      if (IsBoundary(g, end)) bounds.push_back(g);
    }
    std::size_t lo = 0, hi = bounds.size();  // bounds[lo] fits (a alone always "fits")
    while (hi - lo > 1) {
      const std::size_t mid = (lo + hi) / 2;
      if (Shape(p, a, Trim(a, bounds[mid])).width + ew <= width) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    const std::uint32_t cut = Trim(a, bounds[lo]);
    Line line = Shape(p, a, cut);
    AttachAtEnd(p, line, std::move(ell), text_.offsets[cut], text_.offsets[cut]);
    return line;
  }

  void Metrics(Fixed size, Fixed* asc, Fixed* desc, Fixed* gap) {
    hb_font_extents_t e{};
    hb_font_get_h_extents(fonts_[0]->At(size), &e);
    *asc = e.ascender, *desc = e.descender, *gap = e.line_gap;
  }

  bool empty() const { return paras_.empty(); }
  const detail::Decoded& text() const { return text_; }
  std::vector<std::string> FontPaths() const {
    std::vector<std::string> v;
    for (const Font* f : fonts_) v.push_back(f->path);
    return v;
  }
  std::vector<Warning>& warnings() { return warnings_; }
  void Warn(WarningCode code, const std::string& message) {
    for (const Warning& w : warnings_) {
      if (w.code == code && w.message == message) return;
    }
    warnings_.push_back(Warning{code, message});
  }

 private:
  void LoadFonts(Engine::Impl& eng) {
    std::string error;
    Font* primary = nullptr;
    if (!label_.style.font.empty()) {
      primary = eng.Get(label_.style.font, &error);
      if (primary == nullptr) {
        Warn(WarningCode::kFontUnreadable,
             "font " + label_.style.font + " " + error + "; using " + std::string(kDefaultFont));
      }
    }
    Font* fallback = eng.Get(kDefaultFont, &error);
    if (fallback == nullptr && primary == nullptr) {
      throw Error(std::string("the default font ") + kDefaultFont + " " + error + " (Debian: fonts-dejavu-core)");
    }
    if (primary != nullptr) fonts_.push_back(primary);
    if (fallback != nullptr && fallback != primary) fonts_.push_back(fallback);
  }

  // Each character takes the first font that has it; marks and invisible
  // characters stay with the character before them so clusters keep one font.
  void AssignFonts() {
    const std::size_t n = text_.cps.size();
    font_of_.assign(n, 0);
    std::set<char32_t> missing;
    for (std::size_t i = 0; i < n; ++i) {
      const char32_t c = text_.cps[i];
      if (i > 0 && (IsMark(c) || IsInvisible(c) || c == 0x200D || (i > 0 && text_.cps[i - 1] == 0x200D))) {
        font_of_[i] = font_of_[i - 1];
        continue;
      }
      if (IsInvisible(c) || IsNewline(c)) continue;
      std::uint8_t chosen = 0;
      bool found = false;
      for (std::size_t f = 0; f < fonts_.size() && !found; ++f) {
        if (fonts_[f]->Has(c)) chosen = static_cast<std::uint8_t>(f), found = true;
      }
      if (!found) missing.insert(c);
      font_of_[i] = chosen;
    }
    if (!missing.empty()) {
      std::string m = "no glyph in any font for";
      std::size_t shown = 0;
      for (char32_t c : missing) {
        if (shown == 8) break;
        char buf[16];
        std::snprintf(buf, sizeof buf, " U+%04X", static_cast<unsigned>(c));
        m += (shown++ ? "," : "") + std::string(buf);
      }
      if (missing.size() > shown) m += " and " + std::to_string(missing.size() - shown) + " more";
      Warn(WarningCode::kMissingGlyph, m + "; drawn as .notdef");
    }
  }

  // Common and inherited characters take the script of the text around
  // them, so that punctuation does not split a run.
  void AssignScripts() {
    const std::size_t n = text_.cps.size();
    script_.assign(n, HB_SCRIPT_COMMON);
    common_.assign(n, false);
    hb_script_t last = HB_SCRIPT_INVALID;
    for (std::size_t i = 0; i < n; ++i) {
      const hb_script_t s = hb_unicode_script(hb_unicode_funcs_get_default(), text_.cps[i]);
      common_[i] = s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
      if (!common_[i]) last = s;
      script_[i] = common_[i] ? last : s;
    }
    hb_script_t next = HB_SCRIPT_LATIN;
    for (std::size_t i = n; i-- > 0;) {
      if (script_[i] == HB_SCRIPT_INVALID)
        script_[i] = next;
      else
        next = script_[i];
    }
  }

  void SplitParagraphs() {
    const std::size_t n = text_.cps.size();
    std::uint32_t start = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
      if (breaks_[i] != Break::kMandatory) continue;
      std::uint32_t end = i + 1;
      while (end > start && IsNewline(text_.cps[end - 1])) --end;
      AddPara(start, end);
      start = i + 1;
    }
    // A text that ends with a newline ends with an empty line.
    if (n > 0 && IsNewline(text_.cps[n - 1])) AddPara(static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n));
  }

  void AddPara(std::uint32_t begin, std::uint32_t end) {
    Para p{begin, end, FRIBIDI_PAR_ON, {}, {}};
    switch (label_.style.direction) {
      case Direction::kLtr:
        p.dir = FRIBIDI_PAR_LTR;
        break;
      case Direction::kRtl:
        p.dir = FRIBIDI_PAR_RTL;
        break;
      case Direction::kAuto:
        p.dir = FRIBIDI_PAR_ON;
        break;
    }
    const auto len = static_cast<FriBidiStrIndex>(end - begin);
    if (len > 0) {
      std::vector<FriBidiChar> s(text_.cps.begin() + begin, text_.cps.begin() + end);
      p.types.resize(s.size());
      std::vector<FriBidiBracketType> brackets(s.size());
      p.levels.resize(s.size());
      fribidi_get_bidi_types(s.data(), len, p.types.data());
      fribidi_get_bracket_types(s.data(), len, p.types.data(), brackets.data());
      if (fribidi_get_par_embedding_levels_ex(p.types.data(), brackets.data(), len, &p.dir, p.levels.data()) == 0) {
        throw Error("bidirectional analysis failed (out of memory)");
      }
    } else if (p.dir == FRIBIDI_PAR_ON) {
      p.dir = FRIBIDI_PAR_LTR;
    }
    paras_.push_back(std::move(p));
  }

  // End of [a, b) without the spaces before a break.
  std::uint32_t Trim(std::uint32_t a, std::uint32_t b) const {
    while (b > a && IsSpace(text_.cps[b - 1])) --b;
    return b;
  }

  // A place between code points g - 1 and g a word may be broken at in an
  // emergency: not before a mark, nor around a joiner, nor inside CR LF.
  bool IsBoundary(std::uint32_t g, std::uint32_t end) const {
    if (g >= end) return true;
    const char32_t c = text_.cps[g], before = text_.cps[g - 1];
    // The shaper's clusters keep what it draws as one together (a Thai vowel
    // with its consonant, a conjunct), once the paragraph has been measured.
    if (!cluster_start_[g]) return false;
    return !IsMark(c) && c != 0x200D && before != 0x200D && !(before == 0x0D && c == 0x0A) &&
           !(c >= 0xFE00 && c <= 0xFE0F);
  }

  // One line [a, end) of `p` into `slot`: the longest run of whole segments
  // between break opportunities that fits, else (wrapping) the longest
  // prefix of the first segment at a character boundary.
  bool Fit(const Para& p, std::uint32_t a, const Slot& slot, Placed* out) {
    if (!label_.style.wrap || p.begin == p.end) {
      out->line = Shape(p, a, Trim(a, p.end));
      out->end = p.end;
      return true;
    }
    // Widths come from shaping each candidate line on its own; the advances
    // of the paragraph shaped whole only pick where to start looking, so a
    // long paragraph costs about one shaping of each line.
    const std::vector<std::uint32_t>& ends = ends_;
    const std::size_t j0 = static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), a) - ends.begin());
    auto fits = [&](std::uint32_t end, Line* ln) {
      *ln = Shape(p, a, Trim(a, end));
      return ln->width <= slot.width;
    };
    std::size_t lo = j0, hi = ends.size();  // estimate: ends[lo .. ] searched
    while (hi - lo > 1) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (Estimate(a, Trim(a, ends[mid])) <= slot.width)
        lo = mid;
      else
        hi = mid;
    }
    // Shaping a line on its own changes its width from the estimate by its
    // ends' context only (kerning, joining), far less than an em: candidates
    // estimated wider than that over the slot are not shaped at all.
    const Fixed slack = slot.width + size_;
    auto maybe = [&](std::size_t k) { return Estimate(a, Trim(a, ends[k])) <= slack; };
    Line ln;
    std::size_t j = lo;
    if (maybe(j) && fits(ends[j], &ln)) {
      out->line = std::move(ln);
      while (j + 1 < ends.size() && maybe(j + 1) && fits(ends[j + 1], &ln)) out->line = std::move(ln), ++j;
      out->end = ends[j];
      return true;
    }
    while (j > j0) {
      --j;
      if (maybe(j) && fits(ends[j], &ln)) {
        out->line = std::move(ln);
        out->end = ends[j];
        return true;
      }
    }
    // No opportunity fitted: break the first segment between characters.
    const std::uint32_t first = ends[j0];
    if (slot.skippable && Estimate(a, Trim(a, first)) <= slot.full) return false;
    std::uint32_t g_lo = a + 1, g_hi = first;  // estimate: the last g with Estimate(a, g) <= width
    while (g_hi > g_lo) {
      const std::uint32_t mid = g_lo + (g_hi - g_lo + 1) / 2;
      if (Estimate(a, mid) <= slot.width)
        g_lo = mid;
      else
        g_hi = mid - 1;
    }
    auto next_boundary = [&](std::uint32_t g) {
      do ++g;
      while (g < first && !IsBoundary(g, first));
      return g;
    };
    auto prev_boundary = [&](std::uint32_t g) {
      do --g;
      while (g > a && !IsBoundary(g, first));
      return g;
    };
    const std::uint32_t smallest = next_boundary(a);
    std::uint32_t g = std::max(smallest, IsBoundary(g_lo, first) ? g_lo : prev_boundary(g_lo));
    if (fits(g, &ln)) {
      out->line = std::move(ln);
      for (std::uint32_t n = next_boundary(g); n < first && fits(n, &ln); n = next_boundary(n)) {
        out->line = std::move(ln);
        g = n;
      }
    } else {
      while (g > smallest) {
        g = prev_boundary(g);
        if (fits(g, &ln)) break;
      }
      if (g == smallest && !fits(g, &ln)) {
        if (slot.skippable) return false;  // an interior slot too narrow: left empty
        // One character per line at least, so the text always ends.
      }
      out->line = std::move(ln);
    }
    // Inside a run of words held together by no-break spaces, break after
    // one of those spaces rather than inside a word.
    for (std::uint32_t k = g; k > smallest; --k) {
      if (IsSpace(text_.cps[k - 1]) && IsBoundary(k, first)) {
        if (k != g) fits(k, &out->line), g = k;
        break;
      }
    }
    std::uint32_t end = g;
    while (end < p.end && IsSpace(text_.cps[end])) ++end;
    out->end = end;
    out->emergency = true;
    return true;
  }

  // Width of [a, b) from the paragraph shaped whole at the current size.
  Fixed Estimate(std::uint32_t a, std::uint32_t b) const {
    return prefix_[b - prefix_base_] - prefix_[a - prefix_base_];
  }

  // Prepares Estimate and the candidate line ends for paragraph `p`.
  void Measure(const Para& p) {
    ends_.clear();
    for (std::uint32_t i = p.begin; i < p.end; ++i) {
      if (i + 1 == p.end || breaks_[i] != Break::kNone) ends_.push_back(i + 1);
    }
    prefix_base_ = p.begin;
    prefix_.assign(p.end - p.begin + 1, 0);
    if (p.begin == p.end) return;
    const Line whole = Shape(p, p.begin, p.end);
    std::vector<Fixed> adv(p.end - p.begin, 0);
    for (std::uint32_t i = p.begin; i < p.end; ++i) cluster_start_[i] = false;
    for (const Run& r : whole.runs) {
      for (const Glyph& g : r.glyphs) {
        const auto it = std::upper_bound(text_.offsets.begin(), text_.offsets.end(), g.cluster_begin);
        const auto cp = static_cast<std::size_t>(it - text_.offsets.begin()) - 1;
        adv[cp - p.begin] += g.advance;
        cluster_start_[cp] = true;
      }
    }
    for (std::size_t i = 0; i < adv.size(); ++i) prefix_[i + 1] = prefix_[i] + std::max<Fixed>(0, adv[i]);
  }

  static Fixed Advance(const Run& r) {
    Fixed w = 0;
    for (const Glyph& g : r.glyphs) w += g.advance;
    return w;
  }

  // The code points [a, b) of paragraph `p` as one line: reordered for
  // display (the bidirectional algorithm's line rules), cut into runs of one
  // level, font and script, each shaped in its direction. Positions start at
  // x = 0 on baseline 0.
  Line Shape(const Para& p, std::uint32_t a, std::uint32_t b) {
    Line line{};
    line.byte_begin = text_.offsets[a];
    line.byte_end = text_.offsets[b];
    if (a == b) return line;
    // The line's own slice: the line rules need nothing beyond it.
    const std::size_t off = a - p.begin, len = b - a;
    std::vector<FriBidiLevel> levels(p.levels.begin() + static_cast<std::ptrdiff_t>(off),
                                     p.levels.begin() + static_cast<std::ptrdiff_t>(off + len));
    std::vector<FriBidiStrIndex> map(len);
    std::iota(map.begin(), map.end(), 0);
    if (fribidi_reorder_line(0, p.types.data() + off, static_cast<FriBidiStrIndex>(len), 0, p.dir, levels.data(),
                             nullptr, map.data()) == 0) {
      throw Error("bidirectional reordering failed (out of memory)");
    }
    Fixed pen = 0;
    for (std::size_t v = 0; v < len;) {
      const auto l0 = static_cast<std::size_t>(map[v]);
      const FriBidiLevel level = levels[l0];
      const bool rtl = (level & 1) != 0;
      const std::size_t c0 = a + l0;
      std::size_t w = v + 1, lprev = l0;
      // Common characters (spaces, digits, punctuation) join a run of any script.
      hb_script_t script = common_[c0] ? HB_SCRIPT_INVALID : script_[c0];
      while (w < len) {
        const auto l = static_cast<std::size_t>(map[w]);
        const std::size_t c = a + l;
        if (levels[l] != level || font_of_[c] != font_of_[c0] || l != (rtl ? lprev - 1 : lprev + 1)) break;
        if (!common_[c]) {
          if (script != HB_SCRIPT_INVALID && script_[c] != script) break;
          script = script_[c];
        }
        lprev = l, ++w;
      }
      const auto A = static_cast<std::uint32_t>(a + std::min(l0, lprev));
      const auto B = static_cast<std::uint32_t>(a + std::max(l0, lprev) + 1);
      line.runs.push_back(ShapeRun(a, b, A, B, rtl, script == HB_SCRIPT_INVALID ? script_[c0] : script, &pen));
      v = w;
    }
    line.width = pen;
    // A line broken at a soft hyphen shows a hyphen.
    if (b < p.end && text_.cps[b - 1] == 0xAD) {
      AttachAtEnd(p, line, ExtraRun(0x2010, "-"), text_.offsets[b - 1], text_.offsets[b]);
    }
    return line;
  }

  // Shapes [A, B) with the line [a, b) as context, so joining stops at the
  // line's ends.
  Run ShapeRun(std::uint32_t a, std::uint32_t b, std::uint32_t A, std::uint32_t B, bool rtl, hb_script_t script,
               Fixed* pen) {
    const std::uint32_t base = text_.offsets[a];
    hb_buffer_clear_contents(buf_);
    hb_buffer_add_utf8(buf_, shaping_.data() + base, static_cast<int>(text_.offsets[b] - base), text_.offsets[A] - base,
                       static_cast<int>(text_.offsets[B] - text_.offsets[A]));
    hb_buffer_set_direction(buf_, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf_, script);
    if (lang_ != HB_LANGUAGE_INVALID) hb_buffer_set_language(buf_, lang_);
    Font* f = fonts_[font_of_[A]];
    hb_shape(f->At(size_), buf_, nullptr, 0);
    Run run{font_of_[A], rtl, false, text_.offsets[A], text_.offsets[B], {}};
    cluster_base_ = base;
    Append(run, pen, true);
    return run;
  }

  // `from_text`: the buffer holds the label's own text (not an ellipsis or hyphen).
  void Append(Run& run, Fixed* pen, bool from_text) {
    unsigned int n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf_, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf_, &n);
    std::vector<std::uint32_t> clusters;
    for (unsigned int i = 0; i < n; ++i) clusters.push_back(info[i].cluster);
    std::sort(clusters.begin(), clusters.end());
    clusters.erase(std::unique(clusters.begin(), clusters.end()), clusters.end());
    for (unsigned int i = 0; i < n; ++i) {
      Glyph g{};
      g.id = info[i].codepoint;
      g.x = *pen + pos[i].x_offset;
      g.y = -static_cast<Fixed>(pos[i].y_offset);
      g.advance = pos[i].x_advance;
      // A control character (shaped as a space) takes no room; a tab is a space.
      const std::size_t at = cluster_base_ + info[i].cluster;
      if (from_text && at < text_.utf8.size() && IsControlByte(text_.utf8[at]) && text_.utf8[at] != '\t') g.advance = 0;
      *pen += g.advance;
      run.glyphs.push_back(g);
    }
    // Cluster values are offsets from the start of the buffer's text (the
    // line); a cluster ends where the next larger one starts.
    for (unsigned int i = 0; i < n; ++i) {
      Glyph& g = run.glyphs[i];
      const auto it = std::upper_bound(clusters.begin(), clusters.end(), info[i].cluster);
      g.cluster_begin = cluster_base_ + info[i].cluster;
      g.cluster_end = it == clusters.end() ? run.byte_end : cluster_base_ + *it;
    }
  }

  // `cp` shaped alone in the first font that has it, else `alt` in the
  // primary font: the ellipsis and the hyphen a soft hyphen shows.
  Run ExtraRun(char32_t cp, const char* alt) {
    std::size_t f = 0;
    while (f < fonts_.size() && !fonts_[f]->Has(cp)) ++f;
    const bool use_alt = f == fonts_.size();
    if (use_alt) f = 0;
    hb_buffer_clear_contents(buf_);
    if (use_alt) {
      hb_buffer_add_utf8(buf_, alt, -1, 0, -1);
    } else {
      const hb_codepoint_t c = cp;
      hb_buffer_add_codepoints(buf_, &c, 1, 0, 1);
    }
    hb_buffer_set_direction(buf_, HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buf_);
    hb_shape(fonts_[f]->At(size_), buf_, nullptr, 0);
    Run run{static_cast<std::uint32_t>(f), false, false, 0, 0, {}};
    Fixed pen = 0;
    cluster_base_ = 0;
    Append(run, &pen, false);
    return run;
  }

  // Puts `run` at the end of `line` in the paragraph's direction (the left
  // end for right-to-left), its glyphs showing the bytes [begin, end).
  void AttachAtEnd(const Para& p, Line& line, Run run, std::uint32_t begin, std::uint32_t end) {
    const Fixed w = Advance(run);
    run.byte_begin = begin, run.byte_end = end;
    for (Glyph& g : run.glyphs) g.cluster_begin = begin, g.cluster_end = end;
    if (p.rtl()) {
      for (Run& r : line.runs) {
        for (Glyph& g : r.glyphs) g.x += w;
      }
      line.runs.insert(line.runs.begin(), std::move(run));
    } else {
      for (Glyph& g : run.glyphs) g.x += line.width;
      line.runs.push_back(std::move(run));
    }
    line.width += w;
  }

  const Label& label_;
  detail::Decoded text_;
  std::string shaping_;  // text_.utf8 as handed to the shaper
  std::vector<Break> breaks_;
  std::vector<Font*> fonts_;
  std::vector<std::uint8_t> font_of_;
  std::vector<hb_script_t> script_;
  std::vector<bool> common_;  // script Common, Inherited or Unknown
  std::vector<Para> paras_;
  std::vector<Warning> warnings_;
  hb_language_t lang_ = HB_LANGUAGE_INVALID;
  hb_buffer_t* buf_ = nullptr;
  Fixed size_ = 0;
  std::vector<std::uint32_t> ends_;  // candidate line ends of the paragraph being filled
  std::vector<Fixed> prefix_;        // its advances summed, per code point
  std::vector<bool> cluster_start_;  // per code point: a shaped cluster starts there
  std::uint32_t prefix_base_ = 0;
  // The byte offset the buffer's cluster values count from.
  std::uint32_t cluster_base_ = 0;
};

struct Frame {
  Box box;      // the container, which drawing is clipped to
  Box content;  // the box inset by the padding
  const detail::Interior* interior = nullptr;
  Fixed pad = 0;
};

Frame BoxFrame(const CRect& r, Fixed pad) {
  CRect n = r;
  n.NormalizeRect();
  Frame f;
  f.box = Box{Fixed{n.left} * kOne, Fixed{n.top} * kOne, Fixed{n.right} * kOne, Fixed{n.bottom} * kOne};
  f.pad = pad;
  f.content = f.box;
  // Padding wider than the box leaves a box of no size at its centre.
  auto inset = [pad](Fixed& lo, Fixed& hi) {
    if (hi - lo >= 2 * pad) {
      lo += pad, hi -= pad;
    } else {
      lo = hi = FloorDiv(lo + hi, 2);
    }
  };
  inset(f.content.left, f.content.right);
  inset(f.content.top, f.content.bottom);
  return f;
}

struct Built {
  Layout layout;
  bool clean;  // everything fitted without breaking inside a word
};

Built Build(Context& ctx, const Label& label, const Params& prm, Fixed size, const Frame& fr) {
  Built out{};
  Layout& L = out.layout;
  L.text = ctx.text().utf8;
  L.fonts = ctx.FontPaths();
  L.size = size;
  L.box = fr.box;
  L.clip = fr.box;
  Fixed asc = 0, desc = 0, gap = 0;
  ctx.Metrics(size, &asc, &desc, &gap);
  const Fixed ext = asc - desc;
  const Fixed lh = std::max<Fixed>(1, (ext + gap) * prm.spacing / kOne);
  L.ascender = asc, L.descender = desc, L.line_height = lh;
  const Fixed T = fr.content.top, B = fr.content.bottom, H = B - T;
  const Fixed W = fr.content.right - fr.content.left;
  const LabelStyle& st = label.style;
  auto align_y = [&](Fixed hb) {
    if (hb > H && fr.interior != nullptr) return T;
    switch (st.valign) {
      case VAlign::kTop:
        return T;
      case VAlign::kMiddle:
        return T + FloorDiv(H - hb, 2);
      case VAlign::kBottom:
        return B - hb;
    }
    return T;
  };
  auto in_frame = [&](Fixed y0, std::size_t k) {
    const Fixed top = y0 + static_cast<Fixed>(k) * lh;
    return top >= T && top + ext <= B;
  };

  std::vector<Slot> slots;
  Fixed y0 = T;
  auto fill = [&](Fixed start) {
    slots.clear();
    return ctx.Fill(size, [&](std::size_t k) {
      Slot s{fr.content.left, std::max<Fixed>(0, W), false, W};
      if (fr.interior != nullptr && in_frame(start, k)) {
        const Fixed top = start + static_cast<Fixed>(k) * lh;
        Fixed l = 0, r = 0;
        s = Slot{fr.content.left, 0, true, W};
        if (fr.interior->Span(top, top + ext, &l, &r) && r - l > 2 * fr.pad)
          s.left = l + fr.pad, s.width = r - l - 2 * fr.pad;
      }
      if (slots.size() <= k) slots.resize(k + 1);
      slots[k] = s;
      return s;
    });
  };
  // The lines kept and the block's height: all lines for clipping, those
  // inside the box for an ellipsis.
  auto kept_lines = [&](const std::vector<Placed>& placed, Fixed start) {
    std::size_t m = 0;
    while (m < placed.size() && in_frame(start, placed[m].slot)) ++m;
    return st.overflow == Overflow::kEllipsis ? m : placed.size();
  };
  auto height_of = [&](const std::vector<Placed>& placed, std::size_t n) {
    return n == 0 ? Fixed{0} : static_cast<Fixed>(placed[n - 1].slot) * lh + ext;
  };

  std::vector<Placed> placed = fill(T);
  if (fr.interior == nullptr) {
    y0 = align_y(height_of(placed, kept_lines(placed, T)));
  } else {
    // Interior spans depend on where the block starts; settle it by a few
    // rounds of aligning the block the previous round laid out.
    for (int round = 0; round < 8; ++round) {
      const Fixed next = align_y(height_of(placed, kept_lines(placed, y0)));
      if (next == y0) break;
      y0 = next;
      placed = fill(y0);
    }
  }

  bool emergency = false;
  for (const Placed& pl : placed) emergency = emergency || pl.emergency;
  std::size_t m = 0;
  while (m < placed.size() && in_frame(y0, placed[m].slot)) ++m;
  const bool cut = m < placed.size();
  bool overflowed = cut;
  if (st.overflow == Overflow::kEllipsis) {
    placed.resize(m);
    for (std::size_t i = 0; i < placed.size(); ++i) {
      Placed& pl = placed[i];
      const Fixed width = slots[pl.slot].width;
      if ((cut && i + 1 == placed.size()) || pl.line.width > width) {
        pl.line = ctx.Ellipsize(*pl.para, pl.a, pl.end, width);
        overflowed = true;
      }
    }
  } else {
    for (const Placed& pl : placed) overflowed = overflowed || pl.line.width > slots[pl.slot].width;
  }
  for (const Placed& pl : placed) {
    Line line = pl.line;
    const Slot& slot = slots[pl.slot];
    const Fixed top = y0 + static_cast<Fixed>(pl.slot) * lh;
    // Lines wholly outside the clip box draw nothing.
    if (top + ext <= fr.box.top || top >= fr.box.bottom) continue;
    Fixed dx = 0;
    switch (st.align) {
      case HAlign::kLeft:
        dx = 0;
        break;
      case HAlign::kCenter:
        dx = FloorDiv(slot.width - line.width, 2);
        break;
      case HAlign::kRight:
        dx = slot.width - line.width;
        break;
    }
    line.x = slot.left + dx;
    line.baseline = top + asc;
    for (Run& r : line.runs) {
      for (Glyph& g : r.glyphs) g.x += line.x, g.y += line.baseline;
    }
    L.lines.push_back(std::move(line));
  }
  L.overflowed = overflowed;
  if (overflowed) {
    L.warnings.push_back(Warning{WarningCode::kOverflow, st.overflow == Overflow::kEllipsis
                                                             ? "the text does not fit; cut with an ellipsis"
                                                             : "the text does not fit; clipped to the box"});
  }
  out.clean = !overflowed && !emergency;
  return out;
}

Layout Finish(Context& ctx, Built&& b) {
  Layout L = std::move(b.layout);
  std::vector<Warning> w = ctx.warnings();
  w.insert(w.end(), L.warnings.begin(), L.warnings.end());
  L.warnings = std::move(w);
  return L;
}

// kNone or kShrink in `fr`.
Layout InFrame(Context& ctx, const Label& label, const Params& prm, const Frame& fr, const CRect& rect) {
  if (fr.box.right <= fr.box.left || fr.box.bottom <= fr.box.top) {
    Built b{};
    b.layout.text = ctx.text().utf8;
    b.layout.fonts = ctx.FontPaths();
    b.layout.size = prm.size;
    b.layout.box = b.layout.clip = fr.box;
    b.layout.overflowed = !ctx.empty();
    b.layout.warnings.push_back(Warning{WarningCode::kNoContainer, "the box has no area; nothing is laid out"});
    b.layout.rect = rect;
    return Finish(ctx, std::move(b));
  }
  Built b = Build(ctx, label, prm, prm.size, fr);
  if (label.style.fit == Fit::kShrink && !b.clean) {
    Built low = Build(ctx, label, prm, prm.min_size, fr);
    if (!low.clean) {
      b = std::move(low);
      b.layout.warnings.push_back(Warning{WarningCode::kShrinkFloor, "the text does not fit even at min_size"});
    } else {
      // Largest size that fits: lo fits, hi does not.
      Fixed lo = prm.min_size, hi = prm.size;
      b = std::move(low);
      while (hi - lo > 1) {
        const Fixed mid = lo + (hi - lo) / 2;
        Built t = Build(ctx, label, prm, mid, fr);
        if (t.clean) {
          lo = mid;
          b = std::move(t);
        } else {
          hi = mid;
        }
      }
    }
  }
  b.layout.rect = rect;
  return Finish(ctx, std::move(b));
}

}  // namespace

Layout LayOut(Engine& engine, const Label& label, const CRect& box) {
  if (label.style.fit == Fit::kGrow || label.style.fit == Fit::kInterior) {
    throw Error(std::string("label fit \"") + (label.style.fit == Fit::kGrow ? "grow" : "interior") +
                "\" needs a shape: lay it out in one");
  }
  const Params prm = detail::CheckedParams(label.style);
  Context ctx(engine.impl(), label);
  return InFrame(ctx, label, prm, BoxFrame(box, prm.pad), box);
}

Layout LayOut(const Label& label, const CRect& box) { return LayOut(ThreadEngine(), label, box); }

Extent NaturalExtent(Engine& engine, const Label& label) {
  Label flat = label;
  flat.style.wrap = false;
  const Params prm = detail::CheckedParams(flat.style);
  Context ctx(engine.impl(), flat);
  const std::vector<Placed> placed = ctx.Fill(prm.size, [](std::size_t) { return Slot{0, 0, false, 0}; });
  Fixed asc = 0, desc = 0, gap = 0;
  ctx.Metrics(prm.size, &asc, &desc, &gap);
  const Fixed ext = asc - desc;
  const Fixed lh = std::max<Fixed>(1, (ext + gap) * prm.spacing / kOne);
  Extent e{2 * prm.pad, 2 * prm.pad};
  for (const Placed& pl : placed) e.width = std::max(e.width, pl.line.width + 2 * prm.pad);
  if (!placed.empty()) e.height += static_cast<Fixed>(placed.back().slot) * lh + ext;
  return e;
}

Layout LayOutInShape(Engine& engine, const Label& label, catalog::Session& session, double rotation) {
  if (!session.initialized()) throw Error("the shape has not been initialized with a rectangle yet");
  if (!std::isfinite(rotation)) throw Error("rotation must be a finite number of degrees");
  const Params prm = detail::CheckedParams(label.style);
  Context ctx(engine.impl(), label);
  bool grow_failed = false;
  if (label.style.fit == Fit::kGrow) {
    const GrowResult g = GrowRect(session, NaturalExtent(engine, label), label.style.anchor);
    if (g.ok) session.Resize(g.rect);
    grow_failed = !g.ok;
  }
  const catalog::Snapshot snap = session.Capture();
  const CRect rect = session.context().rect;
  Layout L;
  if (label.style.fit == Fit::kInterior) {
    const detail::Interior interior(snap);
    if (interior.empty()) {
      ctx.Warn(WarningCode::kNoContainer, "the shape has no closed outline; laid out in its container");
      L = InFrame(ctx, label, prm, BoxFrame(Container(session), prm.pad), rect);
    } else {
      Frame fr;
      fr.box = interior.Bounds();
      fr.content = fr.box;
      fr.interior = &interior;
      fr.pad = prm.pad;
      fr.content.top += prm.pad;
      fr.content.bottom -= prm.pad;
      if (fr.content.bottom < fr.content.top)
        fr.content.top = fr.content.bottom = FloorDiv(fr.box.top + fr.box.bottom, 2);
      L = InFrame(ctx, label, prm, fr, rect);
    }
  } else {
    if (grow_failed) {
      ctx.Warn(WarningCode::kGrowImpossible,
               "no rectangle within the coordinate range holds the text; the shape keeps its size");
    }
    L = InFrame(ctx, label, prm, BoxFrame(Container(session), prm.pad), rect);
  }
  L.rotation = rotation;
  L.center_x = (Fixed{rect.left} + rect.right) * (kOne / 2);
  L.center_y = (Fixed{rect.top} + rect.bottom) * (kOne / 2);
  return L;
}

Layout LayOutInShape(const Label& label, catalog::Session& session, double rotation) {
  return LayOutInShape(ThreadEngine(), label, session, rotation);
}

}  // namespace pavlshape::text
