// Catalogue rows of the classes declared in pavlshape/block_arc.h.
#include "pavlshape/block_arc.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeBlockArc;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeBlockArc>(), "block_arc.h declares only some of its classes");

void AddBlockArc(Table& table) { PAVLSHAPE_ROW(CShapeBlockArc, kDefault, 112, "block-arc", "block_arc"); }

}  // namespace pavlshape::catalog::detail
