// Any bytes in: either a document that saves and reloads to the same bytes,
// or a refusal with a one-line message. Anything else aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pavlshape/diagram/diagram.h"

using pavlshape::diagram::Diagram;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string saved;
  try {
    saved = Diagram::FromJson(text).ToJson();
  } catch (const pavlshape::catalog::Error& e) {
    const std::string message = e.what();
    if (message.empty() || message.find('\n') != std::string::npos) {
      std::fprintf(stderr, "refusal without a one-line message: '%s'\n", message.c_str());
      std::abort();
    }
    return 0;
  }
  std::string again;
  try {
    again = Diagram::FromJson(saved).ToJson();
  } catch (const pavlshape::catalog::Error& e) {
    std::fprintf(stderr, "a saved document is refused: %s\n%s", e.what(), saved.c_str());
    std::abort();
  }
  if (again != saved) {
    std::fprintf(stderr, "saving a reloaded document changes it:\n%s\n%s", saved.c_str(), again.c_str());
    std::abort();
  }
  return 0;
}
