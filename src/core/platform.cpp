#include "core/numeric_p.h"
#include "core/platform_p.h"

namespace pavlshape {
namespace detail {

CPoint UTLIntersectLines(std::int32_t ax, std::int32_t ay, std::int32_t adx, std::int32_t ady, std::int32_t bx,
                         std::int32_t by, std::int32_t bdx, std::int32_t bdy) {
  const double denom = static_cast<double>(adx) * bdy - static_cast<double>(ady) * bdx;
  if (denom == 0.0) return CPoint(ax, ay);
  const double s = ((static_cast<double>(bx) - ax) * bdy - (static_cast<double>(by) - ay) * bdx) / denom;
  // A vertical line A keeps its x exactly: ax + s * 0.
  return CPoint(round_i32(ax + s * adx), round_i32(ay + s * ady));
}

}  // namespace detail
}  // namespace pavlshape
