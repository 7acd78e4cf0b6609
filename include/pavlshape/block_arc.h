// The block arc: a thick circular arch.
#ifndef PAVLSHAPE_BLOCK_ARC_H
#define PAVLSHAPE_BLOCK_ARC_H

#include <cstdint>

#include "pavlshape/smart.h"

// The part of a ring between an outer circle (radius S / 2) and an inner one
// (radius R) cut off by two radial edges, built in the stars' square space
// (S = max(w, h), the shorter axis stretched) and mapped back, so a
// non-square rectangle gives an elliptical arch. Curve mode; one closed
// subpath: the inner arc, a radial edge, the outer arc backwards, a radial
// edge. The arch is symmetric about the downward direction and spans from
// 180 - d to d degrees, d being the angle in whole degrees (truncated):
// the default angle pi gives the bottom half ring; at either angle limit the
// two ends coincide and the arch becomes a full ring with a radial seam.
//
// Two adjustments, both on glyph 0: axis 0 the radius percent (default 0.25,
// [0.0, 0.5]), axis 1 the angle in radians (default pi, [pi/2, 3pi/2]). The
// glyph sits on the inner circle at the stored angle; a drag sets the angle
// from the pointer's direction (atan2 in square space, into [0, 2pi)) and the
// radius from its distance (rounded, plus 1), both clamped. With the
// flip-honour bit set and a vertically mirrored rectangle the y stretch is
// negative, so the arch, its glyph and its drags are mirrored top to bottom.
// The container rectangle is the base one (the initial rectangle).
//
// Choices of this library: the square-space members start as R = S = 0,
// centre (0, 0) and stretches 1.0. An angle stored unclamped through
// SetGlyphPercent that is not finite renders and places the glyph as the
// minimum angle does; a finite one, however large, converts to whole degrees
// by saturation. A negative R (a negative percent stored unclamped) draws
// the inner arc with radius 0. A drag whose square-space length exceeds the
// int range gives the maximum radius.
class PAVLSHAPE_API CShapeBlockArc : public CShapeSmart {
 public:
  CShapeBlockArc();
  CShapeBlockArc(const CShapeBlockArc& other) = default;
  CShapeBlockArc& operator=(const CShapeBlockArc& other) = default;
  ~CShapeBlockArc() override = default;

  unsigned int GetGlyphCnt() override;

  // The single-curve poly-polycurve of the arch.
  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;

  int GetGlyphDof(int glyph) override;
  // Glyph 0: axis 0 the radius percent, axis 1 the angle (widened to double);
  // stored unclamped, nothing recomputed.
  void SetGlyphPercent(int glyph, int axis, float value) override;
  float GetGlyphPercent(int glyph, int axis) override;
  float GetGlyphPercentMin(int glyph, int axis) override;
  float GetGlyphPercentMax(int glyph, int axis) override;

  // Clamps to [minimum, maximum] (NaN gives the minimum); recomputes nothing
  // and does not render.
  void SetAngle(double a);
  // Clamps and recomputes R; does not render.
  void SetRadiusPercent(float p);

 protected:
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
  void _SizeShape(CRect* oldRect, CRect* newRect) override;
  // The arch flattened, in one array of its exact length.
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
  // m + n + 3 points: inner arc I0..Im-1, outer arc On-1..O0, then O0, I0, I0.
  // Hands out an array from ShapeAlloc; returns 1, or 0 with nothing handed
  // out if an allocation fails.
  int _ConvertToPolycurve(CPoint** points, unsigned int* count) override;

  // SetRadiusPercent(length / S).
  virtual void _SetRadius(int length);

  void _ComputeRadius();
  void _TransformWorldToSquare(CPoint* points, unsigned int count);
  void _TransformSquareToWorld(CPoint* points, unsigned int count);

  // The angle the outline and the glyph use: the stored one, or the minimum
  // when the stored one is not finite.
  double drawn_angle() const;

  double angle_;
  double angle_min_;
  double angle_max_;
  float radius_percent_;
  float radius_min_;
  float radius_max_;
  std::int32_t radius_;
  std::int32_t size_;
  std::int32_t center_x_;
  std::int32_t center_y_;
  float x_stretch_;
  float y_stretch_;
};

#endif
