// The diagram's private parts shared by its source files: rebuilding a
// shape from its saved state, reading that state back, and the geometry of a
// shape turned out of its own frame.
#ifndef PAVLSHAPE_DIAGRAM_MODEL_P_H
#define PAVLSHAPE_DIAGRAM_MODEL_P_H

#include <string>

#include "pavlshape/diagram/diagram.h"

namespace pavlshape::diagram::detail {

// A shape's rotation about its rectangle's centre, and back.
class Frame {
 public:
  Frame(const CRect& rect, double degrees);
  Frame(double cx, double cy, double degrees);
  Point Out(double x, double y) const;  // shape frame to diagram
  Point In(double x, double y) const;   // diagram to shape frame
  bool turned() const { return turned_; }

 private:
  double cx_, cy_, sin_, cos_;
  bool turned_;
};

// A DiagramError whose pointer is relative to the shape or connector; the
// caller puts its place in front.
DiagramError DiagramErrorAt(const std::string& relative, const std::string& message);

// Half away from zero, saturated to 32 bits.
std::int32_t Round(double v);
CPoint RoundPoint(const Point& p);

// Builds the session that `state` describes. Throws DiagramError whose pointer
// is relative to the shape ("rect", "adjustments/glyphs/1", ...).
catalog::Session BuildSession(const ShapeState& state);
// Rewrites state.adjustments from the session as it stands; keeps
// `initial_rect` (which the session cannot tell) when the class needs it.
void CaptureAdjustments(catalog::Session& session, ShapeState& state);
// Whether the class's output keeps the rectangle it was first initialized with.
bool KeepsInitialRect(const catalog::Entry& entry);

// The shape's geometry in diagram coordinates, but for its sites, which cost
// four ray casts and are made on demand by SitesOf.
ShapeGeometry BuildGeometry(const catalog::Snapshot& snap, const Frame& frame);
std::vector<catalog::Site> SitesOf(const catalog::Outline& outline, const Frame& frame);

// Whether a segment (a cubic or a line) meets the closed box.
bool SegmentTouches(const Segment& s, double x0, double y0, double x1, double y1);

// Route of a connector from its ends' positions; `a` and `b` are where the
// ends are. Each route kind is made here.
std::vector<CPoint> Route(RouteKind kind, const CPoint& a, const CPoint& b);

const char* RouteName(RouteKind kind);
bool ParseRouteName(const std::string& name, RouteKind& kind);
const char* ArrowName(Arrowhead a);

// The file format's reading and writing, without building any shape.
struct Document {
  std::vector<ShapeState> shapes;
  std::vector<ConnectorState> connectors;
};
// Throws DiagramError naming the JSON pointer of the fault.
Document ParseDocument(const std::string& text);
std::string WriteDocument(const std::vector<const ShapeState*>& shapes,
                          const std::vector<const ConnectorState*>& connectors);
void WriteFileAtomically(const std::string& path, const std::string& text);

// The rules the file and the edits share: a colour is #rgb, #rrggbb, a
// lower-case name or none; a stroke width lies within 0..1000000; texts are
// valid UTF-8 (ids also non-empty).
bool ValidColour(const std::string& colour);
bool ValidWidth(double width);
bool ValidUtf8(const std::string& text);
// A JSON pointer's token for an object key (~ and / escaped).
std::string PointerToken(const std::string& key);

// Whether `site` names a place a shape of this class may have.
bool SiteAllowed(const catalog::Entry& entry, const std::string& site);

}  // namespace pavlshape::diagram::detail

#endif
