// Diagrams: documents of many catalogue shapes and the connectors between
// them, edited with undo, queried through a spatial index, and saved to and
// loaded from the JSON file format of docs/diagram.md.
//
// Coordinates are the engine's (y grows toward a rectangle's bottom field).
// A shape is computed by the engine in its own frame, its rectangle unrotated;
// the diagram turns that frame by the shape's rotation about the rectangle's
// centre, with the library's deterministic sine and cosine, so every result
// is the same in every build. Positive angles turn +x toward +y.
//
// One thread at a time per Diagram, readers included (some geometry is made
// on first read).
//
// Errors: every call that takes host input checks it and throws
// pavlshape::catalog::Error (a DiagramError from the loader) with a one-line
// message; a call that throws changes nothing. Save throws SaveError.
#ifndef PAVLSHAPE_DIAGRAM_DIAGRAM_H
#define PAVLSHAPE_DIAGRAM_DIAGRAM_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pavlshape/catalog/geometry.h"
#include "pavlshape/catalog/session.h"
#include "pavlshape/text/label.h"

namespace pavlshape::diagram {

using catalog::Error;

// Text made fit for a one-line message: control characters escaped as in
// JSON (\n, \t, \u0001), bytes that are not UTF-8 as \xHH, the rest as is.
std::string Escaped(const std::string& text);

// A refused file or text: `pointer` is the JSON pointer of the offending
// place ("" for the whole document), and what() reads "POINTER: expected ...",
// always on one line (see Escaped).
class DiagramError : public Error {
 public:
  DiagramError(const std::string& pointer, const std::string& message)
      : Error(Escaped(pointer.empty() ? message : pointer + ": " + message)), pointer_(pointer), message_(message) {}
  const std::string& pointer() const noexcept { return pointer_; }
  // What was expected, without the place.
  const std::string& message() const noexcept { return message_; }

