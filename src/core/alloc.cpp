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

struct Cache {
  Header* blocks[kClasses][kPerClass];
  unsigned char count[kClasses];
  std::size_t held;
  bool closed;  // the thread is exiting: free directly from now on
};

// What a thread sees once its cache is released: nothing to hand out, and
// every free goes straight to the C allocator. Only ever read.
Cache closed_cache{{}, {}, 0, true};

// Each thread reaches its cache through one pointer, created by its first
// free. In the initial-exec model that pointer is read without a call into
// the dynamic linker on every allocation, and eight bytes fit the static TLS
// reserve even when the library is loaded late. The pointer is never
// destroyed, so the cache stays usable while other thread-exit destructors
// (shapes held in thread_local objects) still free blocks.
#if defined(__ELF__)
#define PAVLSHAPE_TLS_FAST __attribute__((tls_model("initial-exec")))
#else
#define PAVLSHAPE_TLS_FAST
#endif
thread_local Cache* cache PAVLSHAPE_TLS_FAST = nullptr;

// Empties and frees the cache when its thread exits.
struct Release {
  bool armed = false;
  ~Release() {
    Cache* c = cache;
    if (c == nullptr || c == &closed_cache) return;
    for (std::size_t k = 0; k < kClasses; ++k) {
      for (std::size_t i = 0; i < c->count[k]; ++i) std::free(c->blocks[k][i]);
    }
    cache = &closed_cache;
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
  cache = c;
  return c;
}

}  // namespace

void* ShapeAlloc(std::size_t bytes) {
  if (bytes > std::numeric_limits<std::size_t>::max() - kHeader) return nullptr;
  Header* h = nullptr;
  if (bytes <= kMaxBlock) {
    const SizeClass sc = size_class(bytes);
    Cache* c = cache;
    if (c != nullptr && c->count[sc.index] != 0) {
      h = c->blocks[sc.index][--c->count[sc.index]];
      c->held -= sc.capacity;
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
  if (h->capacity <= kMaxBlock) {
    Cache* c = cache;
    if (c == nullptr) c = open_cache();
    if (!c->closed && c->held + h->capacity <= kMaxHeld) {
      const SizeClass sc = size_class(h->capacity);
      if (c->count[sc.index] < kPerClass) {
        mark_usable(block, 0, h->capacity);
        c->blocks[sc.index][c->count[sc.index]++] = h;
        c->held += sc.capacity;
        return;
      }
    }
  }
  std::free(h);
}

namespace pavlshape {
namespace detail {

std::size_t cached_bytes() { return cache != nullptr ? cache->held : 0; }

void shrink_block(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  Header* h = header_of(block);
  if (bytes >= h->bytes) return;
  h->bytes = bytes;
  mark_usable(block, bytes, h->capacity);
}

}  // namespace detail
}  // namespace pavlshape
