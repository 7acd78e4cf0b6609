// Host geometry of a rendered shape: tight bounds, repaint bounds, hit-testing
// of the filled body, distance to the outline, connection sites and the
// perimeter point toward any point. Works on any CLiveShape through the
// engine's public API; the engine is not changed.
//
// The outline is the node list as last rendered (GetShape): straight segments
// and, in curve layout, cubic Bezier segments with the engine's controls.
// Every subpath takes part in bounds, distance, sites and perimeter points;
// only closed subpaths (first and last anchor coincide) enclose area.
//
// Choices of this library:
// - Fill rule: the filled area is even-odd within each run of consecutive
//   closed subpaths that share the attribute bit, and the union of those
//   runs. This is exactly what the gallery paints (one even-odd path per run),
//   so a donut's hole and a no-symbol's holes are outside, while the smiley
//   face's eyes, drawn in another attribute over the face, are inside.
//   Open subpaths are strokes: they never enclose anything. Where closed
//   subpaths of one run overlap without nesting (a cloud callout's bubbles
//   when the tip is near the body) the overlap is outside, as painted.
// - Curves are evaluated by subdivision to within 1/32 unit: DistanceTo is
//   within 1/16 of the exact distance to the curve; Contains may go either way
//   for points closer than 1/16 to the outline, so test "on the edge" with
//   DistanceTo and a tolerance of your own. Sites and perimeter points are
//   within 1 unit of the outline after rounding.
// - Rays start at the centre of the host's rectangle, ((l + r) / 2,
//   (t + b) / 2) exactly, whatever its orientation.
// - Integer results are rounded: bounds outward (floor for left and top, ceil
//   for right and bottom, after normalisation), points to the nearest integer,
//   halves away from zero.
// - Any 32-bit query point is accepted and answered exactly as above; no
//   point is an error.
#ifndef PAVLSHAPE_CATALOG_GEOMETRY_H
#define PAVLSHAPE_CATALOG_GEOMETRY_H

#include <optional>
#include <string>
#include <vector>

#include "pavlshape/catalog/session.h"

namespace pavlshape::catalog {

// A place where a connector may attach. `name` is "top", "right", "bottom" or
// "left" (the ray toward that field of the host's rectangle, as passed: for a
// mirrored rectangle "top" follows the `top` field), or "tip".
struct Site {
  std::string name;
  CPoint point;
};

// The outline of a shape as rendered, copied out once; queries never touch
// the shape again, so the value stays valid (and answers for that render)
// after the shape re-renders or is destroyed.
class Outline {
 public:
  // Reads `shape` as last rendered. `rect` is the host's rectangle (the one
  // last passed to Initialize or AdjustShape, any orientation); it fixes the
  // centre of the rays. Throws Error when the shape has no outline (never
  // rendered, or its last render produced no nodes).
  static Outline Of(CLiveShape& shape, const CRect& rect);
  // The session's shape with its last rectangle, after pending setters: a
  // copy of Session::Geometry(), which the session keeps until the next
  // change. Throws Error when the session's shape has not been initialized.
  static Outline Of(Session& session);

  // Tight box of the outline (cubic extrema from the roots of the
  // derivative, not the control points), rounded outward, normalised
  // (left <= right, top <= bottom). Every point of the outline lies in the
  // closed box.
  CRect Bounds() const;
  // Bounds united with every glyph's hit square (x - 5, y - 5, x + 5, y + 5),
  // glyph positions as GetGlyphPts(CPoint**) gave them when read: the area a
  // host repaints when the shape and its handles change.
  CRect RepaintBounds() const;

  // Whether `point` is in the filled area (fill rule above).
  bool Contains(const CPoint& point) const;
  // Distance from `point` to the nearest point of the outline (any
  // subpath, curves themselves rather than their control polygon), within
  // 1/16 unit.
  double DistanceTo(const CPoint& point) const;

  // Sites in this order: top, right, bottom, left, then "tip" for callouts.
  // Each of the four is the outermost point where the ray from the centre
  // toward that side of the host's rectangle (perpendicular to it) meets the
  // outline; a ray that meets no segment (say, an open outline around the
  // centre, or a block arc's gap) gives no site, so fewer than four may come
  // back. "tip" is the callout's last glyph (the point its pointer ends at)
  // for every class derived from CShapeCallout; for the cloud callout that is
  // the centre of its smallest bubble, not a point of the outline.
  std::vector<Site> Sites() const;
  // The outermost point where the ray from the centre through `toward` meets
  // the outline (the ray, not only the segment up to `toward`, so a point
  // inside the shape works too). Empty when the ray meets no segment or
  // `toward` is the centre itself.
  std::optional<CPoint> PerimeterPoint(const CPoint& toward) const;

  // The centre the rays start from, and the host's rectangle as given.
  double center_x() const { return cx_; }
  double center_y() const { return cy_; }
  const CRect& rect() const { return rect_; }

 private:
  // One segment in double precision; a line has its controls on its ends.
  // `run` numbers the fill runs (see the fill rule), -1 for open subpaths.
  struct Segment {
    double x[4];
    double y[4];
    bool curve;
    int run;
  };

  std::optional<CPoint> Outermost(double dx, double dy) const;

  std::vector<Segment> segments_;
  std::vector<CPoint> glyphs_;
  std::optional<CPoint> tip_;
  CRect rect_;
  double cx_ = 0;
  double cy_ = 0;
};

// The range of one coordinate of a cubic Bezier with controls c[0..3] over
// t in [0, 1]: its ends and the roots of its derivative inside (0, 1), in
// double precision; the tight bounds above are made of these.
void CubicRange(const double (&c)[4], double& lo, double& hi);

// Conveniences that build an Outline for one question (build it once and
// reuse it when asking several).
CRect OutlineBounds(CLiveShape& shape);
CRect RepaintBounds(CLiveShape& shape);
bool Contains(CLiveShape& shape, const CPoint& point);
double DistanceToOutline(CLiveShape& shape, const CPoint& point);
std::vector<Site> Sites(CLiveShape& shape, const CRect& rect);
std::optional<CPoint> PerimeterPoint(CLiveShape& shape, const CRect& rect, const CPoint& toward);

}  // namespace pavlshape::catalog

#endif
