// The one- and two-adjustment models.
#include <algorithm>
#include <cstdint>

#include "core/numeric_p.h"
#include "pavlshape/smart.h"

using pavlshape::detail::clamp_percent;
using pavlshape::detail::half_sum;
using pavlshape::detail::percent_of;
using pavlshape::detail::sat_i32;
using pavlshape::detail::trunc_i32;

namespace {

// Integer length times a float percent, formed in double precision.
std::int32_t scaled(std::int32_t length, float percent) {
  // Both operands convert to double exactly, while a float product would already lose low bits for
  // lengths above 2^24. The length's sign carries through: 200 at 0.25 gives 50, and -200 gives
  // -50.
  return trunc_i32(static_cast<double>(length) * static_cast<double>(percent));
}

}  // namespace

// --- one adjustment ------------------------------------------------------------

CShapeSmart1Glyph::CShapeSmart1Glyph(CLiveShape::SHAPETYPE type)
    : CShapeSmart(type), x_percent_(0.0f), x_min_(0.0f), x_max_(0.0f), x_size_(0), y_size_(0), width_(0), height_(0) {}

// One percentage drives both sizes, so both are refreshed after the clamp. The constructor starts
// both limits at zero, which leaves the range empty until they are widened.
void CShapeSmart1Glyph::SetXPercent(float p) {
  x_percent_ = clamp_percent(p, x_min_, x_max_);
  _ComputeXSize();
  _ComputeYSize();
}

float CShapeSmart1Glyph::GetXPercent() { return x_percent_; }
float CShapeSmart1Glyph::GetXPercentMin() { return x_min_; }
float CShapeSmart1Glyph::GetXPercentMax() { return x_max_; }

void CShapeSmart1Glyph::_ComputeXSize() { x_size_ = scaled(width_, x_percent_); }
void CShapeSmart1Glyph::_ComputeYSize() { y_size_ = scaled(height_, x_percent_); }
// Goes through SetXPercent, so the stored size is recomputed from the clamped percentage and may
// differ from the size asked for.
void CShapeSmart1Glyph::_SetXSize(int size) { SetXPercent(percent_of(size, width_)); }

// Percentages survive a resize; the sizes are derived from them again against the new extents.
void CShapeSmart1Glyph::_SizeShape(CRect* /*oldRect*/, CRect* newRect) {
  // The subtraction is done in 64 bits because opposite-signed edges can differ by more than 32
  // bits hold, as 2000000000 and -2000000000 do.
  width_ = sat_i32(static_cast<std::int64_t>(newRect->right) - newRect->left);
  height_ = sat_i32(static_cast<std::int64_t>(newRect->bottom) - newRect->top);
  // A flip is kept as a negative extent, so the sizes computed below take its sign. This has to
  // come before them.
  if (flags_.flip_honour) {
    if (flip_code() & 1u) width_ = -width_;
    if (flip_code() & 2u) height_ = -height_;
  }
  _ComputeXSize();
  _ComputeYSize();
}

unsigned int CShapeSmart1Glyph::GetGlyphCnt() { return 1; }

// The glyph sits on the bottom edge, x_size_ from the left one. For another index only type and
// flag are written, and x and y keep the caller's values.
void CShapeSmart1Glyph::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  CRect r;
  _GetRect(&r);
  def->type = kGlyphAdjust;
  def->flag = 1;
  if (glyph == 0) {
    def->x = sat_i32(static_cast<std::int64_t>(r.left) + x_size_);
    def->y = r.bottom;
  }
}

void CShapeSmart1Glyph::_SetGlyphPosition(unsigned int /*glyph*/, CPoint pt) {
  CRect r;
  _GetRect(&r);
  _SetXSize(sat_i32(static_cast<std::int64_t>(pt.x) - r.left));
}

int CShapeSmart1Glyph::GetGlyphDof(int glyph) { return glyph == 0 ? 1 : 0; }

// Stores the value as given, with no clamp. The sizes keep their old values until SetXPercent or
// _SizeShape computes them again.
void CShapeSmart1Glyph::SetGlyphPercent(int glyph, int axis, float value) {
  if (glyph == 0 && axis == 0) x_percent_ = value;
}

float CShapeSmart1Glyph::GetGlyphPercent(int glyph, int axis) { return glyph == 0 && axis == 0 ? x_percent_ : 0.0f; }
float CShapeSmart1Glyph::GetGlyphPercentMin(int glyph, int axis) { return glyph == 0 && axis == 0 ? x_min_ : 0.0f; }
float CShapeSmart1Glyph::GetGlyphPercentMax(int glyph, int axis) { return glyph == 0 && axis == 0 ? x_max_ : 0.0f; }

// --- two adjustments -----------------------------------------------------------

CShapeSmart2Glyph::CShapeSmart2Glyph(CLiveShape::SHAPETYPE type)
    : CShapeSmart1Glyph(type),
      y_percent_(0.1f),
      y_min_(0.02f),
      y_max_(0.2f),
      z_percent_(0.2f),
      z_min_(0.05f),
      z_max_(0.25f),
      z_size_(0) {
  // These members belong to the base, so they are assigned after its constructor has zeroed them.
  // The values already fit the coupling kept by the setters: x_min_ equals y_percent_ and y_max_
  // equals x_percent_.
  x_percent_ = 0.2f;
  x_min_ = 0.1f;
  x_max_ = 0.25f;
}