 private:
  std::string pointer_;
  std::string message_;
};

// A save that could not be completed; the file at the path is as it was.
class SaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The state that, with the rectangle and the flags, rebuilds a shape that
// publishes exactly the same node list, flags, glyphs and container: the
// percents, and the state some classes keep from their drag history.
struct Adjustments {
  std::array<std::optional<float>, 4> percents;  // W, X, Y, Z: present for the letters the class has
  std::vector<std::vector<float>> glyphs;        // every glyph's percent axes, in glyph order
  std::optional<double> angle;                   // the block arc's angle, in full precision
  std::vector<CPoint> handles;                   // callouts: their free glyph points, in the shape's frame
  bool handles_dragged = false;                  // line callouts: the leader was dragged off its default
  std::optional<CRect> initial_rect;             // classes whose output keeps the first rectangle: that rectangle
};

// A shape's label: its text and the text library's style (docs/text.md).
// `Label{"text"}` gives the default style.
struct Label : text::Label {
  Label() = default;
  explicit Label(std::string utf8, text::LabelStyle label_style = {})
      : text::Label{std::move(utf8), std::move(label_style)} {}
  Label(const text::Label& label) : text::Label(label) {}  // NOLINT: a diagram label is a text label
};

struct ShapeStyle {
  std::string fill = "#cfe3f7";
  std::string stroke = "#1a4d80";
  double stroke_width = 1.5;
};

// Everything a document holds about one shape; what the file stores.
struct ShapeState {
  std::string id;
  std::string shape;    // catalogue name
  CRect rect;           // left, top, right, bottom as the host passes them
  double rotation = 0;  // degrees about the rectangle's centre, within [-360, 360]
  bool flip_honour = false;
  bool straight = false;
  // Empty `glyphs`/`percents` take the class's defaults.
  Adjustments adjustments;
  Label label;
  ShapeStyle style;
};

// One end of a connector: glued to a shape's site, or a free point.
// Sites are those of catalog::Outline ("top", "right", "bottom", "left",
// "tip") or "perimeter": the point of the outline toward the other end.
struct End {
  std::string shape;  // empty for a free point
  std::string site;
  CPoint point;  // the free point; for a glued end, ignored on input
  bool glued() const { return !shape.empty(); }
  static End At(const CPoint& p) { return End{"", "", p}; }
  static End Glued(std::string shape, std::string site) { return End{std::move(shape), std::move(site), CPoint(0, 0)}; }
};

// How a connector's points are made from its ends. Each kind is computed in
// one place (route.cpp); the kinds are also the file's names.
//  kStraight: the two ends' positions.
//  kOrthogonal: horizontal and vertical segments around every shape's tight
//  bounds grown by the style's margin; a glued end leaves perpendicular to
//  its site's side (docs/diagram.md, "Orthogonal routes").
enum class RouteKind { kStraight, kOrthogonal };

// Whether a connector's route is a true one. A connector whose ends no route
// can join around the shapes (an end enclosed, or inside another shape's
// margin), or whose search reached the router's work cap, gets the fallback
// route: straight out of each end, then one bend (it may cross shapes).
enum class RouteStatus { kRouted, kNoRoute, kWorkCap };

// The largest margin an orthogonal route keeps from the shapes.
constexpr std::int32_t kMaxRouteMargin = 10000;

enum class Arrowhead { kNone, kTriangle };

struct ConnectorStyle {
  std::string stroke = "#1a4d80";
  double stroke_width = 1.5;
  Arrowhead start = Arrowhead::kNone;
  Arrowhead end = Arrowhead::kTriangle;
  // Orthogonal routes: the clearance kept from every shape, 0..kMaxRouteMargin.
  std::int32_t margin = 8;
};

struct ConnectorState {
  std::string id;
  End from;
  End to;
  RouteKind route = RouteKind::kStraight;
  std::vector<CPoint> points;  // computed from the ends; first and last are the ends' positions
  ConnectorStyle style;
};

// A point of the diagram in double precision (rotated geometry).
struct Point {
  double x;
  double y;
};

// One outline segment in diagram coordinates: a cubic (controls 1 and 2) or
// a line (controls on its ends).
struct Segment {
  Point p[4];
  bool curve;
};

// One filled or stroked run of subpaths, as the gallery paints them: closed
// runs are filled even-odd, open ones are strokes.
struct PathRun {
  bool closed;
  bool attribute;
  std::vector<std::vector<Segment>> subpaths;
};

// A shape's geometry in diagram coordinates.
struct ShapeGeometry {
  std::vector<PathRun> runs;
  std::vector<CPoint> glyphs;       // handle centres
  std::array<CPoint, 4> container;  // the container's corners (a rotated rectangle), in its own order
  CRect container_rect;             // the unrotated container, in the shape's frame
  CRect bounds;                     // tight bounds of the rotated outline, rounded outward
  std::vector<catalog::Site> sites;
};

// What a point query found.
struct Hit {
  enum class Kind { kNone, kHandle, kShape, kConnector };
  Kind kind = Kind::kNone;
  std::string id;
  int glyph = -1;  // for a handle
};

// Writes `text` to `path` as Diagram::Save does: a temporary file beside it,
// flushed and renamed over it; throws SaveError and keeps the old file.
void WriteFileAtomically(const std::string& path, const std::string& text);

// The bound on undo history: the oldest step is dropped past it.
constexpr std::size_t kHistoryLimit = 200;

class Diagram {
 public:
  Diagram();
  ~Diagram();
  Diagram(Diagram&&) noexcept;
  Diagram& operator=(Diagram&&) noexcept;
  Diagram(const Diagram&) = delete;
  Diagram& operator=(const Diagram&) = delete;

  // ---- File format (docs/diagram.md). FromJson/Load refuse a bad document
  // with DiagramError and build nothing; ToJson is canonical: FromJson then
  // ToJson gives the same text. ToJson and Save first settle the orthogonal
  // routes (see Rerouted) to those a routing from scratch gives, which is
  // what loading makes.
  static Diagram FromJson(const std::string& text);
  static Diagram Load(const std::string& path);
  std::string ToJson() const;
  // Writes a temporary file beside `path`, flushes it to the disk and renames
  // it over `path`; on failure throws SaveError and leaves `path` as it was.
  void Save(const std::string& path) const;

  // ---- Reading.
  std::size_t shape_count() const;
  std::size_t connector_count() const;
  // In z-order, bottom first.
  std::vector<std::string> ShapeIds() const;
  std::vector<std::string> ConnectorIds() const;
  const ShapeState& shape(const std::string& id) const;
  const ConnectorState& connector(const std::string& id) const;
  const ShapeGeometry& geometry(const std::string& id) const;
  // The engine's outline in the shape's own frame, as last rendered.
  catalog::Snapshot Capture(const std::string& id) const;
  bool has_shape(const std::string& id) const;
  bool has_connector(const std::string& id) const;

