#include "pavlshape/alloc.h"

#include <cstddef>
#include <cstdlib>
#include <limits>

#include "core/alloc_p.h"

namespace {

// The header keeps the requested size and preserves the strictest alignment.
constexpr std::size_t kHeader = alignof(std::max_align_t) > sizeof(std::size_t) ? alignof(std::max_align_t)
                                                                                : sizeof(std::size_t);

}  // namespace

void* ShapeAlloc(std::size_t bytes) {
  if (bytes > std::numeric_limits<std::size_t>::max() - kHeader) return nullptr;
  void* raw = std::malloc(bytes + kHeader);
  if (raw == nullptr) return nullptr;
  *static_cast<std::size_t*>(raw) = bytes;
  return static_cast<unsigned char*>(raw) + kHeader;
}

void ShapeFree(void* block) {
  if (block == nullptr) return;
  std::free(static_cast<unsigned char*>(block) - kHeader);
}

namespace pavlshape {
namespace detail {

std::size_t block_size(const void* block) {
  if (block == nullptr) return 0;
  return *reinterpret_cast<const std::size_t*>(static_cast<const unsigned char*>(block) - kHeader);
}

}  // namespace detail
}  // namespace pavlshape
