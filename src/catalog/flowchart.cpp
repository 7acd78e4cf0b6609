// Catalogue rows of the classes declared in pavlshape/flowchart.h.
#include "pavlshape/flowchart.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeFlowProcess;
class CShapeFlowPredefinedProcess;
class CShapeFlowInternalStorage;
class CShapeFlowPreparation;
class CShapeFlowManualInput;
class CShapeFlowManualOperation;
class CShapeFlowOffPageConnector;
class CShapeFlowCard;
class CShapeFlowCollate;
class CShapeFlowSort;
class CShapeFlowExtract;
class CShapeFlowMerge;

namespace pavlshape::catalog::detail {

// The forward declarations above make these names valid even while the header leaves the classes
// out, so a half-finished header would not fail on an unknown name; this check stops the build
// instead. A class added to the family needs three matching edits: a forward declaration, an entry
// in this list and a row below.
static_assert(
    AllOrNone<CShapeFlowProcess, CShapeFlowPredefinedProcess, CShapeFlowInternalStorage, CShapeFlowPreparation,
              CShapeFlowManualInput, CShapeFlowManualOperation, CShapeFlowOffPageConnector, CShapeFlowCard,
              CShapeFlowCollate, CShapeFlowSort, CShapeFlowExtract, CShapeFlowMerge>(),
    "flowchart.h declares only some of its classes");

// The third value in a row is the type number, which can also be typed in place of the name:
// FindShape("36") and FindShape("flow-process") both lead to the first row. Numbers are shared by
// all families, so a gap is not free for use: 37, 42, 44 and 51 are taken in flowchart_curves and
// 43 in flowchart_multi.
void AddFlowchart(Table& table) {
  PAVLSHAPE_ROW(CShapeFlowProcess, kDefault, 36, "flow-process", "flowchart");
  PAVLSHAPE_ROW(CShapeFlowPredefinedProcess, kDefault, 40, "flow-predefined-process", "flowchart");
  PAVLSHAPE_ROW(CShapeFlowInternalStorage, kDefault, 41, "flow-internal-storage", "flowchart");
  PAVLSHAPE_ROW(CShapeFlowPreparation, kDefault, 45, "flow-preparation", "flowchart");
  PAVLSHAPE_ROW(CShapeFlowManualInput, kDefault, 46, "flow-manual-input", "flowchart");
  PAVLSHAPE_ROW(CShapeFlowManualOperation, kDefault, 47, "flow-manual-operation", "flowchart");
  PAVLSHAPE_ROW(CShapeFlowOffPageConnector, kDefault, 49, "flow-off-page-connector", "flowchart");
  PAVLSHAPE_ROW(CShapeFlowCard, kDefault, 50, "flow-card", "flowchart");
  PAVLSHAPE_ROW(CShapeFlowCollate, kDefault, 54, "flow-collate", "flowchart");
  PAVLSHAPE_ROW(CShapeFlowSort, kDefault, 55, "flow-sort", "flowchart");
  PAVLSHAPE_ROW(CShapeFlowExtract, kDefault, 56, "flow-extract", "flowchart");
  PAVLSHAPE_ROW(CShapeFlowMerge, kDefault, 57, "flow-merge", "flowchart");
}

}  // namespace pavlshape::catalog::detail
