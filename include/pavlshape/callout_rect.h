// The rectangle callout: a square-cornered or rounded rectangular body with a
// triangular wedge that leaves one side and ends at the tip (glyph 0).
#ifndef PAVLSHAPE_CALLOUT_RECT_H
#define PAVLSHAPE_CALLOUT_RECT_H

#include "pavlshape/callouts.h"

// The wedge's side and place follow from the octant around the body's centre
// (mx, my) = ((l + r + 1) / 2, (t + b + 1) / 2) that the tip lies in; its base
// spans 0.2 to 0.425 of that side, measured from the corner at the outer end
// of the crossed half-side. A tip straight above or below the centre counts
// with the left side's octants, one level with it with the bottom side's, one
// on a diagonal falls into octant 0, 3, 5 or 6, and the centre itself into 5.
//
// Built with type 75 it renders in curve mode (corners rounded with radius
// round(0.2 * min(w, h))); with any other type it renders straight. In curve
// mode the straight converter hands out the curve's points unchanged.
class PAVLSHAPE_API CShapeCalloutRect : public CShapeCallout {
 public:
  // Named by the side the wedge leaves and the corner it lies nearer to.
  enum OCTANT : std::int32_t {
    kOctantRightTop = 0,
    kOctantTopRight = 1,
    kOctantTopLeft = 2,
    kOctantLeftTop = 3,
    kOctantLeftBottom = 4,
    kOctantBottomLeft = 5,
    kOctantBottomRight = 6,
    kOctantRightBottom = 7,
  };

  explicit CShapeCalloutRect(CLiveShape::SHAPETYPE type);
  CShapeCalloutRect(const CShapeCalloutRect& other) = default;
  CShapeCalloutRect& operator=(const CShapeCalloutRect& other) = default;
  ~CShapeCalloutRect() override = default;

  // One subpath from _ConvertToPolycurve.
  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;

 protected:
  // Straight mode: 8 points, the body walked (l, t), (l, b), (r, b), (r, t),
  // (l, t) with first base point, tip, second base point inserted on the
  // wedge's side. Curve mode: a copy of the 36 curve points. Array from
  // ShapeAlloc; the caller frees it.
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
  // 12 anchors in triplets (36 points, closed): the rounded body's 9 anchors
  // with the wedge's three (controls on themselves) inserted on its side.
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;

  OCTANT _GetOctant();
};

#endif
