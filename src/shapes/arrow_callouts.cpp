/*
 * Builds the outlines, container rectangles and drag handles of shapes that join a rectangular
 * body to one, two or four arrows. A resize goes through _SizeShape to size_from, which stores the
 * lengths along and across the arrow and turns four percents into w_size_, x_size_, y_size_ and
 * z_size_. The geometry methods combine those sizes with the current rectangle, so the shape has
 * to be sized before they are called. Dragging runs the other way: a point becomes two distances,
 * drag_to chooses the percents they affect, and the percent setters take over. Some setters also
 * move the limits of another percent.
 */
#include "pavlshape/arrow_callouts.h"

#include <algorithm>
#include <cstdint>

#include "core/numeric_p.h"
#include "shapes/arrow_points_p.h"

using pavlshape::detail::clamp_percent;
using pavlshape::detail::half_sum;
using pavlshape::detail::hand_out_polyline;
using pavlshape::detail::percent_of;
using pavlshape::detail::sat_i32;
using pavlshape::detail::scaled_size;
using pavlshape::detail::set_wide_rect;
using pavlshape::detail::trunc_i32;
using pavlshape::detail::WidePoint;

namespace {

// The rectangle and the four sizes, widened to 64 bits.
struct Frame {
  // The edges are taken as they come, without sorting, so a rectangle with swapped edges keeps its
  // direction. cx and cy are the midpoints the arrows are centred on.
  std::int64_t l, t, r, b, cx, cy;
  // ws runs from the tip to the body and zs from the tip to the back of the head; xs and ys are
  // the half-widths of the head and of the shaft. They can be negative when the shape was sized
  // with a negative length.
  std::int64_t ws, xs, ys, zs;
};

// The four sizes share one type, so swapping two arguments would compile and distort the outline
// without any warning.
Frame make_frame(const CRect& rc, std::int32_t ws, std::int32_t xs, std::int32_t ys, std::int32_t zs) {
  return Frame{rc.left, rc.top, rc.right, rc.bottom, half_sum(rc.left, rc.right), half_sum(rc.top, rc.bottom),
               ws,      xs,     ys,       zs};
}

// One adjustment of a callout kind, as (value, minimum, maximum).
struct Limits {
  float value, lo, hi;
};

// Stores the numbers unchecked, so each set passed in has to satisfy lo <= value <= hi by itself.
void set_limits(float* value, float* lo, float* hi, const Limits& l) {
  *value = l.value;
  *lo = l.lo;
  *hi = l.hi;
}

// Every glyph is an adjust glyph; glyphs 0 .. 2 sit at `at`, others keep
// their position.
void place_glyph(unsigned int glyph, const WidePoint (&at)[3], tagGlyphDef* def) {
  def->type = kGlyphAdjust;
  def->flag = 1;
  // Also keeps the index inside the three-element array; glyph is unsigned, so a negative number
  // converted by a caller ends here too.
  if (glyph > 2) return;
  def->x = sat_i32(at[glyph].x);
  def->y = sat_i32(at[glyph].y);
}

}  // namespace

// ---------------------------------------------------------------------------
// CShapeArrowCallout

CShapeArrowCallout::CShapeArrowCallout(CLiveShape::SHAPETYPE type)
    : CShapeSmart2Glyph(type), w_percent_(0.5f), w_min_(0.25f), w_max_(0.95f), w_size_(0) {
  // The starting ranges interlock: x_min_ equals the initial y percent, y_max_ the initial x
  // percent, z_max_ the initial w percent of 0.5 and w_min_ the initial z percent of 0.25.
  // Changing one default means changing its partner.
  set_limits(&x_percent_, &x_min_, &x_max_, Limits{0.25f, 0.15f, 0.5f});
  set_limits(&y_percent_, &y_min_, &y_max_, Limits{0.15f, 0.02f, 0.25f});
  set_limits(&z_percent_, &z_min_, &z_max_, Limits{0.25f, 0.02f, 0.5f});
}

CShapeArrowCallout::~CShapeArrowCallout() = default;

