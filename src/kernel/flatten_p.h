// Internal entry to the flattener with a chosen subdivision kernel, so that
// the tests can check every kernel against the same expectations.
#ifndef PAVLSHAPE_KERNEL_FLATTEN_P_H
#define PAVLSHAPE_KERNEL_FLATTEN_P_H

#include "pavlshape/types.h"

namespace pavlshape::detail {

// The kernels for curved segments at a threshold of zero or less. Each one
// takes the segments it can and leaves the others to the next: 16-bit
// lanes (segments within 255 units; 16 lanes when the processor has AVX2,
// else 8), 32-bit lanes (within 2^22 units), the scalar walk (all).
// kBest is what _CurveToPolyline uses; kNarrow8 forces the 8 lanes.
enum class FlattenKernel { kBest, kNarrow8, kLanes32, kScalar };

// Whether the kernel exists in this build (the 16-bit lanes only on x86).
bool flatten_kernel_available(FlattenKernel kernel);

// Whether kBest runs the 16 lanes here.
bool flatten_has_16_lanes();

// _CurveToPolyline with the given kernel; same contract.
int curve_to_polyline(FlattenKernel kernel, unsigned int flags, SSPOINT* points, ULONG count, LONG tolerance,
                      SSPOINT** result, ULONG* resultCount);

}  // namespace pavlshape::detail

#endif
