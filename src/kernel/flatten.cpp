// Placeholder until the flattener lands.
#include "pavlshape/bezier.h"

int _CurveToPolyline(unsigned int, SSPOINT*, ULONG, LONG, SSPOINT** result, ULONG* resultCount) {
  *result = nullptr;
  *resultCount = 0;
  return 0;
}
