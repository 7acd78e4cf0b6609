// Catalogue rows of the classes declared in pavlshape/callout_rect.h.
#include "pavlshape/callout_rect.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeCalloutRect;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeCalloutRect>(), "callout_rect.h declares only some of its classes");

void AddCalloutRect(Table& table) {
  PAVLSHAPE_ROW(CShapeCalloutRect, kWithType, 74, "callout-rect", "callout_rect",
                "our value: any value but 75 gives the square-cornered body");
  PAVLSHAPE_ROW(CShapeCalloutRect, kWithType, 75, "callout-rect-rounded", "callout_rect", "rounded body, curve mode");
}

}  // namespace pavlshape::catalog::detail
