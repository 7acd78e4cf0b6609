#include "core/numeric_p.h"
#include "core/platform_p.h"

namespace pavlshape {
namespace detail {

void UTLGetIdentityMatrix(Matrix* m) { *m = Matrix{1.0, 0.0, 0.0, 1.0, 0.0, 0.0}; }

// New operations are multiplied in on the right, so the one added last is
// the first to act on a point.
void UTLTranslateMatrix(Matrix* m, std::int32_t dx, std::int32_t dy) {
  const double x = dx;
  const double y = dy;
  m->tx += m->a * x + m->b * y;
  m->ty += m->c * x + m->d * y;
}

void UTLStretchMatrix(Matrix* m, double sx, double sy, std::int32_t ox, std::int32_t oy) {
  // Scaling about (ox, oy) is translate(o) * scale * translate(-o).
  UTLTranslateMatrix(m, ox, oy);
  m->a *= sx;
  m->c *= sx;
  m->b *= sy;
  m->d *= sy;
  const double x = -static_cast<double>(ox);
  const double y = -static_cast<double>(oy);
  m->tx += m->a * x + m->b * y;
  m->ty += m->c * x + m->d * y;
}

int UTLTransformPointValidate(CPoint* points, const Matrix* m, unsigned int count) {
  for (unsigned int i = 0; i < count; ++i) {
    const double x = points[i].x;
    const double y = points[i].y;
    points[i].x = round_i32(m->a * x + m->b * y + m->tx);
    points[i].y = round_i32(m->c * x + m->d * y + m->ty);
  }
  return static_cast<int>(count);
}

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
