// The library's own sine, cosine, arc tangent and arc sine.
//
// Outlines are rounded to integers, so a last-bit difference in a
// transcendental can move a point. The C library's versions differ between
// C libraries and even between CPUs (some pick fused multiply-add variants at
// run time), so every call in the library goes through these instead. They
// use only IEEE operations that are exactly rounded (+, -, *, /, sqrt, floor,
// scaling by powers of two) and constant tables of mathematical values, so
// they give the same bits wherever the library is built with
// -ffp-contract=off and double evaluation (FLT_EVAL_METHOD 0).
//
// Accuracy: within 1 ulp of the true value over the whole double range
// (errors are a little over half an ulp at worst, so the result is the
// correctly rounded one or its neighbour). Special values follow the C
// functions: sin(+-0) = +-0, cos(+-0) = 1, sin/cos of an infinity or NaN give
// NaN, asin outside [-1, 1] gives NaN, and atan2 treats signed zeros and
// infinities by quadrant as C does.
#ifndef PAVLSHAPE_CORE_TRIG_P_H
#define PAVLSHAPE_CORE_TRIG_P_H

namespace pavlshape {
namespace detail {

double det_sin(double x);
double det_cos(double x);
// Both of the same angle, the bits of det_sin and det_cos, with one
// argument reduction.
void det_sincos(double x, double* s, double* c);
double det_atan2(double y, double x);
double det_asin(double x);

// For tests. Sine and cosine settle most arguments with a short evaluation
// and fall back on the long one only where that cannot decide the rounding;
// these run the long one alone, and the functions above must give their
// bits for every argument.
double det_sin_long(double x);
double det_cos_long(double x);
// Both evaluations behind det_sin (cosine false) or det_cos of x, for the
// kernel its quadrant selects and before the final rounding: the long one
// (hi + lo) decides the result; the short one applies above tiny arguments
// and is used when its rounding test accepts.
struct TrigProbe {
  bool cosine_kernel;
  double long_hi, long_lo;
  double short_hi, short_lo;
  bool applies;
  bool accepted;
};
TrigProbe det_trig_probe(double x, bool cosine);

}  // namespace detail
}  // namespace pavlshape

#endif  // PAVLSHAPE_CORE_TRIG_P_H