void CShapeSmart2Glyph::_SizeShape(CRect* /*oldRect*/, CRect* newRect) {
  // All three sizes scale from the shorter side, held in width_; height_ and the flips play no
  // part. A 400 by 300 rectangle gives 300, so the initial percentages yield sizes of 60, 30 and
  // 60.
  width_ = sat_i32(std::min(static_cast<std::int64_t>(newRect->right) - newRect->left,
                            static_cast<std::int64_t>(newRect->bottom) - newRect->top));
  _ComputeXSize();
  _ComputeYSize();
  _ComputeZSize();
}

// The new x becomes the ceiling for y, which keeps y from passing x. After x is set to 0.15, a
// request for y of 0.18 ends at 0.15.
void CShapeSmart2Glyph::SetXPercent(float p) {
  x_percent_ = clamp_percent(p, x_min_, x_max_);
  _ComputeXSize();
  y_max_ = x_percent_;
}

// The other half of the coupling: the new y becomes the floor for x.
void CShapeSmart2Glyph::SetYPercent(float p) {
  y_percent_ = clamp_percent(p, y_min_, y_max_);
  _ComputeYSize();
  x_min_ = y_percent_;
}

void CShapeSmart2Glyph::SetZPercent(float p) {
  z_percent_ = clamp_percent(p, z_min_, z_max_);
  _ComputeZSize();
}

float CShapeSmart2Glyph::GetYPercent() { return y_percent_; }
float CShapeSmart2Glyph::GetYPercentMin() { return y_min_; }
float CShapeSmart2Glyph::GetYPercentMax() { return y_max_; }
float CShapeSmart2Glyph::GetZPercent() { return z_percent_; }
float CShapeSmart2Glyph::GetZPercentMin() { return z_min_; }
float CShapeSmart2Glyph::GetZPercentMax() { return z_max_; }

// Measured against width_, the shorter side, where the base class uses height_.
void CShapeSmart2Glyph::_ComputeYSize() { y_size_ = scaled(width_, y_percent_); }
void CShapeSmart2Glyph::_ComputeZSize() { z_size_ = scaled(width_, z_percent_); }

void CShapeSmart2Glyph::_SetXSize(int size) {
  SetXPercent(percent_of(size, width_));
  _ComputeYSize();
}

void CShapeSmart2Glyph::_SetYZSize(int ySize, int zSize) {
  SetYPercent(percent_of(ySize, width_));
  SetZPercent(percent_of(zSize, width_));
}

unsigned int CShapeSmart2Glyph::GetGlyphCnt() { return 2; }

// Both glyphs lie left of the centre line, the second also z_size_ above the bottom. With the
// initial percentages in a rectangle from (0, 0) to (400, 300), they are at (140, 300) and (170,
// 240).
void CShapeSmart2Glyph::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  CRect r;
  _GetRect(&r);
  const std::int64_t cx = half_sum(r.left, r.right);
  def->type = kGlyphAdjust;
  def->flag = 1;
  if (glyph == 0) {
    def->x = sat_i32(cx - x_size_);
    def->y = r.bottom;
  } else if (glyph == 1) {
    def->x = sat_i32(cx - y_size_);
    def->y = sat_i32(static_cast<std::int64_t>(r.bottom) - z_size_);
  }
}

// Inverse of _GetGlyphPosition, so moving left of the centre enlarges the size. In that 400 by 300
// rectangle, dragging glyph 0 to x = 120 asks for 80 of 300, which clamps to 0.25 and leaves the
// glyph at 125.
void CShapeSmart2Glyph::_SetGlyphPosition(unsigned int glyph, CPoint pt) {
  CRect r;
  _GetRect(&r);
  const std::int64_t cx = half_sum(r.left, r.right);
  if (glyph == 0) {
    _SetXSize(sat_i32(cx - pt.x));
  } else if (glyph == 1) {
    _SetYZSize(sat_i32(cx - pt.x), sat_i32(static_cast<std::int64_t>(r.bottom) - pt.y));
  }
}

// Matches the axes the percentage accessors accept: glyph 1 has y on axis 0 and z on axis 1.
int CShapeSmart2Glyph::GetGlyphDof(int glyph) {
  if (glyph == 0) return 1;
  if (glyph == 1) return 2;
  return 0;
}

// Writes the percentage alone: no clamp, no new size, and no move of the x_min_ and y_max_ limits
// that SetYPercent and SetXPercent maintain.
void CShapeSmart2Glyph::SetGlyphPercent(int glyph, int axis, float value) {
  if (glyph == 0 && axis == 0) x_percent_ = value;
  if (glyph == 1 && axis == 0) y_percent_ = value;
  if (glyph == 1 && axis == 1) z_percent_ = value;
}

float CShapeSmart2Glyph::GetGlyphPercent(int glyph, int axis) {
  if (glyph == 0 && axis == 0) return x_percent_;
  if (glyph == 1 && axis == 0) return y_percent_;
  if (glyph == 1 && axis == 1) return z_percent_;
  return 0.0f;
}

// The x minimum is not constant: it follows the last y set through SetYPercent, so read it again
// after such a change.
float CShapeSmart2Glyph::GetGlyphPercentMin(int glyph, int axis) {
  if (glyph == 0 && axis == 0) return x_min_;
  if (glyph == 1 && axis == 0) return y_min_;
  if (glyph == 1 && axis == 1) return z_min_;
  return 0.0f;
}

float CShapeSmart2Glyph::GetGlyphPercentMax(int glyph, int axis) {
  if (glyph == 0 && axis == 0) return x_max_;
  if (glyph == 1 && axis == 0) return y_max_;
  if (glyph == 1 && axis == 1) return z_max_;
  return 0.0f;
}