// Must agree with the three positions place_glyph accepts and with GetGlyphDof, which spreads the
// four percents over the glyphs as 1 + 1 + 2 axes.
unsigned int CShapeArrowCallout::GetGlyphCnt() { return 3; }

// width_ holds the length along the arrow and height_ the length across it, whatever the direction
// on screen. Both have to be stored before the size computations, which read them. With along 200
// and w at 0.5, w_size_ becomes 100.
void CShapeArrowCallout::size_from(std::int32_t along, std::int32_t across) {
  width_ = along;
  height_ = across;
  _ComputeWSize();
  _ComputeXSize();
  _ComputeYSize();
  _ComputeZSize();
}

// The arrow is horizontal, so the width is passed as along. With flip_honour set, bit 0 of the
// flip code negates the width and bit 1 the height, and sizes derived from them change sign too: a
// width of 200 with bit 0 set gives a w_size_ of -100 at 0.5.
void CShapeArrowCallout::_SizeShape(CRect* /*oldRect*/, CRect* newRect) {
  const bool honour = flags_.flip_honour != 0;
  const std::int32_t w = newRect->right - newRect->left;
  const std::int32_t h = newRect->bottom - newRect->top;
  size_from(honour && (flip_code() & 1u) != 0 ? -w : w, honour && (flip_code() & 2u) != 0 ? -h : h);
}

// Clamps against the current limits, then makes the accepted w the cap for z, because the head may
// not be longer than the distance from tip to body. Setting 0.4 makes z_max_ 0.4. z_percent_ needs
// no new clamping here as long as it came from SetZPercent, since w_min_ already holds w at or
// above it.
void CShapeArrowCallout::SetWPercent(float p) {
  w_percent_ = clamp_percent(p, w_min_, w_max_);
  _ComputeWSize();
  z_max_ = w_percent_;
}

float CShapeArrowCallout::GetWPercent() { return w_percent_; }
float CShapeArrowCallout::GetWPercentMin() { return w_min_; }
float CShapeArrowCallout::GetWPercentMax() { return w_max_; }

// Counterpart of SetWPercent: the accepted z becomes the lower limit of w, so z <= w holds
// whichever is set first. On a one-arrow callout with z at 0.3, a later SetWPercent(0.2) stores
// 0.3.
void CShapeArrowCallout::SetZPercent(float p) {
  z_percent_ = clamp_percent(p, z_min_, z_max_);
  _ComputeZSize();
  w_min_ = z_percent_;
}

// Glyph 2 moves in both directions: its axis 0 is the shaft half-width y and its axis 1 the head
// length z.
int CShapeArrowCallout::GetGlyphDof(int glyph) {
  if (glyph == 0 || glyph == 1) return 1;
  if (glyph == 2) return 2;
  return 0;
}

// A raw store that does not clamp, refresh the matching size or move the linked limits, unlike the
// percent setters. The outline keeps its old sizes until they are next computed, and unknown glyph
// and axis pairs are ignored.
void CShapeArrowCallout::SetGlyphPercent(int glyph, int axis, float value) {
  if (glyph == 0 && axis == 0) {
    w_percent_ = value;
  } else if (glyph == 1 && axis == 0) {
    x_percent_ = value;
  } else if (glyph == 2 && axis == 0) {
    y_percent_ = value;
  } else if (glyph == 2 && axis == 1) {
    z_percent_ = value;
  }
}

float CShapeArrowCallout::GetGlyphPercent(int glyph, int axis) {
  if (glyph == 0 && axis == 0) return w_percent_;
  if (glyph == 1 && axis == 0) return x_percent_;
  if (glyph == 2 && axis == 0) return y_percent_;
  if (glyph == 2 && axis == 1) return z_percent_;
  return 0.0f;
}

// The answer for glyph 0 can change between calls, since SetZPercent rewrites w_min_.
float CShapeArrowCallout::GetGlyphPercentMin(int glyph, int axis) {
  if (glyph == 0 && axis == 0) return w_min_;
  if (glyph == 1 && axis == 0) return x_min_;
  if (glyph == 2 && axis == 0) return y_min_;
  if (glyph == 2 && axis == 1) return z_min_;
  return 0.0f;
}

