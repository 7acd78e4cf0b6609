/*
 * Builds eight straight block arrows from a rectangle and two adjustable percents, together with
 * their container rectangles and the single handle that edits both percents. The base class keeps
 * the percents and the y size, while each derived class sets its own defaults and limits and reads
 * x_size_ and y_size_ as insets from the edges. For horizontal arrows x places the joint of head
 * and shaft and y trims the shaft; vertical arrows swap these roles. A drag turns a point into
 * distances, then percents, then sizes, and the outline methods read the sizes on their next call.
 */
#include "pavlshape/arrows.h"

#include <cstdint>

#include "core/numeric_p.h"
#include "pavlshape/alloc.h"
#include "shapes/arrow_points_p.h"

using pavlshape::detail::clamp_percent;
using pavlshape::detail::hand_out_polyline;
using pavlshape::detail::percent_of;
using pavlshape::detail::round_i32;
using pavlshape::detail::sat_i32;
using pavlshape::detail::scaled_size;
using pavlshape::detail::set_wide_rect;
using pavlshape::detail::trunc_i32;
using pavlshape::detail::WidePoint;

namespace {

// The rectangle and sizes an arrow outline is built from, all widened.
struct ArrowFrame {
  // cx and cy place the tips; xs and ys are lengths already derived from the percents, not the
  // percents themselves.
  std::int64_t l, t, r, b, cx, cy, xs, ys;
};

ArrowFrame make_frame(const CRect& rc, std::int32_t xs, std::int32_t ys) {
  return ArrowFrame{rc.left,
                    rc.top,
                    rc.right,
                    rc.bottom,
                    pavlshape::detail::half_sum(rc.left, rc.right),
                    pavlshape::detail::half_sum(rc.top, rc.bottom),
                    xs,
                    ys};
}

// Exact 64-bit a * b / d truncated toward zero while the factors are within
// what real rectangles produce; beyond that (sizes saturated by unclamped
// percents) the product could leave 64 bits, so it is taken in double.
std::int32_t mul_div_trunc(std::int64_t a, std::int64_t b, std::int64_t d) {
  // Covers a shape of zero height, since the caller passes height_ as the divisor.
  if (d == 0) return 0;
  // With both factors below 2^31 in magnitude, the product stays under 2^62 and fits a signed
  // 64-bit integer.
  constexpr std::int64_t kExact = std::int64_t{1} << 31;
  if (a > -kExact && a < kExact && b > -kExact && b < kExact) return sat_i32(a * b / d);
  // Reached, for example, when a saturated y_size_ pushes height_ - 2 * y_size_ beyond 2^31; a
  // double gives up exactness for range.
  return trunc_i32(static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(d));
}

}  // namespace

// ---------------------------------------------------------------------------
// CShapeArrow

CShapeArrow::CShapeArrow(CLiveShape::SHAPETYPE type)
    : CShapeSmart1Glyph(type), y_percent_(0.0f), y_min_(0.0f), y_max_(0.0f) {}

CShapeArrow::~CShapeArrow() = default;

// The size is computed from the clamped value, so a drag past a limit leaves the outline at that
// limit. The base constructor leaves both limits at 0, so a derived class has to raise y_max_
// before this can store anything else.
void CShapeArrow::SetYPercent(float p) {
  y_percent_ = clamp_percent(p, y_min_, y_max_);
  _ComputeYSize();
}

float CShapeArrow::GetYPercent() { return y_percent_; }
float CShapeArrow::GetYPercentMin() { return y_min_; }
float CShapeArrow::GetYPercentMax() { return y_max_; }

// One handle carries both percents, axis 0 being x and axis 1 being y.
int CShapeArrow::GetGlyphDof(int glyph) { return glyph == 0 ? 2 : 0; }

// Stores the value as given, without clamping it or computing a size, so the outline changes only
// once the sizes are next computed.
void CShapeArrow::SetGlyphPercent(int glyph, int axis, float value) {
  if (glyph != 0) return;
  if (axis == 0) {
    x_percent_ = value;
  } else if (axis == 1) {
    y_percent_ = value;
  }
}

