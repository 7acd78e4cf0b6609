// The determinism hash alone, without the test framework, for builds that
// have none (the WebAssembly one): prints the same line as determinism_test.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "probe.h"
#include "shapes_registry.h"

int main() {
  std::vector<std::string> problems;
  Hasher total;
  for (const ShapeEntry& e : all_shapes()) total.add(grid_hash(e, &problems));
  std::printf("determinism hash: %016" PRIx64 " (%zu classes)\n", total.value(), all_shapes().size());
  for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
  return problems.empty() ? 0 : 1;
}
