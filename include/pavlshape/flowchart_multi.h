// Multi-part flowchart symbols: curve mode with several subpaths, and a
// straight form of the same geometry. No glyphs, no adjustments, no memory of
// their own (the implicit copy constructor and assignment suffice).
//
// Converters hand out point and size arrays from ShapeAlloc that the caller
// frees with ShapeFree; they return 1, or 0 with nothing handed out when
// memory runs out or the arc kernel or the flattener fails. The curve
// converters also set the subpath attribute values to 1 for every subpath;
// the straight converters leave them as they are.
#ifndef PAVLSHAPE_FLOWCHART_MULTI_H
#define PAVLSHAPE_FLOWCHART_MULTI_H

#include "pavlshape/flowchart.h"

// Type 62. A cylinder lying on its side: an open body closed at l by a half
// ellipse arc (a kernel arc of -90..90 degrees, radii w/8 and h/2, so a circle
// of radius max(w/8, h/2)), and a closed end cap at r - w/8 made of that arc
// and its mirror image. Curve: subpaths of n + 6 and 2n - 3 points (n the
// kernel's count, normally 9). Straight: the flattened arc (m points) gives
// subpaths of m + 2 and 2m - 1 points; the body runs exactly from t to b.
// Container (l + (w/4)/2, t, r - w/4, b).
// Flip choice: with the flip-honour bit set and a horizontal mirror in the
// flip code, the arc's x radius is negated (the kernel gets its magnitude and
// the x of every arc point is negated instead), in both forms alike.
class PAVLSHAPE_API CShapeFlowDirectAccessStorage : public CShapeFlow {
 public:
  CShapeFlowDirectAccessStorage();
  void GetContainerRect(CRect* out) override;
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
};

// Type 43. Three stacked pages offset by 8% of w and h; only the visible edges
// of the two back pages are drawn (open subpaths of 5 anchors), the front page
// is closed and has one wavy Bezier edge along t. Curve: 48 points in sizes
// 15, 15, 18. Straight: 5, 5 and m + 4 points, m the flattened wave's count;
// the front page then starts at the wave's first point.
// Container (l, t + trunc(0.16h), r - trunc(0.16w), b - trunc(0.16h)).
class PAVLSHAPE_API CShapeFlowMultiDocument : public CShapeFlow {
 public:
  CShapeFlowMultiDocument();
  void GetContainerRect(CRect* out) override;
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
};

#endif
