// What the cairo and SVG back ends share: where the view box lands on the
// page, and a connector broken into the paths both of them draw.
#ifndef PAVLSHAPE_EXPORT_LOWER_P_H
#define PAVLSHAPE_EXPORT_LOWER_P_H

#include <vector>

#include "pavlshape/export/scene.h"

namespace pavlshape::exporter {

// page = user * s + (dx, dy), at scale 1.
struct PageMap {
  double s;
  double dx;
  double dy;
};
PageMap MapView(const Scene& scene);

// The line (stroked, shortened under filled heads) then each arrowhead.
std::vector<PathItem> LowerPolyline(const PolylineItem& line);

}  // namespace pavlshape::exporter

#endif
