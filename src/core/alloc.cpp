#include "pavlshape/alloc.h"

#include <cstddef>
#include <cstdlib>
#include <limits>

#include "core/alloc_p.h"

#ifdef PAVLSHAPE_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Under AddressSanitizer a kept block is unusable until it is handed out
// again, and the part of a block beyond the request stays unusable, so stale
// pointers and overruns are still reported.
void mark_usable(void* block, std::size_t bytes, std::size_t capacity) {
#ifdef PAVLSHAPE_ASAN
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
  ASAN_POISON_MEMORY_REGION(static_cast<unsigned char*>(block) + bytes, capacity - bytes);
#else
  static_cast<void>(block);
  static_cast<void>(bytes);
  static_cast<void>(capacity);
#endif
}

using pavlshape::detail::header_of;
using pavlshape::detail::kClassCapacity;
using pavlshape::detail::kClasses;
using pavlshape::detail::kMaxBlock;
using pavlshape::detail::kMaxHeld;
using pavlshape::detail::kNoClass;
using pavlshape::detail::size_class;
using pavlshape::detail::SizeClass;
using pavlshape::detail::thread_cache;
using Cache = pavlshape::detail::BlockCache;
using Header = pavlshape::detail::BlockHeader;
constexpr std::size_t kHeader = pavlshape::detail::kBlockHeader;

// What a thread sees before its first free (unopened) and once its cache is
// released (closed): nothing to hand out and no room to keep, so every
// request and free takes the slow path. Only ever read.
Cache unopened_cache{{}, {}, kMaxHeld};
Cache closed_cache{{}, {}, kMaxHeld};

bool holds_blocks(const Cache* c) { return c != &unopened_cache && c != &closed_cache; }

// Empties and frees the cache when its thread exits.
struct Release {
  bool armed = false;
  ~Release() {
    Cache* c = thread_cache;
    if (!holds_blocks(c)) return;
    for (std::size_t k = 0; k < kClasses; ++k) {
      for (std::size_t i = 0; i < c->count[k]; ++i) std::free(c->blocks[k][i]);
    }
    thread_cache = &closed_cache;
    std::free(c);
  }
};
thread_local Release release_at_exit;

// The calling thread's cache, created on first use; the closed one when it
// cannot be had.
Cache* open_cache() {
  Cache* c = static_cast<Cache*>(std::calloc(1, sizeof(Cache)));
  if (c == nullptr) return &closed_cache;
  release_at_exit.armed = true;
  thread_cache = c;
  return c;
}

}  // namespace

namespace pavlshape {
namespace detail {

// Never destroyed, so the cache stays usable while other thread-exit
// destructors (shapes held in thread_local objects) still free blocks.
__thread BlockCache* thread_cache = &unopened_cache;

void* alloc_block_slow(std::size_t bytes) {
  if (bytes > std::numeric_limits<std::size_t>::max() - kHeader) return nullptr;
  Header* h = nullptr;
  std::size_t capacity = bytes;
  if (bytes <= kMaxBlock) {
    const SizeClass sc = size_class(bytes);
    h = take_kept(thread_cache, sc);
    if (h == nullptr) {
      h = static_cast<Header*>(std::malloc(sc.capacity + kHeader));
      if (h == nullptr) return nullptr;
      h->class_index = sc.index;
    }
    capacity = sc.capacity;
  } else {
    h = static_cast<Header*>(std::malloc(bytes + kHeader));
    if (h == nullptr) return nullptr;
    h->class_index = kNoClass;
  }
  h->bytes = bytes;
  void* block = reinterpret_cast<unsigned char*>(h) + kHeader;
  mark_usable(block, bytes, capacity);
  return block;
}

void free_block_slow(void* block) {
  if (block == nullptr) return;
  Header* h = header_of(block);
  if (h->class_index != kNoClass && thread_cache == &unopened_cache) open_cache();
  if (keep(thread_cache, h)) {
    mark_usable(block, 0, kClassCapacity.of[h->class_index]);
    return;
  }
  std::free(h);
}

void shrink_block(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  Header* h = header_of(block);
  if (bytes >= h->bytes) return;
  // Beyond the old size the block is already off limits.
  mark_usable(block, bytes, h->bytes);
  h->bytes = bytes;
}

}  // namespace detail
}  // namespace pavlshape

void* ShapeAlloc(std::size_t bytes) { return pavlshape::detail::alloc_block(bytes); }

void ShapeFree(void* block) { pavlshape::detail::free_block(block); }
