#include "shapes_registry.h"

namespace {

template <class T>
CLiveShape* make_default() {
  return new T();
}

template <class T, std::int32_t V>
CLiveShape* make_typed() {
  return new T(CLiveShape::SHAPETYPE(V));
}

template <class T>
CLiveShape* copy_of(const CLiveShape& source) {
  return new T(static_cast<const T&>(source));
}

template <class T>
void assign_to(CLiveShape& target, const CLiveShape& source) {
  static_cast<T&>(target) = static_cast<const T&>(source);
}

// A class whose default constructor fixes the type value.
template <class T>
ShapeEntry fixed(const char* name, std::int32_t type) {
  return ShapeEntry{name, type, &make_default<T>, &copy_of<T>, &assign_to<T>};
}

// A class whose constructor takes the type value from the host.
template <class T, std::int32_t V>
ShapeEntry typed(const char* name) {
  return ShapeEntry{name, V, &make_typed<T, V>, &copy_of<T>, &assign_to<T>};
}

// live_shape.h, smart.h: the root and the framework bases are constructible
// too (a host may use them as plain rectangles).
std::vector<ShapeEntry> core_shapes() {
  return {
      fixed<CLiveShape>("CLiveShape", 0),
      typed<CShapeSmart, 0>("CShapeSmart"),
      typed<CShapeSmart1Glyph, 0>("CShapeSmart1Glyph"),
      typed<CShapeSmart2Glyph, 0>("CShapeSmart2Glyph"),
  };
}

// can.h
std::vector<ShapeEntry> can_shapes() {
  return {
      fixed<CShapeCan>("CShapeCan", 5),
      fixed<CShapeSmileyFace>("CShapeSmileyFace", 9),
      fixed<CShapeFlowMagneticDisk>("CShapeFlowMagneticDisk", 61),
  };
}

// cube.h
std::vector<ShapeEntry> cube_shapes() {
  return {
      fixed<CShapeCube>("CShapeCube", 6),
      fixed<CShapeFoldedCorner>("CShapeFoldedCorner", 8),
      typed<CShapeAction, 0>("CShapeAction"),
      fixed<CShapeBevel>("CShapeBevel", 7),
  };
}

// explosions.h
std::vector<ShapeEntry> explosion_shapes() {
  return {
      fixed<CShapeLightning>("CShapeLightning", 109),
      fixed<CShapeExplosion1>("CShapeExplosion1", 110),
      fixed<CShapeExplosion2>("CShapeExplosion2", 111),
  };
}

// arrows.h
std::vector<ShapeEntry> arrow_shapes() {
  return {
      typed<CShapeArrow, 15>("CShapeArrow"),
      fixed<CShapeArrowRight>("CShapeArrowRight", 15),
      fixed<CShapeArrowLeft>("CShapeArrowLeft", 16),
      fixed<CShapeArrowUp>("CShapeArrowUp", 17),
      fixed<CShapeArrowDown>("CShapeArrowDown", 18),
      fixed<CShapeArrowLeftRight>("CShapeArrowLeftRight", 19),
      fixed<CShapeArrowUpDown>("CShapeArrowUpDown", 20),
      fixed<CShapeArrowStripedRight>("CShapeArrowStripedRight", 25),
      fixed<CShapeArrowNotchedRight>("CShapeArrowNotchedRight", 26),
  };
}

// arrows_two.h
std::vector<ShapeEntry> arrow_two_shapes() {
  return {
      fixed<CShapeArrowQuad>("CShapeArrowQuad", 21),
      fixed<CShapeArrowLeftRightUp>("CShapeArrowLeftRightUp", 22),
      fixed<CShapeArrowLeftUp>("CShapeArrowLeftUp", 23),
      fixed<CShapeArrowBentUp>("CShapeArrowBentUp", 24),
  };
}

// arrow_callouts.h
std::vector<ShapeEntry> arrow_callout_shapes() {
  return {
      typed<CShapeArrowCallout, 29>("CShapeArrowCallout"),
      fixed<CShapeArrowCalloutRight>("CShapeArrowCalloutRight", 29),
      fixed<CShapeArrowCalloutLeft>("CShapeArrowCalloutLeft", 30),
      fixed<CShapeArrowCalloutUp>("CShapeArrowCalloutUp", 31),
      fixed<CShapeArrowCalloutDown>("CShapeArrowCalloutDown", 32),
      fixed<CShapeArrowCalloutLeftRight>("CShapeArrowCalloutLeftRight", 33),
      fixed<CShapeArrowCalloutUpDown>("CShapeArrowCalloutUpDown", 34),
      fixed<CShapeArrowCalloutQuad>("CShapeArrowCalloutQuad", 35),
  };
}

// arrows_pentagon.h
std::vector<ShapeEntry> arrow_pentagon_shapes() {
  return {
      fixed<CShapeArrowPentagon>("CShapeArrowPentagon", 27),
      fixed<CShapeArrowChevron>("CShapeArrowChevron", 28),
  };
}

std::vector<ShapeEntry> build() {
  std::vector<ShapeEntry> all;
  for (auto family : {core_shapes, can_shapes, cube_shapes, explosion_shapes, arrow_shapes, arrow_two_shapes,
                      arrow_callout_shapes, arrow_pentagon_shapes}) {
    for (const ShapeEntry& e : family()) all.push_back(e);
  }
  return all;
}

}  // namespace

const std::vector<ShapeEntry>& all_shapes() {
  static const std::vector<ShapeEntry> shapes = build();
  return shapes;
}
