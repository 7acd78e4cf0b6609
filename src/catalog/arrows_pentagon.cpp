// Catalogue rows of the classes declared in pavlshape/arrows_pentagon.h.
#include "pavlshape/arrows_pentagon.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeArrowPentagon;
class CShapeArrowChevron;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeArrowPentagon, CShapeArrowChevron>(),
              "arrows_pentagon.h declares only some of its classes");

void AddArrowsPentagon(Table& table) {
  PAVLSHAPE_ROW(CShapeArrowPentagon, kDefault, 27, "arrow-pentagon", "arrows_pentagon");
  PAVLSHAPE_ROW(CShapeArrowChevron, kDefault, 28, "arrow-chevron", "arrows_pentagon");
}

}  // namespace pavlshape::catalog::detail
