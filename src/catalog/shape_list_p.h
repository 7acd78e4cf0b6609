// The one list of constructible shape classes, read by the catalogue and by
// the reliability tests. Each row names a class, how it is built and the type
// value the built object carries:
//   PAVLSHAPE_SHAPE(cls, construct, type, name, family, note)
//     a catalogue entry under `name` (kebab-case) from the family header
//     `family`, which the tests walk as well;
//   PAVLSHAPE_TESTED(cls, construct, type)
//     a construction the tests walk but the catalogue does not offer: the
//     framework bases, and a second type value of a catalogued class;
//   PAVLSHAPE_OFFERED(cls, construct, type, name, family, note)
//     a catalogue entry the tests walk under another type value.
// `construct` is kDefault (the default constructor, whose value `type`
// restates) or kWithType (the constructor taking SHAPETYPE(type)). Rows keep
// the tests' order, which their combined hash depends on; the catalogue
// sorts by type value. Include pavlshape/pavlshape.h, define the three
// macros, then include this file where the rows belong; it undefines them.

// clang-format off
// live_shape.h, smart.h
PAVLSHAPE_SHAPE(CLiveShape, kDefault, 0, "rectangle", "live_shape", "")
PAVLSHAPE_TESTED(CShapeSmart, kWithType, 0)
PAVLSHAPE_TESTED(CShapeSmart1Glyph, kWithType, 0)
PAVLSHAPE_TESTED(CShapeSmart2Glyph, kWithType, 0)
// fixed_polygons.h
PAVLSHAPE_SHAPE(CShapeDiamond, kDefault, 104, "diamond", "fixed_polygons", "")
PAVLSHAPE_SHAPE(CShapeOctagon, kDefault, 105, "octagon", "fixed_polygons", "")
PAVLSHAPE_SHAPE(CShapeRightTriangle, kDefault, 106, "right-triangle", "fixed_polygons", "")
PAVLSHAPE_SHAPE(CShapeHexagon, kDefault, 107, "hexagon", "fixed_polygons", "")
PAVLSHAPE_SHAPE(CShapePentagon, kDefault, 108, "pentagon", "fixed_polygons", "")
// adjustable_polygons.h
PAVLSHAPE_SHAPE(CShapeParallelogram, kDefault, 1, "parallelogram", "adjustable_polygons", "")
PAVLSHAPE_SHAPE(CShapeFlowData, kDefault, 39, "flow-data", "adjustable_polygons", "")
PAVLSHAPE_SHAPE(CShapeTrapezoid, kDefault, 2, "trapezoid", "adjustable_polygons", "")
PAVLSHAPE_SHAPE(CShapeTriangle, kDefault, 3, "triangle", "adjustable_polygons", "")
// cross.h
PAVLSHAPE_SHAPE(CShapeCross, kDefault, 4, "cross", "cross", "")
PAVLSHAPE_SHAPE(CShapePlaque, kDefault, 14, "plaque", "cross", "")
PAVLSHAPE_SHAPE(CRoundedRectangle, kDefault, 113, "rounded-rectangle", "cross", "")
// can.h
PAVLSHAPE_SHAPE(CShapeCan, kDefault, 5, "can", "can", "")
PAVLSHAPE_SHAPE(CShapeSmileyFace, kDefault, 9, "smiley-face", "can", "")
PAVLSHAPE_SHAPE(CShapeFlowMagneticDisk, kDefault, 61, "flow-magnetic-disk", "can", "")
// cube.h
PAVLSHAPE_SHAPE(CShapeCube, kDefault, 6, "cube", "cube", "")
PAVLSHAPE_SHAPE(CShapeFoldedCorner, kDefault, 8, "folded-corner", "cube", "")
PAVLSHAPE_TESTED(CShapeAction, kWithType, 0)
PAVLSHAPE_OFFERED(CShapeAction, kWithType, 114, "action", "cube",
                  "the class has no default type value; 114 is the first value after the fixed ones")
