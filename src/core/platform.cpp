#include "core/numeric_p.h"
#include "core/platform_p.h"

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <emmintrin.h>

#include <cstddef>
#define PAVLSHAPE_TRANSFORM_SSE2 1
#endif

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

#if defined(PAVLSHAPE_TRANSFORM_SSE2)
// Both coordinates of a point at once: the same multiplications, additions
// and rounding as the scalar loop, so the bits agree.
static_assert(sizeof(CPoint) == 8 && offsetof(tagPOINT, y) == 4, "a point is stored as one 64-bit lane pair");

int UTLTransformPointValidate(CPoint* points, const Matrix* m, unsigned int count) {
  // Lane 0 takes a*x + b*y, lane 1 d*y + c*x: the scalar c*x + d*y with its
  // two products added the other way round, which gives the same sum.
  const __m128d ad = _mm_set_pd(m->d, m->a);
  const __m128d bc = _mm_set_pd(m->c, m->b);
  const __m128d t = _mm_set_pd(m->ty, m->tx);
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128d half = _mm_set1_pd(0.5);
  const __m128d hi = _mm_set1_pd(2147483647.0);
  const __m128d lo = _mm_set1_pd(-2147483648.0);
  for (unsigned int i = 0; i < count; ++i) {
    const __m128d xy = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&points[i])));
    const __m128d yx = _mm_shuffle_pd(xy, xy, 1);
    const __m128d v = _mm_add_pd(_mm_add_pd(_mm_mul_pd(ad, xy), _mm_mul_pd(bc, yx)), t);
    // round_i32: half away from zero, the half taking the sign of v (for
    // -0 and NaN that differs from the scalar choice, but truncation gives
    // the same 0 and NaN stays NaN), then saturate and truncate; NaN
    // becomes 0.
    const __m128d r = _mm_add_pd(v, _mm_or_pd(_mm_and_pd(v, sign), half));
    const __m128d clamped = _mm_max_pd(lo, _mm_min_pd(hi, r));
    const __m128d ordered = _mm_and_pd(clamped, _mm_cmpord_pd(r, r));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&points[i]), _mm_cvttpd_epi32(ordered));
  }
  return static_cast<int>(count);
}
#else
int UTLTransformPointValidate(CPoint* points, const Matrix* m, unsigned int count) {
  for (unsigned int i = 0; i < count; ++i) {
    const double x = points[i].x;
    const double y = points[i].y;
    points[i].x = round_i32(m->a * x + m->b * y + m->tx);
    points[i].y = round_i32(m->c * x + m->d * y + m->ty);
  }
  return static_cast<int>(count);
}
#endif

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
