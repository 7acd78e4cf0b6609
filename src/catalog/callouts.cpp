// Catalogue rows of the classes declared in pavlshape/callouts.h.
#include "pavlshape/callouts.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeCalloutRectLine;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeCalloutRectLine>(), "callouts.h declares only some of its classes");

void AddCallouts(Table& table) {
  PAVLSHAPE_ROW(CShapeCalloutRectLine, kWithType, 79, "callout-line-bent", "callouts",
                "two line segments; style flag 1");
  PAVLSHAPE_ROW(CShapeCalloutRectLine, kWithType, 80, "callout-line", "callouts", "one line segment");
  PAVLSHAPE_ROW(CShapeCalloutRectLine, kWithType, 81, "callout-line-bent-plain", "callouts",
                "two line segments; style flag 0");
}

}  // namespace pavlshape::catalog::detail