// Axis 1 of glyph 2 follows the last SetWPercent, so ask again after a change instead of caching
// the limit.
float CShapeArrowCallout::GetGlyphPercentMax(int glyph, int axis) {
  if (glyph == 0 && axis == 0) return w_max_;
  if (glyph == 1 && axis == 0) return x_max_;
  if (glyph == 2 && axis == 0) return y_max_;
  if (glyph == 2 && axis == 1) return z_max_;
  return 0.0f;
}

// Scales by the length across the arrow. A height_ of 102 at 0.25 gives 25.5, which becomes 26
// here where scaled_size would give 25.
void CShapeArrowCallout::_ComputeXSize() {
  // The head's half-width alone is rounded: it adds a half before truncating.
  x_size_ = trunc_i32(static_cast<double>(height_) * static_cast<double>(x_percent_) + 0.5);
}

void CShapeArrowCallout::_ComputeYSize() { y_size_ = scaled_size(height_, y_percent_); }

// The dragged distance runs across the arrow, so it is taken relative to height_, the same length
// _ComputeXSize multiplies by.
void CShapeArrowCallout::_SetXSize(int size) { SetXPercent(percent_of(size, height_)); }

// The two distances lie on different axes, so y is relative to height_ and z to width_. Going
// through SetZPercent also moves w_min_.
void CShapeArrowCallout::_SetYZSize(int ySize, int zSize) {
  SetYPercent(percent_of(ySize, height_));
  SetZPercent(percent_of(zSize, width_));
}

// Takes a drag in the arrow's own terms: along is measured from the tip edge toward the body,
// across from the centre line. Glyphs 0 and 1 each ignore one of the two, and other numbers change
// nothing. The directions can share this logic and differ only in how they measure the distances.
void CShapeArrowCallout::drag_to(unsigned int glyph, int along, int across) {
  if (glyph == 0) {
    _SetWSize(along);
  } else if (glyph == 1) {
    _SetXSize(across);
  } else if (glyph == 2) {
    // The order flips here: the shaft half-width is the across distance and the head length the
    // along distance.
    _SetYZSize(across, along);
  }
}

// With a width_ of 200, a distance of 80 stores 0.4, while 195 asks for 0.975 and is held at the
// one-arrow maximum of 0.95.
void CShapeArrowCallout::_SetWSize(int size) { SetWPercent(percent_of(size, width_)); }

// The product is truncated and 0.95f lies slightly below 0.95, so a width_ of 200 gives 189 at
// that percent, not 190.
void CShapeArrowCallout::_ComputeWSize() { w_size_ = scaled_size(width_, w_percent_); }

// ---------------------------------------------------------------------------
// Right

CShapeArrowCalloutRight::CShapeArrowCalloutRight() : CShapeArrowCallout(CLiveShape::SHAPETYPE(29)) {}
CShapeArrowCalloutRight::~CShapeArrowCalloutRight() = default;

// The container is the body alone; the strip of width ws that holds the arrow is cut off at the r
// side.
void CShapeArrowCalloutRight::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  set_wide_rect(out, f.l, f.t, f.r - f.ws, f.b);
}

// Glyph 0 sits on the body's edge, glyph 1 level with the tip at the head's half-width, and glyph
// 2 where shaft and head meet. _SetGlyphPosition has to measure from the same origins, or a handle
// would jump when dragged.
void CShapeArrowCalloutRight::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  const WidePoint at[] = {{f.r - f.ws, f.b}, {f.r, f.cy + f.xs}, {f.r - f.zs, f.cy + f.ys}};
  place_glyph(glyph, at, def);
}

void CShapeArrowCalloutRight::_SetGlyphPosition(unsigned int glyph, CPoint pt) {
  CRect rc;
  _GetRect(&rc);
  const std::int32_t cy = half_sum(rc.top, rc.bottom);
  // Drag points are within the coordinate bound, so these differences fit.
  drag_to(glyph, rc.right - pt.x, pt.y - cy);
}

