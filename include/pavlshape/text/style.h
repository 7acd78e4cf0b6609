// A label and its style, with the checks and the file form: plain data and
// rules with no text-shaping dependency, so every build has them (the
// WebAssembly module included). Laying labels out is in label.h.
#ifndef PAVLSHAPE_TEXT_STYLE_H
#define PAVLSHAPE_TEXT_STYLE_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pavlshape::text {

// 26.6 fixed point: 64 per diagram unit. 64 bits wide, since shape
// coordinates reach +-2^26 units.
using Fixed = std::int64_t;
constexpr Fixed kOne = 64;

// Bad input (a malformed label field, a size out of range) or a missing
// default font. Never thrown for text the fonts cannot show: that is a
// warning in the result.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class HAlign { kLeft, kCenter, kRight };
enum class VAlign { kTop, kMiddle, kBottom };
enum class Overflow { kClip, kEllipsis };
enum class Fit { kNone, kShrink, kGrow, kInterior };
enum class Direction { kAuto, kLtr, kRtl };
// The point of the shape's rectangle that stays put when `grow` resizes it.
// Corners name the rectangle's fields as given ("top-left" keeps `left` and
// `top`), so they follow a mirrored rectangle.
enum class Anchor { kCenter, kTopLeft, kTopRight, kBottomLeft, kBottomRight };

struct LabelStyle {
  std::string font;                        // font file; empty for kDefaultFont
  double size = 12;                        // em size in diagram units, (0, 4096]
  double min_size = 6;                     // shrink's floor, (0, size] (for shrink; else capped at size)
  HAlign align = HAlign::kCenter;          // within each line's span
  VAlign valign = VAlign::kMiddle;         // of the block of lines
  double padding = 4;                      // inset of the box on every side, >= 0
  double line_spacing = 1;                 // multiple of the font's line height, (0, 10]
  Direction direction = Direction::kAuto;  // paragraph direction; auto: first strong character
  Overflow overflow = Overflow::kClip;
  Fit fit = Fit::kNone;
  Anchor anchor = Anchor::kCenter;  // for Fit::kGrow
  bool wrap = true;                 // break lines to the box width
  std::string language;             // BCP 47 tag for shaping and line breaking, "" for none
};

struct Label {
  std::string text;  // UTF-8; invalid sequences become U+FFFD with a warning
  LabelStyle style;
};

// Throws Error, naming the field, for a style layout would refuse.
void CheckStyle(const LabelStyle& style);

// A label as a diagram file stores it: an object with "text" and any of the
// style's fields under the same names ("min_size", "line_spacing", ...;
// enumerations as lowercase words: "left", "center", "right"; "top",
// "middle", "bottom"; "auto", "ltr", "rtl"; "clip", "ellipsis"; "none",
// "shrink", "grow", "interior"; "center", "top-left", "top-right",
// "bottom-left", "bottom-right"). Unknown fields, wrong types and values
// out of range are refused with an Error whose message starts with
// `where` and the field's JSON pointer, e.g. "/shapes/3/label/size: ...".
Label LabelFromJson(std::string_view json, const std::string& where = "");
// The canonical form: "text" first, then only the fields that differ from
// the defaults, in the order of LabelStyle; reading it gives the same label.
std::string LabelToJson(const Label& label);

}  // namespace pavlshape::text

#endif
