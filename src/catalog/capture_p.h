// The part of Capture that reads the node list and lays out its subpaths,
// shared with the host geometry, which needs nothing else.
#ifndef PAVLSHAPE_CATALOG_CAPTURE_P_H
#define PAVLSHAPE_CATALOG_CAPTURE_P_H

#include "pavlshape/catalog/catalog.h"

namespace pavlshape::catalog::detail {

// Fills s.curve, s.nodes, s.midpoints_start and s.subpaths (and s.raw when
// `with_raw`); leaves the glyphs and the container alone.
void CaptureOutline(CLiveShape& shape, Snapshot& s, bool with_raw);

}  // namespace pavlshape::catalog::detail

#endif
