// Typed helpers over the library's allocator. Every block remembers its size,
// so a shape can duplicate an array to its full allocated length and check
// an array's capacity without keeping a separate count.
#ifndef PAVLSHAPE_CORE_ALLOC_P_H
#define PAVLSHAPE_CORE_ALLOC_P_H

#include <cstddef>
#include <cstring>
#include <limits>

#include "pavlshape/alloc.h"

namespace pavlshape {
namespace detail {

// Every block starts with the size last requested for it and its size class
// (below), padded to the strictest alignment. A block beyond the classes has
// kNoClass and is as large as its first request.
struct BlockHeader {
  std::size_t bytes;
  std::size_t class_index;
};
constexpr std::size_t kBlockHeader = alignof(std::max_align_t) > sizeof(BlockHeader) ? alignof(std::max_align_t)
                                                                                     : sizeof(BlockHeader);

inline BlockHeader* header_of(const void* block) {
  return reinterpret_cast<BlockHeader*>(const_cast<unsigned char*>(static_cast<const unsigned char*>(block)) -
                                        kBlockHeader);
}

// Size in bytes requested for a block from ShapeAlloc; 0 for null. Inline,
// since every capacity check of a render asks it.
inline std::size_t block_size(const void* block) { return block == nullptr ? 0 : header_of(block)->bytes; }

#if defined(__SANITIZE_ADDRESS__)
#define PAVLSHAPE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PAVLSHAPE_ASAN 1
#endif
#endif

// Each thread keeps a few recently freed blocks per size class, so that a
// render, which frees the arrays of the previous one and asks for arrays of
// the same sizes, is served without the C allocator. The bounds keep what is
// held small.
constexpr std::size_t kMaxBlock = std::size_t{256} << 10;
constexpr std::size_t kMaxHeld = std::size_t{1} << 20;
constexpr std::size_t kPerClass = 8;
// Classes of 64 bytes and below, then four per power of two up to kMaxBlock.
constexpr std::size_t kClasses = 1 + 4 * 12;

constexpr std::size_t kNoClass = kClasses;

struct SizeClass {
  std::size_t index;
  std::size_t capacity;
};

constexpr SizeClass size_class(std::size_t bytes) {
  if (bytes <= 64) return SizeClass{0, 64};
  // 2^e < bytes <= 2^(e+1)
  const std::size_t e = 63 - static_cast<std::size_t>(__builtin_clzll(static_cast<unsigned long long>(bytes - 1)));
  const std::size_t m = (bytes - 1 - (std::size_t{1} << e)) >> (e - 2);
  return SizeClass{1 + (e - 6) * 4 + m, (std::size_t{1} << e) + ((m + 1) << (e - 2))};
}

// Capacity of each class, so that a free finds it without recomputing.
struct ClassCapacities {
  std::size_t of[kClasses];
};
constexpr ClassCapacities class_capacities() {
  ClassCapacities c{};
  for (std::size_t k = 0; k < kClasses; ++k) {
    // The smallest request of class k is one more than the capacity below it.
    c.of[k] = size_class(k == 0 ? 1 : c.of[k - 1] + 1).capacity;
  }
  return c;
}
constexpr ClassCapacities kClassCapacity = class_capacities();
static_assert(kClassCapacity.of[kClasses - 1] == kMaxBlock, "the classes end at the largest kept block");

struct BlockCache {
  BlockHeader* blocks[kClasses][kPerClass];
  unsigned char count[kClasses];
  std::size_t held;
};

// Each thread reaches its cache through one pointer, created by its first
// free (alloc.cpp). Before that, and once the thread is exiting, it points at
// a cache that has nothing to take and no room to keep, so the inline paths
// need no test of their own and fall through to the slow ones. In the
// initial-exec model that pointer is read without a call into the dynamic
// linker, and eight bytes fit the static TLS reserve even when the library
// is loaded late. A plain __thread pointer needs no
// initialisation guard, so the inline paths below read it directly.
#if defined(__ELF__)
#define PAVLSHAPE_TLS_FAST __attribute__((tls_model("initial-exec"), visibility("hidden")))
#else
#define PAVLSHAPE_TLS_FAST
#endif
extern __thread BlockCache* thread_cache PAVLSHAPE_TLS_FAST;

// What ShapeAlloc and ShapeFree do beyond a hit in the cache.
void* alloc_block_slow(std::size_t bytes);
void free_block_slow(void* block);

// Takes the last kept block of class sc, or null when there is none.
inline BlockHeader* take_kept(BlockCache* c, SizeClass sc) {
  if (c->count[sc.index] == 0) return nullptr;
  c->held -= sc.capacity;
  return c->blocks[sc.index][--c->count[sc.index]];
}

// Keeps h for the next request of its class when the bounds allow.
inline bool keep(BlockCache* c, BlockHeader* h) {
  const std::size_t k = h->class_index;
  if (k >= kClasses) return false;
  const std::size_t capacity = kClassCapacity.of[k];
  if (c->held + capacity > kMaxHeld || c->count[k] >= kPerClass) return false;
  c->blocks[k][c->count[k]++] = h;
  c->held += capacity;
  return true;
}

// ShapeAlloc and ShapeFree for the engine's own calls: a hit in the calling
// thread's cache is served inline, without a call, and everything else takes
// the same path as the exported functions. A host that wraps the exported
// symbols (interposing them and forwarding to the library's) therefore sees
// its own calls and the converters' calls of ShapeAlloc and ShapeFree, not
// these; replacing them with another allocator is not supported, since the
// engine reads every block's header inline (capacity_of).
inline void* alloc_block(std::size_t bytes) {
#ifndef PAVLSHAPE_ASAN
  if (bytes <= kMaxBlock) {
    if (BlockHeader* h = take_kept(thread_cache, size_class(bytes))) {
      h->bytes = bytes;
      return reinterpret_cast<unsigned char*>(h) + kBlockHeader;
    }
  }
#endif
  return alloc_block_slow(bytes);
}

inline void free_block(void* block) {
  if (block == nullptr) return;
#ifndef PAVLSHAPE_ASAN
  if (keep(thread_cache, header_of(block))) return;
#endif
  free_block_slow(block);
}

template <class T>
T* alloc_array(std::size_t count) {
  if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) return nullptr;
  return static_cast<T*>(alloc_block(count * sizeof(T)));
}

// Number of whole elements a block holds.
template <class T>
std::size_t capacity_of(const T* block) {
  return block_size(block) / sizeof(T);
}

// Duplicate of a whole block (null for null).
template <class T>
T* duplicate_block(const T* block) {
  if (block == nullptr) return nullptr;
  const std::size_t bytes = block_size(block);
  void* copy = alloc_block(bytes);
  if (copy != nullptr && bytes != 0) std::memcpy(copy, block, bytes);
  return static_cast<T*>(copy);
}

// Keeps *block when it holds `count` elements, otherwise replaces it with a
// new block of `count` (null when memory is exhausted). Contents are not kept.
template <class T>
void reserve(T*& block, std::size_t count) {
  if (block != nullptr && capacity_of(block) >= count) return;
  free_block(block);
  block = alloc_array<T>(count);
}

// Lowers the size a block reports to `bytes` when that is smaller, in
// place: the block keeps its memory, and nothing is copied.
void shrink_block(void* block, std::size_t bytes);

// Releases *block and sets it to null.
template <class T>
void release(T*& block) {
  free_block(block);
  block = nullptr;
}

}  // namespace detail
}  // namespace pavlshape

#endif
