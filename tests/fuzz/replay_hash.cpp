// Replays fuzz inputs (files, or directories of them, in file-name order) and
// prints, for each, one hash of everything it made the library publish, then
// the hash of all of them. Builds that compute the same results print the
// same lines; the first line that differs names the first input that differs.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_target.h"

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path arg(argv[i]);
    if (std::filesystem::is_directory(arg)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(arg)) {
        if (e.is_regular_file()) files.push_back(e.path());
      }
    } else {
      files.push_back(arg);
    }
  }
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
  Hasher all;
  for (const std::filesystem::path& path : files) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
      return 1;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Hasher one;
    fuzz_published = &one;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    fuzz_published = nullptr;
    std::printf("%016" PRIx64 " %s\n", one.value(), path.filename().string().c_str());
    all.add(one.value());
  }
  std::printf("replay hash: %016" PRIx64 " over %zu inputs\n", all.value(), files.size());
  return files.empty() ? 1 : 0;
}