float CShapeArrow::GetGlyphPercent(int glyph, int axis) {
  if (glyph != 0) return 0.0f;
  if (axis == 0) return x_percent_;
  if (axis == 1) return y_percent_;
  return 0.0f;
}

// A result of 0 does not by itself mean an invalid pair, because 0 is also a real minimum, as
// y_min_ is for the right arrow.
float CShapeArrow::GetGlyphPercentMin(int glyph, int axis) {
  if (glyph != 0) return 0.0f;
  if (axis == 0) return x_min_;
  if (axis == 1) return y_min_;
  return 0.0f;
}

float CShapeArrow::GetGlyphPercentMax(int glyph, int axis) {
  if (glyph != 0) return 0.0f;
  if (axis == 0) return x_max_;
  if (axis == 1) return y_max_;
  return 0.0f;
}

// Treats every glyph number as the one handle. The distances start at l and b, the same origins
// _GetGlyphPosition uses, so the handle follows the point until a limit stops it.
void CShapeArrow::_SetGlyphPosition(unsigned int /*glyph*/, CPoint pt) {
  CRect rc;
  _GetRect(&rc);
  // Drag points are within the coordinate bound, so these differences fit.
  _SetXYSize(pt.x - rc.left, rc.bottom - pt.y);
}

void CShapeArrow::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  def->type = kGlyphAdjust;
  def->flag = 1;
  // Type and flag are already written at this point; for other glyphs the position in def stays as
  // the caller had it.
  if (glyph != 0) return;
  CRect rc;
  _GetRect(&rc);
  def->x = sat_i32(std::int64_t{rc.left} + x_size_);
  def->y = sat_i32(std::int64_t{rc.bottom} - y_size_);
}

// Truncates, so a height_ of 101 at 0.25 gives 25.
void CShapeArrow::_ComputeYSize() { y_size_ = scaled_size(height_, y_percent_); }

// For a 200 by 100 shape, distances of 50 and 25 both become 0.25 before they reach the setters.
void CShapeArrow::_SetXYSize(int xSize, int ySize) {
  SetXPercent(percent_of(xSize, width_));
  SetYPercent(percent_of(ySize, height_));
}

// ---------------------------------------------------------------------------
// The eight arrows

CShapeArrowRight::CShapeArrowRight() : CShapeArrow(CLiveShape::SHAPETYPE(15)) {
  x_percent_ = 0.5f;
  x_min_ = 0.0f;
  // x is the shaft's length here, so this maximum leaves a twentieth of the width for the head.
  x_max_ = 0.95f;
  y_percent_ = 0.25f;
  // y is trimmed from both sides of the shaft, so 0.45 leaves a tenth of the height. y_min_ stays
  // at the base's 0, where the shaft is as thick as the head.
  y_max_ = 0.45f;
}
CShapeArrowRight::~CShapeArrowRight() = default;

// Covers the shaft without the head: the rectangle (0, 0, 200, 100) with x_size_ 100 and y_size_
// 25 gives (0, 25, 100, 75).
void CShapeArrowRight::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const ArrowFrame f = make_frame(rc, x_size_, y_size_);
  set_wide_rect(out, f.l, f.t + f.ys, f.l + f.xs, f.b - f.ys);
}

// With those same numbers the path follows the shaft from (0, 25) to (100, 25), steps out to the
// head's corner (100, 0), reaches the tip (200, 50) and returns mirrored. The first point is
// repeated to close it.
int CShapeArrowRight::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const ArrowFrame f = make_frame(rc, x_size_, y_size_);
  const WidePoint pts[] = {{f.l, f.t + f.ys}, {f.l + f.xs, f.t + f.ys}, {f.l + f.xs, f.t}, {f.r, f.cy},
                           {f.l + f.xs, f.b}, {f.l + f.xs, f.b - f.ys}, {f.l, f.b - f.ys}, {f.l, f.t + f.ys}};
  return hand_out_polyline(pts, points, count);
}

CShapeArrowLeft::CShapeArrowLeft() : CShapeArrow(CLiveShape::SHAPETYPE(16)) {
  x_percent_ = 0.5f;
  // x is the head's length measured from the tip at l, so it needs a minimum above 0, while the
  // maximum of 1 leaves no shaft.
  x_min_ = 0.05f;
  x_max_ = 1.0f;
  y_percent_ = 0.25f;
  y_max_ = 0.45f;
}
CShapeArrowLeft::~CShapeArrowLeft() = default;

