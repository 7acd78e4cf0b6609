// Catalogue rows of the classes declared in pavlshape/arrows.h.
#include "pavlshape/arrows.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeArrowRight;
class CShapeArrowLeft;
class CShapeArrowUp;
class CShapeArrowDown;
class CShapeArrowLeftRight;
class CShapeArrowUpDown;
class CShapeArrowStripedRight;
class CShapeArrowNotchedRight;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeArrowRight, CShapeArrowLeft, CShapeArrowUp, CShapeArrowDown, CShapeArrowLeftRight,
                        CShapeArrowUpDown, CShapeArrowStripedRight, CShapeArrowNotchedRight>(),
              "arrows.h declares only some of its classes");

// Built() in catalog.cpp sorts the rows of all families by type once they are added, so a row's
// place here does not decide its place in the catalogue.
void AddArrows(Table& table) {
  PAVLSHAPE_ROW(CShapeArrowRight, kDefault, 15, "arrow-right", "arrows");
  PAVLSHAPE_ROW(CShapeArrowLeft, kDefault, 16, "arrow-left", "arrows");
  PAVLSHAPE_ROW(CShapeArrowUp, kDefault, 17, "arrow-up", "arrows");
  PAVLSHAPE_ROW(CShapeArrowDown, kDefault, 18, "arrow-down", "arrows");
  PAVLSHAPE_ROW(CShapeArrowLeftRight, kDefault, 19, "arrow-left-right", "arrows");
  PAVLSHAPE_ROW(CShapeArrowUpDown, kDefault, 20, "arrow-up-down", "arrows");
  // Types 21 to 24 are taken by the rows of arrows_two.cpp, so after the sort this row follows
  // arrow-bent-up (24), although its family is added first. Reusing one of those numbers here
  // would give two entries the same type.
  PAVLSHAPE_ROW(CShapeArrowStripedRight, kDefault, 25, "arrow-striped-right", "arrows");
  PAVLSHAPE_ROW(CShapeArrowNotchedRight, kDefault, 26, "arrow-notched-right", "arrows");
}

}  // namespace pavlshape::catalog::detail
