// The shape catalogue: every class a host can construct, with its type value,
// a kebab-case name and a factory, plus the conversion of a rendered shape to
// an SVG path and to JSON. Uses the engine's public API only.
#ifndef PAVLSHAPE_CATALOG_CATALOG_H
#define PAVLSHAPE_CATALOG_CATALOG_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pavlshape/pavlshape.h"

namespace pavlshape::catalog {

// How an entry's object is built.
enum class Construct {
  kDefault,   // default constructor (for host-called classes: the default argument)
  kWithType,  // the constructor taking a SHAPETYPE, given the entry's type value
};

struct Entry {
  std::int32_t type;       // the value the constructed object carries
  const char* class_name;  // e.g. "CShapeArrowRight"
  const char* name;        // kebab-case, unique, e.g. "arrow-right"
  const char* family;      // the public header declaring the class, e.g. "arrows"
  Construct construct;
  const char* note;  // why a host-chosen value was picked, or "" for none
  // New object in the class's own curve mode, or (straight = true) with the
  // curve-mode bit cleared so that it renders its straight form.
  std::unique_ptr<CLiveShape> (*make)(bool straight);
  // Independent copy of an object `make` built, through the class's copy
  // constructor (the straight form stays straight).
  std::unique_ptr<CLiveShape> (*copy)(const CLiveShape& from);
};

// Every entry, ordered by type value. Type values are unique.
const std::vector<Entry>& Catalog();
const Entry* FindByName(std::string_view name);
const Entry* FindByType(std::int32_t type);
// Up to `count` catalogue names closest to `name` (edit distance), best first;
// names that share too little with it (over 3/5 of the characters changed)
// are left out, so a name unlike any gives none.
std::vector<std::string> SuggestNames(std::string_view name, std::size_t count = 3);

// One of the W, X, Y, Z percents as a freshly constructed object holds it.
struct Adjustment {
  char letter;   // 'W', 'X', 'Y' or 'Z'
  bool present;  // the class has it (its range or its default is not all zero)
  float value;   // default
  float min;
  float max;
};

// One axis of one glyph through the glyph percent interface. Some families
// (stars, donut, block arc) are adjusted through these alone.
struct GlyphAdjustment {
  int glyph;
  int axis;
  float value;
  float min;
  float max;
};

struct Description {
  unsigned int glyphs;
  bool curve;                 // HasCurve() of the constructed object
  Adjustment adjustments[4];  // W, X, Y, Z
  std::vector<GlyphAdjustment> glyph_axes;
  bool HasAdjustments() const;
};
Description Describe(const Entry& entry);
// "X 0.25 [0, 0.95], Y ..." or, for shapes adjusted through glyph percents
// only, "glyph 0 axis 0 0.5 [0, 1]"; "no adjustments" when there are none.
std::string AdjustmentSummary(const Description& d);

// Percent access by letter (W, X, Y, Z); false for any other letter.
bool SetPercent(CLiveShape& shape, char letter, float value);
float GetPercent(CLiveShape& shape, char letter);
float GetPercentMin(CLiveShape& shape, char letter);
float GetPercentMax(CLiveShape& shape, char letter);

// Everything a host can read back from a rendered shape.
struct NodeRecord {
  std::int32_t x;
  std::int32_t y;
  std::uint8_t flags;   // the NODETYPE byte as stored
  unsigned kind;        // 0 move, 1 line, 2 curve, 3 control
  unsigned continuity;  // 0 cusp, 1 smooth
  bool closed;
  bool attribute;
};

struct SubpathRecord {
  unsigned int size;        // the converter's size (points, triplets count 3 each)
  unsigned int first_node;  // index of its first node in `nodes`
  unsigned int node_count;  // nodes it occupies (0 for a curve subpath under one triplet)
  bool closed;
  bool attribute;
};

struct GlyphAxis {
  float percent;
  float min;
  float max;
};

struct GlyphRecord {
  std::int32_t x;  // position recomputed from the current state
  std::int32_t y;
  int dof;
  std::vector<GlyphAxis> axes;  // one per degree of freedom
};

struct Snapshot {
  bool curve;                     // the node list is laid out in curve mode
  std::vector<NodeRecord> nodes;  // every node, midpoints last, as the engine lists them
  unsigned int midpoints_start;   // index of the first segment midpoint
  std::vector<SubpathRecord> subpaths;
  std::vector<CPoint> raw;  // the converter's own points
  std::vector<GlyphRecord> glyphs;
  CRect container;
};

// Reads a rendered shape through GetShape, GetSubpathNum, GetGlyphPts,
// the glyph percent getters and GetContainerRect.
Snapshot Capture(CLiveShape& shape);

// The straight form a shape's poly-polyline converter gives now (for curved
// shapes, the flattened curve): one point list per subpath.
std::vector<std::vector<CPoint>> StraightForm(CLiveShape& shape);

// SVG path data (M, L, C, Z) of the given subpaths, in engine coordinates.
// `which` selects subpaths by their attribute bit: -1 all, 0 or 1 those.
std::string SvgPathData(const Snapshot& snap, int which = -1);
std::string SvgPolylineData(const std::vector<std::vector<CPoint>>& subpaths);

// Shortest decimal text that reads back as the same float.
std::string FloatText(float value);
// A percent as every front end hands it out: the double nearest that
// shortest text (0.95, not 0.949999988079071).
double PercentNumber(float value);
// The W, X, Y, Z percents the shape has (those `d` marks present), with
// their current values and limits, in letter order.
std::vector<Adjustment> CurrentAdjustments(CLiveShape& shape, const Description& d);

// Catalogue as a JSON array (one object per entry) and one rendered shape
// as a JSON object; `calls` lists the host calls that produced it and `rect`
// is the host's last rectangle. The layout is documented in docs/json.md.
std::string CatalogJson();
// `calls_omitted` counts the calls past the log's bound (written to the
// JSON only when not zero).
struct RenderContext {
  const Entry* entry;
  bool straight;
  bool flip_honour;
  CRect rect;
  std::vector<std::string> calls;
  std::size_t calls_omitted = 0;
};
std::string ShapeJson(const RenderContext& context, const Snapshot& snap, CLiveShape& shape);

}  // namespace pavlshape::catalog

#endif
