// Banner ribbons: a central band with a folded, notched end piece on each
// side.
#ifndef PAVLSHAPE_RIBBONS_H
#define PAVLSHAPE_RIBBONS_H

#include "pavlshape/smart.h"

// The band spans from t + Ys to b between l + Xs and r - Xs; each end piece
// spans from t to b - Ys between its side and the band, notched Xs / 2 deep
// halfway up, and a fold joins the band's upper corner to the end piece.
// Two independent adjustments: X (default 0.2, [0.05, 0.375]) of the width
// sets Xs, Y (default 0.2, [0.0, 0.5]) of the height sets Ys. Glyph 0 at
// (l + Xs, b) drags X with its x, glyph 1 at (l, b - Ys) drags Y with its y.
// Straight mode: five subpaths of 5, 3, 5, 3 and 5 points (left end piece,
// left fold, right end piece, right fold, the closed band), each with
// subpath attribute 1. Container: the band, (l + Xs, t + Ys, r - Xs, b).
// With the flip-honour bit set W and H carry the mirror's sign, and so do
// Xs and Ys.
//
// Choice of this library: percents stored unclamped through SetGlyphPercent
// reach the sizes and coordinates through saturating conversions.
class PAVLSHAPE_API CShapeRibbonUp : public CShapeSmart1Glyph {
 public:
  explicit CShapeRibbonUp(CLiveShape::SHAPETYPE type = CLiveShape::SHAPETYPE(71));
  CShapeRibbonUp(const CShapeRibbonUp& other) = default;
  CShapeRibbonUp& operator=(const CShapeRibbonUp& other) = default;
  ~CShapeRibbonUp() override = default;

  unsigned int GetGlyphCnt() override;
  void GetContainerRect(CRect* out) override;

  // 21 points, sizes {5, 3, 5, 3, 5}, 5 subpaths, from ShapeAlloc; replaces
  // the subpath attributes with five 1s. Returns 1 (0 with nothing handed
  // out if an allocation fails).
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;

  // Clamp, then recompute Xs only (Ys stays).
  void SetXPercent(float p) override;
  // Clamp, then recompute Ys only (Xs stays).
  void SetYPercent(float p) override;
  float GetYPercent() override;
  float GetYPercentMin() override;
  float GetYPercentMax() override;

  // Glyph 0 axis 0 is X, glyph 1 axis 0 is Y.
  int GetGlyphDof(int glyph) override;
  void SetGlyphPercent(int glyph, int axis, float value) override;
  float GetGlyphPercent(int glyph, int axis) override;
  float GetGlyphPercentMin(int glyph, int axis) override;
  float GetGlyphPercentMax(int glyph, int axis) override;

 protected:
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
  // Ys = trunc(H * Y percent).
  void _ComputeYSize() override;
  // SetYPercent(length / H).
  virtual void _SetYSize(int size);

  // The outline of either ribbon; `down` mirrors it between t and b.
  int ribbon_outline(bool down, CPoint** points, unsigned int** sizes, unsigned int* subpaths);

  float y_percent_;
  float y_min_;
  float y_max_;
};

// The up ribbon mirrored between t and b: the band spans from t to b - Ys,
// the end pieces from t + Ys to b. Glyph 0 at (l + Xs, t), glyph 1 at
// (l, t + Ys), dragged with y - t. Container (l + Xs, t, r - Xs, b - Ys).
class PAVLSHAPE_API CShapeRibbonDown : public CShapeRibbonUp {
 public:
  CShapeRibbonDown();

  void GetContainerRect(CRect* out) override;
  // As the up ribbon's, mirrored.
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;

 protected:
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
};

#endif
