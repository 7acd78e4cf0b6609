// The entry of the shape fuzz target, for the drivers that replay inputs.
#ifndef PAVLSHAPE_TESTS_FUZZ_TARGET_H
#define PAVLSHAPE_TESTS_FUZZ_TARGET_H

#include <cstddef>
#include <cstdint>

#include "probe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// When set, each run adds to it everything the input made the library
// publish: the hash of every check of a shape, the answer of every call, the
// output of every free function.
extern Hasher* fuzz_published;

#endif
