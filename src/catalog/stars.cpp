// Catalogue rows of the classes declared in pavlshape/stars.h.
#include "pavlshape/stars.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeStar4Point;
class CShapeStar5Point;
class CShapeStar6Point;
class CShapeStar8Point;
class CShapeStar16Point;
class CShapeStar24Point;
class CShapeStar32Point;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeStar4Point, CShapeStar5Point, CShapeStar6Point, CShapeStar8Point, CShapeStar16Point,
                        CShapeStar24Point, CShapeStar32Point>(),
              "stars.h declares only some of its classes");

void AddStars(Table& table) {
  PAVLSHAPE_ROW(CShapeStar4Point, kDefault, 64, "star-4-point", "stars");
  PAVLSHAPE_ROW(CShapeStar5Point, kDefault, 65, "star-5-point", "stars");
  PAVLSHAPE_ROW(CShapeStar6Point, kDefault, 66, "star-6-point", "stars");
  PAVLSHAPE_ROW(CShapeStar8Point, kDefault, 67, "star-8-point", "stars");
  PAVLSHAPE_ROW(CShapeStar16Point, kDefault, 68, "star-16-point", "stars");
  PAVLSHAPE_ROW(CShapeStar24Point, kDefault, 69, "star-24-point", "stars");
  PAVLSHAPE_ROW(CShapeStar32Point, kDefault, 70, "star-32-point", "stars");
}

}  // namespace pavlshape::catalog::detail
