// Catalogue rows of the classes declared in pavlshape/ribbons.h.
#include "pavlshape/ribbons.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeRibbonUp;
class CShapeRibbonDown;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeRibbonUp, CShapeRibbonDown>(), "ribbons.h declares only some of its classes");

void AddRibbons(Table& table) {
  PAVLSHAPE_ROW(CShapeRibbonUp, kDefault, 71, "ribbon-up", "ribbons");
  PAVLSHAPE_ROW(CShapeRibbonDown, kDefault, 72, "ribbon-down", "ribbons");
}

}  // namespace pavlshape::catalog::detail
