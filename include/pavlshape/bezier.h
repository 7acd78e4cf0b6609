// Exported free functions on cubic Bezier curves.
#ifndef PAVLSHAPE_BEZIER_H
#define PAVLSHAPE_BEZIER_H

#include "pavlshape/export.h"
#include "pavlshape/types.h"

// Splits the cubic segment points[i-3 .. i] at parameter t in place, writing
// points[i-2 .. i+2]; the caller has already moved points[i ..] three places
// up, so the right half ends at points[i+3]. Controls are truncated as
// offsets from their own end anchor, the split point as an absolute value.
// Returns 3, the number of points added; returns 0 and writes nothing for a
// null points array, i < 3 or a t that is not finite. `types` is not used.
PAVLSHAPE_API unsigned int _SplitBezier(NODETYPE* types, tagPOINT* points, int i, double t);

// Length of the segment from (x1, y1) to (x2, y2), rounded, plus 1;
// saturates at the largest unsigned value.
PAVLSHAPE_API unsigned int _LineLength(LONG x1, LONG y1, LONG x2, LONG y2);

// Flattens a curve of `count` points in the triplet layout (incoming control,
// anchor, outgoing control per anchor) into a polyline. Bit 14 of `flags`
// adds a closing segment back to the first anchor; the flatness threshold is
// tolerance >> 8. On success returns 1 and hands out in *result an array from
// ShapeAlloc (the caller frees it with ShapeFree) of *resultCount points; for
// a count that is not 3 and not a multiple of 3 of at least 6, or when memory
// runs out, returns 0 with a null result and a count of 0.
PAVLSHAPE_API int _CurveToPolyline(unsigned int flags, SSPOINT* points, ULONG count, LONG tolerance, SSPOINT** result,
                                   ULONG* resultCount);

#endif
