// Every shape class a host can construct, with a factory, a copy and an
// assignment, so that the fuzzer, the determinism hash and the extreme-input
// table all walk the same list. The rows are the catalogue's own list
// (src/catalog/shape_list_p.h), with the framework bases added.
#ifndef PAVLSHAPE_TESTS_SHAPES_REGISTRY_H
#define PAVLSHAPE_TESTS_SHAPES_REGISTRY_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pavlshape/pavlshape.h"

struct ShapeEntry {
  const char* name;
  std::int32_t type;  // the value the factory's constructor gives the shape
  CLiveShape* (*make)();
  // Both take shapes made by this entry's own factory.
  CLiveShape* (*copy)(const CLiveShape& source);
  void (*assign)(CLiveShape& target, const CLiveShape& source);
};

// Every registered class, family by family, in a fixed order.
const std::vector<ShapeEntry>& all_shapes();

#endif
