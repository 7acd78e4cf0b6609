// Catalogue rows of the classes declared in pavlshape/callout_oval.h.
#include "pavlshape/callout_oval.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeCalloutOval;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeCalloutOval>(), "callout_oval.h declares only some of its classes");

void AddCalloutOval(Table& table) { PAVLSHAPE_ROW(CShapeCalloutOval, kDefault, 76, "callout-oval", "callout_oval"); }

}  // namespace pavlshape::catalog::detail
