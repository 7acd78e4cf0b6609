// The flattener's vector kernels in SSE2, which every x86-64 processor has.
#include "core/isa_p.h"

#if PAVLSHAPE_ISA_SSE2
#include <immintrin.h>

#include <cstdint>
#include <cstring>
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
PAVLSHAPE_LANE_OP Vec srl8(Vec a) { return _mm_srli_epi16(a, 8); }
PAVLSHAPE_LANE_OP Vec sub16(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
PAVLSHAPE_LANE_OP Vec and_(Vec a, Vec b) { return _mm_and_si128(a, b); }
PAVLSHAPE_LANE_OP Vec or_(Vec a, Vec b) { return _mm_or_si128(a, b); }
PAVLSHAPE_LANE_OP Vec andnot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }
// b where the mask is set, else a.
PAVLSHAPE_LANE_OP Vec select(Vec mask, Vec a, Vec b) {
  return _mm_or_si128(_mm_and_si128(mask, b), _mm_andnot_si128(mask, a));
}
PAVLSHAPE_LANE_OP Vec cmpeq16(Vec a, Vec b) { return _mm_cmpeq_epi16(a, b); }
PAVLSHAPE_LANE_OP Vec unpacklo16(Vec a, Vec b) { return _mm_unpacklo_epi16(a, b); }
PAVLSHAPE_LANE_OP Vec unpackhi16(Vec a, Vec b) { return _mm_unpackhi_epi16(a, b); }
PAVLSHAPE_LANE_OP Vec unpacklo32(Vec a, Vec b) { return _mm_unpacklo_epi32(a, b); }
PAVLSHAPE_LANE_OP Vec unpackhi32(Vec a, Vec b) { return _mm_unpackhi_epi32(a, b); }
PAVLSHAPE_LANE_OP Vec set16(short v) { return _mm_set1_epi16(v); }
PAVLSHAPE_LANE_OP Vec zero() { return _mm_setzero_si128(); }
PAVLSHAPE_LANE_OP Vec load(const void* p) { return _mm_load_si128(static_cast<const Vec*>(p)); }
PAVLSHAPE_LANE_OP void store(void* p, Vec v) { _mm_store_si128(static_cast<Vec*>(p), v); }
constexpr int word_pos(int l) { return l; }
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

// The straight-run merge (see Kernels::merge_packed), four points at a
// time. The differences of packed points lie in [-32767, 32767], so the
// multiply-add of two 16-bit pairs gives cross and dot products exactly in
// 32 bits (two products of at most 32767^2 sum below 2^31).
std::uint64_t merge_packed(const std::uint32_t* d, int count, int32_t base_x, int32_t base_y, SSPOINT* out,
                           std::uint64_t slot) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i sign = _mm_set_epi16(-1, 1, -1, 1, -1, 1, -1, 1);
  const __m128i low = _mm_set1_epi32(0xffff);
  const __m128i vx = _mm_set1_epi32(base_x), vy = _mm_set1_epi32(base_y);
  for (int k0 = 2; k0 < count; k0 += 4) {
    const __m128i u0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k0 - 2));
    const __m128i u1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k0 - 1));
    const __m128i u2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k0));
    const __m128i d1 = _mm_sub_epi16(u1, u0), d2 = _mm_sub_epi16(u2, u1);
    const __m128i dot = _mm_madd_epi16(d1, d2);
    // (d2.y, -d2.x), so that the multiply-add gives d1.x d2.y - d1.y d2.x.
    const __m128i turned = _mm_mullo_epi16(
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(d2, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1)), sign);
    const __m128i cross = _mm_madd_epi16(d1, turned);
    const __m128i run = _mm_and_si128(_mm_cmpeq_epi32(cross, zero), _mm_cmpgt_epi32(dot, zero));
    const unsigned runs = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(run)));
    // The candidates d[k0 - 1 ..], turned back into output points.
    const __m128i rx = _mm_and_si128(u1, low), ry = _mm_srli_epi32(u1, 16);
    const __m128i xs = _mm_add_epi32(vx, rx), ys = _mm_add_epi32(vy, ry);
    const __m128i lo = _mm_unpacklo_epi32(xs, ys), hi = _mm_unpackhi_epi32(xs, ys);
    if (count - k0 >= 4) {
      // Candidate i goes to slot + (the kept candidates before it); the
      // offsets come from the mask at once instead of one after another.
      // (A table: the SSE2 baseline has no population count instruction.)
      constexpr std::uint8_t kBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
      const unsigned keep = ~runs & 15u;
      const uint64_t o1 = keep & 1u, o2 = kBits[keep & 3u], o3 = kBits[keep & 7u];
      // Integer stores only: a double store into the point array would be
      // an access through the wrong type, which g++ may reorder.
      _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[slot]), lo);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[slot + o1]), _mm_unpackhi_epi64(lo, lo));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[slot + o2]), hi);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[slot + o3]), _mm_unpackhi_epi64(hi, hi));
      slot += kBits[keep];
      continue;
    }
    alignas(16) SSPOINT candidate[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(&candidate[0]), lo);
    _mm_store_si128(reinterpret_cast<__m128i*>(&candidate[2]), hi);
    const int valid = count - k0;
    for (int i = 0; i < valid; ++i) {
      std::memcpy(&out[slot], &candidate[i], sizeof(SSPOINT));  // out may hold another point type of this layout
      slot += ((runs >> i) & 1) ^ 1;
    }
  }
  return slot;
}

// The kept points of the narrow kernel as output points, eight at a time.
void unpack_narrow(const std::uint16_t* kept, int count, int32_t max_x, int32_t max_y, SSPOINT* out) {
  const __m128i zero = _mm_setzero_si128(), low = _mm_set1_epi32(0xff);
  const __m128i vx = _mm_set1_epi32(max_x), vy = _mm_set1_epi32(max_y);
  for (int i = 0; i < count; i += 8) {
    const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(kept + i));
    const __m128i half[2] = {_mm_unpacklo_epi16(v, zero), _mm_unpackhi_epi16(v, zero)};
    for (int h = 0; h < 2; ++h) {
      const __m128i xs = _mm_sub_epi32(vx, _mm_and_si128(half[h], low));
      const __m128i ys = _mm_sub_epi32(vy, _mm_srli_epi32(half[h], 8));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4 * h), _mm_unpacklo_epi32(xs, ys));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4 * h + 2), _mm_unpackhi_epi32(xs, ys));
    }
  }
}

#undef PAVLSHAPE_LANE_OP

}  // namespace

const Kernels kSse2 = {narrow::flatten_narrow, wide::flatten_wide<true>, wide::flatten_wide<false>, unpack_narrow,
                       merge_packed};

}  // namespace pavlshape::detail::flatten_lanes
#endif
