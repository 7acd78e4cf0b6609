// Building blocks of the per-family catalogue tables. Each table lists every
// class of its family header; a class the engine does not declare yet (its
// family has not landed) is left out and reported by MissingClasses().
#ifndef PAVLSHAPE_CATALOG_TABLE_P_H
#define PAVLSHAPE_CATALOG_TABLE_P_H

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "pavlshape/catalog/catalog.h"

namespace pavlshape::catalog::detail {

struct Table {
  std::vector<Entry> entries;
  std::vector<std::string> missing;
};

// True once the class is defined, false while only our forward declaration
// exists. Evaluated after the family header, so it is stable in each table.
template <class T, class = void>
struct IsComplete : std::false_type {};
template <class T>
struct IsComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};

// A family lands whole: a table whose header declares some of its classes
// but not all has a misspelt or renamed class.
template <class... T>
constexpr bool AllOrNone() {
  return (IsComplete<T>::value && ...) || (!IsComplete<T>::value && ...);
}

// The same class with the curve-mode bit cleared after construction, so the
// engine's own render builds the straight node list from the straight
// converter. It adds no state and overrides nothing.
template <class T>
class StraightShape final : public T {
 public:
  template <class... A>
  explicit StraightShape(A... args) : T(args...) {
    this->set_curve_mode(false);
  }
};

template <class T, Construct C, std::int32_t V>
std::unique_ptr<CLiveShape> Make(bool straight) {
  if constexpr (C == Construct::kDefault) {
    if (straight) return std::make_unique<StraightShape<T>>();
    return std::make_unique<T>();
  } else {
    const auto type = CLiveShape::SHAPETYPE(V);
    if (straight) return std::make_unique<StraightShape<T>>(type);
    return std::make_unique<T>(type);
  }
}

// A copy through the class's own copy constructor, straight form kept.
template <class T>
std::unique_ptr<CLiveShape> Copy(const CLiveShape& from) {
  if (const auto* straight = dynamic_cast<const StraightShape<T>*>(&from)) {
    return std::make_unique<StraightShape<T>>(*straight);
  }
  return std::make_unique<T>(static_cast<const T&>(from));
}

template <class T, Construct C, std::int32_t V>
void Add(Table& table, const char* class_name, const char* name, const char* family, const char* note = "") {
  if constexpr (IsComplete<T>::value) {
    table.entries.push_back(Entry{V, class_name, name, family, C, note, &Make<T, C, V>, &Copy<T>});
  } else {
    table.missing.emplace_back(class_name);
  }
}

#define PAVLSHAPE_ROW(cls, construct, value, ...) Add<cls, Construct::construct, value>(table, #cls, __VA_ARGS__)

void AddLiveShape(Table& table);
void AddFixedPolygons(Table& table);
void AddAdjustablePolygons(Table& table);
void AddCross(Table& table);
void AddCan(Table& table);
void AddCube(Table& table);
void AddExplosions(Table& table);
void AddArrows(Table& table);
void AddArrowsTwo(Table& table);
void AddArrowCallouts(Table& table);
void AddArrowsPentagon(Table& table);
void AddCallouts(Table& table);
void AddCalloutRect(Table& table);
void AddCalloutOval(Table& table);
void AddCalloutCloud(Table& table);
void AddStars(Table& table);
void AddDonut(Table& table);
void AddBlockArc(Table& table);
void AddRibbons(Table& table);
void AddWave(Table& table);
void AddFlowchart(Table& table);
void AddFlowchartMulti(Table& table);
void AddFlowchartCurves(Table& table);
void AddConnectors(Table& table);

}  // namespace pavlshape::catalog::detail

#endif
