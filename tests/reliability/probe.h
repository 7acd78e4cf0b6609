// Reading every published array of a shape, checking that the counts agree
// with one another, and hashing what was read.
#ifndef PAVLSHAPE_TESTS_PROBE_H
#define PAVLSHAPE_TESTS_PROBE_H

#include <cstdint>
#include <string>
#include <vector>

#include "pavlshape/pavlshape.h"
#include "shapes_registry.h"

// 64-bit FNV-1a over the little-endian bytes of what is added.
class Hasher {
 public:
  void add(std::uint32_t v);
  void add(std::int32_t v) { add(static_cast<std::uint32_t>(v)); }
  void add(std::uint64_t v);
  // Every NaN hashes alike: the payload is not part of the result.
  void add(float v);
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

// Reads every array and value a host can read from `s` (outline, subpaths,
// glyphs, container, percents, glyph percents, and both converters' output),
// reading every element so that a count larger than its array shows under the
// sanitizers. Adds all of it to `all` when given, and to `state` all but what
// follows the order of earlier calls rather than the state: the percent
// bounds (linked to other percents) and the subpath attribute bits (some
// converters keep the attributes of an earlier conversion). Returns the
// inconsistencies found between counts and arrays, empty when there are none.
// Without `converters` it leaves out the converters' output, the dearest part.
std::vector<std::string> probe(CLiveShape& s, Hasher* all, Hasher* state = nullptr, bool converters = true);

// The converters' part of probe(): what probe(s, all, state, false) leaves
// out, added in the same order, its inconsistencies appended to `problems`.
void probe_converters(CLiveShape& s, Hasher* all, Hasher* state, std::vector<std::string>* problems);

// The fixed grid of the determinism hash run on one class: rectangles
// (mirrored, degenerate, large), flip honour on and off, every percent setter
// and glyph percent, drags over and beyond the rectangle, copies and
// assignment. Returns the hash of everything read; appends inconsistencies.
std::uint64_t grid_hash(const ShapeEntry& entry, std::vector<std::string>* problems);

#endif
