// Handing a converter's finished points to the caller.
#ifndef PAVLSHAPE_SHAPES_HAND_OUT_P_H
#define PAVLSHAPE_SHAPES_HAND_OUT_P_H

#include <cstddef>
#include <initializer_list>

#include "core/alloc_p.h"
#include "pavlshape/types.h"

namespace pavlshape {
namespace detail {

// Allocates `n` points from ShapeAlloc (the caller frees them with
// ShapeFree), lets fill(array) write all of them in place, and writes the
// array's address to *points and `n` to *count. Returns 1; when memory is
// exhausted it hands out nothing (null, count 0), does not call fill, and
// returns 0, so the render publishes an empty outline.
template <class Fill>
int hand_out(std::size_t n, CPoint** points, unsigned int* count, Fill fill) {
  CPoint* out = alloc_array<CPoint>(n);
  *points = out;
  *count = 0;
  if (out == nullptr) return 0;
  fill(out);
  *count = static_cast<unsigned int>(n);
  return 1;
}

inline int hand_out_copy(const CPoint* src, std::size_t n, CPoint** points, unsigned int* count) {
  return hand_out(n, points, count, [src, n](CPoint* out) {
    for (std::size_t i = 0; i < n; ++i) out[i] = src[i];
  });
}

inline int hand_out_copy(std::initializer_list<CPoint> pts, CPoint** points, unsigned int* count) {
  return hand_out_copy(pts.begin(), pts.size(), points, count);
}

}  // namespace detail
}  // namespace pavlshape

#endif
