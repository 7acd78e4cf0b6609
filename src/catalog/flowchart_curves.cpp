// Catalogue rows of the classes declared in pavlshape/flowchart_curves.h.
#include "pavlshape/flowchart_curves.h"

#include "catalog/table_p.h"

// Declared here as well, so that the table compiles before the family lands.
class CShapeFlowAlternateProcess;
class CShapeFlowDocument;
class CShapeFlowTerminator;
class CShapeFlowPunchedTape;
class CShapeFlowStoredData;
class CShapeFlowDelay;
class CShapeFlowSequentialAccessStorage;
class CShapeFlowDisplay;

namespace pavlshape::catalog::detail {

// Breaks the build when the header has some of these eight classes but not the others, a state the
// forward declarations would otherwise hide. The list is kept by hand, so a class left out of it
// is not covered by the check.
static_assert(AllOrNone<CShapeFlowAlternateProcess, CShapeFlowDocument, CShapeFlowTerminator, CShapeFlowPunchedTape,
                        CShapeFlowStoredData, CShapeFlowDelay, CShapeFlowSequentialAccessStorage, CShapeFlowDisplay>(),
              "flowchart_curves.h declares only some of its classes");

// These type numbers interleave with those of the other flowchart tables: 37 falls between 36 and
// 40 of flowchart, and 62, missing before 63, belongs to flowchart_multi. Compare all three tables
// before giving out a number.
void AddFlowchartCurves(Table& table) {
  PAVLSHAPE_ROW(CShapeFlowAlternateProcess, kDefault, 37, "flow-alternate-process", "flowchart_curves");
  PAVLSHAPE_ROW(CShapeFlowDocument, kDefault, 42, "flow-document", "flowchart_curves");
  PAVLSHAPE_ROW(CShapeFlowTerminator, kDefault, 44, "flow-terminator", "flowchart_curves");
  PAVLSHAPE_ROW(CShapeFlowPunchedTape, kDefault, 51, "flow-punched-tape", "flowchart_curves");
  PAVLSHAPE_ROW(CShapeFlowStoredData, kDefault, 58, "flow-stored-data", "flowchart_curves");
  PAVLSHAPE_ROW(CShapeFlowDelay, kDefault, 59, "flow-delay", "flowchart_curves");
  PAVLSHAPE_ROW(CShapeFlowSequentialAccessStorage, kDefault, 60, "flow-sequential-access-storage", "flowchart_curves");
  PAVLSHAPE_ROW(CShapeFlowDisplay, kDefault, 63, "flow-display", "flowchart_curves");
}

}  // namespace pavlshape::catalog::detail
