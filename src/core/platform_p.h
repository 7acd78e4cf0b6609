// Stand-ins for the rectangle functions and the matrix and line utility the
// shapes were written against.
//
// Matrix utility choices: a 2x3 affine matrix of doubles; every operation is
// composed so that the one added last acts on a point first; transformed
// coordinates are rounded half away from zero (saturating); parallel lines
// intersect at line A's point.
#ifndef PAVLSHAPE_CORE_PLATFORM_P_H
#define PAVLSHAPE_CORE_PLATFORM_P_H

#include <cstdint>

#include "pavlshape/types.h"

namespace pavlshape {
namespace detail {

inline void CopyRect(RECT* dst, const RECT* src) { *dst = *src; }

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

void UTLGetIdentityMatrix(Matrix* m);
void UTLTranslateMatrix(Matrix* m, std::int32_t dx, std::int32_t dy);
// Scaling about (ox, oy); the shapes always pass the origin.
void UTLStretchMatrix(Matrix* m, double sx, double sy, std::int32_t ox, std::int32_t oy);
// Replaces each point by its image; returns the number of points transformed.
int UTLTransformPointValidate(CPoint* points, const Matrix* m, unsigned int count);
CPoint UTLIntersectLines(std::int32_t ax, std::int32_t ay, std::int32_t adx, std::int32_t ady, std::int32_t bx,
                         std::int32_t by, std::int32_t bdx, std::int32_t bdy);

}  // namespace detail
}  // namespace pavlshape

#endif
