// Catalogue rows of the classes declared in pavlshape/arrows_two.h.
#include "pavlshape/arrows_two.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeArrowQuad;
class CShapeArrowLeftRightUp;
class CShapeArrowLeftUp;
class CShapeArrowBentUp;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeArrowQuad, CShapeArrowLeftRightUp, CShapeArrowLeftUp, CShapeArrowBentUp>(),
              "arrows_two.h declares only some of its classes");

void AddArrowsTwo(Table& table) {
  PAVLSHAPE_ROW(CShapeArrowQuad, kDefault, 21, "arrow-quad", "arrows_two");
  PAVLSHAPE_ROW(CShapeArrowLeftRightUp, kDefault, 22, "arrow-left-right-up", "arrows_two");
  PAVLSHAPE_ROW(CShapeArrowLeftUp, kDefault, 23, "arrow-left-up", "arrows_two");
  PAVLSHAPE_ROW(CShapeArrowBentUp, kDefault, 24, "arrow-bent-up", "arrows_two");
}

}  // namespace pavlshape::catalog::detail
