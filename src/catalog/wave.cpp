// Catalogue rows of the classes declared in pavlshape/wave.h.
#include "pavlshape/wave.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeWave;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeWave>(), "wave.h declares only some of its classes");

void AddWave(Table& table) { PAVLSHAPE_ROW(CShapeWave, kDefault, 73, "wave", "wave"); }

}  // namespace pavlshape::catalog::detail
