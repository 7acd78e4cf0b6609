#include "pavlshape/donut.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/numeric_p.h"
#include "core/trig_p.h"
#include "kernel/arc_p.h"
#include "kernel/flatten_p.h"
#include "pavlshape/alloc.h"
#include "pavlshape/bezier.h"

using pavlshape::detail::arc_to_bezier_into;
using pavlshape::detail::det_asin;
using pavlshape::detail::kArcMaxPoints;
using pavlshape::detail::sat_i32;

namespace {

constexpr double kRadToDeg = 57.29577951308232;

// One curve, made in place by the arc kernel, or its flattened polyline from
// the flattener, whose array it releases.
struct Piece {
  CPoint arc[kArcMaxPoints];
  CPoint* flat = nullptr;
  unsigned int n = 0;
  unsigned int extra = 0;    // copies of the closing point appended
  unsigned int closing = 0;  // index of that point: the first anchor
  bool negate_x = false;

  Piece() = default;
  Piece(const Piece&) = delete;
  Piece& operator=(const Piece&) = delete;
  ~Piece() { ShapeFree(flat); }
  const CPoint* pts() const { return flat != nullptr ? flat : arc; }
};

// A negative radius (from a percent stored unclamped) would wrap to a huge
// unsigned value; it is drawn as radius 0.
unsigned int radius_arg(std::int32_t r) { return r > 0 ? static_cast<unsigned int>(r) : 0u; }

bool arc(unsigned int radius, float start, float end, Piece* out) {
  out->n = arc_to_bezier_into(0, 0, radius, radius, start, end, 0, 1, out->arc);
  return out->n > 0;
}

// Replaces the curve by its flattened polyline.
bool flatten(Piece* piece) {
  CPoint* pts = nullptr;
  unsigned int n = 0;
  if (pavlshape::detail::flatten_points(piece->arc, piece->n, 2, &pts, &n) == 0 || pts == nullptr || n == 0) {
    ShapeFree(pts);
    return false;
  }
  piece->flat = pts;
  piece->n = n;
  return true;
}

CPoint mirrored(CPoint p) { return CPoint(sat_i32(-static_cast<std::int64_t>(p.x)), p.y); }

// Lays the pieces out one subpath each, every piece followed by `extra`
// copies of its closing point; the caller maps the points to world space.
bool assemble(Piece* pieces, unsigned int count, CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  unsigned int total = 0;
  for (unsigned int i = 0; i < count; ++i) total += pieces[i].n + pieces[i].extra;
  auto* pts = static_cast<CPoint*>(ShapeAlloc(sizeof(CPoint) * total));
  auto* counts = static_cast<unsigned int*>(ShapeAlloc(sizeof(unsigned int) * count));
  if (pts == nullptr || counts == nullptr) {
    ShapeFree(pts);
    ShapeFree(counts);
    return false;
  }
  unsigned int at = 0;
  for (unsigned int i = 0; i < count; ++i) {
    const Piece& p = pieces[i];
    const CPoint* src = p.pts();
    if (p.negate_x) {
      for (unsigned int j = 0; j < p.n; ++j) pts[at + j] = mirrored(src[j]);
    } else {
      std::memcpy(pts + at, src, sizeof(CPoint) * p.n);
    }
    at += p.n;
    const CPoint closing = p.negate_x ? mirrored(src[p.closing]) : src[p.closing];
    for (unsigned int j = 0; j < p.extra; ++j) pts[at++] = closing;
    counts[i] = p.n + p.extra;
  }
  *points = pts;
  *sizes = counts;
  *subpaths = count;
  return true;
}

void hand_out_nothing(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  *points = nullptr;
  *sizes = nullptr;
  *subpaths = 0;
}

}  // namespace

// ---------------------------------------------------------------------------

CShapeDonut::CShapeDonut() : CShapeStar(CLiveShape::SHAPETYPE(10)) { set_curve_mode(true); }

void CShapeDonut::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) { CShapeStar::_GetGlyphPosition(glyph, def); }

