/*
 * Draws a segment of a ring as curves, with one handle that sets both the inner radius and the
 * opening angle. The geometry is worked out in a square space centred on the origin, which
 * _SizeShape sets up and which has to exist before a drag or a conversion gives useful results.
 * Dragged points enter that space through _TransformWorldToSquare, and finished points leave it
 * through _TransformSquareToWorld.
 */
#include "pavlshape/block_arc.h"

#include <cmath>
#include <cstdint>

#include "core/numeric_p.h"
#include "core/trig_p.h"
#include "kernel/arc_p.h"
#include "pavlshape/alloc.h"
#include "pavlshape/bezier.h"
#include "shapes/square_space_p.h"

using pavlshape::detail::arc_to_bezier_into;
using pavlshape::detail::clamp_percent;
using pavlshape::detail::det_atan2;
using pavlshape::detail::det_sincos;
using pavlshape::detail::kArcMaxPoints;
using pavlshape::detail::length_to_int;
using pavlshape::detail::percent_of;
using pavlshape::detail::trunc_i32;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kRadToDeg = 57.29577951308232;

// A negative radius becomes 0, because a plain cast would turn -1 into 4294967295.
unsigned int radius_arg(std::int32_t r) { return r > 0 ? static_cast<unsigned int>(r) : 0u; }

}  // namespace

// The inner radius is a fraction of size_ while the outer one is size_ / 2, so the upper limit of
// 0.5 lets the two arcs meet. Angles are in radians and range from 90 to 270 degrees.
CShapeBlockArc::CShapeBlockArc()
    : CShapeSmart(CLiveShape::SHAPETYPE(112)),
      angle_(kPi),
      angle_min_(kPi / 2.0),
      angle_max_(3.0 * kPi / 2.0),
      radius_percent_(0.25f),
      radius_min_(0.0f),
      radius_max_(0.5f),
      radius_(0),
      size_(0),
      center_x_(0),
      center_y_(0),
      x_stretch_(1.0f),
      y_stretch_(1.0f) {
  set_curve_mode(true);
}

unsigned int CShapeBlockArc::GetGlyphCnt() { return 1; }

int CShapeBlockArc::GetGlyphDof(int glyph) { return glyph == 0 ? 2 : 0; }

// Stores the value as given: the limits are applied in SetAngle and SetRadiusPercent, and radius_
// keeps its old value until _ComputeRadius next runs.
void CShapeBlockArc::SetGlyphPercent(int glyph, int axis, float value) {
  if (glyph != 0) return;
  if (axis == 0) radius_percent_ = value;
  if (axis == 1) angle_ = static_cast<double>(value);
}

float CShapeBlockArc::GetGlyphPercent(int glyph, int axis) {
  if (glyph != 0) return 0.0f;
  if (axis == 0) return radius_percent_;
  if (axis == 1) return static_cast<float>(angle_);
  return 0.0f;
}

float CShapeBlockArc::GetGlyphPercentMin(int glyph, int axis) {
  if (glyph != 0) return 0.0f;
  if (axis == 0) return radius_min_;
  if (axis == 1) return static_cast<float>(angle_min_);
  return 0.0f;
}

float CShapeBlockArc::GetGlyphPercentMax(int glyph, int axis) {
  if (glyph != 0) return 0.0f;
  if (axis == 0) return radius_max_;
  if (axis == 1) return static_cast<float>(angle_max_);
  return 0.0f;
}

void CShapeBlockArc::SetAngle(double a) {
  // NaN fails both range comparisons and would reach the last branch, so it is tested first.
  if (std::isnan(a) || a <= angle_min_) {
    angle_ = angle_min_;
  } else if (a >= angle_max_) {
    angle_ = angle_max_;
  } else {
    angle_ = a;
  }
}

void CShapeBlockArc::SetRadiusPercent(float p) {
  radius_percent_ = clamp_percent(p, radius_min_, radius_max_);
  _ComputeRadius();
}

void CShapeBlockArc::_SetRadius(int length) { SetRadiusPercent(percent_of(length, size_)); }

void CShapeBlockArc::_ComputeRadius() {
  // Adding 0.5 before truncating rounds to nearest: 102 * 0.25 = 25.5 becomes 26.
  radius_ = trunc_i32(static_cast<double>(size_) * static_cast<double>(radius_percent_) + 0.5);
}

