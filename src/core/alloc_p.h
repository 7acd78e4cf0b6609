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

// Every block starts with its capacity and the size last requested for it,
// padded to the strictest alignment.
struct BlockHeader {
  std::size_t capacity;
  std::size_t bytes;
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

template <class T>
T* alloc_array(std::size_t count) {
  if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) return nullptr;
  return static_cast<T*>(ShapeAlloc(count * sizeof(T)));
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
  void* copy = ShapeAlloc(bytes);
  if (copy != nullptr && bytes != 0) std::memcpy(copy, block, bytes);
  return static_cast<T*>(copy);
}

// Keeps *block when it holds `count` elements, otherwise replaces it with a
// new block of `count` (null when memory is exhausted). Contents are not kept.
template <class T>
void reserve(T*& block, std::size_t count) {
  if (block != nullptr && capacity_of(block) >= count) return;
  ShapeFree(block);
  block = alloc_array<T>(count);
}

// Lowers the size a block reports to `bytes` when that is smaller, in
// place: the block keeps its memory, and nothing is copied.
void shrink_block(void* block, std::size_t bytes);

// Bytes the calling thread holds for reuse in freed blocks.
std::size_t cached_bytes();

// Releases *block and sets it to null.
template <class T>
void release(T*& block) {
  ShapeFree(block);
  block = nullptr;
}

}  // namespace detail
}  // namespace pavlshape

#endif
