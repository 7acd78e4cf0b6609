// The flattener's vector kernels in AVX2. This source alone is compiled
// with -mavx2; the library runs it only on a processor that has AVX2.
#if defined(__GNUC__) && defined(__AVX2__) && defined(PAVLSHAPE_FLATTEN_AVX2)
#include <immintrin.h>

#include <cstdint>
#include <type_traits>

#include "kernel/flatten_lanes_p.h"

namespace pavlshape::detail::flatten_lanes {
namespace {

using std::int32_t;
using std::uint64_t;

#define PAVLSHAPE_LANE_OP inline __attribute__((always_inline))

namespace narrow {
using Vec = __m256i;
constexpr int kLanes = 16;
PAVLSHAPE_LANE_OP Vec avg_up(Vec a, Vec b) { return _mm256_avg_epu16(a, b); }
PAVLSHAPE_LANE_OP Vec add16(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
PAVLSHAPE_LANE_OP Vec srl8(Vec a) { return _mm256_srli_epi16(a, 8); }
PAVLSHAPE_LANE_OP Vec sll8(Vec a) { return _mm256_slli_epi16(a, 8); }
PAVLSHAPE_LANE_OP Vec srl1(Vec a) { return _mm256_srli_epi16(a, 1); }
PAVLSHAPE_LANE_OP Vec or_(Vec a, Vec b) { return _mm256_or_si256(a, b); }
PAVLSHAPE_LANE_OP Vec andnot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }
// b where the mask is set, else a.
PAVLSHAPE_LANE_OP Vec select(Vec mask, Vec a, Vec b) { return _mm256_blendv_epi8(a, b, mask); }
PAVLSHAPE_LANE_OP Vec cmpeq16(Vec a, Vec b) { return _mm256_cmpeq_epi16(a, b); }
PAVLSHAPE_LANE_OP Vec unpacklo16(Vec a, Vec b) { return _mm256_unpacklo_epi16(a, b); }
PAVLSHAPE_LANE_OP Vec unpackhi16(Vec a, Vec b) { return _mm256_unpackhi_epi16(a, b); }
PAVLSHAPE_LANE_OP Vec set16(short v) { return _mm256_set1_epi16(v); }
PAVLSHAPE_LANE_OP Vec zero() { return _mm256_setzero_si256(); }
PAVLSHAPE_LANE_OP Vec load(const void* p) { return _mm256_load_si256(static_cast<const Vec*>(p)); }
PAVLSHAPE_LANE_OP void store(void* p, Vec v) { _mm256_store_si256(static_cast<Vec*>(p), v); }
// The interleave works within 128-bit halves: the low result holds lanes
// 0-3 and 8-11, the high one 4-7 and 12-15.
constexpr int pair_pos(int l) { return (l & 3) | ((l & 4) << 1) | ((l & 8) >> 1); }
#include "kernel/flatten_narrow_p.h"
}  // namespace narrow

namespace wide {
using Vec = __m256i;
constexpr int kLanes = 8;
PAVLSHAPE_LANE_OP Vec add32(Vec a, Vec b) { return _mm256_add_epi32(a, b); }
PAVLSHAPE_LANE_OP Vec avg_down(Vec a, Vec b) { return _mm256_srli_epi32(_mm256_add_epi32(a, b), 1); }
PAVLSHAPE_LANE_OP Vec srl8(Vec a) { return _mm256_srli_epi32(a, 8); }
PAVLSHAPE_LANE_OP Vec srl1(Vec a) { return _mm256_srli_epi32(a, 1); }
PAVLSHAPE_LANE_OP Vec sll16(Vec a) { return _mm256_slli_epi32(a, 16); }
PAVLSHAPE_LANE_OP Vec and_(Vec a, Vec b) { return _mm256_and_si256(a, b); }
PAVLSHAPE_LANE_OP Vec or_(Vec a, Vec b) { return _mm256_or_si256(a, b); }
PAVLSHAPE_LANE_OP Vec andnot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }
PAVLSHAPE_LANE_OP Vec select(Vec mask, Vec a, Vec b) { return _mm256_blendv_epi8(a, b, mask); }
PAVLSHAPE_LANE_OP Vec cmpeq32(Vec a, Vec b) { return _mm256_cmpeq_epi32(a, b); }
PAVLSHAPE_LANE_OP Vec unpacklo32(Vec a, Vec b) { return _mm256_unpacklo_epi32(a, b); }
PAVLSHAPE_LANE_OP Vec unpackhi32(Vec a, Vec b) { return _mm256_unpackhi_epi32(a, b); }
PAVLSHAPE_LANE_OP Vec set32(int v) { return _mm256_set1_epi32(v); }
PAVLSHAPE_LANE_OP Vec top_bit() { return _mm256_set1_epi32(-2147483647 - 1); }
PAVLSHAPE_LANE_OP Vec zero() { return _mm256_setzero_si256(); }
PAVLSHAPE_LANE_OP Vec load(const void* p) { return _mm256_load_si256(static_cast<const Vec*>(p)); }
PAVLSHAPE_LANE_OP void store(void* p, Vec v) { _mm256_store_si256(static_cast<Vec*>(p), v); }
// The interleave works within 128-bit halves: the low result holds lanes
// 0, 1, 4, 5 and the high one 2, 3, 6, 7.
constexpr int pair_pos(int l) { return (l & 1) | ((l & 2) << 1) | ((l & 4) >> 1); }
#include "kernel/flatten_wide_p.h"
}  // namespace wide

#undef PAVLSHAPE_LANE_OP

}  // namespace

const Kernels kAvx2 = {narrow::flatten_narrow, wide::flatten_wide<true>, wide::flatten_wide<false>};

}  // namespace pavlshape::detail::flatten_lanes
#endif
