// Catalogue rows of the classes declared in pavlshape/cross.h.
#include "pavlshape/cross.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeCross;
class CShapePlaque;
class CRoundedRectangle;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeCross, CShapePlaque, CRoundedRectangle>(), "cross.h declares only some of its classes");

void AddCross(Table& table) {
  PAVLSHAPE_ROW(CShapeCross, kDefault, 4, "cross", "cross");
  PAVLSHAPE_ROW(CShapePlaque, kDefault, 14, "plaque", "cross");
  PAVLSHAPE_ROW(CRoundedRectangle, kDefault, 113, "rounded-rectangle", "cross");
}

}  // namespace pavlshape::catalog::detail
