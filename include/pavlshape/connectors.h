// The round flowchart connector and its two crossed variants, the heart and
// the drop: curve-mode shapes on the CShapeFlowCurve base (whose straight form
// flattens the class's own curve). No glyphs, no adjustments, no memory of
// their own (the implicit copy constructor and assignment suffice).
//
// Converters hand out arrays from ShapeAlloc that the caller frees with
// ShapeFree; they return 1, or 0 with nothing handed out when memory runs out
// or the arc kernel or the flattener fails.
#ifndef PAVLSHAPE_CONNECTORS_H
#define PAVLSHAPE_CONNECTORS_H

#include "pavlshape/flowchart_curves.h"

// Type 48 by default. One full turn of the arc kernel about the centre with
// radii w/2 and h/2 (so a circle of radius max(w/2, h/2)), as the kernel
// returns it: normally 15 points, 6 copies of the centre for zero radii.
// Container: the rectangle inscribed in the ellipse of the bounding box.
class PAVLSHAPE_API CShapeFlowConnector : public CShapeFlowCurve {
 public:
  explicit CShapeFlowConnector(CLiveShape::SHAPETYPE type = CLiveShape::SHAPETYPE(48));
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;
};

// Type 52. The connector crossed by two diagonals: subpaths of n, 6 and 6
// points in curve mode (diagonals ending on the circle, taken from the
// kernel's extreme anchors; the one from the b-l corner first); in straight
// mode the flattened circle and two 2-point diagonals inset by
// trunc(w * 0.1464), trunc(h * 0.1464) (the one from the t-l corner first).
class PAVLSHAPE_API CShapeFlowSummingJunction : public CShapeFlowConnector {
 public:
  CShapeFlowSummingJunction();
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
};

// Type 53. The connector crossed by a horizontal and a vertical line: subpaths
// of n, 6 and 6 points in curve mode (lines between the kernel's anchors, the
// vertical one from t to b); in straight mode the flattened circle, (l, cy) to
// (r, cy) and (cx, b) to (cx, t).
class PAVLSHAPE_API CShapeFlowOR : public CShapeFlowConnector {
 public:
  CShapeFlowOR();
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
};

// Type 12. Heart with its point at (cx, t) and the notch at (cx, b - 3h/16);
// 7 triplets (21 points) starting and ending at the notch, the r lobe first.
// Ignores the flip code. Container (l + w/8, t + 3h/8, r - w/8, b - 3h/16).
class PAVLSHAPE_API CShapeHeart : public CShapeFlowCurve {
 public:
  CShapeHeart();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;
};

// Type 13. Drop with its point at (cx, b) and its round end touching t;
// 5 triplets (15 points). Ignores the flip code. Container as the heart's.
class PAVLSHAPE_API CShapeDrop : public CShapeFlowCurve {
 public:
  CShapeDrop();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;
};

#endif
