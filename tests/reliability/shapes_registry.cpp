/*
 * Builds one flat table that pairs each shape class's name and type value with plain function
 * pointers for making, copying and assigning it. Callers hold shapes as CLiveShape, and small
 * templates instantiated per class turn such a reference back into the concrete type, so one loop
 * can drive unrelated classes. The fixed and typed helpers fill a row, the family functions group
 * rows, build() joins the groups, and all_shapes() keeps the joined list for the rest of the run.
 * A type value may occur in several rows, so a row is identified by its name or its position.
 */
#include "shapes_registry.h"

namespace {

// Ownership of the new object passes to the caller, who sees it only as a CLiveShape pointer.
template <class T>
CLiveShape* make_default() {
  return new T();
}

// The type value is a template argument because ShapeEntry::make takes no parameters: each V
// yields a separate function with its value built in, so 78 and 79 of one class are two different
// factories.
template <class T, std::int32_t V>
CLiveShape* make_typed() {
  return new T(CLiveShape::SHAPETYPE(V));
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

// A class whose default constructor fixes the type value.
template <class T>
ShapeEntry fixed(const char* name, std::int32_t type) {
  // The type is only recorded here, not handed to the constructor, so the number in the table has
  // to equal what T's default constructor sets. The initialisers follow the field order of
  // ShapeEntry.
  return ShapeEntry{name, type, &make_default<T>, &copy_of<T>, &assign_to<T>};
}

// A class whose constructor takes the type value from the host.
template <class T, std::int32_t V>
ShapeEntry typed(const char* name) {
  // V feeds both the recorded type and the factory, so the two cannot drift apart as they could in
  // fixed(). Copying and assigning depend on T alone.
  return ShapeEntry{name, V, &make_typed<T, V>, &copy_of<T>, &assign_to<T>};
}

// live_shape.h, smart.h: the root and the framework bases are constructible
// too (a host may use them as plain rectangles).
std::vector<ShapeEntry> core_shapes() {
  // All four rows carry type 0, as does CShapeAction further down, so 0 does not single out a
  // class.
  return {
      fixed<CLiveShape>("CLiveShape", 0),
      typed<CShapeSmart, 0>("CShapeSmart"),
      typed<CShapeSmart1Glyph, 0>("CShapeSmart1Glyph"),
      typed<CShapeSmart2Glyph, 0>("CShapeSmart2Glyph"),
  };
}

// fixed_polygons.h
std::vector<ShapeEntry> fixed_polygon_shapes() {
  return {
      fixed<CShapeDiamond>("CShapeDiamond", 104),
      fixed<CShapeOctagon>("CShapeOctagon", 105),
      fixed<CShapeRightTriangle>("CShapeRightTriangle", 106),
      fixed<CShapeHexagon>("CShapeHexagon", 107),
      fixed<CShapePentagon>("CShapePentagon", 108),
  };
}

// adjustable_polygons.h
std::vector<ShapeEntry> adjustable_polygon_shapes() {
  // Rows are not sorted by type value: 39 stands between 1 and 2 here.
  return {
      fixed<CShapeParallelogram>("CShapeParallelogram", 1),
      fixed<CShapeFlowData>("CShapeFlowData", 39),
      fixed<CShapeTrapezoid>("CShapeTrapezoid", 2),
      fixed<CShapeTriangle>("CShapeTriangle", 3),
  };
}

// cross.h
std::vector<ShapeEntry> cross_shapes() {
  return {
      fixed<CShapeCross>("CShapeCross", 4),
      fixed<CShapePlaque>("CShapePlaque", 14),
      fixed<CRoundedRectangle>("CRoundedRectangle", 113),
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
  // CShapeArrow is given 15, the same value as CShapeArrowRight. They remain two rows with
  // different factories, and a search by type would meet CShapeArrow first.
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
  // The value 29 appears twice, once passed to CShapeArrowCallout and once fixed by
  // CShapeArrowCalloutRight.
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

// callouts.h: the line callout's type value picks its segments and style.
std::vector<ShapeEntry> callout_shapes() {
  // One class fills four rows here, so the type value is written into the name by hand to keep
  // names distinct in test messages. Those four rows have separate factories but share the same
  // copy and assign functions.
  return {
      typed<CShapeCallout, 78>("CShapeCallout"),
      typed<CShapeCalloutRectLine, 78>("CShapeCalloutRectLine_78"),
      typed<CShapeCalloutRectLine, 79>("CShapeCalloutRectLine_79"),
      typed<CShapeCalloutRectLine, 80>("CShapeCalloutRectLine_80"),
      typed<CShapeCalloutRectLine, 81>("CShapeCalloutRectLine_81"),
  };
}

// callout_rect.h: type 75 is the rounded, curved variant.
std::vector<ShapeEntry> callout_rect_shapes() {
  return {
      typed<CShapeCalloutRect, 74>("CShapeCalloutRect_74"),
      typed<CShapeCalloutRect, 75>("CShapeCalloutRect_75"),
  };
}

// callout_oval.h
std::vector<ShapeEntry> callout_oval_shapes() { return {fixed<CShapeCalloutOval>("CShapeCalloutOval", 76)}; }

// callout_cloud.h
std::vector<ShapeEntry> callout_cloud_shapes() { return {fixed<CShapeCalloutCloud>("CShapeCalloutCloud", 77)}; }

// stars.h
std::vector<ShapeEntry> star_shapes() {
  // CShapeStar and CShapeStar4Point both carry 64.
  return {
      typed<CShapeStar, 64>("CShapeStar"),
      fixed<CShapeStar4Point>("CShapeStar4Point", 64),
      fixed<CShapeStar5Point>("CShapeStar5Point", 65),
      fixed<CShapeStar6Point>("CShapeStar6Point", 66),
      fixed<CShapeStar8Point>("CShapeStar8Point", 67),
      fixed<CShapeStar16Point>("CShapeStar16Point", 68),
      fixed<CShapeStar24Point>("CShapeStar24Point", 69),
      fixed<CShapeStar32Point>("CShapeStar32Point", 70),
  };
}

// donut.h
std::vector<ShapeEntry> donut_shapes() {
  return {
      fixed<CShapeDonut>("CShapeDonut", 10),
      fixed<CShapeNoSymbol>("CShapeNoSymbol", 11),
  };
}

// block_arc.h
std::vector<ShapeEntry> block_arc_shapes() { return {fixed<CShapeBlockArc>("CShapeBlockArc", 112)}; }

// ribbons.h
std::vector<ShapeEntry> ribbon_shapes() {
  return {
      fixed<CShapeRibbonUp>("CShapeRibbonUp", 71),
      fixed<CShapeRibbonDown>("CShapeRibbonDown", 72),
  };
}

// wave.h
std::vector<ShapeEntry> wave_shapes() { return {fixed<CShapeWave>("CShapeWave", 73)}; }

// flowchart.h
std::vector<ShapeEntry> flowchart_shapes() {
  // The first row passes 36 to CShapeFlow, the value that CShapeFlowProcess also has.
  return {
      typed<CShapeFlow, 36>("CShapeFlow"),
      fixed<CShapeFlowProcess>("CShapeFlowProcess", 36),
      fixed<CShapeFlowPredefinedProcess>("CShapeFlowPredefinedProcess", 40),
      fixed<CShapeFlowInternalStorage>("CShapeFlowInternalStorage", 41),
      fixed<CShapeFlowPreparation>("CShapeFlowPreparation", 45),
      fixed<CShapeFlowManualInput>("CShapeFlowManualInput", 46),
      fixed<CShapeFlowManualOperation>("CShapeFlowManualOperation", 47),
      fixed<CShapeFlowOffPageConnector>("CShapeFlowOffPageConnector", 49),
      fixed<CShapeFlowCard>("CShapeFlowCard", 50),
      fixed<CShapeFlowCollate>("CShapeFlowCollate", 54),
      fixed<CShapeFlowSort>("CShapeFlowSort", 55),
      fixed<CShapeFlowExtract>("CShapeFlowExtract", 56),
      fixed<CShapeFlowMerge>("CShapeFlowMerge", 57),
  };
}

// flowchart_multi.h
std::vector<ShapeEntry> flowchart_multi_shapes() {
  return {
      fixed<CShapeFlowMultiDocument>("CShapeFlowMultiDocument", 43),
      fixed<CShapeFlowDirectAccessStorage>("CShapeFlowDirectAccessStorage", 62),
  };
}

// flowchart_curves.h
std::vector<ShapeEntry> flowchart_curve_shapes() {
  return {
      typed<CShapeFlowCurve, 37>("CShapeFlowCurve"),
      fixed<CShapeFlowAlternateProcess>("CShapeFlowAlternateProcess", 37),
      fixed<CShapeFlowDocument>("CShapeFlowDocument", 42),
      fixed<CShapeFlowTerminator>("CShapeFlowTerminator", 44),
      fixed<CShapeFlowPunchedTape>("CShapeFlowPunchedTape", 51),
      fixed<CShapeFlowStoredData>("CShapeFlowStoredData", 58),
      fixed<CShapeFlowDelay>("CShapeFlowDelay", 59),
      fixed<CShapeFlowSequentialAccessStorage>("CShapeFlowSequentialAccessStorage", 60),
      fixed<CShapeFlowDisplay>("CShapeFlowDisplay", 63),
  };
}

// connectors.h
std::vector<ShapeEntry> connector_shapes() {
  // Type values jump from 53 back to 12 here.
  return {
      fixed<CShapeFlowConnector>("CShapeFlowConnector", 48),
      fixed<CShapeFlowSummingJunction>("CShapeFlowSummingJunction", 52),
      fixed<CShapeFlowOR>("CShapeFlowOR", 53),
      fixed<CShapeHeart>("CShapeHeart", 12),
      fixed<CShapeDrop>("CShapeDrop", 13),
  };
}

// Joins the families in the order listed, which settles every entry's index: the four core rows
// take 0 to 3, the five fixed polygons 4 to 8, and CShapeParallelogram lands on 9. A new family
// function has no effect until it is named in this list.
std::vector<ShapeEntry> build() {
  std::vector<ShapeEntry> all;
  // The braces form an initializer_list of function pointers, so every family function must have
  // the same signature, taking nothing and returning a vector of entries.
  for (auto family : {core_shapes,
                      fixed_polygon_shapes,
                      adjustable_polygon_shapes,
                      cross_shapes,
                      can_shapes,
                      cube_shapes,
                      explosion_shapes,
                      arrow_shapes,
                      arrow_two_shapes,
                      arrow_callout_shapes,
                      arrow_pentagon_shapes,
                      callout_shapes,
                      callout_rect_shapes,
                      callout_oval_shapes,
                      callout_cloud_shapes,
                      star_shapes,
                      donut_shapes,
                      block_arc_shapes,
                      ribbon_shapes,
                      wave_shapes,
                      flowchart_shapes,
                      flowchart_multi_shapes,
                      flowchart_curve_shapes,
                      connector_shapes}) {
    // The vector returned by family() lives until this inner loop ends, so its entries are copied
    // out. The copies stay valid because their names point to string literals and their other
    // pointers to functions.
    for (const ShapeEntry& e : family()) all.push_back(e);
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
