// The cross and its two curved relatives. All three base their adjustment on
// the shorter side m = min(w, h) of the rectangle: the one-adjustment model's
// width member holds m, so xs = trunc(m * p) and a glyph drag to x sets
// p = (x - l) / m. The model's height and Y size are not maintained here.
// Glyph 0 sits at (l + xs, b); every glyph index drags it, y ignored.
// Container: (l + xs, t, r - xs, b) when w >= h, else (l, t + xs, r, b - xs).
//
// Notation: l, t, r, b the current rectangle, w = r - l, h = b - t.
// Coordinates formed with xs saturate at the 32-bit range (a percent stored
// unclamped through SetGlyphPercent reaches xs at the next resize).
#ifndef PAVLSHAPE_CROSS_H
#define PAVLSHAPE_CROSS_H

#include "pavlshape/smart.h"

// Plus-shaped polygon: a square of side xs cut out of each corner. Type from
// the caller (4 by default); X percent 0.25 in [0, 0.45]; straight mode.
// _ConvertToPolyline hands out (ShapeAlloc; the caller frees it) the plain
// rectangle's 5 points when xs = 0, else 13 points starting at (l + xs, t)
// and running toward r.
class PAVLSHAPE_API CShapeCross : public CShapeSmart1Glyph {
 public:
  explicit CShapeCross(CLiveShape::SHAPETYPE type = CLiveShape::SHAPETYPE(4));
  CShapeCross(const CShapeCross& other) = default;
  CShapeCross& operator=(const CShapeCross& other) = default;
  ~CShapeCross() override = default;

  void GetContainerRect(CRect* out) override;

 protected:
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
  // Stores min(w, h) of the new rectangle as the width and recomputes xs; no
  // flip state applies.
  void _SizeShape(CRect* oldRect, CRect* newRect) override;
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Rectangle with concave quarter-circle corners of radius xs, each centred
// on its corner. Type 14; X percent 0.25 in [0, 0.5]; curve mode.
// _ConvertToPolycurve hands out (ShapeAlloc; the caller frees it) one closed
// curve in triplets: 4 arcs of the arc kernel's 6 points (0 to 90 degrees),
// from (l + xs, b) clockwise on screen through (l, b - xs) ... (r - xs, b),
// then the first anchor three times: 27 points. When xs <= 0, or when the arc
// kernel fails, it hands out the plain rectangle curve (15 points) instead.
// The straight form flattens that curve; the curve form is one subpath.
class PAVLSHAPE_API CShapePlaque : public CShapeCross {
 public:
  CShapePlaque();
  CShapePlaque(const CShapePlaque& other) = default;
  CShapePlaque& operator=(const CShapePlaque& other) = default;
  ~CShapePlaque() override = default;

  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;
};

// Rectangle with convex quarter-circle corners of radius xs, each centred xs
// inside its corner. Type 113; X percent 0.25 in [0, 0.5]; curve mode.
// _ConvertToPolycurve hands out (ShapeAlloc; the caller frees it) one closed
// curve in triplets: 4 arcs of the arc kernel's 6 points (180 to 270
// degrees), from (l, b - xs) through (l + xs, b), (r - xs, b) ... (l, t + xs),
// then the first anchor three times: 27 points. When xs <= 0, or when the arc
// kernel fails, it hands out the plain rectangle curve (15 points) instead.
// The straight form flattens that curve; the curve form is one subpath.
class PAVLSHAPE_API CRoundedRectangle : public CShapeCross {
 public:
  CRoundedRectangle();
  CRoundedRectangle(const CRoundedRectangle& other) = default;
  CRoundedRectangle& operator=(const CRoundedRectangle& other) = default;
  ~CRoundedRectangle() override = default;

  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;
};

#endif
