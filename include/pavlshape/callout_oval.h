// The oval callout: a round arc about the body's centre with a gap of 22.5
// degrees of parametric angle facing the tip (glyph 0), closed by two straight
// edges through the tip. Always in curve mode.
#ifndef PAVLSHAPE_CALLOUT_OVAL_H
#define PAVLSHAPE_CALLOUT_OVAL_H

#include "pavlshape/callouts.h"

// The arc is the arc kernel's for the body's centre and half-axes, so with
// both half-axes nonzero it lies on the circle of the larger one; the gap is
// placed by the tip's parametric angle on the body's ellipse. A tip on the
// centre counts as the direction (0, 1), toward the bottom edge.
//
// Choice of this library: when the arc kernel fails, the converters release
// what they made and return 0 with nothing handed out.
class PAVLSHAPE_API CShapeCalloutOval : public CShapeCallout {
 public:
  CShapeCalloutOval();
  CShapeCalloutOval(const CShapeCalloutOval& other) = default;
  CShapeCalloutOval& operator=(const CShapeCalloutOval& other) = default;
  ~CShapeCalloutOval() override = default;

  // One subpath from _ConvertToPolycurve.
  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;

 protected:
  // Both hand out the same points: the open arc's triplets followed by
  // tip, tip, p0, p0, p0, p0 (p0 the arc's first point), 21 or 24 points in
  // all. Array from ShapeAlloc; the caller frees it. 0 if the kernel fails.
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;

  // The same outline as SSPOINT; returns 1, or 0 (nothing handed out) when
  // the arc kernel or an allocation fails.
  int _ConvertToGIPolycurve(SSPOINT** points, unsigned int* count);
};

#endif
