#include "pavlshape/explosions.h"

#include <cstddef>
#include <cstdint>

#include "core/numeric_p.h"
#include "pavlshape/alloc.h"

namespace {

using pavlshape::detail::half_sum;
using pavlshape::detail::sat_i32;
using pavlshape::detail::sat_point;
using pavlshape::detail::trunc_point;

// Where a table coordinate is measured from: l + offset, r - offset, the
// centre line, t + offset, b - offset.
enum class From : std::uint8_t { kLeft, kRight, kCentreX, kTop, kBottom, kCentreY };

// One outline point: a reference and a factor along each axis. The factor is
// a fraction of the width or height (lightning) or a count of units (bursts).
template <typename Factor>
struct TablePoint {
  From x_from;
  Factor kx;
  From y_from;
  Factor ky;
};

using Tenths = TablePoint<double>;
using Units = TablePoint<int>;

constexpr From L = From::kLeft;
constexpr From R = From::kRight;
constexpr From CX = From::kCentreX;
constexpr From T = From::kTop;
constexpr From B = From::kBottom;
constexpr From CY = From::kCentreY;

// Lightning bolt: offsets trunc(k * w) and trunc(k * h), k the double
// constant as written (0.3, not 3 * 0.1).
constexpr Tenths kLightning[16] = {
    {L, 0.0, B, 0.0}, {L, 0.9, B, 0.0}, {R, 0.0, B, 0.3}, {L, 0.9, B, 0.3}, {R, 0.0, B, 0.6}, {L, 0.9, B, 0.6},
    {R, 0.0, B, 0.8}, {L, 0.9, B, 0.8}, {R, 0.0, T, 0.0}, {L, 0.5, B, 0.7}, {L, 0.6, B, 0.7}, {L, 0.3, B, 0.5},
    {L, 0.4, B, 0.5}, {L, 0.1, B, 0.2}, {L, 0.2, B, 0.2}, {L, 0.0, B, 0.0},
};

// First burst, in twentieths (the factor of a centre reference is unused).
constexpr Units kExplosion1[27] = {
    {L, 1, B, 1}, {L, 6, B, 5}, {L, 6, B, 1}, {L, 8, B, 4},  {CX, 0, B, 0}, {R, 8, B, 7}, {R, 7, B, 3},
    {R, 6, B, 6}, {R, 2, B, 1}, {R, 4, B, 8}, {R, 1, B, 7},  {R, 3, CY, 0}, {R, 0, T, 8}, {R, 4, T, 7},
    {R, 1, T, 2}, {R, 6, T, 6}, {R, 6, T, 0}, {R, 9, T, 5},  {CX, 0, T, 1}, {L, 9, T, 6}, {L, 3, T, 0},
    {L, 5, T, 5}, {L, 2, T, 5}, {L, 4, T, 7}, {L, 0, CY, 0}, {L, 5, B, 9},  {L, 1, B, 1},
};

// Second burst, in twentieths.
constexpr Units kExplosion2[29] = {
    {L, 0, B, 0}, {L, 7, B, 6},  {L, 7, B, 3}, {L, 8, B, 5}, {L, 9, B, 0}, {R, 9, B, 6}, {R, 2, B, 1}, {R, 7, B, 7},
    {R, 4, B, 7}, {R, 7, B, 9},  {R, 0, B, 9}, {R, 6, T, 9}, {R, 3, T, 8}, {R, 5, T, 7}, {R, 2, T, 1}, {R, 8, T, 6},
    {R, 8, T, 2}, {CX, 0, T, 5}, {L, 6, T, 0}, {L, 7, T, 5}, {L, 1, T, 2}, {L, 5, T, 6}, {L, 2, T, 7}, {L, 6, T, 8},
    {L, 0, T, 9}, {L, 5, CY, 0}, {L, 3, B, 8}, {L, 5, B, 8}, {L, 0, B, 0},
};

// The rectangle's references, indexed by From, each with the sign its
// offset takes (none for a centre line). Coordinates are within the core's
// range, so an offset of at most the width or height keeps every sum in 32
// bits, but the sums are formed in 64 bits anyway so that no rectangle can
// overflow. A lookup rather than a switch: the references of a table
// alternate unpredictably.
struct Frame {
  std::int64_t base[6];
  explicit Frame(const CRect& rc)
      : base{rc.left, rc.right, half_sum(rc.left, rc.right), rc.top, rc.bottom, half_sum(rc.top, rc.bottom)} {}

