// The square space of the radial shapes: a rectangle mapped onto a square of
// side S = max(w, h) centred on the origin, the shorter axis stretched by
// w / h or h / w. The shapes keep the values in their own members; these
// helpers are the one place the mapping is written.
#ifndef PAVLSHAPE_SHAPES_SQUARE_SPACE_P_H
#define PAVLSHAPE_SHAPES_SQUARE_SPACE_P_H

#include <climits>
#include <cstdint>

#include "pavlshape/types.h"

namespace pavlshape {
namespace detail {

// Writes S, the centre and the two stretches of `rect`'s square space.
void set_square_space(const CRect& rect, std::int32_t* size, std::int32_t* center_x, std::int32_t* center_y,
                      float* x_stretch, float* y_stretch);

// Move by (-cx, -cy), then multiply by the stretches; in place.
void world_to_square(CPoint* points, unsigned int count, std::int32_t center_x, std::int32_t center_y, float x_stretch,
                     float y_stretch);

// Divide by the stretches, then move by (cx, cy); in place.
void square_to_world(CPoint* points, unsigned int count, std::int32_t center_x, std::int32_t center_y, float x_stretch,
                     float y_stretch);

// Glyph drags measure square-space lengths as unsigned values; beyond the
// int range they must still mean "far", so they saturate instead of
// wrapping negative.
inline int length_to_int(unsigned int length) { return length > INT_MAX ? INT_MAX : static_cast<int>(length); }

}  // namespace detail
}  // namespace pavlshape

#endif
