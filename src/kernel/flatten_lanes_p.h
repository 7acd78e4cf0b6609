// The flattener's vector kernels for curved segments at a threshold of zero
// or less, one set per instruction set (core/isa_p.h says which are built
// and why). flatten.cpp picks a set once, by the processor. Integer
// arithmetic is exact, so every set gives the same points.
#ifndef PAVLSHAPE_KERNEL_FLATTEN_LANES_P_H
#define PAVLSHAPE_KERNEL_FLATTEN_LANES_P_H

#include <cstdint>

#include "pavlshape/types.h"

namespace pavlshape::detail::flatten_lanes {

// Refinement stops below this depth: a curved segment is cut into
// 2 halves x 2^(kMaxDepth + 1) = 1024 pieces.
constexpr int kMaxDepth = 8;

// What the narrow kernel leaves of a segment's 1024 emitted points. Points
// are x | y << 8 with x, y = max - coordinate. Consecutive emitted points of
// a segment within 255 units differ by at most one unit on each axis (see
// flatten.cpp), so a point continues the straight run of the two distinct
// points before it exactly when its step from the last one repeats that
// one's step. The first point that differs from the segment's start is left
// to the caller's general run test; after it the kernel keeps a distinct
// point only when the next distinct point turns, and leaves out the last
// distinct point, which is always the segment's end.
struct NarrowPoints {
  int first_at;         // index of that first point among the emits; -1 when all repeat the start
  std::uint16_t first;  // the first point
  int count;            // number of kept points
  // The kept points in the curve's order; the last 16 entries are slack
  // for whole-vector reads.
  alignas(32) std::uint16_t kept[1024 + 16];
};

// One instruction set's kernels. The output points they write may be of
// any 8-byte type of SSPOINT's layout behind the SSPOINT*: they store
// through vector registers or memcpy only. The wide ones write, in the
// curve's order, those of the segment's 1024 emitted points that differ from
// the point before them (for the first, the segment's start; it is written
// anyway when take_first is set) to `distinct`, which has room for 1024 + 4,
// and return how many they wrote.
struct Kernels {
  // Segments within 255 units on each axis, given w[i][axis] =
  // 256 (max - coordinate).
  void (*narrow)(const std::int32_t w[4][2], NarrowPoints* out);
  // Segments within 32767 units, given v[i][axis] = 256 (coordinate - min);
  // points x | y << 16 with x, y = point - min.
  int (*wide_packed)(const std::uint32_t v[4][2], bool take_first, std::uint32_t* distinct);
  // Segments within 2^23 - 1 units, as wide_packed; points less min.
  int (*wide)(const std::uint32_t v[4][2], bool take_first, SSPOINT* distinct);
  // Writes the kept points kept[0 .. count) of NarrowPoints as output
  // points to out; may write up to 15 points past them and reads whole
  // vectors of kept.
  void (*unpack_narrow)(const std::uint16_t* kept, int count, std::int32_t max_x, std::int32_t max_y, SSPOINT* out);
  // The straight-run merge of packed points d[0 .. count), count > 2, as
  // written by wide_packed, relative to (base_x, base_y). Output slot
  // `slot` holds d[1]; writes each d[1 .. count - 2] at the current slot and
  // moves to the next one when the point after it does not continue its run
  // (its differences to its neighbours not parallel and pointing the same
  // way), and returns the slot where d[count - 1] belongs. Reads d up to
  // count + 8 and may write out up to 4 points past the returned slot.
  std::uint64_t (*merge_packed)(const std::uint32_t* d, int count, std::int32_t base_x, std::int32_t base_y,
                                SSPOINT* out, std::uint64_t slot);
};

// 8 and 4 lanes, on every x86-64 processor (built where PAVLSHAPE_ISA_SSE2).
extern const Kernels kSse2;
// 16 and 8 lanes, for processors with AVX2 (built where PAVLSHAPE_ISA_AVX2_KERNELS).
extern const Kernels kAvx2;

}  // namespace pavlshape::detail::flatten_lanes

#endif
