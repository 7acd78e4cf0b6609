// Shortest decimal text of a float or double that reads back as the same
// value, in the form std::to_chars gives without a format: fixed or
// scientific, whichever is shorter, fixed on a tie. Standard libraries
// without floating-point to_chars (the WebAssembly build's libc++) get a
// portable version built on printf and strtod, so the tool's JSON and the
// module's read the same everywhere.
#ifndef PAVLSHAPE_CATALOG_TEXT_P_H
#define PAVLSHAPE_CATALOG_TEXT_P_H

#include <charconv>
#include <string>

namespace pavlshape::catalog::detail {

std::string PortableShortestText(float value);
std::string PortableShortestText(double value);

template <class T>
std::string ShortestText(T value) {
#if defined(__cpp_lib_to_chars)
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
#else
  return PortableShortestText(value);
#endif
}

}  // namespace pavlshape::catalog::detail

#endif
