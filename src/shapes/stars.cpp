/*
 * Builds outlines for stars of 4, 5, 6, 8, 16, 24 and 32 points and manages the one handle that
 * sets how far the inner corners lie from the centre. Sizing reduces the rectangle to a square
 * space (size, centre, two stretches), then derives the inner radius as a fraction of that size.
 * Outline and handle are computed around the origin of that space and mapped to world coordinates
 * last, so sizing has to come first: size and radius start at 0.
 */
#include "pavlshape/stars.h"

#include <cstdint>

#include "core/numeric_p.h"
#include "pavlshape/alloc.h"
#include "pavlshape/bezier.h"
#include "shapes/hand_out_p.h"
#include "shapes/square_space_p.h"

using pavlshape::detail::clamp_percent;
using pavlshape::detail::half_sum;
using pavlshape::detail::hand_out;
using pavlshape::detail::length_to_int;
using pavlshape::detail::percent_of;
using pavlshape::detail::sat_i32;
using pavlshape::detail::trunc_i32;
using pavlshape::detail::trunc_point;

namespace {

// Constants of the first quadrant, angle k * 180 / N for k = 0 .. N / 2:
// even k is an outer point (half sine, half cosine), odd k an inner one
// (sine, cosine), all rounded to 7 places.
constexpr double kQuad4[][2] = {{0.0, 0.5}, {0.7071067, 0.7071067}, {0.5, 0.0}};
// N / 2 is odd here, so the entry on the horizontal axis is an inner point with the full sine 1.0,
// not the halved 0.5.
constexpr double kQuad6[][2] = {{0.0, 0.5}, {0.5, 0.8660254}, {0.4330127, 0.25}, {1.0, 0.0}};
constexpr double kQuad8[][2] = {
    {0.0, 0.5}, {0.3826834, 0.9238795}, {0.3535534, 0.3535534}, {0.9238795, 0.3826834}, {0.5, 0.0}};
constexpr double kQuad16[][2] = {{0.0, 0.5},
                                 {0.1950903, 0.9807853},
                                 {0.1913417, 0.4619398},
                                 {0.5555702, 0.8314696},
                                 {0.3535534, 0.3535534},
                                 {0.8314696, 0.5555702},
                                 {0.4619398, 0.1913417},
                                 {0.9807853, 0.1950903},
                                 {0.5, 0.0}};
constexpr double kQuad24[][2] = {
    {0.0, 0.5},        {0.1305262, 0.9914449}, {0.1294095, 0.4829629}, {0.3826834, 0.9238795},
    {0.25, 0.4330127}, {0.6087614, 0.7933533}, {0.3535534, 0.3535534}, {0.7933533, 0.6087614},
    {0.4330127, 0.25}, {0.9238795, 0.3826834}, {0.4829629, 0.1294095}, {0.9914449, 0.1305262},
    {0.5, 0.0}};
constexpr double kQuad32[][2] = {{0.0, 0.5},
                                 {0.0980171, 0.9951847},
                                 {0.0975452, 0.4903926},
                                 {0.2902847, 0.9569403},
                                 {0.1913417, 0.4619398},
                                 {0.4713967, 0.8819213},
                                 {0.2777851, 0.4157348},
                                 {0.6343933, 0.7730105},
                                 {0.3535534, 0.3535534},
                                 {0.7730105, 0.6343933},
                                 {0.4157348, 0.2777851},
                                 {0.8819213, 0.4713967},
                                 {0.4619398, 0.1913417},
                                 {0.9569403, 0.2902847},
                                 {0.4903926, 0.0975452},
                                 {0.9951847, 0.0980171},
                                 {0.5, 0.0}};

// The five-point star is not symmetric about its horizontal axis, so it
// lists the half turn from 0 to 180 degrees with signs.
constexpr double kHalf5[][2] = {
    {0.0, 0.5}, {0.5877853, 0.809017}, {0.4755283, 0.1545085}, {0.9510565, -0.309017}, {0.2938926, -0.4045085},
    {0.0, -1.0}};

// Bounds the stack table in quadrant_star_polyline, which fills points + 1 rows, so it must not be
// smaller than the largest count passed there, now 32.
constexpr unsigned int kMaxPoints = 32;

}  // namespace

CShapeStar::CShapeStar(CLiveShape::SHAPETYPE type)
    : CShapeSmart(type),
      radius_percent_(0.3f),
      radius_min_(0.0f),
      radius_max_(0.5f),
      radius_(0),
      size_(0),
      center_x_(0),
      center_y_(0),
      x_stretch_(1.0f),
      y_stretch_(1.0f) {}

