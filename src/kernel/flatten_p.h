// Internal entry to the flattener with a chosen subdivision kernel, so that
// the tests can check every kernel against the same expectations.
#ifndef PAVLSHAPE_KERNEL_FLATTEN_P_H
#define PAVLSHAPE_KERNEL_FLATTEN_P_H

#include "pavlshape/types.h"

namespace pavlshape::detail {

// The kernels for curved segments at a threshold of zero or less. Each one
// takes the segments it can and leaves the others to the next: 16-bit
// lanes (segments within 255 units), 32-bit lanes (within 2^22 units), the
// scalar walk (all). kBest is what _CurveToPolyline uses.
enum class FlattenKernel { kBest, kLanes32, kScalar };

// _CurveToPolyline with the given kernel; same contract.
int curve_to_polyline(FlattenKernel kernel, unsigned int flags, SSPOINT* points, ULONG count, LONG tolerance,
                      SSPOINT** result, ULONG* resultCount);

}  // namespace pavlshape::detail

#endif