  std::int64_t at(From from, std::int32_t offset) const {
    static constexpr std::int64_t kSign[6] = {1, -1, 0, 1, -1, 0};
    const auto i = static_cast<std::size_t>(from);
    return base[i] + kSign[i] * offset;
  }
};

std::int64_t width_of(const CRect& rc) { return static_cast<std::int64_t>(rc.right) - rc.left; }
std::int64_t height_of(const CRect& rc) { return static_cast<std::int64_t>(rc.bottom) - rc.top; }

// Fills a fresh array from a table; the offsets along each axis are the
// factors times `scale_x` and `scale_y`, truncated.
template <typename Point, std::size_t N>
int fill_from_table(const Point (&table)[N], const Frame& frame, double scale_x, double scale_y, CPoint** points,
                    unsigned int* count) {
  CPoint* p = static_cast<CPoint*>(ShapeAlloc(N * sizeof(CPoint)));
  if (p == nullptr) {
    *count = 0;
    return 0;
  }
  for (std::size_t i = 0; i < N; ++i) {
    const CPoint offset = trunc_point(table[i].kx * scale_x, table[i].ky * scale_y);
    p[i] = sat_point(frame.at(table[i].x_from, offset.x), frame.at(table[i].y_from, offset.y));
  }
  *points = p;
  *count = static_cast<unsigned int>(N);
  return 1;
}

// Integer share (num * length) / den, truncated toward zero, in 64 bits.
std::int32_t share(std::int64_t num, std::int64_t length, std::int64_t den) { return sat_i32((num * length) / den); }

// The twentieth unit: the length times the single-precision 0.05, formed in
// double precision.
double unit_of(std::int64_t length) { return static_cast<double>(length) * static_cast<double>(0.05f); }

}  // namespace

// ---------------------------------------------------------------------------
// CShapeLightning

CShapeLightning::CShapeLightning() : CShapeSmart(CLiveShape::SHAPETYPE(109)) {}

int CShapeLightning::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const double w = static_cast<double>(width_of(rc));
  const double h = static_cast<double>(height_of(rc));
  return fill_from_table(kLightning, Frame(rc), w, h, points, count);
}

// ---------------------------------------------------------------------------
// CShapeExplosion1

CShapeExplosion1::CShapeExplosion1() : CShapeSmart(CLiveShape::SHAPETYPE(110)) {}

void CShapeExplosion1::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const std::int64_t w = width_of(rc), h = height_of(rc);
  *out = CRect(sat_i32(rc.left + w / 4), sat_i32(rc.top + share(6, h, 20)), sat_i32(rc.right - w / 5),
               sat_i32(rc.bottom - share(7, h, 20)));
}

int CShapeExplosion1::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const double ux = unit_of(width_of(rc));
  // Only the vertical unit passes through single precision.
  const double uy = static_cast<double>(static_cast<float>(unit_of(height_of(rc))));
  return fill_from_table(kExplosion1, Frame(rc), ux, uy, points, count);
}

// ---------------------------------------------------------------------------
// CShapeExplosion2

CShapeExplosion2::CShapeExplosion2() : CShapeSmart(CLiveShape::SHAPETYPE(111)) {}

void CShapeExplosion2::GetContainerRect(CRect* out) {
  CRect rc;
  _GetRect(&rc);
  const std::int64_t w = width_of(rc), h = height_of(rc);
  *out = CRect(sat_i32(rc.left + share(6, w, 20)), sat_i32(rc.top + share(6, h, 20)),
               sat_i32(rc.right - share(7, w, 20)), sat_i32(rc.bottom - share(6, h, 20)));
}

int CShapeExplosion2::_ConvertToPolyline(CPoint** points, unsigned int* count) {
  CRect rc;
  _GetRect(&rc);
  const double ux = unit_of(width_of(rc));
  const double uy = unit_of(height_of(rc));
  return fill_from_table(kExplosion2, Frame(rc), ux, uy, points, count);
}