PAVLSHAPE_SHAPE(CShapeBevel, kDefault, 7, "bevel", "cube", "")
// explosions.h
PAVLSHAPE_SHAPE(CShapeLightning, kDefault, 109, "lightning", "explosions", "")
PAVLSHAPE_SHAPE(CShapeExplosion1, kDefault, 110, "explosion-1", "explosions", "")
PAVLSHAPE_SHAPE(CShapeExplosion2, kDefault, 111, "explosion-2", "explosions", "")
// arrows.h
PAVLSHAPE_TESTED(CShapeArrow, kWithType, 15)
PAVLSHAPE_SHAPE(CShapeArrowRight, kDefault, 15, "arrow-right", "arrows", "")
PAVLSHAPE_SHAPE(CShapeArrowLeft, kDefault, 16, "arrow-left", "arrows", "")
PAVLSHAPE_SHAPE(CShapeArrowUp, kDefault, 17, "arrow-up", "arrows", "")
PAVLSHAPE_SHAPE(CShapeArrowDown, kDefault, 18, "arrow-down", "arrows", "")
PAVLSHAPE_SHAPE(CShapeArrowLeftRight, kDefault, 19, "arrow-left-right", "arrows", "")
PAVLSHAPE_SHAPE(CShapeArrowUpDown, kDefault, 20, "arrow-up-down", "arrows", "")
PAVLSHAPE_SHAPE(CShapeArrowStripedRight, kDefault, 25, "arrow-striped-right", "arrows", "")
PAVLSHAPE_SHAPE(CShapeArrowNotchedRight, kDefault, 26, "arrow-notched-right", "arrows", "")
// arrows_two.h
PAVLSHAPE_SHAPE(CShapeArrowQuad, kDefault, 21, "arrow-quad", "arrows_two", "")
PAVLSHAPE_SHAPE(CShapeArrowLeftRightUp, kDefault, 22, "arrow-left-right-up", "arrows_two", "")
PAVLSHAPE_SHAPE(CShapeArrowLeftUp, kDefault, 23, "arrow-left-up", "arrows_two", "")
PAVLSHAPE_SHAPE(CShapeArrowBentUp, kDefault, 24, "arrow-bent-up", "arrows_two", "")
// arrow_callouts.h
PAVLSHAPE_TESTED(CShapeArrowCallout, kWithType, 29)
PAVLSHAPE_SHAPE(CShapeArrowCalloutRight, kDefault, 29, "arrow-callout-right", "arrow_callouts", "")
PAVLSHAPE_SHAPE(CShapeArrowCalloutLeft, kDefault, 30, "arrow-callout-left", "arrow_callouts", "")
PAVLSHAPE_SHAPE(CShapeArrowCalloutUp, kDefault, 31, "arrow-callout-up", "arrow_callouts", "")
PAVLSHAPE_SHAPE(CShapeArrowCalloutDown, kDefault, 32, "arrow-callout-down", "arrow_callouts", "")
PAVLSHAPE_SHAPE(CShapeArrowCalloutLeftRight, kDefault, 33, "arrow-callout-left-right", "arrow_callouts", "")
PAVLSHAPE_SHAPE(CShapeArrowCalloutUpDown, kDefault, 34, "arrow-callout-up-down", "arrow_callouts", "")
PAVLSHAPE_SHAPE(CShapeArrowCalloutQuad, kDefault, 35, "arrow-callout-quad", "arrow_callouts", "")
// arrows_pentagon.h
PAVLSHAPE_SHAPE(CShapeArrowPentagon, kDefault, 27, "arrow-pentagon", "arrows_pentagon", "")
PAVLSHAPE_SHAPE(CShapeArrowChevron, kDefault, 28, "arrow-chevron", "arrows_pentagon", "")
// callouts.h: the line callout's type value picks its segments and style.
PAVLSHAPE_TESTED(CShapeCallout, kWithType, 78)
PAVLSHAPE_TESTED(CShapeCalloutRectLine, kWithType, 78)
PAVLSHAPE_SHAPE(CShapeCalloutRectLine, kWithType, 79, "callout-line-bent", "callouts", "two line segments; style flag 1")
PAVLSHAPE_SHAPE(CShapeCalloutRectLine, kWithType, 80, "callout-line", "callouts", "one line segment")
PAVLSHAPE_SHAPE(CShapeCalloutRectLine, kWithType, 81, "callout-line-bent-plain", "callouts", "two line segments; style flag 0")
// callout_rect.h: type 75 is the rounded, curved variant.
PAVLSHAPE_SHAPE(CShapeCalloutRect, kWithType, 74, "callout-rect", "callout_rect",
                "any value but 75 gives the square-cornered body")
