/*
 * Lays labels out in plain rectangles with LayOut and checks the Layout that comes back: wrapping,
 * alignment, bidirectional order, overflow, shrinking, font fallback, glyph clusters and outlines.
 * Positions and widths are Fixed values of 1/64 unit with y growing downwards, and byte ranges
 * index the text held by the Layout. Small helpers build labels and cut line text out of results.
 * The last tests compare results between threads and check general invariants on random input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "pavlshape/text/label.h"

namespace pavlshape::text {
namespace {

// The fallback test expects no warnings with this face, so the font has to be installed at this
// path.
const char kMono[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

std::string LineText(const Layout& l, const Line& line) {
  // The offsets belong to the Layout's text, which can differ from the label's: invalid UTF-8 is
  // replaced there, and that changes byte positions.
  return l.text.substr(line.byte_begin, line.byte_end - line.byte_begin);
}

std::vector<std::string> Texts(const Layout& l) {
  std::vector<std::string> v;
  for (const Line& line : l.lines) v.push_back(LineText(l, line));
  return v;
}

std::string NoSpaces(std::string s) {
  // Spaces at a line break are not part of either line, so joined lines can be compared with the
  // source only after the spaces are taken out of both.
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

Label Make(const std::string& text, double size = 12) {
  Label l;
  l.text = text;
  l.style.size = size;
  return l;
}

bool HasWarning(const Layout& l, WarningCode code) {
  for (const Warning& w : l.warnings) {
    if (w.code == code) return true;
  }
  return false;
}

// Width of `text` on one line, unwrapped.
Fixed OneLineWidth(const std::string& text, const LabelStyle& style) {
  Label l;
  l.text = text;
  l.style = style;
  // Wrapping is turned off after the style is copied, so the font and size stay those of the
  // layout being checked.
  l.style.wrap = false;
  const Layout out = LayOut(l, CRect(0, 0, 100000, 1000));
  // Empty text has no lines and counts as width 0.
  return out.lines.empty() ? 0 : out.lines[0].width;
}

// Three properties together pin the wrapping down: no line is too wide, each break is at an
// opportunity, and no line stops earlier than it had to. The last one would fail for a wrapper
// that is correct but wasteful.
TEST(Wrap, LinesFitBreakAtOpportunitiesAndAreFull) {
  struct Case {
    const char* text;
    int width;
  } cases[] = {
      {"The quick brown fox jumps over the lazy dog and keeps running far away", 120},
      {"Shapes, connectors, labels: all laid out; nothing lost (even punctuation)!", 130},
      {"A-very-long-hyphenated-compound word with a slash/separated pair", 100},
      {"Mixed עברית and English words in one paragraph of text", 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Label l = Make(c.text);
    l.style.padding = 5;
    const Layout out = LayOut(l, CRect(0, 0, c.width, 1000));
    ASSERT_GE(out.lines.size(), 2u);
    EXPECT_FALSE(out.overflowed);
    // Padding of 5 is taken off both sides: a box 120 wide leaves 110 units, or 7040 in Fixed.
    const Fixed avail = (c.width - 10) * kOne;
    const std::vector<Break> br = BreakOpportunities(c.text);
    // Byte offset -> code point index, for reading the opportunities.
    std::vector<int> cp_at(out.text.size() + 1, -1);
    for (std::size_t b = 0, i = 0; b < out.text.size(); ++i) {
      // Bytes inside a character keep -1, so a line that starts in the middle of one fails the
      // ASSERT_GT below.
      cp_at[b] = static_cast<int>(i);
      const unsigned char u = static_cast<unsigned char>(out.text[b]);
      // The lead byte gives the length of the UTF-8 sequence: below 0x80 one byte, below 0xE0 two,
      // below 0xF0 three, else four.
      b += u < 0x80 ? 1 : u < 0xE0 ? 2 : u < 0xF0 ? 3 : 4;
    }
    std::string joined;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
      const Line& line = out.lines[i];
      EXPECT_LE(line.width, avail) << LineText(out, line);
      joined += LineText(out, line);
      if (i + 1 == out.lines.size()) continue;
      const Line& next = out.lines[i + 1];
      // The next line starts right after an opportunity.
      const int cp = cp_at[next.byte_begin];
      ASSERT_GT(cp, 0);
      // Entry i tells whether a break may follow code point i, so the entry before the line's
      // first character decides. In "The quick" the q is code point 4 and the space at 3 holds the
      // opportunity.
      EXPECT_NE(br[static_cast<std::size_t>(cp - 1)], Break::kNone) << LineText(out, next);
      // Greedy: the next line's first word would not have fitted.
      const std::string with_next = out.text.substr(line.byte_begin, next.byte_begin - line.byte_begin) +
                                    LineText(out, next).substr(0, LineText(out, next).find(' '));
      // The text from this line's start up to the next line, with the space between them, is
      // measured together with the next word. If the next line has no space, find returns npos and
      // the whole line is taken.
      EXPECT_GT(OneLineWidth(with_next, l.style), avail) << with_next;
    }
    EXPECT_EQ(NoSpaces(joined), NoSpaces(c.text));
  }
}

// CR LF counts as one break, a newline at the end opens an empty last line, and empty text gives
// no line at all.
TEST(Wrap, ExplicitNewlines) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\ntwo", {"one", "two"}},
      {"one\r\ntwo", {"one", "two"}},
      {"one\n\ntwo", {"one", "", "two"}},
      {"one\n", {"one", ""}},
      {"one\xE2\x80\xA8two", {"one", "two"}},  // line separator
      {"one  \ntwo", {"one", "two"}},          // spaces before a break are not drawn
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Layout out = LayOut(Make(c.text), CRect(0, 0, 300, 300));
    EXPECT_EQ(Texts(out), c.lines);
    for (std::size_t i = 1; i < out.lines.size(); ++i) {
      // Empty lines take a full step too, so the distance between baselines does not depend on
      // what the lines hold.
      EXPECT_EQ(out.lines[i].baseline - out.lines[i - 1].baseline, out.line_height);
    }
  }
}

TEST(Wrap, WordLongerThanTheBoxBreaksBetweenCharacters) {
  const std::string word = "Pneumonoultramicroscopicsilicovolcanoconiosis";
  Label l = Make(word);
  l.style.padding = 0;
  const Layout out = LayOut(l, CRect(0, 0, 60, 1000));
  ASSERT_GE(out.lines.size(), 3u);
  std::string joined;
  for (const Line& line : out.lines) {
    EXPECT_LE(line.width, 60 * kOne);
    joined += LineText(out, line);
  }
  // The pieces join to exactly the word: an emergency break adds no hyphen and loses no letter.
  EXPECT_EQ(joined, word);
  EXPECT_FALSE(out.overflowed);

  // Narrower than one letter: one letter a line, and the text still ends.
  const Layout tiny = LayOut(l, CRect(0, 0, 2, 100000));
  // The box is very tall because lines entirely below it would be dropped, and the count would
  // then fall short.
  EXPECT_EQ(tiny.lines.size(), word.size());
  // Each line is still wider than the 2 units there are, so the layout must say that it overflows.
  EXPECT_TRUE(tiny.overflowed);

  // A combining mark stays with its letter.
  const Layout marks = LayOut(Make("e\xCC\x81"
                                   "e\xCC\x81"
                                   "e\xCC\x81"),
                              CRect(0, 0, 2, 100000));
  EXPECT_EQ(Texts(marks), (std::vector<std::string>(3, "e\xCC\x81")));
}

TEST(Wrap, SoftHyphenShowsAHyphenOnlyWhereItBreaks) {
  const Layout hyphen = LayOut(Make("\xE2\x80\x90"), CRect(0, 0, 100, 100));
  // The glyph id depends on the font, so it is learned from a layout of U+2010 alone rather than
  // written down as a number.
  const std::uint32_t hyphen_glyph = hyphen.lines[0].runs[0].glyphs[0].id;
  Label l = Make(
      "Ex\xC2\xAD"
      "tra\xC2\xAD"
      "or\xC2\xAD"
      "di\xC2\xAD"
      "nary");
  l.style.padding = 0;
  const Layout out = LayOut(l, CRect(0, 0, 40, 1000));
  ASSERT_GE(out.lines.size(), 2u);
  for (std::size_t i = 0; i < out.lines.size(); ++i) {
    const Line& line = out.lines[i];
    // The width includes the hyphen, so the break has to leave room for it.
    EXPECT_LE(line.width, 40 * kOne);
    const Glyph& last = line.runs.back().glyphs.back();
    // One comparison checks both directions: a line that is followed by another ends in the
    // hyphen, and the last line does not.
    EXPECT_EQ(last.id == hyphen_glyph, i + 1 < out.lines.size()) << LineText(out, line);
  }
  // Unbroken, the soft hyphens draw nothing.
  const Layout wide = LayOut(l, CRect(0, 0, 400, 100));
  ASSERT_EQ(wide.lines.size(), 1u);
  for (const text::Run& r : wide.lines[0].runs) {
    for (const Glyph& g : r.glyphs) EXPECT_NE(g.id, hyphen_glyph);
  }
}

TEST(Align, HorizontalAndVerticalPlacesAndPadding) {
  struct Case {
    HAlign h;
    VAlign v;
  } cases[] = {{HAlign::kLeft, VAlign::kTop},    {HAlign::kCenter, VAlign::kMiddle}, {HAlign::kRight, VAlign::kBottom},
               {HAlign::kLeft, VAlign::kBottom}, {HAlign::kRight, VAlign::kTop},     {HAlign::kCenter, VAlign::kTop}};
  for (const Case& c : cases) {
    Label l = Make("Short\nA longer second line");
    l.style.align = c.h;
    l.style.valign = c.v;
    l.style.padding = 10;
    const Layout out = LayOut(l, CRect(100, 50, 300, 250));
    ASSERT_EQ(out.lines.size(), 2u);
    // The box from (100, 50) to (300, 250) less the padding of 10 on each side.
    const Fixed left = 110 * kOne, right = 290 * kOne, top = 60 * kOne, bottom = 240 * kOne;
    for (const Line& line : out.lines) {
      switch (c.h) {
        case HAlign::kLeft:
          EXPECT_EQ(line.x, left);
          break;
        case HAlign::kRight:
          EXPECT_EQ(line.x + line.width, right);
          break;
        case HAlign::kCenter:
          // Twice the midpoint is compared to avoid halving. A difference of 2 lets the centre be
          // off by 1/64 unit, which rounding needs.
          EXPECT_LE(std::abs(2 * line.x + line.width - (left + right)), 2);
          break;
      }
    }
    const Fixed block_top = out.lines.front().baseline - out.ascender;
    // The descender is negative, so subtracting it moves down from the baseline to the bottom of
    // the line.
    const Fixed block_bottom = out.lines.back().baseline - out.descender;
    switch (c.v) {
      case VAlign::kTop:
        EXPECT_EQ(block_top, top);
        break;
      case VAlign::kBottom:
        EXPECT_EQ(block_bottom, bottom);
        break;
      case VAlign::kMiddle:
        EXPECT_LE(std::abs(block_top + block_bottom - (top + bottom)), 2);
        break;
    }
  }
}

TEST(Align, LineSpacingScalesTheBaselineStep) {
  Label l = Make("a\nb\nc");
  const Layout one = LayOut(l, CRect(0, 0, 200, 200));
  l.style.line_spacing = 2;
  const Layout two = LayOut(l, CRect(0, 0, 200, 200));
  ASSERT_EQ(two.lines.size(), 3u);
  // Each line height is rounded on its own, so doubling the first may miss the second by 1/64
  // unit. The baseline step below is an exact multiple, with no rounding per line.
  EXPECT_LE(std::abs(two.line_height - 2 * one.line_height), 1);
  EXPECT_EQ(two.lines[2].baseline - two.lines[0].baseline, 2 * two.line_height);
  // The font's own line height (DejaVu Sans: about 1.16 em) at 1.
  EXPECT_GT(one.line_height, 12 * kOne);
  // At size 12 that is about 13.9 units, between the two limits.
  EXPECT_LT(one.line_height, 15 * kOne);
}

// Runs of a line with their text, in visual order.
std::vector<std::string> RunTexts(const Layout& l, const Line& line) {
  std::vector<std::string> v;
  for (const text::Run& r : line.runs) v.push_back(l.text.substr(r.byte_begin, r.byte_end - r.byte_begin));
  return v;
}

// Runs are stored from left to right as they are drawn, whatever the reading direction, while
// their byte ranges follow the text. The expected lists are therefore in visual order.
TEST(Bidi, MixedDirectionsInReaderOrder) {
  const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // shalom
  {
    // Left-to-right paragraph: the Hebrew word sits between the English
    // ones and its letters run right to left.
    const Layout out = LayOut(Make("abc " + hebrew + " def"), CRect(0, 0, 400, 100));
    ASSERT_EQ(out.lines.size(), 1u);
    const Line& line = out.lines[0];
    ASSERT_EQ(RunTexts(out, line), (std::vector<std::string>{"abc ", hebrew, " def"}));
    EXPECT_FALSE(line.runs[0].rtl);
    EXPECT_TRUE(line.runs[1].rtl);
    const std::vector<Glyph>& g = line.runs[1].glyphs;
    for (std::size_t i = 1; i < g.size(); ++i) {
      // Glyphs in a right-to-left run also go from left to right, so x rises while the position in
      // the text falls.
      EXPECT_LT(g[i].cluster_begin, g[i - 1].cluster_begin);
      EXPECT_GT(g[i].x, g[i - 1].x);
    }
  }
  {
    // Right-to-left paragraph (first strong letter Hebrew): the first word
    // read is the rightmost.
    const Layout out = LayOut(Make(hebrew + " abc"), CRect(0, 0, 400, 100));
    // The space takes the paragraph's direction, so here it joins the Hebrew run. In the
    // left-to-right paragraph below it goes with the English word.
    ASSERT_EQ(RunTexts(out, out.lines[0]), (std::vector<std::string>{"abc", hebrew + " "}));
  }
  {
    // A forced left-to-right paragraph puts it first on the left.
    Label l = Make(hebrew + " abc");
    l.style.direction = Direction::kLtr;
    const Layout out = LayOut(l, CRect(0, 0, 400, 100));
    ASSERT_EQ(RunTexts(out, out.lines[0]), (std::vector<std::string>{hebrew, " abc"}));
  }
  {
    // Wrapped right-to-left text: the first words read are on the first line.
    std::string text;
    for (int i = 0; i < 12; ++i) text += hebrew + " ";
    text += "123";
    const Layout out = LayOut(Make(text), CRect(0, 0, 120, 400));
    ASSERT_GE(out.lines.size(), 2u);
    EXPECT_EQ(out.lines[0].byte_begin, 0u);
    // The last run is the rightmost one, where reading of a right-to-left line begins.
    EXPECT_TRUE(out.lines[0].runs.back().rtl);
  }
}

TEST(Bidi, ArabicLettersJoin) {
  // Beh alone and beh between behs take different glyphs (isolated, medial).
  const Layout alone = LayOut(Make("\xD8\xA8"), CRect(0, 0, 200, 100));
  const Layout word = LayOut(Make("\xD8\xA8\xD8\xA8\xD8\xA8"), CRect(0, 0, 200, 100));
  ASSERT_EQ(word.lines.size(), 1u);
  ASSERT_EQ(word.lines[0].runs.size(), 1u);
  const std::vector<Glyph>& g = word.lines[0].runs[0].glyphs;
  // Three glyphs for three letters: no ligature has merged them, so the indexes below match single
  // letters.
  ASSERT_EQ(g.size(), 3u);
  EXPECT_NE(g[1].id, alone.lines[0].runs[0].glyphs[0].id);
  // The leftmost glyph is the last letter read, in its final form, which differs from the medial
  // one.
  EXPECT_NE(g[0].id, g[1].id);
}

TEST(Overflow, ClipKeepsLinesAndFlagsIt) {
  Label l = Make("one two three four five six seven eight nine ten eleven twelve");
  const Layout out = LayOut(l, CRect(0, 0, 60, 40));
  EXPECT_TRUE(out.overflowed);
  EXPECT_TRUE(HasWarning(out, WarningCode::kOverflow));
  EXPECT_EQ(out.clip.left, 0);
  // The clip is in Fixed like the lines, while the box given to LayOut is in whole units.
  EXPECT_EQ(out.clip.bottom, 40 * kOne);
  ASSERT_FALSE(out.lines.empty());
  for (const Line& line : out.lines) {
    // Only lines that show at least in part are kept.
    EXPECT_LT(line.baseline - out.ascender, out.clip.bottom);
    // Together with the check above, this says that the line and the clip overlap vertically. A
    // line may be cut by the edge but not lie wholly outside.
    EXPECT_GT(line.baseline - out.descender, out.clip.top);
  }
}

TEST(Overflow, EllipsisCutsTheLastLineThatFits) {
  const std::string text = "one two three four five six seven eight nine ten eleven twelve";
  Label l = Make(text);
  l.style.overflow = Overflow::kEllipsis;
  l.style.padding = 2;
  const Layout out = LayOut(l, CRect(0, 0, 70, 50));
  EXPECT_TRUE(out.overflowed);
  ASSERT_GE(out.lines.size(), 1u);
  for (const Line& line : out.lines) {
    // 70 less the padding of 2 on both sides. The width includes the ellipsis, so text has to give
    // way to it.
    EXPECT_LE(line.width, 66 * kOne);
    EXPECT_GE(line.baseline - out.ascender, 2 * kOne);
    // Unlike clipping, the ellipsis keeps only whole lines: from 2 to 48 in a box 50 high with
    // padding 2.
    EXPECT_LE(line.baseline - out.descender, 48 * kOne);
  }
  const Line& last = out.lines.back();
  ASSERT_FALSE(last.runs.empty());
  EXPECT_TRUE(last.runs.back().ellipsis);
  // What shows is the text's beginning.
  std::string shown;
  for (const Line& line : out.lines) shown += LineText(out, line);
  // The ellipsis is not in the byte range of its line, so the visible text is a plain prefix of
  // the source.
  EXPECT_EQ(NoSpaces(text).rfind(NoSpaces(shown), 0), 0u) << shown;

  // One unwrapped line too long for the box.
  l.style.wrap = false;
  const Layout single = LayOut(l, CRect(0, 0, 70, 50));
  ASSERT_EQ(single.lines.size(), 1u);
  EXPECT_LE(single.lines[0].width, 66 * kOne);
  EXPECT_TRUE(single.lines[0].runs.back().ellipsis);

  // Right to left, the ellipsis ends the line on its left.
  Label rtl = Make(std::string(40, 'x'));
  rtl.text = "";
  for (int i = 0; i < 30; ++i) rtl.text += "\xD7\xA9\xD7\x9C ";
  rtl.style.overflow = Overflow::kEllipsis;
  rtl.style.wrap = false;
  const Layout r = LayOut(rtl, CRect(0, 0, 70, 50));
  ASSERT_EQ(r.lines.size(), 1u);
  // The first run is the leftmost, which is the end of a right-to-left line.
  EXPECT_TRUE(r.lines[0].runs.front().ellipsis);
}

// The size found is a multiple of 1/64 unit, and the test proves it maximal by laying the same
// label out one step larger.
TEST(Fit, ShrinkFindsTheLargestSizeThatFits) {
  Label l = Make("Shrink this label until every word fits in the box", 24);
  l.style.fit = Fit::kShrink;
  l.style.min_size = 4;
  const CRect box(0, 0, 120, 60);
  const Layout out = LayOut(l, box);
  EXPECT_LT(out.size, 24 * kOne);
  EXPECT_GT(out.size, 4 * kOne);
  EXPECT_FALSE(out.overflowed);
  // 1/64 unit larger no longer fits.
  Label bigger = l;
  // Shrinking must be off here, or the larger size would just be reduced again and nothing would
  // overflow.
  bigger.style.fit = Fit::kNone;
  // Dividing by 64 is exact in a double, so the size converts back to the same Fixed value: 1001
  // becomes 15.640625.
  bigger.style.size = static_cast<double>(out.size + 1) / kOne;
  EXPECT_TRUE(LayOut(bigger, box).overflowed);

  // Text that fits keeps its size.
  Label small = Make("Fits", 24);
  small.style.fit = Fit::kShrink;
  // Shrinking only acts on text that does not fit; otherwise the requested size comes back
  // unchanged.
  EXPECT_EQ(LayOut(small, box).size, 24 * kOne);

  // The floor: min_size, overflowing, with a warning.
  Label huge = l;
  huge.text = std::string(400, 'w') + " end";
  huge.style.min_size = 10;
  const Layout floor = LayOut(huge, box);
  // The search stops at min_size even when the text still overflows there, and the warning tells
  // the caller so.
  EXPECT_EQ(floor.size, 10 * kOne);
  EXPECT_TRUE(HasWarning(floor, WarningCode::kShrinkFloor));
}

TEST(Fallback, FontsAndCharacters) {
  {
    Label l = Make("Hello");
    l.style.font = "/nonexistent/font.ttf";
    const Layout out = LayOut(l, CRect(0, 0, 200, 100));
    EXPECT_TRUE(HasWarning(out, WarningCode::kFontUnreadable));
    ASSERT_EQ(out.fonts.size(), 1u);
    // The unreadable font does not stay in the list, so index 0 is the default font here.
    EXPECT_EQ(out.fonts[0], kDefaultFont);
    ASSERT_EQ(out.lines.size(), 1u);
    // Glyph 0 is .notdef, the box drawn for a character that the font lacks.
    EXPECT_NE(out.lines[0].runs[0].glyphs[0].id, 0u);
  }
  {
    // A file that is not a font.
    Label l = Make("Hello");
    l.style.font = PAVLSHAPE_TEXT_CORPUS "/labels.json";
    EXPECT_TRUE(HasWarning(LayOut(l, CRect(0, 0, 200, 100)), WarningCode::kFontUnreadable));
  }
  {
    // The monospaced face has no Hebrew: those letters come from the default.
    Label l = Make("abc \xD7\xA9\xD7\x9C");
    l.style.font = kMono;
    const Layout out = LayOut(l, CRect(0, 0, 200, 100));
    EXPECT_TRUE(out.warnings.empty());
    // The requested font comes first and the fallback is added behind it. Runs refer to this list
    // by index.
    ASSERT_EQ(out.fonts, (std::vector<std::string>{kMono, kDefaultFont}));
    bool saw_fallback = false;
    for (const text::Run& r : out.lines[0].runs) {
      for (const Glyph& g : r.glyphs) EXPECT_NE(g.id, 0u);
      // Font 1 and right-to-left together show that it was the Hebrew run that changed fonts.
      saw_fallback = saw_fallback || (r.font == 1 && r.rtl);
    }
    EXPECT_TRUE(saw_fallback);
  }
  {
    // No installed font has these: .notdef, one warning naming them.
    const Layout out = LayOut(Make("\xE6\x97\xA5\xE6\x9C\xAC ok"), CRect(0, 0, 200, 100));
    ASSERT_TRUE(HasWarning(out, WarningCode::kMissingGlyph));
    // The message names the missing characters by code point; this is the first of the two.
    EXPECT_NE(out.warnings[0].message.find("U+65E5"), std::string::npos);
    EXPECT_EQ(out.lines[0].runs[0].glyphs[0].id, 0u);
  }
  {
    // Controls have no glyphs in fonts: a tab is drawn as a space, other
    // controls as nothing, never as .notdef.
    const Layout space = LayOut(Make("a b"), CRect(0, 0, 200, 100));
    const Layout tab = LayOut(Make("a\tb"), CRect(0, 0, 200, 100));
    // The literals are split because a hex escape takes in every hex digit that follows: "\x01b"
    // would be a single character.
    const Layout ctl = LayOut(Make("a\x01"
                                   "b\x7F"),
                              CRect(0, 0, 200, 100));
    ASSERT_EQ(tab.lines.size(), 1u);
    EXPECT_EQ(tab.lines[0].runs[0].glyphs[1].id, space.lines[0].runs[0].glyphs[1].id);
    EXPECT_EQ(tab.lines[0].width, space.lines[0].width);
    for (const text::Run& r : ctl.lines[0].runs) {
      for (const Glyph& g : r.glyphs) EXPECT_NE(g.id, 0u);
    }
    // The controls must add no width either, so the line is as wide as one without them.
    EXPECT_EQ(ctl.lines[0].width, LayOut(Make("ab"), CRect(0, 0, 200, 100)).lines[0].width);
    EXPECT_TRUE(ctl.warnings.empty());
  }
  {
    const Layout out = LayOut(Make("a\xFF"
                                   "b\xE2\x82"),
                              CRect(0, 0, 200, 100));
    EXPECT_TRUE(HasWarning(out, WarningCode::kInvalidUtf8));
    // A stray byte and a sequence cut short each become one U+FFFD. That character takes three
    // bytes, so the text grows and later offsets move.
    EXPECT_EQ(out.text,
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
  }
}

TEST(Breaks, FlagsAndNoncharactersAreSafe) {
  // Two flags (four regional indicators), then U+FFFF.
  const std::string flags = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
  const std::vector<Break> b = BreakOpportunities(flags + "\xEF\xBF\xBF");
  // One entry per code point, not per byte: four regional indicators and U+FFFF.
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[0], Break::kNone);  // inside the first flag
  // Any kind of break will do here, so the test does not depend on which one is reported.
  EXPECT_NE(b[1], Break::kNone);  // between the flags
  EXPECT_EQ(b[2], Break::kNone);  // inside the second
  // The end of the text is reported as a mandatory break after the last code point.
  EXPECT_EQ(b[4], Break::kMandatory);
  EXPECT_TRUE(BreakOpportunities("").empty());
  // Not inside a ZWJ family, nor between a hand and its skin tone.
  const std::vector<Break> family = BreakOpportunities(
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 "
      "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
  ASSERT_EQ(family.size(), 8u);
  // Entries 0 to 3 are the joints of the family, with the joiners counted as code points, and 6 is
  // between the hand and its tone. Entry 5 is the space, after which a break is allowed.
  for (std::size_t i : {0u, 1u, 2u, 3u, 6u}) EXPECT_EQ(family[i], Break::kNone) << i;
  EXPECT_EQ(family[5], Break::kAllowed);
}

TEST(Input, BadStylesAreRefused) {
  // Starts from a label that is valid and applies one edit, so what is refused is the edited field
  // and nothing else.
  auto with = [](auto edit) {
    Label l = Make("x");
    edit(l.style);
    return l;
  };
  const Label bad[] = {
      with([](LabelStyle& s) { s.size = 0; }),
      with([](LabelStyle& s) { s.size = -3; }),
      with([](LabelStyle& s) { s.size = std::nan(""); }),
      with([](LabelStyle& s) { s.size = 1e9; }),
      with([](LabelStyle& s) {
        // Above the size of 12 that Make gives, so the floor would be higher than the starting
        // size.
        s.min_size = 20;
        s.fit = Fit::kShrink;
      }),
      with([](LabelStyle& s) { s.padding = -1; }),
      with([](LabelStyle& s) { s.line_spacing = 0; }),
      with([](LabelStyle& s) { s.fit = Fit::kGrow; }),
      with([](LabelStyle& s) { s.fit = Fit::kInterior; }),
  };
  // Grow and interior fit need a shape, and LayOut has only a rectangle, so it refuses them like a
  // bad number.
  for (const Label& l : bad) EXPECT_THROW(LayOut(l, CRect(0, 0, 100, 100)), Error);
  // A size below the default floor is fine where nothing shrinks.
  Label small = Make("x", 3);
  EXPECT_EQ(LayOut(small, CRect(0, 0, 100, 100)).size, 3 * kOne);
}

TEST(Input, EmptyBoxGivesNothingAndSaysSo) {
  // Left and right are both 10, so the box has height but no width. This is reported in the result
  // and does not throw.
  const Layout out = LayOut(Make("text"), CRect(10, 10, 10, 50));
  EXPECT_TRUE(out.lines.empty());
  EXPECT_TRUE(out.overflowed);
  EXPECT_TRUE(HasWarning(out, WarningCode::kNoContainer));
}

TEST(Output, ClustersCoverTheLine) {
  // The fi and ffl may be drawn as ligatures, where one glyph stands for several letters, and the
  // last letter takes two bytes. Counting glyphs would not show a lost byte, so coverage is marked
  // byte by byte.
  const Layout out = LayOut(Make("fi ffl Wave, caf\xC3\xA9"), CRect(0, 0, 400, 100));
  ASSERT_EQ(out.lines.size(), 1u);
  const Line& line = out.lines[0];
  std::vector<bool> covered(out.text.size(), false);
  for (const text::Run& r : line.runs) {
    for (const Glyph& g : r.glyphs) {
      ASSERT_LT(g.cluster_begin, g.cluster_end);
      ASSERT_LE(g.cluster_end, r.byte_end);
      ASSERT_GE(g.cluster_begin, r.byte_begin);
      for (std::uint32_t b = g.cluster_begin; b < g.cluster_end; ++b) covered[b] = true;
    }
  }
  // A byte without a glyph would be a part of the line that a caller could not map to a position.
  for (std::uint32_t b = line.byte_begin; b < line.byte_end; ++b) EXPECT_TRUE(covered[b]) << b;
  // Advances add up to the line's width.
  Fixed sum = 0;
  for (const text::Run& r : line.runs) {
    for (const Glyph& g : r.glyphs) sum += g.advance;
  }
  // The sum is exact, with no rounding left over, so the advances can be used to place carets or
  // selections.
  EXPECT_EQ(sum, line.width);
}

TEST(Output, OutlinesSitOnTheLines) {
  const Layout out = LayOut(Make("Hi\nhi"), CRect(0, 0, 200, 100));
  const std::vector<PathCommand> path = Outlines(out);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front().op, 'M');
  int closes = 0;
  for (const PathCommand& c : path) {
    closes += c.op == 'Z';
    // The number of coordinates per command: one point for M and L, two for Q, three for C and
    // none for Z. Entries beyond that are not read.
    const int n = c.op == 'M' || c.op == 'L' ? 2 : c.op == 'Q' ? 4 : c.op == 'C' ? 6 : 0;
    for (int i = 0; i < n; i += 2) {
      // Both lines are held to the first line's x range, which works because "hi" is centred and
      // narrower than "Hi". One unit of slack allows for strokes that reach past their advance.
      EXPECT_GE(c.pt[i], out.lines[0].x - kOne);
      EXPECT_LE(c.pt[i], out.lines[0].x + out.lines[0].width + kOne);
      EXPECT_GE(c.pt[i + 1], out.lines[0].baseline - out.ascender);
      EXPECT_LE(c.pt[i + 1], out.lines[1].baseline - out.descender);
    }
  }
  // H has one contour, each i two (stem and dot), h one.
  EXPECT_EQ(closes, 1 + 2 + 1 + 2);
  // Values are divided by 64 and printed without trailing zeros: -96 gives -1.5, 1 gives 0.015625
  // and 640 gives 10.
  EXPECT_EQ(SvgPathData({{'M', {64, -96}}, {'L', {1, 0}}, {'Q', {-1, 640, 0, 32}}, {'Z', {}}}),
            "M1 -1.5 L0.015625 0 Q-0.015625 10 0 0.5 Z");
}

TEST(Output, SameInputSameNumbersOnEveryThread) {
  Label l = Make("Deterministic \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D layout, wrapped into several lines here");
  // Puts the numbers of a layout into one list, so that two layouts can be compared exactly and
  // not within a tolerance.
  auto flat = [](const Layout& out) {
    std::vector<Fixed> v{out.size, out.line_height};
    for (const Line& line : out.lines) {
      v.insert(v.end(), {line.x, line.baseline, line.width});
      for (const text::Run& r : line.runs) {
        for (const Glyph& g : r.glyphs) v.insert(v.end(), {Fixed{g.id}, g.x, g.y, g.advance});
      }
    }
    return v;
  };
  const std::vector<Fixed> want = flat(LayOut(l, CRect(3, 7, 150, 200)));
  std::vector<std::vector<Fixed>> got(4);
  std::vector<std::thread> threads;
  // Every thread writes to its own element of a vector that is already at full size, and the label
  // is only read. The results may be compared only after all threads have been joined.
  for (auto& g : got) threads.emplace_back([&] { g = flat(LayOut(l, CRect(3, 7, 150, 200))); });
  for (std::thread& t : threads) t.join();
  for (const auto& g : got) EXPECT_EQ(g, want);
}

// Random mixes of awkward fragments in random boxes and styles: nothing
// throws, every range stays inside the text, lines keep their order, and a
// layout that says it fits does fit.
TEST(Robustness, RandomInputKeepsTheInvariants) {
  const char* fragments[] = {"word ",
                             "longerwordwithoutbreaks",
                             " ",
                             "\n",
                             "\r\n",
                             "\t",
                             "\xD7\xA9\xD7\x9C ",
                             "\xD8\xA8\xD8\xA8 ",
                             "\xE6\x97\xA5\xE6\x9C\xAC",
                             "e\xCC\x81",
                             "\xE2\x80\x8D",
                             "\xF0\x9F\x87\xAB",
                             "\xC2\xAD",
                             "\xC2\xA0",
                             "\x01",
                             "\xFF",
                             "\xE2\x82",
                             "(",
                             ")",
                             "-",
                             "123",
                             "\xE2\x80\xAE",
                             "\xEF\xBF\xBF",
                             "\xE0\xB8\x81\xE0\xB8\xB3"};
  // The seed is fixed so that a failing iteration comes back on the next run. Adding, removing or
  // reordering calls to pick changes the cases that follow.
  std::mt19937 rng(2027);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int iter = 0; iter < 400; ++iter) {
    Label l;
    // From 0 to 19 fragments, so empty text is among the cases.
    for (int k = pick(20); k > 0; --k) l.text += fragments[pick(static_cast<int>(std::size(fragments)))];
    l.style.size = 4 + pick(27);
    // Below the smallest size drawn, 4, because a floor above the size would be refused when
    // shrinking.
    l.style.min_size = 2;
    l.style.padding = pick(6);
    // The casts rely on enumerators numbered from 0 without gaps. A new enumerator is drawn only
    // if the count here is raised.
    l.style.align = static_cast<HAlign>(pick(3));
    l.style.valign = static_cast<VAlign>(pick(3));
    l.style.overflow = static_cast<Overflow>(pick(2));
    l.style.direction = static_cast<Direction>(pick(3));
    l.style.wrap = pick(4) != 0;
    // Only these two fits are drawn, since LayOut throws on grow and interior.
    l.style.fit = pick(3) == 0 ? Fit::kShrink : Fit::kNone;
    // Left and top are at most 49, right and bottom at least 50, so the box is never empty. It can
    // be 1 unit wide, less than its padding.
    const CRect box(pick(50), pick(50), 50 + pick(250), 50 + pick(250));
    SCOPED_TRACE(testing::Message() << "iteration " << iter << ": " << l.text);
    Layout out;
    ASSERT_NO_THROW(out = LayOut(l, box));
    std::uint32_t prev_end = 0;
    for (const Line& line : out.lines) {
      ASSERT_LE(line.byte_begin, line.byte_end);
      ASSERT_LE(line.byte_end, out.text.size());
      // Gaps between lines are allowed, since spaces and newlines at a break belong to no line,
      // but lines may not overlap or change order.
      EXPECT_GE(line.byte_begin, prev_end);
      prev_end = line.byte_end;
      for (const text::Run& r : line.runs) {
        // An assertion and not an expectation, because a bad index would make callers read beyond
        // the font list.
        ASSERT_LT(r.font, out.fonts.size());
        for (const Glyph& g : r.glyphs) {
          ASSERT_LE(g.cluster_begin, g.cluster_end);
          ASSERT_LE(g.cluster_end, out.text.size());
        }
      }
      if (!out.overflowed) {
        // The padding is taken off here because the layout's box is the full one. An overflowing
        // layout may break these limits, so they are checked only when it reports a fit.
        EXPECT_LE(line.x + line.width, out.box.right - static_cast<Fixed>(l.style.padding) * kOne);
        EXPECT_GE(line.baseline - out.ascender, out.box.top);
        EXPECT_LE(line.baseline - out.descender, out.box.bottom);
      }
      if (l.style.overflow == Overflow::kEllipsis) {
        // This holds even when the text overflows: the ellipsis drops lines that do not fit, where
        // clipping may keep one that crosses the bottom.
        EXPECT_LE(line.baseline - out.descender, out.box.bottom);
      }
    }
  }
}

}  // namespace
}  // namespace pavlshape::text
