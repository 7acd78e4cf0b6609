// The plainest arrows: a box whose right end is a point, on the
// one-adjustment model. The X percent sets where the point begins
// (xs = trunc(W X), measured from l); the model's single glyph at
// (l + xs, b) drags it. Closed polygons in straight mode. Each
// _ConvertToPolyline hands out one ShapeAlloc array of the class's point
// count, which the caller frees with ShapeFree.
#ifndef PAVLSHAPE_ARROWS_PENTAGON_H
#define PAVLSHAPE_ARROWS_PENTAGON_H

#include "pavlshape/smart.h"

// Box from l to l + xs, point at (r, cy). 6 points.
class PAVLSHAPE_API CShapeArrowPentagon : public CShapeSmart1Glyph {
 public:
  CShapeArrowPentagon();
  CShapeArrowPentagon(const CShapeArrowPentagon& other) = default;
  CShapeArrowPentagon& operator=(const CShapeArrowPentagon& other) = default;
  ~CShapeArrowPentagon() override;
  // The box part: (l, t, l + xs, b).
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// The pentagon with a notch of the same depth cut into its left end: the
// notch point is (r - xs, cy). 7 points. Its container is the base's (the
// rectangle of the last successful Initialize).
class PAVLSHAPE_API CShapeArrowChevron : public CShapeSmart1Glyph {
 public:
  CShapeArrowChevron();
  CShapeArrowChevron(const CShapeArrowChevron& other) = default;
  CShapeArrowChevron& operator=(const CShapeArrowChevron& other) = default;
  ~CShapeArrowChevron() override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

#endif
