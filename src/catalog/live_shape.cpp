// Catalogue rows of the classes declared in pavlshape/live_shape.h.
#include "pavlshape/live_shape.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CLiveShape;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CLiveShape>(), "live_shape.h declares only some of its classes");

void AddLiveShape(Table& table) { PAVLSHAPE_ROW(CLiveShape, kDefault, 0, "rectangle", "live_shape"); }

}  // namespace pavlshape::catalog::detail
