// Curved flowchart symbols: the base CShapeFlowCurve and eight symbols, each
// one closed subpath of Bezier triplets (incoming control, anchor, outgoing
// control) built from the rectangle. Curve mode is on; the straight form is
// the same curve flattened (tolerance 2), one closed subpath.
//
// Converters hand out arrays from ShapeAlloc that the caller frees with
// ShapeFree and return 1; they return 0 with nothing handed out when memory
// runs out or the arc kernel fails. No class owns memory, so the implicit
// copy constructor and assignment (those of CShapeSmart) suffice. No symbol
// has glyphs or adjustments.
#ifndef PAVLSHAPE_FLOWCHART_CURVES_H
#define PAVLSHAPE_FLOWCHART_CURVES_H

#include "pavlshape/flowchart.h"

// Base of the curved symbols, the connectors, the heart and the drop. On its
// own it draws the rectangle as 5 straight triplets (15 points) and reports
// the rectangle of the last Initialize as its container.
class PAVLSHAPE_API CShapeFlowCurve : public CShapeFlow {
 public:
  explicit CShapeFlowCurve(CLiveShape::SHAPETYPE type);
  // One subpath: the class's own _ConvertToPolycurve.
  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;

 protected:
  // The class's own _ConvertToPolycurve, flattened.
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Type 37. Rounded rectangle: corner radius rho = min(w, h) / 4 (w/4 when
// w < h, else h/4), four kernel quarter arcs; 27 points, starting at
// (l, b - rho). Container inset by trunc(min(w, h) * 0.0732).
class PAVLSHAPE_API CShapeFlowAlternateProcess : public CShapeFlowCurve {
 public:
  CShapeFlowAlternateProcess();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;
};

// Type 42. Rectangle whose t edge is one wave; the second control lies h/6
// above t. 18 points. Container (l, t + h/5, r, b).
class PAVLSHAPE_API CShapeFlowDocument : public CShapeFlowCurve {
 public:
  CShapeFlowDocument();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;
};

// Type 44. The alternate process's construction with rho = min(w, h) / 2:
// half circles on the short sides; 27 points. Container inset by
// trunc(min(w, h) * 0.1464).
class PAVLSHAPE_API CShapeFlowTerminator : public CShapeFlowCurve {
 public:
  CShapeFlowTerminator();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;
};

// Type 51. Two parallel waves on b and t, straight sides; controls reach h/2
// beyond the rectangle. 15 points. Container (l, t + h/4, r, b - h/4).
class PAVLSHAPE_API CShapeFlowPunchedTape : public CShapeFlowCurve {
 public:
  CShapeFlowPunchedTape();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;
};

// Type 58. Concave r side, convex l side (controls w/12 beyond l); 15 points.
// Container (l + w/4, t, r - w/4, b).
class PAVLSHAPE_API CShapeFlowStoredData : public CShapeFlowCurve {
 public:
  CShapeFlowStoredData();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;
};

// Type 59. Rectangle with a rounded r side (controls w/12 beyond r); 15 points.
// Container (l, t, r - w/4, b).
class PAVLSHAPE_API CShapeFlowDelay : public CShapeFlowCurve {
 public:
  CShapeFlowDelay();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;
};

// Type 60. Circle (a kernel arc of 315 degrees on radius max(w/2, h/2)) with a
// straight tail; 24 points. With the flip-honour bit set the arc follows the
// flip code (tail on the l side for a horizontal mirror). With zero radii the
// kernel returns fewer points; the missing arc points are the centre.
// Container: the rectangle inscribed in the ellipse, inset by
// trunc(w * 0.1464) and trunc(h * 0.1464).
class PAVLSHAPE_API CShapeFlowSequentialAccessStorage : public CShapeFlowCurve {
 public:
  CShapeFlowSequentialAccessStorage();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;
};

// Type 63. The delay's rounded r side with a point at (l, cy); 18 points.
// Container (l + w/4, t, r - w/4, b).
class PAVLSHAPE_API CShapeFlowDisplay : public CShapeFlowCurve {
 public:
  CShapeFlowDisplay();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;
};

#endif
