#include "pavlshape/alloc.h"

#include <cstddef>
#include <cstdlib>
#include <limits>

#include "core/alloc_p.h"

namespace {

// Every block starts with its capacity and the size last requested for it,
// padded to the strictest alignment.
struct Header {
  std::size_t capacity;
  std::size_t bytes;
};
constexpr std::size_t kHeader = alignof(std::max_align_t) > sizeof(Header) ? alignof(std::max_align_t) : sizeof(Header);

Header* header_of(const void* block) {
  return reinterpret_cast<Header*>(const_cast<unsigned char*>(static_cast<const unsigned char*>(block)) - kHeader);
}

// Each thread keeps a few recently freed blocks, so that a render, which
// frees the arrays of the previous one and asks for arrays of the same sizes,
// is served without the C allocator. The bounds keep what is held small.
constexpr std::size_t kSlots = 32;
constexpr std::size_t kMaxBlock = std::size_t{256} << 10;
constexpr std::size_t kMaxHeld = std::size_t{1} << 20;

// Trivially destructible, so it stays usable while other thread-exit
// destructors (shapes held in thread_local objects) still free blocks.
struct Cache {
  Header* blocks[kSlots];  // oldest first
  std::size_t count;
  std::size_t held;
  bool closed;  // the thread is exiting: free directly from now on
};
thread_local Cache cache;

void drop(Header* h) {
  cache.held -= h->capacity;
  std::free(h);
}

// Empties the cache when its thread exits.
struct Release {
  bool armed = false;
  ~Release() {
    for (std::size_t i = 0; i < cache.count; ++i) std::free(cache.blocks[i]);
    cache.count = 0;
    cache.held = 0;
    cache.closed = true;
  }
};
thread_local Release release_at_exit;

// A cached block serves a request when it is large enough without wasting
// more than half of itself (small blocks serve any small request).
bool fits(std::size_t capacity, std::size_t bytes) {
  return capacity >= bytes && (capacity <= 256 || capacity - bytes <= capacity / 2);
}

Header* take_cached(std::size_t bytes) {
  std::size_t best = cache.count;
  for (std::size_t i = 0; i < cache.count; ++i) {
    const std::size_t c = cache.blocks[i]->capacity;
    if (fits(c, bytes) && (best == cache.count || c < cache.blocks[best]->capacity)) best = i;
  }
  if (best == cache.count) return nullptr;
  Header* h = cache.blocks[best];
  for (std::size_t i = best + 1; i < cache.count; ++i) cache.blocks[i - 1] = cache.blocks[i];
  --cache.count;
  cache.held -= h->capacity;
  return h;
}

// Sizes are rounded up a little so that a block can serve the slightly
// larger request the next drag may make.
std::size_t rounded(std::size_t bytes) {
  if (bytes > kMaxBlock) return bytes;
  const std::size_t extra = bytes + bytes / 8 + 63;
  return extra - extra % 64;
}

}  // namespace

void* ShapeAlloc(std::size_t bytes) {
  if (bytes > std::numeric_limits<std::size_t>::max() - kHeader) return nullptr;
  Header* h = cache.closed ? nullptr : take_cached(bytes);
  if (h == nullptr) {
    const std::size_t capacity = rounded(bytes);
    h = static_cast<Header*>(std::malloc(capacity + kHeader));
    if (h == nullptr) return nullptr;
    h->capacity = capacity;
  }
  h->bytes = bytes;
  return reinterpret_cast<unsigned char*>(h) + kHeader;
}

void ShapeFree(void* block) {
  if (block == nullptr) return;
  Header* h = header_of(block);
  if (cache.closed || h->capacity > kMaxBlock) {
    std::free(h);
    return;
  }
  release_at_exit.armed = true;
  while (cache.count != 0 && (cache.count == kSlots || cache.held + h->capacity > kMaxHeld)) {
    drop(cache.blocks[0]);
    for (std::size_t i = 1; i < cache.count; ++i) cache.blocks[i - 1] = cache.blocks[i];
    --cache.count;
  }
  cache.blocks[cache.count++] = h;
  cache.held += h->capacity;
}

namespace pavlshape {
namespace detail {

std::size_t block_size(const void* block) {
  if (block == nullptr) return 0;
  return header_of(block)->bytes;
}

std::size_t cached_bytes() { return cache.held; }

}  // namespace detail
}  // namespace pavlshape
