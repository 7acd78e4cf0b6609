// The part of Capture that reads the node list and lays out its subpaths,
// shared with the host geometry, which needs nothing else; and the glyph
// hit square the session, the geometry and the JSON share.
#ifndef PAVLSHAPE_CATALOG_CAPTURE_P_H
#define PAVLSHAPE_CATALOG_CAPTURE_P_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "pavlshape/catalog/catalog.h"

namespace pavlshape::catalog {
class Outline;
}

namespace pavlshape::catalog::detail {

// Fills s.curve, s.nodes, s.midpoints_start and s.subpaths (and s.raw when
// `with_raw`); leaves the glyphs and the container alone.
void CaptureOutline(CLiveShape& shape, Snapshot& s, bool with_raw);

// A glyph's hit square (x - 5, y - 5)..(x + 5, y + 5), half-open on the
// right and bottom, saturated to 32 bits as the engine's own squares are:
// a glyph may sit at INT32_MAX.
struct HitSquare {
  std::int32_t left, top, right, bottom;
};
inline std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}
inline HitSquare HitSquareOf(std::int32_t x, std::int32_t y) {
  return HitSquare{Saturate(std::int64_t{x} - 5), Saturate(std::int64_t{y} - 5), Saturate(std::int64_t{x} + 5),
                   Saturate(std::int64_t{y} + 5)};
}

// The render JSON with an outline already built (null for a shape without
// one); ShapeJson builds it.
std::string ShapeJson(const RenderContext& context, const Snapshot& snap, const std::vector<Adjustment>& adjustments,
                      const Outline* outline);

}  // namespace pavlshape::catalog::detail

#endif
