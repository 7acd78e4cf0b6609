// The waving flag.
#ifndef PAVLSHAPE_WAVE_H
#define PAVLSHAPE_WAVE_H

#include "pavlshape/smart.h"

// A band whose top and bottom edges are parallel cubic waves and whose left
// and right edges are straight: one closed curve subpath of five triplets
// (curve mode), or that curve flattened in straight mode. The X percent
// (default 0.25, [0.0, 0.95]) of the height sets the amplitude
// Ys = trunc(H * X percent); the X size is never used. Glyph 0 sits at
// (l, b - Ys) and any glyph's drag sets Ys from b - y. With Ys = 0 the
// outline is the plain rectangle. Container: (l, t + Ys, r, b - Ys) while the
// percent is at most 0.49, otherwise a small centred rectangle
// (cx -+ trunc(w * (1 - X) * 0.2f), cy -+ trunc(h * (1 - X) * 0.2f)). With
// the flip-honour bit set and a vertical mirror H and so Ys are negative and
// the same formulas mirror the wave.
//
// Choice of this library: a percent stored unclamped through SetGlyphPercent
// reaches Ys and the outline through saturating conversions; a NaN percent
// fails "at most 0.49" and gives the centred container collapsed onto the
// centre.
class PAVLSHAPE_API CShapeWave : public CShapeSmart1Glyph {
 public:
  CShapeWave();

  void GetContainerRect(CRect* out) override;
  // The wave as the single curve subpath.
  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;

  // Clamp, then recompute Ys.
  void SetXPercent(float p) override;

 protected:
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
  // Width and height as the one-adjustment model sets them, then Ys only.
  void _SizeShape(CRect* oldRect, CRect* newRect) override;
  // The wave flattened, in one array of its exact length.
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
  // 15 points, five triplets, from ShapeAlloc; returns 1 (0 with nothing
  // handed out if the allocation fails).
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;
  // Ys = trunc(H * X percent).
  void _ComputeYSize() override;
  // SetXPercent(length / H).
  virtual void _SetYSize(int size);
};

#endif
