// In the fuzz builds the linker routes the library's own calls of the curve
// kernels here (--wrap), so that every flattening and every arc an input
// reaches, directly or through a render, is checked.
#include <cstdint>

#include "oracles.h"
#include "pavlshape/types.h"

extern "C" std::int16_t __real__Z12_ArcToBezieriijjffiiiPP6CPointPj(int, int, unsigned int, unsigned int, float, float,
                                                                    int, int, int, CPoint**, unsigned int*);

// Every flattening the input reaches, directly or through a render, runs
// here (the fuzz builds link with --wrap) and is checked against the other
// kernels and the literal reference.
extern "C" int __real__Z16_CurveToPolylinejP7SSPOINTjiPS0_Pj(unsigned int, SSPOINT*, ULONG, LONG, SSPOINT**, ULONG*);
extern "C" int __wrap__Z16_CurveToPolylinejP7SSPOINTjiPS0_Pj(unsigned int flags, SSPOINT* points, ULONG count,
                                                             LONG tolerance, SSPOINT** result, ULONG* resultCount) {
  const int ok = __real__Z16_CurveToPolylinejP7SSPOINTjiPS0_Pj(flags, points, count, tolerance, result, resultCount);
  check_flatten(flags, points, count, tolerance, ok, result != nullptr ? *result : nullptr,
                resultCount != nullptr ? *resultCount : 0);
  return ok;
}

// Likewise every arc.
extern "C" std::int16_t __wrap__Z12_ArcToBezieriijjffiiiPP6CPointPj(int cx, int cy, unsigned int rx, unsigned int ry,
                                                                    float start, float end, int reserved, int closure,
                                                                    int forward, CPoint** points, unsigned int* count) {
  check_arc(&__real__Z12_ArcToBezieriijjffiiiPP6CPointPj, cx, cy, rx, ry, start, end, closure, forward);
  return __real__Z12_ArcToBezieriijjffiiiPP6CPointPj(cx, cy, rx, ry, start, end, reserved, closure, forward, points,
                                                     count);
}
