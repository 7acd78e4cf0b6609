// The flattener's vector kernels in AVX2. This source alone is compiled
// with -mavx2; the library runs it only on a processor that has AVX2.
#include "core/isa_p.h"

#if PAVLSHAPE_ISA_AVX2_KERNELS
#if !defined(__AVX2__)
#error "flatten_avx2.cpp is built for AVX2 (-mavx2) wherever PAVLSHAPE_FLATTEN_AVX2 is defined"
#endif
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
PAVLSHAPE_LANE_OP Vec srl8(Vec a) { return _mm256_srli_epi16(a, 8); }
PAVLSHAPE_LANE_OP Vec sub16(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
PAVLSHAPE_LANE_OP Vec and_(Vec a, Vec b) { return _mm256_and_si256(a, b); }
PAVLSHAPE_LANE_OP Vec or_(Vec a, Vec b) { return _mm256_or_si256(a, b); }
PAVLSHAPE_LANE_OP Vec andnot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }
// b where the mask is set, else a.
PAVLSHAPE_LANE_OP Vec select(Vec mask, Vec a, Vec b) { return _mm256_blendv_epi8(a, b, mask); }
PAVLSHAPE_LANE_OP Vec cmpeq16(Vec a, Vec b) { return _mm256_cmpeq_epi16(a, b); }
PAVLSHAPE_LANE_OP Vec unpacklo16(Vec a, Vec b) { return _mm256_unpacklo_epi16(a, b); }
PAVLSHAPE_LANE_OP Vec unpackhi16(Vec a, Vec b) { return _mm256_unpackhi_epi16(a, b); }
PAVLSHAPE_LANE_OP Vec unpacklo32(Vec a, Vec b) { return _mm256_unpacklo_epi32(a, b); }
PAVLSHAPE_LANE_OP Vec unpackhi32(Vec a, Vec b) { return _mm256_unpackhi_epi32(a, b); }
PAVLSHAPE_LANE_OP Vec set16(short v) { return _mm256_set1_epi16(v); }
PAVLSHAPE_LANE_OP Vec zero() { return _mm256_setzero_si256(); }
PAVLSHAPE_LANE_OP Vec load(const void* p) { return _mm256_load_si256(static_cast<const Vec*>(p)); }
PAVLSHAPE_LANE_OP void store(void* p, Vec v) { _mm256_store_si256(static_cast<Vec*>(p), v); }
// The 64-bit unpacks keep to 128-bit halves: lanes 0, 1, 8, 9, then 2, 3, 10, 11, ...
constexpr int word_pos(int l) { return 4 * ((l & 7) >> 1) + ((l >> 3) << 1) + (l & 1); }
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

// The straight-run merge (see Kernels::merge_packed), eight points at a
// time, with the arithmetic of the SSE2 one (see flatten_sse2.cpp); the kept
// candidates of each four are packed together by a permutation.
struct Compress {
  // Dword indices that move the points of the set bits of a 4-bit mask,
  // 8 bytes each, to the front in order.
  alignas(32) std::uint32_t index[16][8] = {};
  std::uint8_t bits[16] = {};
  constexpr Compress() {
    for (int m = 0; m < 16; ++m) {
      int n = 0;
      for (int j = 0; j < 4; ++j) {
        if ((m >> j) & 1) {
          index[m][2 * n] = static_cast<std::uint32_t>(2 * j);
          index[m][2 * n + 1] = static_cast<std::uint32_t>(2 * j + 1);
          ++n;
        }
      }
      bits[m] = static_cast<std::uint8_t>(n);
    }
  }
};
constexpr Compress kCompress;