void CShapeBlockArc::_SizeShape(CRect* /*oldRect*/, CRect* newRect) {
  if (newRect == nullptr) return;
  pavlshape::detail::set_square_space(*newRect, &size_, &center_x_, &center_y_, &x_stretch_, &y_stretch_);
  // Has to follow set_square_space, which fills in y_stretch_. Both transforms use the negated
  // value, so the outline and the handle flip together.
  if (flags_.flip_honour != 0 && (flip_code() & 2u) != 0) y_stretch_ = -y_stretch_;
  _ComputeRadius();
}

void CShapeBlockArc::_TransformWorldToSquare(CPoint* points, unsigned int count) {
  pavlshape::detail::world_to_square(points, count, center_x_, center_y_, x_stretch_, y_stretch_);
}

void CShapeBlockArc::_TransformSquareToWorld(CPoint* points, unsigned int count) {
  pavlshape::detail::square_to_world(points, count, center_x_, center_y_, x_stretch_, y_stretch_);
}

double CShapeBlockArc::drawn_angle() const { return std::isfinite(angle_) ? angle_ : angle_min_; }

void CShapeBlockArc::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  if (def == nullptr) return;
  def->type = kGlyphAdjust;
  def->flag = 1;
  if (glyph != 0) return;
  const double a = drawn_angle();
  const double r = static_cast<double>(radius_);
  double s = 0.0, c = 0.0;
  det_sincos(a, &s, &c);
  // The handle sits on the inner arc at its end angle; at the default of 180 degrees that is
  // (-radius_, 0).
  CPoint p(trunc_i32(c * r), trunc_i32(s * r));
  _TransformSquareToWorld(&p, 1);
  def->x = p.x;
  def->y = p.y;
}

void CShapeBlockArc::_SetGlyphPosition(unsigned int /*glyph*/, CPoint pt) {
  _TransformWorldToSquare(&pt, 1);
  double a = det_atan2(static_cast<double>(pt.y), static_cast<double>(pt.x));
  // The allowed range reaches 270 degrees, so a point at -120 degrees must be read as 240; left
  // negative, it would be clamped to 90.
  if (a < 0.0) a += kTwoPi;
  SetAngle(a);
  _SetRadius(length_to_int(_LineLength(0, 0, pt.x, pt.y)));
}

int CShapeBlockArc::_ConvertToPolycurve(CPoint** points, unsigned int* count) {
  *points = nullptr;
  *count = 0;
  // An angle stored unclamped may be huge: whole degrees saturate, and
  // 180 - d is formed in 64 bits; the kernel brings any finite angle into range.
  const std::int64_t d = trunc_i32(drawn_angle() * kRadToDeg);
  const float end = static_cast<float>(d);
  // The two angles add up to 180, which keeps the segment symmetric about the vertical axis: 210
  // degrees gives a sweep from -30 to 210.
  const float start = static_cast<float>(180 - d);
  CPoint outer[kArcMaxPoints];
  CPoint inner[kArcMaxPoints];
  const unsigned int n =
      arc_to_bezier_into(0, 0, radius_arg(size_ / 2), radius_arg(size_ / 2), start, end, 0, 1, outer);
  const unsigned int m =
      n > 0 ? arc_to_bezier_into(0, 0, radius_arg(radius_), radius_arg(radius_), start, end, 0, 1, inner) : 0;
  CPoint* pts = m > 0 ? static_cast<CPoint*>(ShapeAlloc(sizeof(CPoint) * (m + n + 3))) : nullptr;
  // Reached with null when either arc has no points or the allocation failed; the outputs are
  // already null and 0.
  if (pts == nullptr) return 0;
  unsigned int at = 0;
  for (unsigned int i = 0; i < m; ++i) pts[at++] = inner[i];
  // The outer arc is added backwards so that it begins beside the end of the inner one: at 180
  // degrees the inner runs from 0 to 180 and the outer from 180 back to 0.
  for (unsigned int i = n; i-- > 0;) pts[at++] = outer[i];
  // The three extra points counted in the allocation lead from the start of the outer arc back to
  // the first inner point, closing the outline.
  pts[at++] = outer[0];
  pts[at++] = inner[0];
  pts[at++] = inner[0];
  _TransformSquareToWorld(pts, at);
  *points = pts;
  *count = at;
  return 1;
}

int CShapeBlockArc::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  return flattened_polyline(points, count);
}

int CShapeBlockArc::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  return single_curve_poly_polycurve(points, sizes, subpaths);
}
