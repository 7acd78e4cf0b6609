// Polygons with one adjustment: the X percent of the one-adjustment model,
// a fraction of the width that places one vertex (or two) away from a corner.
// Straight mode only; glyph 0 is the model's, at (l + xs, b), which is the
// outline's first vertex. Each _ConvertToPolyline hands out one closed
// polygon (last point = first) in an array from ShapeAlloc that the caller
// frees with ShapeFree; if memory runs out it returns 0 and hands out nothing.
//
// Notation: l, t, r, b the current rectangle, w = r - l, h = b - t,
// cx = (l + r) / 2, p the X percent, xs the X size.
//
// Choice of this library: a percent stored unclamped through SetGlyphPercent
// (any float, NaN and infinities included) reaches xs at the next resize;
// every coordinate the shapes derive from it saturates at the 32-bit range
// instead of overflowing.
#ifndef PAVLSHAPE_ADJUSTABLE_POLYGONS_H
#define PAVLSHAPE_ADJUSTABLE_POLYGONS_H

#include "pavlshape/smart.h"

// Parallelogram, type from the caller (1 by default). X percent 0.25 in
// [0, 0.95]. Writes 5 points: (l + xs, b), (r, b), (r - xs, t), (l, t),
// (l + xs, b).
// Container: for p < 0.334, (l + xs, t, r - xs, b). Otherwise the verticals
// x = cx -/+ q, q = (w - xs) / 4, cut with the slanted sides: left and top
// from the left side near b, right and bottom from the right side near t, so
// top is greater than bottom in this form (on (0, 0, 100, 200) at p = 0.5:
// (38, 152, 62, 48)). A NaN percent takes this second form. When the X size
// is stale (percent set through SetGlyphPercent) the lines may be parallel
// or nearly so: a parallel pair meets at the vertical's point on b and far
// intersections saturate, so the container is always a finite rectangle.
class PAVLSHAPE_API CShapeParallelogram : public CShapeSmart1Glyph {
 public:
  explicit CShapeParallelogram(CLiveShape::SHAPETYPE type = CLiveShape::SHAPETYPE(1));
  CShapeParallelogram(const CShapeParallelogram& other) = default;
  CShapeParallelogram& operator=(const CShapeParallelogram& other) = default;
  ~CShapeParallelogram() override = default;

  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Flowchart data symbol, type 39: the parallelogram with no glyph. Its X
// percent still follows SetXPercent; the glyph percent interface is the
// parallelogram's.
class PAVLSHAPE_API CShapeFlowData : public CShapeParallelogram {
 public:
  CShapeFlowData();
  CShapeFlowData(const CShapeFlowData& other) = default;
  CShapeFlowData& operator=(const CShapeFlowData& other) = default;
  ~CShapeFlowData() override = default;

  // Always 0.
  unsigned int GetGlyphCnt() override;
};

// Trapezoid, type 2, short side on b. X percent 0.25 in [0, 0.5]. Writes
// 5 points: (l + xs, b), (r - xs, b), (r, t), (l, t), (l + xs, b).
// Container: for p <= 0.25, (l + xs, t, r - xs, b); otherwise
// (l + w / 4, t, r - w / 4, b - trunc(2 * (p - 0.25) * h)).
class PAVLSHAPE_API CShapeTrapezoid : public CShapeSmart1Glyph {
 public:
  CShapeTrapezoid();
  CShapeTrapezoid(const CShapeTrapezoid& other) = default;
  CShapeTrapezoid& operator=(const CShapeTrapezoid& other) = default;
  ~CShapeTrapezoid() override = default;

  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Triangle with its apex on b at l + xs, type 3. X percent 0.5 in [0, 1].
// Writes 4 points: (l + xs, b), (r, t), (l, t), (l + xs, b).
// Container: (l + xs / 2, t, r - (w - xs) / 2, (t + b) / 2), the half next to
// the base on t.
class PAVLSHAPE_API CShapeTriangle : public CShapeSmart1Glyph {
 public:
  CShapeTriangle();
  CShapeTriangle(const CShapeTriangle& other) = default;
  CShapeTriangle& operator=(const CShapeTriangle& other) = default;
  ~CShapeTriangle() override = default;

  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

#endif
