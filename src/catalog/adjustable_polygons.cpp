// Catalogue rows of the classes declared in pavlshape/adjustable_polygons.h.
#include "pavlshape/adjustable_polygons.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeParallelogram;
class CShapeTrapezoid;
class CShapeTriangle;
class CShapeFlowData;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeParallelogram, CShapeTrapezoid, CShapeTriangle, CShapeFlowData>(),
              "adjustable_polygons.h declares only some of its classes");

void AddAdjustablePolygons(Table& table) {
  PAVLSHAPE_ROW(CShapeParallelogram, kDefault, 1, "parallelogram", "adjustable_polygons");
  PAVLSHAPE_ROW(CShapeTrapezoid, kDefault, 2, "trapezoid", "adjustable_polygons");
  PAVLSHAPE_ROW(CShapeTriangle, kDefault, 3, "triangle", "adjustable_polygons");
  PAVLSHAPE_ROW(CShapeFlowData, kDefault, 39, "flow-data", "adjustable_polygons");
}

}  // namespace pavlshape::catalog::detail