// The shaft lies between the back of the head and r, so x_size_ is cut off at l.
void CShapeArrowLeft::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const ArrowFrame f = make_frame(rc, x_size_, y_size_);
  set_wide_rect(out, f.l + f.xs, f.t + f.ys, f.r, f.b - f.ys);
}

int CShapeArrowLeft::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const ArrowFrame f = make_frame(rc, x_size_, y_size_);
  const WidePoint pts[] = {{f.r, f.t + f.ys}, {f.l + f.xs, f.t + f.ys}, {f.l + f.xs, f.t}, {f.l, f.cy},
                           {f.l + f.xs, f.b}, {f.l + f.xs, f.b - f.ys}, {f.r, f.b - f.ys}, {f.r, f.t + f.ys}};
  return hand_out_polyline(pts, points, count);
}

CShapeArrowUp::CShapeArrowUp() : CShapeArrow(CLiveShape::SHAPETYPE(17)) {
  x_percent_ = 0.25f;
  x_min_ = 0.0f;
  // On a vertical arrow x trims the shaft from both sides, and 0.45 leaves a tenth of the width.
  x_max_ = 0.45f;
  y_percent_ = 0.5f;
  // y is the head's length, measured from the tip at b, so a minimum above 0 keeps the head from
  // collapsing.
  y_min_ = 0.05f;
  y_max_ = 1.0f;
}
CShapeArrowUp::~CShapeArrowUp() = default;

void CShapeArrowUp::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const ArrowFrame f = make_frame(rc, x_size_, y_size_);
  set_wide_rect(out, f.l + f.xs, f.t, f.r - f.xs, f.b - f.ys);
}

int CShapeArrowUp::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const ArrowFrame f = make_frame(rc, x_size_, y_size_);
  const WidePoint pts[] = {{f.l + f.xs, f.t}, {f.l + f.xs, f.b - f.ys}, {f.l, f.b - f.ys}, {f.cx, f.b},
                           {f.r, f.b - f.ys}, {f.r - f.xs, f.b - f.ys}, {f.r - f.xs, f.t}, {f.l + f.xs, f.t}};
  return hand_out_polyline(pts, points, count);
}

CShapeArrowDown::CShapeArrowDown() : CShapeArrow(CLiveShape::SHAPETYPE(18)) {
  x_percent_ = 0.25f;
  x_min_ = 0.0f;
  x_max_ = 0.45f;
  y_percent_ = 0.5f;
  // y is measured from b as in the up arrow, but this tip is at t, so y is the shaft's length and
  // the head gets the rest. That is why the maximum stops short of 1 and the minimum can stay 0.
  y_max_ = 0.95f;
}
CShapeArrowDown::~CShapeArrowDown() = default;

void CShapeArrowDown::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const ArrowFrame f = make_frame(rc, x_size_, y_size_);
  set_wide_rect(out, f.l + f.xs, f.b - f.ys, f.r - f.xs, f.b);
}

int CShapeArrowDown::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const ArrowFrame f = make_frame(rc, x_size_, y_size_);
  const WidePoint pts[] = {{f.l + f.xs, f.b}, {f.l + f.xs, f.b - f.ys}, {f.l, f.b - f.ys}, {f.cx, f.t},
                           {f.r, f.b - f.ys}, {f.r - f.xs, f.b - f.ys}, {f.r - f.xs, f.b}, {f.l + f.xs, f.b}};
  return hand_out_polyline(pts, points, count);
}

CShapeArrowLeftRight::CShapeArrowLeftRight() : CShapeArrow(CLiveShape::SHAPETYPE(19)) {
  x_percent_ = 0.25f;
  x_min_ = 0.05f;
  // x is the length of each of the two heads, so 0.45 leaves a tenth of the width between them.
  x_max_ = 0.45f;
  y_percent_ = 0.25f;
  y_max_ = 0.45f;
}
CShapeArrowLeftRight::~CShapeArrowLeftRight() = default;

