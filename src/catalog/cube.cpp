// Catalogue rows of the classes declared in pavlshape/cube.h.
#include "pavlshape/cube.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeCube;
class CShapeBevel;
class CShapeFoldedCorner;
class CShapeAction;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeCube, CShapeBevel, CShapeFoldedCorner, CShapeAction>(),
              "cube.h declares only some of its classes");

void AddCube(Table& table) {
  PAVLSHAPE_ROW(CShapeCube, kDefault, 6, "cube", "cube");
  PAVLSHAPE_ROW(CShapeBevel, kDefault, 7, "bevel", "cube");
  PAVLSHAPE_ROW(CShapeFoldedCorner, kDefault, 8, "folded-corner", "cube");
  PAVLSHAPE_ROW(CShapeAction, kWithType, 114, "action", "cube",
                "our value: the class has no default; 114 is the first value after the fixed ones");
}

}  // namespace pavlshape::catalog::detail