namespace {

bool donut_circles(std::int32_t size, std::int32_t radius, bool flat, Piece (&pieces)[2]) {
  if (!arc(radius_arg(size / 2), 0.0f, 360.0f, &pieces[0]) || !arc(radius_arg(radius), 0.0f, 360.0f, &pieces[1]))
    return false;
  return !flat || (flatten(&pieces[0]) && flatten(&pieces[1]));
}

}  // namespace

int CShapeDonut::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  Piece pieces[2];
  if (!donut_circles(size_, radius_, false, pieces) || !assemble(pieces, 2, points, sizes, subpaths)) {
    hand_out_nothing(points, sizes, subpaths);
    return 0;
  }
  _TransformSquareToWorld(*points, pieces[0].n + pieces[1].n);
  return 1;
}

int CShapeDonut::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  Piece pieces[2];
  if (!donut_circles(size_, radius_, true, pieces) || !assemble(pieces, 2, points, sizes, subpaths)) {
    hand_out_nothing(points, sizes, subpaths);
    return 0;
  }
  _TransformSquareToWorld(*points, pieces[0].n + pieces[1].n);
  return 1;
}

// ---------------------------------------------------------------------------

CShapeNoSymbol::CShapeNoSymbol() : CShapeStar(CLiveShape::SHAPETYPE(11)) {
  radius_min_ = 0.2f;
  set_curve_mode(true);
}

void CShapeNoSymbol::_GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) {
  CShapeStar::_GetGlyphPosition(glyph, def);
}

namespace {

// The outer circle and the two holes; `flat` flattens all three.
bool no_symbol_pieces(std::int32_t size, std::int32_t radius, float percent, bool mirror, bool flat,
                      Piece (&pieces)[3]) {
  if (!arc(radius_arg(size / 2), 0.0f, 360.0f, &pieces[0])) return false;
  const double p = static_cast<double>(percent);
  const double d = det_asin((0.5 - p) / (p + p)) * kRadToDeg;
  if (std::isfinite(d)) {
    const unsigned int r = radius_arg(radius);
    if (!arc(r, static_cast<float>(d - 45.0), static_cast<float>(135.0 - d), &pieces[1]) ||
        !arc(r, static_cast<float>(d + 135.0), static_cast<float>(315.0 - d), &pieces[2]))
      return false;
  } else {
    // No bar angle exists for this percent; a NaN angle must never reach the
    // kernel, so both holes collapse onto the centre.
    if (!arc(0, 0.0f, 0.0f, &pieces[1]) || !arc(0, 0.0f, 0.0f, &pieces[2])) return false;
  }
  if (flat && !(flatten(&pieces[0]) && flatten(&pieces[1]) && flatten(&pieces[2]))) return false;
  for (unsigned int i = 1; i < 3; ++i) {
    // Curves close with a straight triplet at the first anchor (point 1),
    // polylines with their first point.
    pieces[i].extra = flat ? 1 : 3;
    pieces[i].closing = flat ? 0 : 1;
    pieces[i].negate_x = mirror;
  }
  return true;
}

}  // namespace

int CShapeNoSymbol::_ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  const bool mirror = flags_.flip_honour != 0 && (flip_code() == 1 || flip_code() == 2);
  Piece pieces[3];
  if (!no_symbol_pieces(size_, radius_, radius_percent_, mirror, false, pieces) ||
      !assemble(pieces, 3, points, sizes, subpaths)) {
    hand_out_nothing(points, sizes, subpaths);
    return 0;
  }
  _TransformSquareToWorld(*points, (*sizes)[0] + (*sizes)[1] + (*sizes)[2]);
  return 1;
}

int CShapeNoSymbol::_ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) {
  const bool mirror = flags_.flip_honour != 0 && (flip_code() == 1 || flip_code() == 2);
  Piece pieces[3];
  if (!no_symbol_pieces(size_, radius_, radius_percent_, mirror, true, pieces) ||
      !assemble(pieces, 3, points, sizes, subpaths)) {
    hand_out_nothing(points, sizes, subpaths);
    return 0;
  }
  _TransformSquareToWorld(*points, (*sizes)[0] + (*sizes)[1] + (*sizes)[2]);
  return 1;
}