void CShapeArrowLeftRight::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const ArrowFrame f = make_frame(rc, x_size_, y_size_);
  set_wide_rect(out, f.l + f.xs, f.t + f.ys, f.r - f.xs, f.b - f.ys);
}

int CShapeArrowLeftRight::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const ArrowFrame f = make_frame(rc, x_size_, y_size_);
  const WidePoint pts[] = {
      {f.l, f.cy}, {f.l + f.xs, f.t}, {f.l + f.xs, f.t + f.ys}, {f.r - f.xs, f.t + f.ys}, {f.r - f.xs, f.t},
      {f.r, f.cy}, {f.r - f.xs, f.b}, {f.r - f.xs, f.b - f.ys}, {f.l + f.xs, f.b - f.ys}, {f.l + f.xs, f.b},
      {f.l, f.cy}};
  return hand_out_polyline(pts, points, count);
}

CShapeArrowUpDown::CShapeArrowUpDown() : CShapeArrow(CLiveShape::SHAPETYPE(20)) {
  x_percent_ = 0.25f;
  x_min_ = 0.0f;
  x_max_ = 0.45f;
  y_percent_ = 0.25f;
  // y is the length of both heads here and needs a minimum above 0, while x only trims the shaft
  // and may reach 0.
  y_min_ = 0.05f;
  y_max_ = 0.45f;
}
CShapeArrowUpDown::~CShapeArrowUpDown() = default;

// The same formula as the left-right arrow with the roles exchanged: xs trims the shaft and ys
// removes the heads.
void CShapeArrowUpDown::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const ArrowFrame f = make_frame(rc, x_size_, y_size_);
  set_wide_rect(out, f.l + f.xs, f.t + f.ys, f.r - f.xs, f.b - f.ys);
}

int CShapeArrowUpDown::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const ArrowFrame f = make_frame(rc, x_size_, y_size_);
  const WidePoint pts[] = {
      {f.cx, f.b}, {f.l, f.b - f.ys}, {f.l + f.xs, f.b - f.ys}, {f.l + f.xs, f.t + f.ys}, {f.l, f.t + f.ys},
      {f.cx, f.t}, {f.r, f.t + f.ys}, {f.r - f.xs, f.t + f.ys}, {f.r - f.xs, f.b - f.ys}, {f.r, f.b - f.ys},
      {f.cx, f.b}};
  return hand_out_polyline(pts, points, count);
}

namespace {

// Stripe edge l + trunc(k * xs), the product truncated before l is added.
std::int64_t stripe_x(std::int64_t l, double k, std::int32_t xs) { return l + trunc_i32(k * static_cast<double>(xs)); }

}  // namespace

CShapeArrowStripedRight::CShapeArrowStripedRight() : CShapeArrow(CLiveShape::SHAPETYPE(25)) {
  x_percent_ = 0.5f;
  x_min_ = 0.0f;
  x_max_ = 0.95f;
  y_percent_ = 0.25f;
  y_max_ = 0.45f;
}
CShapeArrowStripedRight::~CShapeArrowStripedRight() = default;

// Starts at half of x_size_, where the solid body begins, so the container stays clear of the
// stripes.
void CShapeArrowStripedRight::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const ArrowFrame f = make_frame(rc, x_size_, y_size_);
  set_wide_rect(out, stripe_x(f.l, 0.5, x_size_), f.t + f.ys, f.l + f.xs, f.b - f.ys);
}