PAVLSHAPE_SHAPE(CShapeCalloutRect, kWithType, 75, "callout-rect-rounded", "callout_rect", "rounded body, curve mode")
// callout_oval.h, callout_cloud.h
PAVLSHAPE_SHAPE(CShapeCalloutOval, kDefault, 76, "callout-oval", "callout_oval", "")
PAVLSHAPE_SHAPE(CShapeCalloutCloud, kDefault, 77, "callout-cloud", "callout_cloud", "")
// stars.h
PAVLSHAPE_TESTED(CShapeStar, kWithType, 64)
PAVLSHAPE_SHAPE(CShapeStar4Point, kDefault, 64, "star-4-point", "stars", "")
PAVLSHAPE_SHAPE(CShapeStar5Point, kDefault, 65, "star-5-point", "stars", "")
PAVLSHAPE_SHAPE(CShapeStar6Point, kDefault, 66, "star-6-point", "stars", "")
PAVLSHAPE_SHAPE(CShapeStar8Point, kDefault, 67, "star-8-point", "stars", "")
PAVLSHAPE_SHAPE(CShapeStar16Point, kDefault, 68, "star-16-point", "stars", "")
PAVLSHAPE_SHAPE(CShapeStar24Point, kDefault, 69, "star-24-point", "stars", "")
PAVLSHAPE_SHAPE(CShapeStar32Point, kDefault, 70, "star-32-point", "stars", "")
// donut.h, block_arc.h, ribbons.h, wave.h
PAVLSHAPE_SHAPE(CShapeDonut, kDefault, 10, "donut", "donut", "")
PAVLSHAPE_SHAPE(CShapeNoSymbol, kDefault, 11, "no-symbol", "donut", "")
PAVLSHAPE_SHAPE(CShapeBlockArc, kDefault, 112, "block-arc", "block_arc", "")
PAVLSHAPE_SHAPE(CShapeRibbonUp, kDefault, 71, "ribbon-up", "ribbons", "")
PAVLSHAPE_SHAPE(CShapeRibbonDown, kDefault, 72, "ribbon-down", "ribbons", "")
PAVLSHAPE_SHAPE(CShapeWave, kDefault, 73, "wave", "wave", "")
// flowchart.h
PAVLSHAPE_TESTED(CShapeFlow, kWithType, 36)
PAVLSHAPE_SHAPE(CShapeFlowProcess, kDefault, 36, "flow-process", "flowchart", "")
PAVLSHAPE_SHAPE(CShapeFlowPredefinedProcess, kDefault, 40, "flow-predefined-process", "flowchart", "")
PAVLSHAPE_SHAPE(CShapeFlowInternalStorage, kDefault, 41, "flow-internal-storage", "flowchart", "")
PAVLSHAPE_SHAPE(CShapeFlowPreparation, kDefault, 45, "flow-preparation", "flowchart", "")
PAVLSHAPE_SHAPE(CShapeFlowManualInput, kDefault, 46, "flow-manual-input", "flowchart", "")
PAVLSHAPE_SHAPE(CShapeFlowManualOperation, kDefault, 47, "flow-manual-operation", "flowchart", "")
PAVLSHAPE_SHAPE(CShapeFlowOffPageConnector, kDefault, 49, "flow-off-page-connector", "flowchart", "")
PAVLSHAPE_SHAPE(CShapeFlowCard, kDefault, 50, "flow-card", "flowchart", "")
PAVLSHAPE_SHAPE(CShapeFlowCollate, kDefault, 54, "flow-collate", "flowchart", "")
PAVLSHAPE_SHAPE(CShapeFlowSort, kDefault, 55, "flow-sort", "flowchart", "")
PAVLSHAPE_SHAPE(CShapeFlowExtract, kDefault, 56, "flow-extract", "flowchart", "")
PAVLSHAPE_SHAPE(CShapeFlowMerge, kDefault, 57, "flow-merge", "flowchart", "")
// flowchart_multi.h
PAVLSHAPE_SHAPE(CShapeFlowMultiDocument, kDefault, 43, "flow-multi-document", "flowchart_multi", "")
PAVLSHAPE_SHAPE(CShapeFlowDirectAccessStorage, kDefault, 62, "flow-direct-access-storage", "flowchart_multi", "")
// flowchart_curves.h
PAVLSHAPE_TESTED(CShapeFlowCurve, kWithType, 37)
PAVLSHAPE_SHAPE(CShapeFlowAlternateProcess, kDefault, 37, "flow-alternate-process", "flowchart_curves", "")
PAVLSHAPE_SHAPE(CShapeFlowDocument, kDefault, 42, "flow-document", "flowchart_curves", "")
PAVLSHAPE_SHAPE(CShapeFlowTerminator, kDefault, 44, "flow-terminator", "flowchart_curves", "")
PAVLSHAPE_SHAPE(CShapeFlowPunchedTape, kDefault, 51, "flow-punched-tape", "flowchart_curves", "")
PAVLSHAPE_SHAPE(CShapeFlowStoredData, kDefault, 58, "flow-stored-data", "flowchart_curves", "")
PAVLSHAPE_SHAPE(CShapeFlowDelay, kDefault, 59, "flow-delay", "flowchart_curves", "")
PAVLSHAPE_SHAPE(CShapeFlowSequentialAccessStorage, kDefault, 60, "flow-sequential-access-storage", "flowchart_curves", "")
PAVLSHAPE_SHAPE(CShapeFlowDisplay, kDefault, 63, "flow-display", "flowchart_curves", "")
// connectors.h
PAVLSHAPE_SHAPE(CShapeFlowConnector, kDefault, 48, "flow-connector", "connectors", "")
PAVLSHAPE_SHAPE(CShapeFlowSummingJunction, kDefault, 52, "flow-summing-junction", "connectors", "")
PAVLSHAPE_SHAPE(CShapeFlowOR, kDefault, 53, "flow-or", "connectors", "")
PAVLSHAPE_SHAPE(CShapeHeart, kDefault, 12, "heart", "connectors", "")
PAVLSHAPE_SHAPE(CShapeDrop, kDefault, 13, "drop", "connectors", "")
// clang-format on

#undef PAVLSHAPE_SHAPE
#undef PAVLSHAPE_TESTED
#undef PAVLSHAPE_OFFERED
