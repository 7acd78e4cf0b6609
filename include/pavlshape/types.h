// Value types shared by every shape: the rectangle and point records, the
// node flag byte and the glyph definition. They are plain structs with the
// field layout hosts expect from the classic 32-bit drawing platforms.
#ifndef PAVLSHAPE_TYPES_H
#define PAVLSHAPE_TYPES_H

#include <cstddef>
#include <cstdint>

// The platform these shapes come from has a 32-bit long; statuses and the
// free functions' parameters keep that width here whatever `long` is.
using LONG = std::int32_t;
using ULONG = std::uint32_t;

// Generic failure status; negative as a LONG, which Initialize relies on.
constexpr LONG kShapeFailure = static_cast<LONG>(0x80004005u);

struct RECT {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};

struct tagPOINT {
  std::int32_t x;
  std::int32_t y;
};

// Point type of _CurveToPolyline; same layout as tagPOINT and CPoint.
struct SSPOINT {
  std::int32_t x;
  std::int32_t y;
};

struct CRect : RECT {
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) : RECT{l, t, r, b} {}
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  // Swaps reversed edges so that left <= right and top <= bottom.
  void NormalizeRect() {
    if (left > right) {
      const std::int32_t v = left;
      left = right;
      right = v;
    }
    if (top > bottom) {
      const std::int32_t v = top;
      top = bottom;
      bottom = v;
    }
  }
};

struct CPoint : tagPOINT {
  CPoint() : tagPOINT{0, 0} {}
  CPoint(std::int32_t px, std::int32_t py) : tagPOINT{px, py} {}
};

inline bool operator==(const tagPOINT& a, const tagPOINT& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const tagPOINT& a, const tagPOINT& b) { return !(a == b); }
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(const RECT& a, const RECT& b) { return !(a == b); }

// One flag byte per node of a node list, lowest bit first.
struct NODETYPE {
  std::uint8_t spare0 : 1;
  std::uint8_t subpathAttribute : 1;  // first node of a subpath: bit 0 of its attribute value
  std::uint8_t spare2 : 1;
  std::uint8_t closed : 1;      // first and last node: the subpath's ends coincide
  std::uint8_t continuity : 2;  // 0 cusp, 1 smooth
  std::uint8_t kind : 2;        // 0 move, 1 line, 2 curve, 3 control
};

enum GlyphType : std::int32_t {
  kGlyphNone = 0,
  kGlyphAdjust = 1,
};

struct tagGlyphDef {
  std::int32_t x;
  std::int32_t y;
  GlyphType type;
  std::int32_t flag;  // set to 1 for every glyph; never read by the library
};

static_assert(sizeof(RECT) == 16 && offsetof(RECT, bottom) == 12, "RECT layout");
static_assert(sizeof(CRect) == sizeof(RECT), "CRect adds no fields");
static_assert(sizeof(tagPOINT) == 8 && offsetof(tagPOINT, y) == 4, "tagPOINT layout");
static_assert(sizeof(CPoint) == sizeof(tagPOINT), "CPoint adds no fields");
static_assert(sizeof(SSPOINT) == sizeof(tagPOINT), "SSPOINT layout");
static_assert(sizeof(NODETYPE) == 1, "NODETYPE is one byte");
static_assert(sizeof(tagGlyphDef) == 16, "tagGlyphDef layout");

#endif
