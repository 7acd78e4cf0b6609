// Catalogue rows of the classes declared in pavlshape/flowchart_multi.h.
#include "pavlshape/flowchart_multi.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeFlowMultiDocument;
class CShapeFlowDirectAccessStorage;

namespace pavlshape::catalog::detail {

static_assert(AllOrNone<CShapeFlowMultiDocument, CShapeFlowDirectAccessStorage>(),
              "flowchart_multi.h declares only some of its classes");

void AddFlowchartMulti(Table& table) {
  PAVLSHAPE_ROW(CShapeFlowMultiDocument, kDefault, 43, "flow-multi-document", "flowchart_multi");
  PAVLSHAPE_ROW(CShapeFlowDirectAccessStorage, kDefault, 62, "flow-direct-access-storage", "flowchart_multi");
}

}  // namespace pavlshape::catalog::detail
