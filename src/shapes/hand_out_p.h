// Handing a converter's finished points to the caller.
#ifndef PAVLSHAPE_SHAPES_HAND_OUT_P_H
#define PAVLSHAPE_SHAPES_HAND_OUT_P_H

#include "pavlshape/alloc.h"
#include "pavlshape/types.h"

namespace pavlshape {
namespace detail {

// Copies `n` points into a new ShapeAlloc array (the caller frees it with
// ShapeFree) and writes its address to *points and `n` to *count. Returns 1;
// when memory is exhausted it writes 0 to *count, leaves *points as it was
// and returns 0, so the render publishes an empty outline.
inline int hand_out_copy(const CPoint* src, unsigned int n, CPoint** points, unsigned int* count) {
  auto* out = static_cast<CPoint*>(ShapeAlloc(sizeof(CPoint) * n));
  if (out == nullptr) {
    *count = 0;
    return 0;
  }
  for (unsigned int i = 0; i < n; ++i) out[i] = src[i];
  *points = out;
  *count = n;
  return 1;
}

}  // namespace detail
}  // namespace pavlshape

#endif
