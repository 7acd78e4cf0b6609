// The flattener's vector kernels in SSE2, which every x86-64 processor has.
#if defined(__GNUC__) && defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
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
using Vec = __m128i;
constexpr int kLanes = 8;
PAVLSHAPE_LANE_OP Vec avg_up(Vec a, Vec b) { return _mm_avg_epu16(a, b); }
PAVLSHAPE_LANE_OP Vec add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
PAVLSHAPE_LANE_OP Vec srl8(Vec a) { return _mm_srli_epi16(a, 8); }
PAVLSHAPE_LANE_OP Vec sll8(Vec a) { return _mm_slli_epi16(a, 8); }
PAVLSHAPE_LANE_OP Vec srl1(Vec a) { return _mm_srli_epi16(a, 1); }
PAVLSHAPE_LANE_OP Vec or_(Vec a, Vec b) { return _mm_or_si128(a, b); }
PAVLSHAPE_LANE_OP Vec andnot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }
// b where the mask is set, else a.
PAVLSHAPE_LANE_OP Vec select(Vec mask, Vec a, Vec b) {
  return _mm_or_si128(_mm_and_si128(mask, b), _mm_andnot_si128(mask, a));
}
PAVLSHAPE_LANE_OP Vec cmpeq16(Vec a, Vec b) { return _mm_cmpeq_epi16(a, b); }
PAVLSHAPE_LANE_OP Vec unpacklo16(Vec a, Vec b) { return _mm_unpacklo_epi16(a, b); }
PAVLSHAPE_LANE_OP Vec unpackhi16(Vec a, Vec b) { return _mm_unpackhi_epi16(a, b); }
PAVLSHAPE_LANE_OP Vec set16(short v) { return _mm_set1_epi16(v); }
PAVLSHAPE_LANE_OP Vec zero() { return _mm_setzero_si128(); }
PAVLSHAPE_LANE_OP Vec load(const void* p) { return _mm_load_si128(static_cast<const Vec*>(p)); }
PAVLSHAPE_LANE_OP void store(void* p, Vec v) { _mm_store_si128(static_cast<Vec*>(p), v); }
constexpr int pair_pos(int l) { return l; }
#include "kernel/flatten_narrow_p.h"
}  // namespace narrow

namespace wide {
using Vec = __m128i;
constexpr int kLanes = 4;
PAVLSHAPE_LANE_OP Vec add32(Vec a, Vec b) { return _mm_add_epi32(a, b); }
PAVLSHAPE_LANE_OP Vec avg_down(Vec a, Vec b) { return _mm_srli_epi32(_mm_add_epi32(a, b), 1); }
PAVLSHAPE_LANE_OP Vec srl8(Vec a) { return _mm_srli_epi32(a, 8); }
PAVLSHAPE_LANE_OP Vec srl1(Vec a) { return _mm_srli_epi32(a, 1); }
PAVLSHAPE_LANE_OP Vec sll16(Vec a) { return _mm_slli_epi32(a, 16); }
PAVLSHAPE_LANE_OP Vec and_(Vec a, Vec b) { return _mm_and_si128(a, b); }
PAVLSHAPE_LANE_OP Vec or_(Vec a, Vec b) { return _mm_or_si128(a, b); }
PAVLSHAPE_LANE_OP Vec andnot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }
PAVLSHAPE_LANE_OP Vec select(Vec mask, Vec a, Vec b) {
  return _mm_or_si128(_mm_and_si128(mask, b), _mm_andnot_si128(mask, a));
}
PAVLSHAPE_LANE_OP Vec cmpeq32(Vec a, Vec b) { return _mm_cmpeq_epi32(a, b); }
PAVLSHAPE_LANE_OP Vec unpacklo32(Vec a, Vec b) { return _mm_unpacklo_epi32(a, b); }
PAVLSHAPE_LANE_OP Vec unpackhi32(Vec a, Vec b) { return _mm_unpackhi_epi32(a, b); }
PAVLSHAPE_LANE_OP Vec set32(int v) { return _mm_set1_epi32(v); }
PAVLSHAPE_LANE_OP Vec top_bit() { return _mm_set1_epi32(-2147483647 - 1); }
PAVLSHAPE_LANE_OP Vec zero() { return _mm_setzero_si128(); }
PAVLSHAPE_LANE_OP Vec load(const void* p) { return _mm_load_si128(static_cast<const Vec*>(p)); }
PAVLSHAPE_LANE_OP void store(void* p, Vec v) { _mm_store_si128(static_cast<Vec*>(p), v); }
constexpr int pair_pos(int l) { return l; }
#include "kernel/flatten_wide_p.h"
}  // namespace wide

#undef PAVLSHAPE_LANE_OP

}  // namespace

const Kernels kSse2 = {narrow::flatten_narrow, wide::flatten_wide<true>, wide::flatten_wide<false>};

}  // namespace pavlshape::detail::flatten_lanes
#endif
