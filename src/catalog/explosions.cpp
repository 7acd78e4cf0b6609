// Catalogue rows of the classes declared in pavlshape/explosions.h.
#include "pavlshape/explosions.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeLightning;
class CShapeExplosion1;
class CShapeExplosion2;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeLightning, CShapeExplosion1, CShapeExplosion2>(),
              "explosions.h declares only some of its classes");

void AddExplosions(Table& table) {
  PAVLSHAPE_ROW(CShapeLightning, kDefault, 109, "lightning", "explosions");
  PAVLSHAPE_ROW(CShapeExplosion1, kDefault, 110, "explosion-1", "explosions");
  PAVLSHAPE_ROW(CShapeExplosion2, kDefault, 111, "explosion-2", "explosions");
}

}  // namespace pavlshape::catalog::detail