// The last point repeats the first to close the outline. For the rectangle (0, 0, 200, 100) with
// sizes w 100, x 25, y 15 and z 50, the path leaves the body at (100, 65), widens from (150, 65)
// to (150, 75), reaches the tip at (200, 50) and returns mirrored about cy.
int CShapeArrowCalloutRight::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  const WidePoint pts[] = {
      {f.l, f.b},
      {f.r - f.ws, f.b},
      {f.r - f.ws, f.cy + f.ys},
      {f.r - f.zs, f.cy + f.ys},
      {f.r - f.zs, f.cy + f.xs},
      {f.r, f.cy},
      {f.r - f.zs, f.cy - f.xs},
      {f.r - f.zs, f.cy - f.ys},
      {f.r - f.ws, f.cy - f.ys},
      {f.r - f.ws, f.t},
      {f.l, f.t},
      {f.l, f.b},
  };
  return hand_out_polyline(pts, points, count);
}

// ---------------------------------------------------------------------------
// Left and left-right

CShapeArrowCalloutLeft::CShapeArrowCalloutLeft(CLiveShape::SHAPETYPE type) : CShapeArrowCallout(type) {}
CShapeArrowCalloutLeft::~CShapeArrowCalloutLeft() = default;

// Mirrors the right callout: sizes are added to l instead of being subtracted from r.
void CShapeArrowCalloutLeft::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  set_wide_rect(out, f.l + f.ws, f.t, f.r, f.b);
}

void CShapeArrowCalloutLeft::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  const WidePoint at[] = {{f.l + f.ws, f.b}, {f.l, f.cy + f.xs}, {f.l + f.zs, f.cy + f.ys}};
  place_glyph(glyph, at, def);
}

// Along starts at the l edge, where this tip lies; across keeps the right callout's sign because
// the glyphs stay on the b side of cy.
void CShapeArrowCalloutLeft::_SetGlyphPosition(unsigned int glyph, CPoint pt) {
  CRect rc;
  _GetRect(&rc);
  const std::int32_t cy = half_sum(rc.top, rc.bottom);
  drag_to(glyph, pt.x - rc.left, pt.y - cy);
}

// The same twelve-point sequence as the right callout reflected in x, so it winds in the opposite
// direction.
int CShapeArrowCalloutLeft::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  const WidePoint pts[] = {
      {f.r, f.b},
      {f.l + f.ws, f.b},
      {f.l + f.ws, f.cy + f.ys},
      {f.l + f.zs, f.cy + f.ys},
      {f.l + f.zs, f.cy + f.xs},
      {f.l, f.cy},
      {f.l + f.zs, f.cy - f.xs},
      {f.l + f.zs, f.cy - f.ys},
      {f.l + f.ws, f.cy - f.ys},
      {f.l + f.ws, f.t},
      {f.r, f.t},
      {f.r, f.b},
  };
  return hand_out_polyline(pts, points, count);
}

namespace {

// Defaults shared by the two-arrow and four-arrow callouts' X, Y and Z.
constexpr Limits kPairX{0.25f, 0.15f, 0.5f};
constexpr Limits kPairY{0.15f, 0.02f, 0.25f};
// The value 0.15 and maximum 0.25 match the w_min_ and w_percent_ set by the constructors that use
// this constant, so z <= w holds from the start.
constexpr Limits kPairZ{0.15f, 0.02f, 0.25f};

}  // namespace

// Replaces the one-arrow defaults by plain assignment, which computes no size and triggers no
// linked limit. The w maximum drops to 0.45 because a strip is taken from both ends, leaving about
// a tenth of the length for the body.
CShapeArrowCalloutLeftRight::CShapeArrowCalloutLeftRight() : CShapeArrowCalloutLeft(CLiveShape::SHAPETYPE(33)) {
  w_percent_ = 0.25f;
  w_min_ = 0.15f;
  w_max_ = 0.45f;
  set_limits(&x_percent_, &x_min_, &x_max_, kPairX);
  set_limits(&y_percent_, &y_min_, &y_max_, kPairY);
  set_limits(&z_percent_, &z_min_, &z_max_, kPairZ);
}
CShapeArrowCalloutLeftRight::~CShapeArrowCalloutLeftRight() = default;

