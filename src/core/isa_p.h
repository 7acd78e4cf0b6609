// The instruction sets the engine's code may use, decided here and nowhere
// else. Every style below gives bit-identical results to the portable C++
// beside it (integer arithmetic is exact, and each vector conversion or
// rounding is the scalar one applied per lane); the tests compare them.
//
// - PAVLSHAPE_ISA_SSE2: x86-64, where SSE2 is the baseline, so the code
//   needs no run-time test. Raw SSE2 intrinsics with a plain scalar twin
//   under #else serve the conversions and transforms of one or two values
//   (core/numeric_p.h, core/platform_p.h, kernel/arc.cpp): branch-free
//   saturation and both coordinates of a point in one register are what the
//   compiler does not find on its own. The twin is the definition every
//   other target (WebAssembly, other processors) builds.
// - GCC vector types (kernel/flatten.cpp, the fixed tree's level-by-level
//   lanes): plain element-wise integer arithmetic that GCC and clang lower
//   for every target, WebAssembly included, so one body runs everywhere.
// - One kernel set per instruction set (kernel/flatten_sse2.cpp and
//   flatten_avx2.cpp, each a table of lane operations around the shared
//   bodies flatten_narrow_p.h and flatten_wide_p.h): the flattener's
//   depth-first lanes need saturating averages, shuffles and blends that
//   vector types cannot express, and AVX2's wider lanes pay there. Each set
//   is its own source with its own flags, so no wider instruction reaches
//   code that runs everywhere.
// - PAVLSHAPE_ISA_AVX2_KERNELS: the AVX2 set is built (the build defines
//   PAVLSHAPE_FLATTEN_AVX2 and compiles flatten_avx2.cpp with -mavx2). AVX2
//   is not baseline, so cpu_has_avx2() decides at run time, once, in the
//   flattener's one dispatch point.
#ifndef PAVLSHAPE_CORE_ISA_P_H
#define PAVLSHAPE_CORE_ISA_P_H

#if defined(__GNUC__) && defined(__SSE2__) && defined(__x86_64__)
#define PAVLSHAPE_ISA_SSE2 1
#include <emmintrin.h>
#else
#define PAVLSHAPE_ISA_SSE2 0
#endif

#if PAVLSHAPE_ISA_SSE2 && defined(PAVLSHAPE_FLATTEN_AVX2)
#define PAVLSHAPE_ISA_AVX2_KERNELS 1
#else
#define PAVLSHAPE_ISA_AVX2_KERNELS 0
#endif

namespace pavlshape {
namespace detail {

// Whether this processor runs the AVX2 kernel set.
inline bool cpu_has_avx2() {
#if PAVLSHAPE_ISA_AVX2_KERNELS
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

}  // namespace detail
}  // namespace pavlshape

#endif
