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
//
// The library calls its own allocator directly, not through these two
// exported symbols: a wrapper interposed on them sees the blocks a host's
// converters allocate and the blocks the host frees, but not the library's
// own traffic, so it cannot pair every allocation with its free. Replacing
// the allocator is not supported, since the library reads the header of
// every block it is given.
PAVLSHAPE_API void ShapeFree(void* block);

#endif
