// Internal entry to the flattener with a chosen subdivision kernel, so that
// the tests can check every kernel against the same expectations.
#ifndef PAVLSHAPE_KERNEL_FLATTEN_P_H
#define PAVLSHAPE_KERNEL_FLATTEN_P_H

#include "pavlshape/types.h"

namespace pavlshape::detail {

// The kernels for curved segments at a threshold of zero or less. Each one
// takes the segments it can and leaves the others to the next: 16-bit
// lanes (segments within 255 units), wide 32-bit lanes (within 2^23 - 1
// units), both 16 or 8 lanes wide when the processor has AVX2, else 8 or 4;
// then the level-by-level 32-bit lanes (within 2^22 units of the start, the
// only lanes off x86-64) and the scalar walk (all).
// kBest is what _CurveToPolyline uses; kSse2 forces the SSE2 lanes of the
// first two; kLanes32 starts at the level-by-level lanes.
enum class FlattenKernel { kBest, kSse2, kLanes32, kScalar };

// Whether the kernel exists in this build (kSse2 only where PAVLSHAPE_ISA_SSE2, core/isa_p.h).
bool flatten_kernel_available(FlattenKernel kernel);

// _CurveToPolyline with the given kernel; same contract.
int curve_to_polyline(FlattenKernel kernel, unsigned int flags, SSPOINT* points, ULONG count, LONG tolerance,
                      SSPOINT** result, ULONG* resultCount);

// The same flattening of a curve of the engine's own points into a
// ShapeAlloc array of them, without copies into and out of SSPOINT. The
// engine's converters call this; _CurveToPolyline stays for hosts.
// The flags default to an open curve (0x8000), the kernel to kBest.
int flatten_points(const CPoint* points, unsigned int count, LONG tolerance, CPoint** result, unsigned int* resultCount,
                   unsigned int flags = 0x8000, FlattenKernel kernel = FlattenKernel::kBest);

}  // namespace pavlshape::detail

#endif
