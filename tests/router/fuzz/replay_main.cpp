// Runs the router fuzz target on saved inputs (files in the folders given)
// and on a fixed set of generated ones, so that every build tests it.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  std::size_t runs = 0;
  for (int a = 1; a < argc; ++a) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(argv[a], ec)) {
      std::ifstream file(entry.path(), std::ios::binary);
      const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++runs;
    }
  }
  pavlshape::router::testing::Lcg rng(2027);
  for (int i = 0; i < 500; ++i) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(rng.Range(8, 200)));
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(rng.Next());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    ++runs;
  }
  std::printf("router fuzz replay: %zu inputs, no finding\n", runs);
  return 0;
}