unsigned int CShapeStar::GetGlyphCnt() { return 1; }

// Returns the box inscribed in the inner ellipse, 0.7071 being the sine and cosine of 45 degrees.
// Rectangle 0, 0, 200, 100 with fraction 0.3 gives dx 42 and dy 21, so 58, 29, 142, 71. Reversed
// edges make dx or dy negative and stay reversed.
void CShapeStar::GetContainerRect(CRect* out) {
  if (out == nullptr) return;
  CRect rect;
  _GetRect(&rect);
  const double p = static_cast<double>(radius_percent_);
  const std::int64_t dx = trunc_i32(static_cast<double>(rect.right - rect.left) * p * 0.7071);
  const std::int64_t dy = trunc_i32(static_cast<double>(rect.bottom - rect.top) * p * 0.7071);
  const std::int64_t cx = half_sum(rect.left, rect.right);
  const std::int64_t cy = half_sum(rect.top, rect.bottom);
  *out = CRect(sat_i32(cx - dx), sat_i32(cy - dy), sat_i32(cx + dx), sat_i32(cy + dy));
}

int CShapeStar::GetGlyphDof(int glyph) { return glyph == 0 ? 1 : 0; }

// Stores the fraction without the limits SetRadiusPercent applies; radius_ follows at the next
// _ComputeRadius.
void CShapeStar::SetGlyphPercent(int glyph, int axis, float value) {
  if (glyph == 0 && axis == 0) radius_percent_ = value;
}

float CShapeStar::GetGlyphPercent(int glyph, int axis) { return glyph == 0 && axis == 0 ? radius_percent_ : 0.0f; }

float CShapeStar::GetGlyphPercentMin(int glyph, int axis) { return glyph == 0 && axis == 0 ? radius_min_ : 0.0f; }

float CShapeStar::GetGlyphPercentMax(int glyph, int axis) { return glyph == 0 && axis == 0 ? radius_max_ : 0.0f; }

void CShapeStar::SetRadiusPercent(float p) {
  radius_percent_ = clamp_percent(p, radius_min_, radius_max_);
  _ComputeRadius();
}

// Goes through the fraction so that its limits apply: with size_ 200, a length of 150 is 0.75,
// held to 0.5, and radius_ becomes 100.
void CShapeStar::_SetRadius(int length) { SetRadiusPercent(percent_of(length, size_)); }

// Adding 0.5 before truncation rounds to nearest: at fraction 0.3, size 99 gives 29.7 and so 30.
// It reads size_, so it has to run after set_square_space.
void CShapeStar::_ComputeRadius() {
  radius_ = trunc_i32(static_cast<double>(size_) * static_cast<double>(radius_percent_) + 0.5);
}

void CShapeStar::set_square_space(const CRect& rect) {
  pavlshape::detail::set_square_space(rect, &size_, &center_x_, &center_y_, &x_stretch_, &y_stretch_);
}

void CShapeStar::_SizeShape(CRect* /*oldRect*/, CRect* newRect) {
  if (newRect == nullptr) return;
  set_square_space(*newRect);
  _ComputeRadius();
}

void CShapeStar::_TransformWorldToSquare(CPoint* points, unsigned int count) {
  pavlshape::detail::world_to_square(points, count, center_x_, center_y_, x_stretch_, y_stretch_);
}

void CShapeStar::_TransformSquareToWorld(CPoint* points, unsigned int count) {
  pavlshape::detail::square_to_world(points, count, center_x_, center_y_, x_stretch_, y_stretch_);
}

// The handle sits on the ray from the centre to the first outer point: with size 200 and fraction
// 0.3 it is at (0, 60), the point at (0, 100). Other glyph numbers get type and flag but no
// coordinates.
void CShapeStar::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  if (def == nullptr) return;
  def->type = kGlyphAdjust;
  def->flag = 1;
  if (glyph != 0) return;
  CPoint p(0, radius_);
  _TransformSquareToWorld(&p, 1);
  def->x = p.x;
  def->y = p.y;
}

// Just the distance from the centre counts, not the direction. Measuring in square space takes the
// stretch out first: a point that maps to (30, 40) gives length 50.
void CShapeStar::_SetGlyphPosition(unsigned int /*glyph*/, CPoint pt) {
  _TransformWorldToSquare(&pt, 1);
  _SetRadius(length_to_int(_LineLength(0, 0, pt.x, pt.y)));
}

