// The cloud callout: an eleven-lobe cloud over the body and a trail of three
// shrinking bubbles toward the tip (glyph 0), the smallest centred on the
// tip. Always in curve mode.
#ifndef PAVLSHAPE_CALLOUT_CLOUD_H
#define PAVLSHAPE_CALLOUT_CLOUD_H

#include "pavlshape/callouts.h"

// The cloud is a fixed template of Bezier lobes scaled to the body in units
// of 4 % of its width and height, reaching up to two units beyond the body.
// The bubbles are placed along the line from the body's centre toward the tip
// in a space where the body's inscribed ellipse is a circle of the larger
// half-axis R; their radii are 0.18, 0.12 and 0.06 of R (at least 1). A tip
// far out spaces them evenly, one near the circle squeezes them, one inside
// turns the trail inward; a tip on the centre counts as the direction (0, 1).
// Each bubble is the arc kernel's full arc, a circle of its larger radius.
//
// Choice of this library: when the arc kernel fails for a bubble, the
// converters release what they made and return 0 with nothing handed out.
class PAVLSHAPE_API CShapeCalloutCloud : public CShapeCallout {
 public:
  CShapeCalloutCloud();
  CShapeCalloutCloud(const CShapeCalloutCloud& other) = default;
  CShapeCalloutCloud& operator=(const CShapeCalloutCloud& other) = default;
  ~CShapeCalloutCloud() override = default;

  // The current body inset by a fifth of its width and height on each side.
  void GetContainerRect(CRect* out) override;

  // Four closed subpaths: the cloud (36 points) and bubbles 1, 2 and 3, all
  // with the attribute 1. Arrays from ShapeAlloc; the caller frees them. On
  // failure: null arrays, subpath count 0, result 0.
  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
  // The same points and sizes handed out as straight subpaths, controls
  // included.
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;

 protected:
  // The cloud alone: 12 anchors in triplets, 36 points, closed.
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;

  // Centres of bubbles 1 and 2 and the (x radius, y radius) of all three;
  // bubble 3 is centred on the tip. Every radius component is at least 1.
  void _GetBubbleInfo(CPoint* centre1, CPoint* centre2, CPoint* radii1, CPoint* radii2, CPoint* radii3);
};

#endif
