#ifndef PAVLSHAPE_KERNEL_BEZIER_P_H
#define PAVLSHAPE_KERNEL_BEZIER_P_H

#include "pavlshape/types.h"

// Point at parameter t of the cubic segment points[i-3 .. i], truncated
// toward zero (saturating). `types` is not used.
void _BezierPoint(NODETYPE* types, tagPOINT* points, int i, tagPOINT* out, double t);

#endif
