// Stand-ins for the rectangle functions and the matrix and line utility the
// shapes were written against.
//
// Matrix utility choices: a 2x3 affine matrix of doubles; every operation is
// composed so that the one added last acts on a point first; transformed
// coordinates are rounded half away from zero (saturating); parallel lines
// intersect at line A's point.
#ifndef PAVLSHAPE_CORE_PLATFORM_P_H
#define PAVLSHAPE_CORE_PLATFORM_P_H

#include <cstddef>
#include <cstdint>

#include "core/numeric_p.h"
#include "pavlshape/types.h"

namespace pavlshape {
namespace detail {

inline void SetRect(RECT* r, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  r->left = left;
  r->top = top;
  r->right = right;
  r->bottom = bottom;
}

// Half-open: left <= x < right and top <= y < bottom.
inline bool PtInRect(const RECT* r, tagPOINT pt) {
  return pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

// x' = a*x + b*y + tx, y' = c*x + d*y + ty.
struct Matrix {
  double a, b, c, d, tx, ty;
};

// The matrix operations are inline so that a caller building a matrix and
// applying it keeps the matrix in registers.
inline void UTLGetIdentityMatrix(Matrix* m) { *m = Matrix{1.0, 0.0, 0.0, 1.0, 0.0, 0.0}; }

// New operations are multiplied in on the right, so the one added last is
// the first to act on a point.
inline void UTLTranslateMatrix(Matrix* m, std::int32_t dx, std::int32_t dy) {
  const double x = dx;
  const double y = dy;
  m->tx += m->a * x + m->b * y;
  m->ty += m->c * x + m->d * y;
}

// Scaling about (ox, oy); the shapes always pass the origin.
inline void UTLStretchMatrix(Matrix* m, double sx, double sy, std::int32_t ox, std::int32_t oy) {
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

// The vector form shares the conversions' SSE2 truncation (numeric_p.h).
#if PAVLSHAPE_ISA_SSE2
// Both coordinates of a point at once: the same multiplications, additions
// and rounding as the scalar loop, so the bits agree.
static_assert(sizeof(CPoint) == 8 && offsetof(tagPOINT, y) == 4, "a point is stored as one 64-bit lane pair");

// round_i32 on both lanes, the results in the low two 32-bit lanes: the half
// takes the sign of v, then the saturating truncation turns NaN into 0.
inline __m128i round_i32_pd(__m128d v) {
  const __m128d r = _mm_add_pd(v, _mm_or_pd(_mm_and_pd(v, _mm_set1_pd(-0.0)), _mm_set1_pd(0.5)));
  return _mm_cvttpd_epi32(saturate_i32_pd(r));
}

// Replaces each point by its image; returns the number of points transformed.
inline int UTLTransformPointValidate(CPoint* points, const Matrix* m, unsigned int count) {
  // Lane 0 takes a*x + b*y, lane 1 d*y + c*x: the scalar c*x + d*y with its
  // two products added the other way round, which gives the same sum.
  const __m128d ad = _mm_set_pd(m->d, m->a);
  const __m128d bc = _mm_set_pd(m->c, m->b);
  const __m128d t = _mm_set_pd(m->ty, m->tx);
  CPoint* p = points;
  CPoint* const end = points + count;
  if (m->b == 0.0 && m->c == 0.0) {
    // A scale and a move (the square-space maps; a NaN off the diagonal
    // fails the test), two points at a time. b*y and c*x are then zeros, and
    // adding a zero can change only the sign of a zero sum, which rounds to 0
    // either way. One load per pair: these callers build the whole array
    // before mapping it, so its first stores have long been written out.
    for (CPoint* const pairs_end = points + (count & ~1u); p != pairs_end; p += 2) {
      __m128i* pair = reinterpret_cast<__m128i*>(p);
      const __m128i xy = _mm_loadu_si128(pair);
      const __m128d p0 = _mm_cvtepi32_pd(xy);
      const __m128d p1 = _mm_cvtepi32_pd(_mm_shuffle_epi32(xy, _MM_SHUFFLE(3, 2, 3, 2)));
      const __m128i r0 = round_i32_pd(_mm_add_pd(_mm_mul_pd(ad, p0), t));
      const __m128i r1 = round_i32_pd(_mm_add_pd(_mm_mul_pd(ad, p1), t));
      _mm_storeu_si128(pair, _mm_unpacklo_epi64(r0, r1));
    }
  }
  for (; p != end; ++p) {
    // The shapes have usually just written x and y as two separate stores;
    // reading them the same way lets each store forward to its load, where
    // one 64-bit load would wait for both to retire.
    const __m128i xy_i = _mm_unpacklo_epi32(_mm_cvtsi32_si128(p->x), _mm_cvtsi32_si128(p->y));
    const __m128d xy = _mm_cvtepi32_pd(xy_i);
    const __m128d yx = _mm_shuffle_pd(xy, xy, 1);
    const __m128d v = _mm_add_pd(_mm_add_pd(_mm_mul_pd(ad, xy), _mm_mul_pd(bc, yx)), t);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), round_i32_pd(v));
  }
  return static_cast<int>(count);
}
#else
inline int UTLTransformPointValidate(CPoint* points, const Matrix* m, unsigned int count) {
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
                         std::int32_t by, std::int32_t bdx, std::int32_t bdy);

}  // namespace detail
}  // namespace pavlshape

#endif
