// Catalogue rows of the classes declared in pavlshape/can.h.
#include "pavlshape/can.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeCan;
class CShapeSmileyFace;
class CShapeFlowMagneticDisk;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeCan, CShapeSmileyFace, CShapeFlowMagneticDisk>(),
              "can.h declares only some of its classes");

void AddCan(Table& table) {
  PAVLSHAPE_ROW(CShapeCan, kDefault, 5, "can", "can");
  PAVLSHAPE_ROW(CShapeSmileyFace, kDefault, 9, "smiley-face", "can");
  PAVLSHAPE_ROW(CShapeFlowMagneticDisk, kDefault, 61, "flow-magnetic-disk", "can");
}

}  // namespace pavlshape::catalog::detail
