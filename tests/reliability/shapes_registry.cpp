#include "shapes_registry.h"

#include <map>
#include <string>

namespace {

enum class Construct { kDefault, kWithType };

template <class T, Construct C, std::int32_t V>
CLiveShape* make() {
  if constexpr (C == Construct::kDefault) {
    return new T();
  } else {
    return new T(CLiveShape::SHAPETYPE(V));
  }
}

// The cast is unchecked, so the source must really be a T; a shape of an unrelated class here is
// undefined behaviour. No type value is passed in, so whatever the copy reports comes from T's
// copy constructor. The caller owns the result.
template <class T>
CLiveShape* copy_of(const CLiveShape& source) {
  return new T(static_cast<const T&>(source));
}

// Both arguments must be T objects, since neither cast is checked at run time.
template <class T>
void assign_to(CLiveShape& target, const CLiveShape& source) {
  // The cast on the left selects T's own assignment operator; through a plain CLiveShape reference
  // the call would resolve to the one declared for the base.
  static_cast<T&>(target) = static_cast<const T&>(source);
}

struct Row {
  const char* class_name;
  ShapeEntry entry;  // without its name
};

template <class T, Construct C, std::int32_t V>
Row row(const char* class_name) {
  return Row{class_name, ShapeEntry{nullptr, V, &make<T, C, V>, &copy_of<T>, &assign_to<T>}};
}

// Every row the tests walk, in the list's order: the catalogue's entries and
// the constructions only the tests make, without the catalogue's other type
// values.
const std::vector<Row>& rows() {
  static const std::vector<Row> all = {
#define PAVLSHAPE_SHAPE(cls, construct, type, name, family, note) row<cls, Construct::construct, type>(#cls),
#define PAVLSHAPE_TESTED(cls, construct, type) row<cls, Construct::construct, type>(#cls),
#define PAVLSHAPE_OFFERED(cls, construct, type, name, family, note)
#include "catalog/shape_list_p.h"
  };
  return all;
}

// An entry is named after its class, with "_<type>" added when the class is
// walked under more than one type value; the golden file is keyed by these.
std::vector<std::string> names() {
  std::map<std::string, int> uses;
  for (const Row& r : rows()) ++uses[r.class_name];
  std::vector<std::string> out;
  for (const Row& r : rows()) {
    std::string name = r.class_name;
    if (uses[name] > 1) name += "_" + std::to_string(r.entry.type);
    out.push_back(name);
  }
  return out;
}

std::vector<ShapeEntry> build() {
  static const std::vector<std::string> kept = names();
  std::vector<ShapeEntry> all;
  for (std::size_t i = 0; i < rows().size(); ++i) {
    all.push_back(rows()[i].entry);
    all.back().name = kept[i].c_str();
  }
  return all;
}

}  // namespace

// The reference stays good until the program's static objects are destroyed, and the list never
// changes after it is built, so threads may read it together and keep indices or entry addresses.
const std::vector<ShapeEntry>& all_shapes() {
  // A local static is built on the first call, and the language makes other threads that arrive
  // meanwhile wait for it. Later calls skip build().
  static const std::vector<ShapeEntry> shapes = build();
  return shapes;
}
