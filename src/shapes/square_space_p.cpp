/*
 * Computes the size, centre and stretches that turn a rectangle into an origin-centred square, and
 * moves points in either direction between the two. Both transforms must be given the same centre
 * and stretches to undo each other, up to rounding.
 */
#include "shapes/square_space_p.h"

#include "core/numeric_p.h"
#include "core/platform_p.h"

namespace pavlshape {
namespace detail {

void set_square_space(const CRect& rect, std::int32_t* size, std::int32_t* center_x, std::int32_t* center_y,
                      float* x_stretch, float* y_stretch) {
  const std::int32_t w = rect.right - rect.left;
  const std::int32_t h = rect.bottom - rect.top;
  *center_x = half_sum(rect.left, rect.right);
  *center_y = half_sum(rect.top, rect.bottom);
  // A 100 by 50 rectangle gives size 100 and stretches 1 and 2; equal sides take the second branch
  // with both stretches 1.
  if (w < h) {
    *size = h;
    *x_stretch = static_cast<float>(static_cast<double>(h) / static_cast<double>(w));
    *y_stretch = 1.0f;
  } else {
    *size = w;
    *x_stretch = 1.0f;
    *y_stretch = static_cast<float>(static_cast<double>(w) / static_cast<double>(h));
  }
}

void world_to_square(CPoint* points, unsigned int count, std::int32_t center_x, std::int32_t center_y, float x_stretch,
                     float y_stretch) {
  Matrix m;
  UTLGetIdentityMatrix(&m);
  // The step added last acts on the points first. With the calls swapped, points would be
  // stretched about the world origin and the centre would miss (0, 0).
  UTLStretchMatrix(&m, static_cast<double>(x_stretch), static_cast<double>(y_stretch), 0, 0);
  UTLTranslateMatrix(&m, -center_x, -center_y);
  UTLTransformPointValidate(points, &m, count);
}

void square_to_world(CPoint* points, unsigned int count, std::int32_t center_x, std::int32_t center_y, float x_stretch,
                     float y_stretch) {
  Matrix m;
  UTLGetIdentityMatrix(&m);
  UTLTranslateMatrix(&m, center_x, center_y);
  UTLStretchMatrix(&m, 1.0 / static_cast<double>(x_stretch), 1.0 / static_cast<double>(y_stretch), 0, 0);
  UTLTransformPointValidate(points, &m, count);
}

}  // namespace detail
}  // namespace pavlshape
