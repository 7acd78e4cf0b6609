// Handing a converter's finished points to the caller.
#ifndef PAVLSHAPE_SHAPES_HAND_OUT_P_H
#define PAVLSHAPE_SHAPES_HAND_OUT_P_H

#include <cstddef>
#include <initializer_list>
#include <new>

#include "core/alloc_p.h"
#include "pavlshape/types.h"

namespace pavlshape {
namespace detail {

// Writes each of the `n` points, converted by `convert`, into a new
// ShapeAlloc array (the caller frees it with ShapeFree) and writes its
// address to *points and `n` to *count. Returns 1; when memory is exhausted
// it hands out nothing (null, count 0) and returns 0, so the render
// publishes an empty outline.
template <class P, class Convert>
int hand_out(const P* src, std::size_t n, CPoint** points, unsigned int* count, Convert convert) {
  CPoint* out = alloc_array<CPoint>(n);
  *points = out;
  *count = 0;
  if (out == nullptr) return 0;
  for (std::size_t i = 0; i < n; ++i) new (&out[i]) CPoint(convert(src[i]));
  *count = static_cast<unsigned int>(n);
  return 1;
}

inline int hand_out_copy(const CPoint* src, std::size_t n, CPoint** points, unsigned int* count) {
  return hand_out(src, n, points, count, [](const CPoint& p) { return p; });
}

inline int hand_out_copy(std::initializer_list<CPoint> pts, CPoint** points, unsigned int* count) {
  return hand_out_copy(pts.begin(), pts.size(), points, count);
}

}  // namespace detail
}  // namespace pavlshape

#endif
