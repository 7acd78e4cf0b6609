// Catalogue rows of the classes declared in pavlshape/donut.h.
#include "pavlshape/donut.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeDonut;
class CShapeNoSymbol;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeDonut, CShapeNoSymbol>(), "donut.h declares only some of its classes");

void AddDonut(Table& table) {
  PAVLSHAPE_ROW(CShapeDonut, kDefault, 10, "donut", "donut");
  PAVLSHAPE_ROW(CShapeNoSymbol, kDefault, 11, "no-symbol", "donut");
}

}  // namespace pavlshape::catalog::detail