// With l 0, r 200 and a w_size_ of 50, the container runs from 50 to 150.
void CShapeArrowCalloutLeftRight::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  set_wide_rect(out, f.l + f.ws, f.t, f.r - f.ws, f.b);
}

// Both arrows are drawn from the same four sizes, so adjusting one reshapes the other. The path
// starts and ends at the l tip.
int CShapeArrowCalloutLeftRight::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  const WidePoint pts[] = {
      {f.l, f.cy},
      {f.l + f.zs, f.cy + f.xs},
      {f.l + f.zs, f.cy + f.ys},
      {f.l + f.ws, f.cy + f.ys},
      {f.l + f.ws, f.b},
      {f.r - f.ws, f.b},
      {f.r - f.ws, f.cy + f.ys},
      {f.r - f.zs, f.cy + f.ys},
      {f.r - f.zs, f.cy + f.xs},
      {f.r, f.cy},
      {f.r - f.zs, f.cy - f.xs},
      {f.r - f.zs, f.cy - f.ys},
      {f.r - f.ws, f.cy - f.ys},
      {f.r - f.ws, f.t},
      {f.l + f.ws, f.t},
      {f.l + f.ws, f.cy - f.ys},
      {f.l + f.zs, f.cy - f.ys},
      {f.l + f.zs, f.cy - f.xs},
      {f.l, f.cy},
  };
  return hand_out_polyline(pts, points, count);
}

// ---------------------------------------------------------------------------
// Up, down, up-down and quad

CShapeArrowCalloutUp::CShapeArrowCalloutUp(CLiveShape::SHAPETYPE type) : CShapeArrowCallout(type) {}
CShapeArrowCalloutUp::~CShapeArrowCalloutUp() = default;

// Swaps the two lengths: the height is passed as along, so width_ holds a vertical length here.
// The flip bits stay tied to the screen axes, bit 1 negating the height and bit 0 the width.
void CShapeArrowCalloutUp::_SizeShape(CRect* /*oldRect*/, CRect* newRect) {
  const bool honour = flags_.flip_honour != 0;
  const std::int32_t w = newRect->right - newRect->left;
  const std::int32_t h = newRect->bottom - newRect->top;
  size_from(honour && (flip_code() & 2u) != 0 ? -h : h, honour && (flip_code() & 1u) != 0 ? -w : w);
}

void CShapeArrowCalloutUp::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  set_wide_rect(out, f.l, f.t, f.r, f.b - f.ws);
}

// The tip is at b, and glyphs 1 and 2 lie on the l side of the centre line, which is why
// _SetGlyphPosition measures across as cx - pt.x.
void CShapeArrowCalloutUp::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  const WidePoint at[] = {{f.l, f.b - f.ws}, {f.cx - f.xs, f.b}, {f.cx - f.ys, f.b - f.zs}};
  place_glyph(glyph, at, def);
}

void CShapeArrowCalloutUp::_SetGlyphPosition(unsigned int glyph, CPoint pt) {
  CRect rc;
  _GetRect(&rc);
  const std::int32_t cx = half_sum(rc.left, rc.right);
  drag_to(glyph, rc.bottom - pt.y, cx - pt.x);
}

// The w and z sizes move points vertically and the x and y sizes horizontally, the reverse of the
// left and right callouts.
int CShapeArrowCalloutUp::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  const WidePoint pts[] = {
      {f.l, f.t},
      {f.l, f.b - f.ws},
      {f.cx - f.ys, f.b - f.ws},
      {f.cx - f.ys, f.b - f.zs},
      {f.cx - f.xs, f.b - f.zs},
      {f.cx, f.b},
      {f.cx + f.xs, f.b - f.zs},
      {f.cx + f.ys, f.b - f.zs},
      {f.cx + f.ys, f.b - f.ws},
      {f.r, f.b - f.ws},
      {f.r, f.t},
      {f.l, f.t},
  };
  return hand_out_polyline(pts, points, count);
}

