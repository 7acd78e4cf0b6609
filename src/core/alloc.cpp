#include "pavlshape/alloc.h"

#include <cstddef>
#include <cstdlib>
#include <limits>

#include "core/alloc_p.h"

#if defined(__SANITIZE_ADDRESS__)
#define PAVLSHAPE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PAVLSHAPE_ASAN 1
#endif
#endif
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
using Header = pavlshape::detail::BlockHeader;
constexpr std::size_t kHeader = pavlshape::detail::kBlockHeader;

// Each thread keeps a few recently freed blocks per size class, so that a
// render, which frees the arrays of the previous one and asks for arrays of
// the same sizes, is served without the C allocator. The bounds keep what is
// held small.
constexpr std::size_t kMaxBlock = std::size_t{256} << 10;
constexpr std::size_t kMaxHeld = std::size_t{1} << 20;
constexpr std::size_t kPerClass = 8;
// Classes of 64 bytes and below, then four per power of two up to kMaxBlock.
constexpr std::size_t kClasses = 1 + 4 * 12;

struct SizeClass {
  std::size_t index;
  std::size_t capacity;
};

SizeClass size_class(std::size_t bytes) {
  if (bytes <= 64) return SizeClass{0, 64};
  // 2^e < bytes <= 2^(e+1)
  const std::size_t e = 63 - static_cast<std::size_t>(__builtin_clzll(static_cast<unsigned long long>(bytes - 1)));
  const std::size_t m = (bytes - 1 - (std::size_t{1} << e)) >> (e - 2);
  return SizeClass{1 + (e - 6) * 4 + m, (std::size_t{1} << e) + ((m + 1) << (e - 2))};
}

// Trivially destructible, so it stays usable while other thread-exit
// destructors (shapes held in thread_local objects) still free blocks.
struct Cache {
  Header* blocks[kClasses][kPerClass];
  unsigned char count[kClasses];
  std::size_t held;
  bool armed;   // the release at thread exit is registered
  bool closed;  // the thread is exiting: free directly from now on
};
thread_local Cache cache;

// Empties the cache when its thread exits.
struct Release {
  bool armed = false;
  ~Release() {
    for (std::size_t c = 0; c < kClasses; ++c) {
      for (std::size_t i = 0; i < cache.count[c]; ++i) std::free(cache.blocks[c][i]);
      cache.count[c] = 0;
    }
    cache.held = 0;
    cache.closed = true;
  }
};
thread_local Release release_at_exit;

}  // namespace

void* ShapeAlloc(std::size_t bytes) {
  if (bytes > std::numeric_limits<std::size_t>::max() - kHeader) return nullptr;
  Header* h = nullptr;
  if (bytes <= kMaxBlock) {
    const SizeClass sc = size_class(bytes);
    if (cache.count[sc.index] != 0) {
      h = cache.blocks[sc.index][--cache.count[sc.index]];
      cache.held -= sc.capacity;
    } else {
      h = static_cast<Header*>(std::malloc(sc.capacity + kHeader));
      if (h == nullptr) return nullptr;
      h->capacity = sc.capacity;
    }
  } else {
    h = static_cast<Header*>(std::malloc(bytes + kHeader));
    if (h == nullptr) return nullptr;
    h->capacity = bytes;
  }
  h->bytes = bytes;
  void* block = reinterpret_cast<unsigned char*>(h) + kHeader;
  mark_usable(block, bytes, h->capacity);
  return block;
}

void ShapeFree(void* block) {
  if (block == nullptr) return;
  Header* h = header_of(block);
  if (h->capacity <= kMaxBlock && !cache.closed && cache.held + h->capacity <= kMaxHeld) {
    const SizeClass sc = size_class(h->capacity);
    if (cache.count[sc.index] < kPerClass) {
      if (!cache.armed) {
        cache.armed = true;
        release_at_exit.armed = true;
      }
      mark_usable(block, 0, h->capacity);
      cache.blocks[sc.index][cache.count[sc.index]++] = h;
      cache.held += sc.capacity;
      return;
    }
  }
  std::free(h);
}

namespace pavlshape {
namespace detail {

std::size_t cached_bytes() { return cache.held; }

void shrink_block(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  Header* h = header_of(block);
  if (bytes >= h->bytes) return;
  h->bytes = bytes;
  mark_usable(block, bytes, h->capacity);
}

}  // namespace detail
}  // namespace pavlshape
