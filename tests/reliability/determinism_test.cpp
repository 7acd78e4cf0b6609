// The outline of every shape on a fixed grid of inputs, hashed and compared
// with the golden values kept next to this file. The golden file holds one
// hash per class, so a mismatch names the class; set PAVLSHAPE_UPDATE_GOLDEN=1
// to rewrite it on purpose (when a shape family lands or a result changes by
// design).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "probe.h"
#include "shapes_registry.h"

namespace {

std::string hex(std::uint64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
  return buf;
}

std::map<std::string, std::string> read_golden(const char* path, std::string* total) {
  std::map<std::string, std::string> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    std::string value;
    fields >> name >> value;
    if (name == "total") {
      *total = value;
    } else {
      out[name] = value;
    }
  }
  return out;
}

TEST(Determinism, EveryShapeMatchesItsGoldenHash) {
  std::vector<std::string> problems;
  Hasher total;
  std::map<std::string, std::string> computed;
  std::ostringstream file;
  file << "# Determinism hash of every constructible shape class: name, hash.\n"
          "# Regenerate on purpose with PAVLSHAPE_UPDATE_GOLDEN=1.\n";
  for (const ShapeEntry& e : all_shapes()) {
    const std::uint64_t v = grid_hash(e, &problems);
    total.add(v);
    computed[e.name] = hex(v);
    file << e.name << ' ' << hex(v) << '\n';
  }
  file << "total " << hex(total.value()) << '\n';
  std::printf("determinism hash: %s (%zu classes)\n", hex(total.value()).c_str(), all_shapes().size());

  for (const std::string& p : problems) ADD_FAILURE() << p;

  const char* update = std::getenv("PAVLSHAPE_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(PAVLSHAPE_GOLDEN_FILE);
    out << file.str();
    ASSERT_TRUE(out.good()) << "cannot write " << PAVLSHAPE_GOLDEN_FILE;
    std::printf("golden file rewritten: %s\n", PAVLSHAPE_GOLDEN_FILE);
    return;
  }

  std::string golden_total;
  const std::map<std::string, std::string> golden = read_golden(PAVLSHAPE_GOLDEN_FILE, &golden_total);
  ASSERT_FALSE(golden.empty()) << "no golden values in " << PAVLSHAPE_GOLDEN_FILE
                               << "; run once with PAVLSHAPE_UPDATE_GOLDEN=1";
  for (const auto& [name, value] : computed) {
    const auto it = golden.find(name);
    if (it == golden.end()) {
      ADD_FAILURE() << name << " has no golden hash (a new class? regenerate with PAVLSHAPE_UPDATE_GOLDEN=1)";
    } else {
      EXPECT_EQ(it->second, value) << name << " renders differently from its golden hash";
    }
  }
  for (const auto& [name, value] : golden) {
    EXPECT_TRUE(computed.count(name) != 0) << name << " is in the golden file but not registered";
  }
  EXPECT_EQ(golden_total, hex(total.value()));
}

// The golden file is keyed by name, and the hash takes each row's type
// value: every name is unique, and every object carries its row's value
// (for a default-constructed class, the one its constructor sets).
TEST(Determinism, RegistryNamesAreUniqueAndTypesAreTheObjects) {
  std::map<std::string, int> seen;
  for (const ShapeEntry& e : all_shapes()) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(++seen[e.name], 1);
    const std::unique_ptr<CLiveShape> s(e.make());
    EXPECT_EQ(static_cast<std::int32_t>(s->GetShapeType()), e.type);
  }
}

}  // namespace