CShapeArrowCalloutDown::CShapeArrowCalloutDown() : CShapeArrowCalloutUp(CLiveShape::SHAPETYPE(32)) {}
CShapeArrowCalloutDown::~CShapeArrowCalloutDown() = default;

// The tip is at t here, so the arrow strip is removed from that side.
void CShapeArrowCalloutDown::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  set_wide_rect(out, f.l, f.t + f.ws, f.r, f.b);
}

void CShapeArrowCalloutDown::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  const WidePoint at[] = {{f.l, f.t + f.ws}, {f.cx - f.xs, f.t}, {f.cx - f.ys, f.t + f.zs}};
  place_glyph(glyph, at, def);
}

// Differs from the up callout only in the along distance, which starts at t.
void CShapeArrowCalloutDown::_SetGlyphPosition(unsigned int glyph, CPoint pt) {
  CRect rc;
  _GetRect(&rc);
  const std::int32_t cx = half_sum(rc.left, rc.right);
  drag_to(glyph, pt.y - rc.top, cx - pt.x);
}

int CShapeArrowCalloutDown::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  const WidePoint pts[] = {
      {f.l, f.b},
      {f.l, f.t + f.ws},
      {f.cx - f.ys, f.t + f.ws},
      {f.cx - f.ys, f.t + f.zs},
      {f.cx - f.xs, f.t + f.zs},
      {f.cx, f.t},
      {f.cx + f.xs, f.t + f.zs},
      {f.cx + f.ys, f.t + f.zs},
      {f.cx + f.ys, f.t + f.ws},
      {f.r, f.t + f.ws},
      {f.r, f.b},
      {f.l, f.b},
  };
  return hand_out_polyline(pts, points, count);
}

// These assignments run after the base constructor has stored the one-arrow defaults, and so
// replace them.
CShapeArrowCalloutUpDown::CShapeArrowCalloutUpDown() : CShapeArrowCalloutUp(CLiveShape::SHAPETYPE(34)) {
  w_percent_ = 0.25f;
  w_min_ = 0.15f;
  w_max_ = 0.45f;
  set_limits(&x_percent_, &x_min_, &x_max_, kPairX);
  set_limits(&y_percent_, &y_min_, &y_max_, kPairY);
  set_limits(&z_percent_, &z_min_, &z_max_, kPairZ);
}
CShapeArrowCalloutUpDown::~CShapeArrowCalloutUpDown() = default;

void CShapeArrowCalloutUpDown::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  set_wide_rect(out, f.l, f.t + f.ws, f.r, f.b - f.ws);
}

// Goes from the b tip along the r side to the t tip and back along the l side.
int CShapeArrowCalloutUpDown::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  const WidePoint pts[] = {
      {f.cx, f.b},
      {f.cx + f.xs, f.b - f.zs},
      {f.cx + f.ys, f.b - f.zs},
      {f.cx + f.ys, f.b - f.ws},
      {f.r, f.b - f.ws},
      {f.r, f.t + f.ws},
      {f.cx + f.ys, f.t + f.ws},
      {f.cx + f.ys, f.t + f.zs},
      {f.cx + f.xs, f.t + f.zs},
      {f.cx, f.t},
      {f.cx - f.xs, f.t + f.zs},
      {f.cx - f.ys, f.t + f.zs},
      {f.cx - f.ys, f.t + f.ws},
      {f.l, f.t + f.ws},
      {f.l, f.b - f.ws},
      {f.cx - f.ys, f.b - f.ws},
      {f.cx - f.ys, f.b - f.zs},
      {f.cx - f.xs, f.b - f.zs},
      {f.cx, f.b},
  };
  return hand_out_polyline(pts, points, count);
}