// Needs points + 1 rows covering 0 to 180 degrees, starting at x = 0. It yields 2 * points + 1
// vertices, because the last one mirrors the first and so closes the outline.
int CShapeStar::star_polyline(const double (*half)[2], unsigned int points, CPoint** out, unsigned int* count) {
  const unsigned int total = 2 * points + 1;
  return hand_out(total, out, count, [this, half, points, total](CPoint* pts) {
    const double s = static_cast<double>(size_);
    const double r = static_cast<double>(radius_);
    for (unsigned int k = 0; k <= points; ++k) {
      // Outer rows are already halved in the tables, so they take the full size; inner rows take
      // the radius.
      const double scale = (k % 2 == 0) ? s : r;
      pts[k] = trunc_point(scale * half[k][0], scale * half[k][1]);
    }
    // Past half a turn the points mirror in x; saturated values keep their
    // magnitude on negation.
    for (unsigned int k = points + 1; k < total; ++k) {
      const CPoint& m = pts[total - 1 - k];
      pts[k] = CPoint(sat_i32(-static_cast<std::int64_t>(m.x)), m.y);
    }
    // Mapping comes after mirroring, since the axis of symmetry is x = 0 in square space alone.
    _TransformSquareToWorld(pts, total);
  });
}

// Expects an even point count and points / 2 + 1 rows. An even count gives k and points - k the
// same parity, so outer points stay outer: for 6 points, k = 4 reads row 2 and becomes (0.4330127,
// -0.25).
int CShapeStar::quadrant_star_polyline(const double (*quad)[2], unsigned int points, CPoint** out,
                                       unsigned int* count) {
  // The second quadrant repeats the first mirrored about the horizontal axis.
  double half[kMaxPoints + 1][2];
  for (unsigned int k = 0; k <= points; ++k) {
    const bool first = k <= points / 2;
    const unsigned int j = first ? k : points - k;
    half[k][0] = quad[j][0];
    half[k][1] = first ? quad[j][1] : -quad[j][1];
  }
  return star_polyline(half, points, out, count);
}

CShapeStar4Point::CShapeStar4Point() : CShapeStar(CLiveShape::SHAPETYPE(64)) { radius_percent_ = 0.15f; }

int CShapeStar4Point::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  return quadrant_star_polyline(kQuad4, 4, points, count);
}

// At this fraction the inner corner k = 1 has height 0.190983 * 0.809017 = 0.1545, the same as
// outer point k = 2, so the edge between them is level.
CShapeStar5Point::CShapeStar5Point() : CShapeStar(CLiveShape::SHAPETYPE(65)) { radius_percent_ = 0.190983f; }

void CShapeStar5Point::_SizeShape(CRect* /*oldRect*/, CRect* newRect) {
  if (newRect == nullptr) return;
  set_square_space(*newRect);
  // A vertical flip shows on this star, unlike those mirrored from a quadrant. Negating the
  // stretch turns outline and handle together, and must follow set_square_space, which writes
  // y_stretch_.
  if (flags_.flip_honour != 0 && (flip_code() & 2u) != 0) y_stretch_ = -y_stretch_;
  _ComputeRadius();
}

int CShapeStar5Point::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  return star_polyline(kHalf5, 5, points, count);
}

CShapeStar6Point::CShapeStar6Point() : CShapeStar(CLiveShape::SHAPETYPE(66)) { radius_percent_ = 0.2886751f; }

int CShapeStar6Point::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  return quadrant_star_polyline(kQuad6, 6, points, count);
}

CShapeStar8Point::CShapeStar8Point() : CShapeStar(CLiveShape::SHAPETYPE(67)) { radius_percent_ = 0.2706f; }

int CShapeStar8Point::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  return quadrant_star_polyline(kQuad8, 8, points, count);
}

CShapeStar16Point::CShapeStar16Point() : CShapeStar(CLiveShape::SHAPETYPE(68)) { radius_percent_ = 0.3933f; }

int CShapeStar16Point::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  return quadrant_star_polyline(kQuad16, 16, points, count);
}

CShapeStar24Point::CShapeStar24Point() : CShapeStar(CLiveShape::SHAPETYPE(69)) { radius_percent_ = 0.4311f; }

int CShapeStar24Point::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  return quadrant_star_polyline(kQuad24, 24, points, count);
}

CShapeStar32Point::CShapeStar32Point() : CShapeStar(CLiveShape::SHAPETYPE(70)) { radius_percent_ = 0.4481f; }

int CShapeStar32Point::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  return quadrant_star_polyline(kQuad32, 32, points, count);
}