std::uint64_t merge_packed(const std::uint32_t* d, int count, int32_t base_x, int32_t base_y, SSPOINT* out,
                           std::uint64_t slot) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i sign = _mm256_set_epi16(-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1);
  const __m256i low = _mm256_set1_epi32(0xffff);
  const __m256i vx = _mm256_set1_epi32(base_x), vy = _mm256_set1_epi32(base_y);
  for (int k0 = 2; k0 < count; k0 += 8) {
    const __m256i u0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + k0 - 2));
    const __m256i u1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + k0 - 1));
    const __m256i u2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + k0));
    const __m256i d1 = _mm256_sub_epi16(u1, u0), d2 = _mm256_sub_epi16(u2, u1);
    const __m256i dot = _mm256_madd_epi16(d1, d2);
    const __m256i turned = _mm256_mullo_epi16(
        _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(d2, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1)), sign);
    const __m256i cross = _mm256_madd_epi16(d1, turned);
    const __m256i run = _mm256_and_si256(_mm256_cmpeq_epi32(cross, zero), _mm256_cmpgt_epi32(dot, zero));
    unsigned keep = ~static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(run))) & 255u;
    // Candidates past the last point are never kept.
    if (count - k0 < 8) keep &= (1u << (count - k0)) - 1;
    const __m256i rx = _mm256_and_si256(u1, low), ry = _mm256_srli_epi32(u1, 16);
    const __m256i xs = _mm256_add_epi32(vx, rx), ys = _mm256_add_epi32(vy, ry);
    // The interleave keeps to 128-bit halves: candidates 0, 1, 4, 5 and 2, 3, 6, 7.
    const __m256i lo = _mm256_unpacklo_epi32(xs, ys), hi = _mm256_unpackhi_epi32(xs, ys);
    const __m256i first = _mm256_permute2x128_si256(lo, hi, 0x20), second = _mm256_permute2x128_si256(lo, hi, 0x31);
    const __m256i i1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(kCompress.index[keep & 15u]));
    const __m256i i2 = _mm256_load_si256(reinterpret_cast<const __m256i*>(kCompress.index[keep >> 4]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(&out[slot]), _mm256_permutevar8x32_epi32(first, i1));
    slot += kCompress.bits[keep & 15u];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(&out[slot]), _mm256_permutevar8x32_epi32(second, i2));
    slot += kCompress.bits[keep >> 4];
  }
  return slot;
}

// The kept points of the narrow kernel as output points, sixteen at a
// time.
void unpack_narrow(const std::uint16_t* kept, int count, int32_t max_x, int32_t max_y, SSPOINT* out) {
  const __m256i low = _mm256_set1_epi32(0xff);
  const __m256i vx = _mm256_set1_epi32(max_x), vy = _mm256_set1_epi32(max_y);
  for (int i = 0; i < count; i += 16) {
    const __m256i v = _mm256_load_si256(reinterpret_cast<const __m256i*>(kept + i));
    const __m256i half[2] = {_mm256_cvtepu16_epi32(_mm256_castsi256_si128(v)),
                             _mm256_cvtepu16_epi32(_mm256_extracti128_si256(v, 1))};
    for (int h = 0; h < 2; ++h) {
      const __m256i xs = _mm256_sub_epi32(vx, _mm256_and_si256(half[h], low));
      const __m256i ys = _mm256_sub_epi32(vy, _mm256_srli_epi32(half[h], 8));
      // The interleave keeps to 128-bit halves: points 0, 1, 4, 5 and 2, 3, 6, 7.
      const __m256i lo = _mm256_unpacklo_epi32(xs, ys), hi = _mm256_unpackhi_epi32(xs, ys);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8 * h), _mm256_permute2x128_si256(lo, hi, 0x20));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8 * h + 4), _mm256_permute2x128_si256(lo, hi, 0x31));
    }
  }
}

#undef PAVLSHAPE_LANE_OP

}  // namespace

const Kernels kAvx2 = {narrow::flatten_narrow, wide::flatten_wide<true>, wide::flatten_wide<false>, unpack_narrow,
                       merge_packed};

}  // namespace pavlshape::detail::flatten_lanes
#endif