  // The label laid out in diagram coordinates, made on first read and kept
  // until the shape or its label changes; empty lines for an empty text.
  // The lines are placed to read upright in a picture whose +y points up
  // (as the tool draws): the first line lies toward the rectangle's larger
  // y, `top` alignment means that side, and a glyph's outline rises toward
  // +y from its origin (the text library's outline mirrored in y, see
  // LabelOutlines). Layout::rotation and its centre are the shape's:
  // LabelPoint gives a position turned with the shape. A font that cannot
  // be read gives the default font and a warning in Layout::warnings.
  const text::Layout& LabelLayout(const std::string& id) const;
  // Glyph outlines of the label, in diagram coordinates, unrotated.
  std::vector<text::PathCommand> LabelOutlines(const std::string& id) const;
  // A position of `layout` (26.6) turned with its rotation about its centre,
  // with the diagram's deterministic sine and cosine.
  static Point LabelPoint(const text::Layout& layout, text::Fixed x, text::Fixed y);

  // ---- Edits. Each is one undo step and changes nothing when it throws.
  void AddShape(const ShapeState& shape);  // on top
  void AddConnector(const ConnectorState& connector);
  // Shapes and connectors by id; connector ends glued to a removed shape
  // become free points where they were (brought into the coordinate range).
  void Remove(const std::vector<std::string>& ids);
  // Moves a shape to z position `index` (0 = bottom), clamped to the top.
  void Reorder(const std::string& id, std::size_t index);
  void Move(const std::vector<std::string>& ids, std::int32_t dx, std::int32_t dy);
  // Maps every rectangle from `from` to `to` (both normalised), as a
  // selection box is dragged; rotations stay.
  void Resize(const std::vector<std::string>& ids, const CRect& from, const CRect& to);
  // Turns the shapes by `degrees` about (cx, cy): their centres move round
  // it and their rotations grow by `degrees` (kept within (-360, 360)).
  void Rotate(const std::vector<std::string>& ids, double degrees, double cx, double cy);
  // Sets one shape's rectangle and rotation.
  void Place(const std::string& id, const CRect& rect, double rotation);
  // Drags handle `glyph` of a shape to a diagram point.
  void DragHandle(const std::string& id, int glyph, const CPoint& point);
  void SetAdjustment(const std::string& id, char letter, float value);
  void SetGlyphPercent(const std::string& id, int glyph, int axis, float value);
  // Sets the text and style. With Fit::kGrow the shape is also resized, in
  // the same undo step, to the smallest rectangle whose container holds the
  // text (text::GrowRect; kept as it is when none does).
  void SetLabel(const std::string& id, const Label& label);
  void SetStyle(const std::string& id, const ShapeStyle& style);
  void SetConnectorStyle(const std::string& id, const ConnectorStyle& style);
  // Glues or unglues (End::At) one end: which = 0 for `from`, 1 for `to`.
  void SetEnd(const std::string& connector, int which, const End& end);
  void SetRoute(const std::string& connector, RouteKind kind);

  // ---- Routes. Every edit, undo and load leaves every route current and
  // clear of the shapes. An edit re-routes only the connectors it touches, so
  // a drag routes on every step; where routes of equal cost exist, the ones
  // kept may then differ from those a routing from scratch picks. ToJson and
  // Save settle them to the latter, so that the saved routes are a function
  // of the document.
  RouteStatus route_status(const std::string& connector) const;
  // The orthogonal connectors whose points the last edit, undo, load or
  // settling changed, in document order: what a host redraws.
  std::vector<std::string> Rerouted() const;

  bool CanUndo() const;
  bool CanRedo() const;
  bool Undo();
  bool Redo();
  std::size_t undo_depth() const;

  // ---- Queries, through the spatial index.
  // The topmost thing under `point`: any shape's handle first, then shape
  // bodies (filled area), then connectors within `tolerance` units.
  Hit HitTest(const CPoint& point, double tolerance = 4) const;
  // Ids of the shapes and connectors inside or touching the rectangle,
  // shapes first, each in z-order.
  std::vector<std::string> Marquee(const CRect& rect) const;
  // Tight bounds of everything (shapes, connectors); (0, 0, 0, 0) when empty.
  CRect Bounds() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pavlshape::diagram

#endif