CShapeArrowCalloutQuad::CShapeArrowCalloutQuad() : CShapeArrowCalloutUp(CLiveShape::SHAPETYPE(35)) {
  w_percent_ = 0.25f;
  w_min_ = 0.15f;
  w_max_ = 0.25f;
  set_limits(&x_percent_, &x_min_, &x_max_, kPairX);
  // Replaces the 0.5 from kPairX: w and x share half a side, so each maximum starts at 0.5 minus
  // the other's 0.25.
  x_max_ = 0.25f;
  set_limits(&y_percent_, &y_min_, &y_max_, kPairY);
  set_limits(&z_percent_, &z_min_, &z_max_, kPairZ);
}
CShapeArrowCalloutQuad::~CShapeArrowCalloutQuad() = default;

// Uses the shorter side for both lengths so that the four arrows come out equal, and ignores the
// flip code. A 300 by 200 rectangle gets sizes based on 200 while its outline still spans all 300.
void CShapeArrowCalloutQuad::_SizeShape(CRect* /*oldRect*/, CRect* newRect) {
  const std::int32_t side = std::min(newRect->right - newRect->left, newRect->bottom - newRect->top);
  size_from(side, side);
}

// Keeps w + x at or below 0.5. Half the body's side is 0.5 - w, and a head with a larger
// half-width would reach past the body's corners. Setting w to 0.2 allows x up to 0.3.
void CShapeArrowCalloutQuad::SetWPercent(float p) {
  CShapeArrowCallout::SetWPercent(p);
  x_max_ = 0.5f - w_percent_;
}

// The other half of that rule: lowering x to 0.2 raises w_max_ to 0.3. The base setter has to run
// first, because the limit is derived from the value it stored.
void CShapeArrowCalloutQuad::SetXPercent(float p) {
  CShapeSmart2Glyph::SetXPercent(p);
  w_max_ = 0.5f - x_percent_;
}

void CShapeArrowCalloutQuad::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  set_wide_rect(out, f.l + f.ws, f.t + f.ws, f.r - f.ws, f.b - f.ws);
}

// Repeats one eight-point pattern of tip, head, shaft and body corner for each side, then adds the
// closing point, 33 in all.
int CShapeArrowCalloutQuad::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const Frame f = make_frame(rc, w_size_, x_size_, y_size_, z_size_);
  const WidePoint pts[] = {
      {f.l, f.cy},
      {f.l + f.zs, f.cy + f.xs},
      {f.l + f.zs, f.cy + f.ys},
      {f.l + f.ws, f.cy + f.ys},
      {f.l + f.ws, f.b - f.ws},
      {f.cx - f.ys, f.b - f.ws},
      {f.cx - f.ys, f.b - f.zs},
      {f.cx - f.xs, f.b - f.zs},
      {f.cx, f.b},
      {f.cx + f.xs, f.b - f.zs},
      {f.cx + f.ys, f.b - f.zs},
      {f.cx + f.ys, f.b - f.ws},
      {f.r - f.ws, f.b - f.ws},
      {f.r - f.ws, f.cy + f.ys},
      {f.r - f.zs, f.cy + f.ys},
      {f.r - f.zs, f.cy + f.xs},
      {f.r, f.cy},
      {f.r - f.zs, f.cy - f.xs},
      {f.r - f.zs, f.cy - f.ys},
      {f.r - f.ws, f.cy - f.ys},
      {f.r - f.ws, f.t + f.ws},
      {f.cx + f.ys, f.t + f.ws},
      {f.cx + f.ys, f.t + f.zs},
      {f.cx + f.xs, f.t + f.zs},
      {f.cx, f.t},
      {f.cx - f.xs, f.t + f.zs},
      {f.cx - f.ys, f.t + f.zs},
      {f.cx - f.ys, f.t + f.ws},
      {f.l + f.ws, f.t + f.ws},
      {f.l + f.ws, f.cy - f.ys},
      {f.l + f.zs, f.cy - f.ys},
      {f.l + f.zs, f.cy - f.xs},
      {f.l, f.cy},
  };
  return hand_out_polyline(pts, points, count);
}
