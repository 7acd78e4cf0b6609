// Catalogue rows of the classes declared in pavlshape/fixed_polygons.h.
#include "pavlshape/fixed_polygons.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeDiamond;
class CShapeOctagon;
class CShapeRightTriangle;
class CShapeHexagon;
class CShapePentagon;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeDiamond, CShapeOctagon, CShapeRightTriangle, CShapeHexagon, CShapePentagon>(),
              "fixed_polygons.h declares only some of its classes");

void AddFixedPolygons(Table& table) {
  PAVLSHAPE_ROW(CShapeDiamond, kDefault, 104, "diamond", "fixed_polygons");
  PAVLSHAPE_ROW(CShapeOctagon, kDefault, 105, "octagon", "fixed_polygons");
  PAVLSHAPE_ROW(CShapeRightTriangle, kDefault, 106, "right-triangle", "fixed_polygons");
  PAVLSHAPE_ROW(CShapeHexagon, kDefault, 107, "hexagon", "fixed_polygons");
  PAVLSHAPE_ROW(CShapePentagon, kDefault, 108, "pentagon", "fixed_polygons");
}

}  // namespace pavlshape::catalog::detail
