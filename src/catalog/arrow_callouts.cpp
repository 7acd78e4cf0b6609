// Catalogue rows of the classes declared in pavlshape/arrow_callouts.h.
#include "pavlshape/arrow_callouts.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeArrowCalloutRight;
class CShapeArrowCalloutLeft;
class CShapeArrowCalloutUp;
class CShapeArrowCalloutDown;
class CShapeArrowCalloutLeftRight;
class CShapeArrowCalloutUpDown;
class CShapeArrowCalloutQuad;

namespace pavlshape::catalog::detail {

// The list has to name the same classes as the rows below, since a class left out here takes no
// part in the check. The forward declarations above let it name a class that the header does not
// declare.
static_assert(AllOrNone<CShapeArrowCalloutRight, CShapeArrowCalloutLeft, CShapeArrowCalloutUp, CShapeArrowCalloutDown,
                        CShapeArrowCalloutLeftRight, CShapeArrowCalloutUpDown, CShapeArrowCalloutQuad>(),
              "arrow_callouts.h declares only some of its classes");

// Types and names are lookup keys: FindByType and FindByName in catalog.cpp return the first entry
// that matches, so a second row with the same key would be hidden behind the earlier one.
void AddArrowCallouts(Table& table) {
  PAVLSHAPE_ROW(CShapeArrowCalloutRight, kDefault, 29, "arrow-callout-right", "arrow_callouts");
  PAVLSHAPE_ROW(CShapeArrowCalloutLeft, kDefault, 30, "arrow-callout-left", "arrow_callouts");
  PAVLSHAPE_ROW(CShapeArrowCalloutUp, kDefault, 31, "arrow-callout-up", "arrow_callouts");
  PAVLSHAPE_ROW(CShapeArrowCalloutDown, kDefault, 32, "arrow-callout-down", "arrow_callouts");
  PAVLSHAPE_ROW(CShapeArrowCalloutLeftRight, kDefault, 33, "arrow-callout-left-right", "arrow_callouts");
  PAVLSHAPE_ROW(CShapeArrowCalloutUpDown, kDefault, 34, "arrow-callout-up-down", "arrow_callouts");
  PAVLSHAPE_ROW(CShapeArrowCalloutQuad, kDefault, 35, "arrow-callout-quad", "arrow_callouts");
}

}  // namespace pavlshape::catalog::detail
