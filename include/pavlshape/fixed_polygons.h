// Polygons whose outline follows from the rectangle alone: no adjustments, no
// glyphs, straight mode only. Each _ConvertToPolyline hands out one closed
// polygon (the last point repeats the first) in an array from ShapeAlloc that
// the caller frees with ShapeFree; if memory runs out it returns 0 and hands
// out nothing, so the render publishes an empty outline. The point count
// never depends on the size: where a product truncates to 0 coincident points
// are still emitted.
//
// Notation: l, t, r, b the current rectangle, w = r - l, h = b - t,
// cx = (l + r) / 2 and cy = (t + b) / 2 truncated toward zero; products with a
// constant are formed in double precision and truncated toward zero.
#ifndef PAVLSHAPE_FIXED_POLYGONS_H
#define PAVLSHAPE_FIXED_POLYGONS_H

#include "pavlshape/smart.h"

// Type 104. Writes 5 points: (l, cy), (cx, t), (r, cy), (cx, b), (l, cy).
// Container: the rectangle inset by w / 4 and h / 4 (integer quarters).
class PAVLSHAPE_API CShapeDiamond : public CShapeSmart {
 public:
  CShapeDiamond();
  CShapeDiamond(const CShapeDiamond& other) = default;
  CShapeDiamond& operator=(const CShapeDiamond& other) = default;
  ~CShapeDiamond() override = default;

  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Type 105. Corners cut by dx = trunc(w * 0.293), dy = trunc(h * 0.293).
// Writes 9 points starting on b: (l + dx, b), (r - dx, b), (r, b - dy),
// (r, t + dy), (r - dx, t), (l + dx, t), (l, t + dy), (l, b - dy), (l + dx, b).
// Container: inset by trunc(w * 0.1465) and trunc(h * 0.1465), a constant of
// its own rather than half the cut.
class PAVLSHAPE_API CShapeOctagon : public CShapeSmart {
 public:
  CShapeOctagon();
  CShapeOctagon(const CShapeOctagon& other) = default;
  CShapeOctagon& operator=(const CShapeOctagon& other) = default;
  ~CShapeOctagon() override = default;

  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Type 106. Right angle at (l, t). Writes 4 points: (l, b), (r, t), (l, t),
// (l, b). Container: (l, t, cx, cy), the quarter at the right angle.
class PAVLSHAPE_API CShapeRightTriangle : public CShapeSmart {
 public:
  CShapeRightTriangle();
  CShapeRightTriangle(const CShapeRightTriangle& other) = default;
  CShapeRightTriangle& operator=(const CShapeRightTriangle& other) = default;
  ~CShapeRightTriangle() override = default;

  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Type 107. dx = trunc(w * 0.25). Writes 7 points: (l + dx, b), (r - dx, b),
// (r, cy), (r - dx, t), (l + dx, t), (l, cy), (l + dx, b).
// Container: (l + dx, t, r - dx, b).
class PAVLSHAPE_API CShapeHexagon : public CShapeSmart {
 public:
  CShapeHexagon();
  CShapeHexagon(const CShapeHexagon& other) = default;
  CShapeHexagon& operator=(const CShapeHexagon& other) = default;
  ~CShapeHexagon() override = default;

  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Type 108. Apex at (cx, b), the opposite side on t. dx = trunc(w * 0.191),
// dy = trunc(h * 0.363). Writes 6 points: (cx, b), (r, b - dy), (r - dx, t),
// (l + dx, t), (l, b - dy), (cx, b).
// Container: (l + dx, t, r - dx, b - trunc(h * 0.224)).
class PAVLSHAPE_API CShapePentagon : public CShapeSmart {
 public:
  CShapePentagon();
  CShapePentagon(const CShapePentagon& other) = default;
  CShapePentagon& operator=(const CShapePentagon& other) = default;
  ~CShapePentagon() override = default;

  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

#endif
