// Counts the C allocator's calls by defining malloc and its relatives in the
// executable, which takes them over for every library it loads (operator new
// included, since it calls malloc). Include it in one file of a binary only;
// it cannot be combined with a sanitizer's own allocator.
#ifndef PAVLSHAPE_TESTS_MALLOC_COUNT_H
#define PAVLSHAPE_TESTS_MALLOC_COUNT_H

#include <malloc.h>

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t bytes);
void* __libc_calloc(std::size_t count, std::size_t bytes);
void* __libc_realloc(void* block, std::size_t bytes);
void* __libc_memalign(std::size_t alignment, std::size_t bytes);
void __libc_free(void* block);
}

namespace malloc_count {

struct Counts {
  long allocs;  // malloc, calloc, realloc and the aligned forms
  long frees;
  long bytes;  // bytes requested
};

inline std::atomic<long> allocs{0};
inline std::atomic<long> frees{0};
inline std::atomic<long> bytes{0};
inline std::atomic<long> live{0};  // usable bytes of every block now held

inline Counts now() { return Counts{allocs.load(), frees.load(), bytes.load()}; }
inline Counts since(const Counts& start) {
  const Counts end = now();
  return Counts{end.allocs - start.allocs, end.frees - start.frees, end.bytes - start.bytes};
}

inline void* noted(void* block, std::size_t requested) {
  if (block != nullptr) {
    allocs.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(static_cast<long>(requested), std::memory_order_relaxed);
    live.fetch_add(static_cast<long>(malloc_usable_size(block)), std::memory_order_relaxed);
  }
  return block;
}

inline void forget(void* block) {
  if (block == nullptr) return;
  frees.fetch_add(1, std::memory_order_relaxed);
  live.fetch_sub(static_cast<long>(malloc_usable_size(block)), std::memory_order_relaxed);
}

}  // namespace malloc_count

extern "C" {
void* malloc(std::size_t bytes) noexcept { return malloc_count::noted(__libc_malloc(bytes), bytes); }
void* calloc(std::size_t count, std::size_t bytes) noexcept {
  return malloc_count::noted(__libc_calloc(count, bytes), count * bytes);
}
void* realloc(void* block, std::size_t bytes) noexcept {
  malloc_count::forget(block);
  return malloc_count::noted(__libc_realloc(block, bytes), bytes);
}
void* aligned_alloc(std::size_t alignment, std::size_t bytes) noexcept {
  return malloc_count::noted(__libc_memalign(alignment, bytes), bytes);
}
void* memalign(std::size_t alignment, std::size_t bytes) noexcept {
  return malloc_count::noted(__libc_memalign(alignment, bytes), bytes);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t bytes) noexcept {
  void* block = malloc_count::noted(__libc_memalign(alignment, bytes), bytes);
  if (block == nullptr) return 12;  // ENOMEM
  *out = block;
  return 0;
}
void free(void* block) noexcept {
  malloc_count::forget(block);
  __libc_free(block);
}
}

#endif