// Hands out three closed pieces, the body and two stripes, as one point array plus an array with
// the length of each piece.
int CShapeArrowStripedRight::_ConvertToPolyPolyline(CPoint** points, unsigned int** counts, unsigned int* subpaths) {
  CRect rc;
  _GetRect(&rc);
  const ArrowFrame f = make_frame(rc, x_size_, y_size_);
  // The edges are fractions of the shaft length. An x_size_ of 100 puts one stripe at 0 to 10 from
  // l, the other at 20 to 40, and the start of the body at 50.
  const std::int64_t x1 = stripe_x(f.l, 0.1, x_size_);
  const std::int64_t x2 = stripe_x(f.l, 0.2, x_size_);
  const std::int64_t x4 = stripe_x(f.l, 0.4, x_size_);
  const std::int64_t x5 = stripe_x(f.l, 0.5, x_size_);
  const WidePoint pts[] = {
      // body, from its b side
      {x5, f.b - f.ys},
      {f.l + f.xs, f.b - f.ys},
      {f.l + f.xs, f.b},
      {f.r, f.cy},
      {f.l + f.xs, f.t},
      {f.l + f.xs, f.t + f.ys},
      {x5, f.t + f.ys},
      {x5, f.b - f.ys},
      // wide stripe
      {x2, f.b - f.ys},
      {x4, f.b - f.ys},
      {x4, f.t + f.ys},
      {x2, f.t + f.ys},
      {x2, f.b - f.ys},
      // narrow stripe
      {f.l, f.b - f.ys},
      {x1, f.b - f.ys},
      {x1, f.t + f.ys},
      {f.l, f.t + f.ys},
      {f.l, f.b - f.ys},
  };
  // Allocated before the points, so that if those fail there is only this block to release. On
  // success both arrays pass to the caller.
  auto* sizes = static_cast<unsigned int*>(ShapeAlloc(3 * sizeof(unsigned int)));
  unsigned int total = 0;
  if (sizes == nullptr || hand_out_polyline(pts, points, &total) == 0) {
    ShapeFree(sizes);
    *counts = nullptr;
    *subpaths = 0;
    return 0;
  }
  // The lengths must follow the order of pts and add up to its 18 points; each one counts the
  // repeated closing point.
  sizes[0] = 8;
  sizes[1] = 5;
  sizes[2] = 5;
  *counts = sizes;
  *subpaths = 3;
  return 1;
}

CShapeArrowNotchedRight::CShapeArrowNotchedRight() : CShapeArrow(CLiveShape::SHAPETYPE(26)) {
  x_percent_ = 0.5f;
  x_min_ = 0.0f;
  x_max_ = 0.95f;
  y_percent_ = 0.25f;
  y_max_ = 0.45f;
}
CShapeArrowNotchedRight::~CShapeArrowNotchedRight() = default;

// Starts at the deepest point of the notch, so the container does not reach into the cut-out. The
// offset uses the same proportion as the outline.
void CShapeArrowNotchedRight::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const ArrowFrame f = make_frame(rc, x_size_, y_size_);
  // Widened before doubling, since twice a saturated y_size_ would not fit in 32 bits.
  const std::int64_t shaft = std::int64_t{height_} - 2 * std::int64_t{y_size_};
  const std::int64_t tail = std::int64_t{width_} - x_size_;
  set_wide_rect(out, f.l + mul_div_trunc(shaft, tail, height_), f.t + f.ys, f.l + f.xs, f.b - f.ys);
}

// Cuts the notch parallel to the head's edges by scaling the head's length with the ratio of shaft
// thickness to full height. For a 200 by 100 shape with x_size_ 100 and y_size_ 25, that is 50 *
// 100 / 100 = 50, so the notch rises 25 over 50, as the head does 50 over 100.
int CShapeArrowNotchedRight::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const ArrowFrame f = make_frame(rc, x_size_, y_size_);
  std::int64_t notch = 0;
  // Avoids dividing by zero; the notch then stays 0 and the tail end is straight.
  if (height_ != 0) {
    const double shaft = static_cast<double>(height_) - 2.0 * static_cast<double>(y_size_);
    const double tail = static_cast<double>(width_) - static_cast<double>(x_size_);
    // Rounded, whereas the container truncates the same quotient: shaft 52, tail 98 and height 100
    // give 50.96, so 51 here and 50 there.
    notch = round_i32(shaft * tail / static_cast<double>(height_));
  }
  const WidePoint pts[] = {{f.l, f.t + f.ys}, {f.l + f.xs, f.t + f.ys}, {f.l + f.xs, f.t},
                           {f.r, f.cy},       {f.l + f.xs, f.b},        {f.l + f.xs, f.b - f.ys},
                           {f.l, f.b - f.ys}, {f.l + notch, f.cy},      {f.l, f.t + f.ys}};
  return hand_out_polyline(pts, points, count);
}
