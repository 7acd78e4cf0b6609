// In the fuzz builds the linker routes the library's own calls of the curve
// kernels here (--wrap), so that every flattening and every arc an input
// reaches, directly or through a render, is checked; and its block
// allocator, so that the sanitizers see every block's life.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/alloc_p.h"
#include "kernel/flatten_p.h"
#include "oracles.h"
#include "pavlshape/types.h"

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

// The engine's converters flatten their own points through this entry;
// it is checked the same way, on copies in the flattener's point type.
extern "C" int __real__ZN9pavlshape6detail14flatten_pointsEPK6CPointjiPPS1_PjjNS0_13FlattenKernelE(
    const CPoint*, unsigned int, LONG, CPoint**, unsigned int*, unsigned int, pavlshape::detail::FlattenKernel);
extern "C" int __wrap__ZN9pavlshape6detail14flatten_pointsEPK6CPointjiPPS1_PjjNS0_13FlattenKernelE(
    const CPoint* points, unsigned int count, LONG tolerance, CPoint** result, unsigned int* resultCount,
    unsigned int flags, pavlshape::detail::FlattenKernel kernel) {
  const int ok = __real__ZN9pavlshape6detail14flatten_pointsEPK6CPointjiPPS1_PjjNS0_13FlattenKernelE(
      points, count, tolerance, result, resultCount, flags, kernel);
  if (kernel != pavlshape::detail::FlattenKernel::kBest) return ok;
  auto copy = [](const CPoint* p, unsigned int n) {
    std::vector<SSPOINT> out;
    for (unsigned int i = 0; p != nullptr && i < n; ++i) out.push_back(SSPOINT{p[i].x, p[i].y});
    return out;
  };
  const std::vector<SSPOINT> in = copy(points, count);
  const CPoint* flat = result != nullptr ? *result : nullptr;
  const unsigned int flat_count = resultCount != nullptr ? *resultCount : 0;
  const std::vector<SSPOINT> out = copy(flat, ok != 0 ? flat_count : 0);
  check_flatten(flags, points != nullptr ? in.data() : nullptr, count, tolerance, ok, out.data(),
                static_cast<ULONG>(out.size()));
  return ok;
}

// Likewise every arc, checked through the unwrapped kernel.
extern "C" unsigned int __real__ZN9pavlshape6detail18arc_to_bezier_intoEiijjffiiP6CPoint(int, int, unsigned int,
                                                                                         unsigned int, float, float,
                                                                                         int, int, CPoint*);
extern "C" unsigned int __wrap__ZN9pavlshape6detail18arc_to_bezier_intoEiijjffiiP6CPoint(
    int cx, int cy, unsigned int rx, unsigned int ry, float start, float end, int closure, int forward, CPoint* out) {
  check_arc(&__real__ZN9pavlshape6detail18arc_to_bezier_intoEiijjffiiP6CPoint, cx, cy, rx, ry, start, end, closure,
            forward);
  return __real__ZN9pavlshape6detail18arc_to_bezier_intoEiijjffiiP6CPoint(cx, cy, rx, ry, start, end, closure, forward,
                                                                          out);
}

// The library keeps recently freed blocks per thread and hands the latest one
// out again at the next request of its size, which a render makes at once: a
// stale pointer into such a block then reads live data, unseen by
// AddressSanitizer. Here every block comes from the C allocator and goes back
// to it, so the sanitizer's quarantine sees every use after free. Under the
// sanitizer the engine's inline paths always take the slow functions, which
// are routed here as well as the exported ones. The header keeps the layout
// the library reads.
namespace {

void* alloc_plain(std::size_t bytes) {
  using pavlshape::detail::BlockHeader;
  constexpr std::size_t kHeader = pavlshape::detail::kBlockHeader;
  if (bytes > std::numeric_limits<std::size_t>::max() - kHeader) return nullptr;
  auto* h = static_cast<BlockHeader*>(std::malloc(bytes + kHeader));
  if (h == nullptr) return nullptr;
  h->class_index = pavlshape::detail::kNoClass;
  h->bytes = bytes;
  return reinterpret_cast<unsigned char*>(h) + kHeader;
}

void free_plain(void* block) {
  if (block != nullptr) std::free(pavlshape::detail::header_of(block));
}

}  // namespace

extern "C" void* __wrap__Z10ShapeAllocm(std::size_t bytes) { return alloc_plain(bytes); }
extern "C" void __wrap__Z9ShapeFreePv(void* block) { free_plain(block); }
extern "C" void* __wrap__ZN9pavlshape6detail16alloc_block_slowEm(std::size_t bytes) { return alloc_plain(bytes); }
extern "C" void __wrap__ZN9pavlshape6detail15free_block_slowEPv(void* block) { free_plain(block); }
