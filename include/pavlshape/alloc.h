// The library's allocator. Every array a converter, kernel or free function
// hands out comes from ShapeAlloc and must go back through ShapeFree; hosts
// that derive shapes of their own allocate their converter output with it.
#ifndef PAVLSHAPE_ALLOC_H
#define PAVLSHAPE_ALLOC_H

#include <cstddef>

#include "pavlshape/export.h"

// Returns a block of at least `bytes` bytes, suitably aligned for any type,
// or null when memory is exhausted. A request of 0 bytes yields a valid block.
PAVLSHAPE_API void* ShapeAlloc(std::size_t bytes);

// Releases a block from ShapeAlloc; null is ignored. A block may be freed on
// any thread. Each thread keeps up to 1 MiB of freed blocks of up to 256 KiB
// for its next requests, so that steady renders never reach the C
// allocator; what it keeps is released when the thread exits.
PAVLSHAPE_API void ShapeFree(void* block);

#endif
