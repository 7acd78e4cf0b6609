// Catalogue rows of the classes declared in pavlshape/callout_cloud.h.
#include "pavlshape/callout_cloud.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeCalloutCloud;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeCalloutCloud>(), "callout_cloud.h declares only some of its classes");

void AddCalloutCloud(Table& table) {
  PAVLSHAPE_ROW(CShapeCalloutCloud, kDefault, 77, "callout-cloud", "callout_cloud");
}

}  // namespace pavlshape::catalog::detail
