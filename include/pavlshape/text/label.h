// Labels laid out inside shapes: shaping, line breaking, bidirectional
// reordering, alignment, overflow and the fit modes, over well-kept text
// libraries. Results are plain structs in integers: every position and
// length is in 1/64 of a diagram unit (26.6 fixed point), so the same input
// gives the same numbers on every compiler and processor.
//
// Coordinates are the diagram's: x to the right, y downward. A glyph's (x, y)
// is its origin on the baseline; its outline points are font units scaled to
// the label's size with y flipped.
//
// Functions without an Engine argument use one engine per thread, so they
// may be called from several threads at once.
//
// The functions here are in the target pavlshape_text, which only native
// builds have; the result types are plain data that every build can name.
// The label, its style, checks and file form are in style.h.
#ifndef PAVLSHAPE_TEXT_LABEL_H
#define PAVLSHAPE_TEXT_LABEL_H

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pavlshape/catalog/session.h"
#include "pavlshape/text/style.h"

namespace pavlshape::text {

// The default font file, used when a label names none or its own cannot be
// read, and as the fallback for characters the label's font lacks.
extern const char kDefaultFont[];

struct Glyph {
  std::uint32_t id;                          // glyph index in the run's font (0 is .notdef)
  Fixed x, y;                                // origin, offsets applied
  Fixed advance;                             // horizontal advance
  std::uint32_t cluster_begin, cluster_end;  // UTF-8 byte range of Layout::text it shows
};

struct Run {
  std::uint32_t font;                  // index into Layout::fonts
  bool rtl;                            // shaped right to left
  bool ellipsis;                       // the ellipsis that ends a cut line
  std::uint32_t byte_begin, byte_end;  // logical UTF-8 range of Layout::text
  std::vector<Glyph> glyphs;           // left to right as drawn
};

struct Line {
  Fixed x;                             // left end of the ink advance box
  Fixed baseline;                      // y of the baseline
  Fixed width;                         // sum of advances, trailing spaces excluded
  std::uint32_t byte_begin, byte_end;  // logical UTF-8 range, line break excluded
  std::vector<Run> runs;               // in visual order, left to right
};

enum class WarningCode {
  kFontUnreadable,  // the label's font could not be loaded; the default is used
  kMissingGlyph,    // no font has a glyph for a character; .notdef is drawn
  kInvalidUtf8,     // invalid UTF-8 replaced by U+FFFD
  kOverflow,        // the text does not fit; clipped or cut with an ellipsis
  kShrinkFloor,     // shrink reached min_size and the text still does not fit
  kGrowImpossible,  // no rectangle within the coordinate range holds the text
  kNoContainer,     // the shape gives no usable box; nothing is laid out
};

struct Warning {
  WarningCode code;
  std::string message;  // one line, e.g. "no glyph for U+0E01 in any font"
};

struct Box {
  Fixed left = 0, top = 0, right = 0, bottom = 0;
};

struct Layout {
  std::string text;                   // the text laid out (after UTF-8 repair)
  std::vector<std::string> fonts;     // font files the runs use
  Fixed size = 0;                     // em size used (shrink may lower it)
  Fixed ascender = 0, descender = 0;  // of the primary font at `size`, descender <= 0
  Fixed line_height = 0;              // baseline to baseline
  Box box;                            // the box laid out in, padding not removed
  Box clip;                           // drawing must be clipped to this
  bool overflowed = false;            // something was clipped or cut
  CRect rect;                         // the shape's rectangle (grown, for Fit::kGrow)
  // Rotation of the whole label, in degrees clockwise about (center_x,
  // center_y), to be applied after the positions above (the shape's own).
  double rotation = 0;
  Fixed center_x = 0, center_y = 0;
  std::vector<Line> lines;
  std::vector<Warning> warnings;
};

// One drawing command of a glyph outline, in diagram coordinates (26.6).
// 'M' move, 'L' line, 'Q' quadratic (one control then the end), 'C' cubic
// (two controls then the end), 'Z' close.
struct PathCommand {
  char op;
  Fixed pt[6];
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Lays the label out in `box` (diagram units): Fit::kNone and kShrink;
// kGrow and kInterior need a shape, so they are refused here with Error.
Layout LayOut(const Label& label, const CRect& box);
Layout LayOut(Engine& engine, const Label& label, const CRect& box);

// Lays the label out in the session's shape as last rendered, in the
// container rectangle (kNone, kShrink), in the outline's interior
// (kInterior), or after resizing the shape to the smallest rectangle whose
// container holds the text (kGrow: the session is resized, and
// Layout::rect gives the new rectangle). `rotation` (degrees clockwise
// about the rectangle's centre) is carried into the result.
Layout LayOutInShape(const Label& label, catalog::Session& session, double rotation = 0);
Layout LayOutInShape(Engine& engine, const Label& label, catalog::Session& session, double rotation = 0);

// The box a label is laid out in for the session's shape as last rendered,
// normalised. For the classes whose GetContainerRect reports the rectangle
// of their last Initialize rather than the current one (the engine's base
// rule: rectangle, chevron, process and collate symbols, the rectangle,
// oval and line callouts, lightning, block arc), it is the current
// rectangle, which is what that rule gives for a shape placed there; every
// other class gives its own container.
CRect Container(catalog::Session& session);

// The block the label needs with mandatory breaks only (no wrapping),
// padding included on both sides: what kGrow makes the container hold.
struct Extent {
  Fixed width, height;
};
Extent NaturalExtent(Engine& engine, const Label& label);

// Whether Container() of `session`'s shape resized to `rect` holds `need`,
// measured on a copy of the shape: the session is not changed.
bool ContainerHolds(catalog::Session& session, const CRect& rect, const Extent& need);

// The rectangle kGrow gives, without changing the session: one whose
// container holds `need` while the rectangle one unit narrower, and the one
// one unit shorter, do not. `ok` is false when no rectangle within the
// coordinate range holds it (the rectangle is then the session's own).
struct GrowResult {
  CRect rect;
  bool ok;
};
GrowResult GrowRect(catalog::Session& session, const Extent& need, Anchor anchor);

// Glyph outlines of every glyph of the layout, unrotated.
std::vector<PathCommand> Outlines(const Layout& layout);
std::vector<PathCommand> Outlines(Engine& engine, const Layout& layout);
// SVG path data of the commands, in diagram units with up to 6 decimals.
std::string SvgPathData(const std::vector<PathCommand>& path);

// Line-break opportunities after each code point of `utf8`: the value for
// code point i says whether a line may (kAllowed) or must (kMandatory)
// break after it, or must not (kNone). The last code point is always
// kMandatory. Invalid UTF-8 is read as U+FFFD, one for each maximal
// invalid subsequence (as Layout::text repairs it).
enum class Break : std::uint8_t { kNone, kAllowed, kMandatory };
std::vector<Break> BreakOpportunities(std::string_view utf8, const std::string& language = "");

}  // namespace pavlshape::text

#endif
