// Catalogue rows of the classes declared in pavlshape/connectors.h.
#include "pavlshape/connectors.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeHeart;
class CShapeDrop;
class CShapeFlowConnector;
class CShapeFlowSummingJunction;
class CShapeFlowOR;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeHeart, CShapeDrop, CShapeFlowConnector, CShapeFlowSummingJunction, CShapeFlowOR>(),
              "connectors.h declares only some of its classes");

void AddConnectors(Table& table) {
  PAVLSHAPE_ROW(CShapeHeart, kDefault, 12, "heart", "connectors");
  PAVLSHAPE_ROW(CShapeDrop, kDefault, 13, "drop", "connectors");
  PAVLSHAPE_ROW(CShapeFlowConnector, kDefault, 48, "flow-connector", "connectors");
  PAVLSHAPE_ROW(CShapeFlowSummingJunction, kDefault, 52, "flow-summing-junction", "connectors");
  PAVLSHAPE_ROW(CShapeFlowOR, kDefault, 53, "flow-or", "connectors");
}

}  // namespace pavlshape::catalog::detail
