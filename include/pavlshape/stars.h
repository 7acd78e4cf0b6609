// The star family: CShapeStar, the base of the radial shapes, and the seven
// regular stars of 4 to 32 points.
#ifndef PAVLSHAPE_STARS_H
#define PAVLSHAPE_STARS_H

#include <cstdint>

#include "pavlshape/smart.h"

// Base of the radial shapes. The rectangle is mapped onto a square of side
// S = max(w, h) centred on the origin ("square space"): the shorter axis is
// stretched by w / h or h / w so that an offset along it becomes a square
// offset. The one adjustment is the inner radius as a fraction of S
// (default 0.3, clamped to [0.0, 0.5]); R = trunc(S * percent + 0.5). Glyph 0
// sits on the inner radius at square point (0, R), toward the bottom edge;
// dragging it sets the radius to the square-space distance of the pointer
// from the centre (rounded, plus 1). Constructed on its own it draws the
// plain rectangle.
//
// The container rectangle is the one inscribed along the diagonals in the
// ellipse of the radius percent: (cx -+ trunc(w * p * 0.7071), cy -+
// trunc(h * p * 0.7071)); it uses the percent, not R.
//
// Choices of this library: the square-space members start as R = S = 0,
// centre (0, 0) and stretches 1.0, so a shape used before its first sizing is
// defined; a drag then (S = 0) gives the maximum for any positive length. A
// drag so far away that its square-space length exceeds the int range gives
// the maximum. Percents stored unclamped through SetGlyphPercent reach R and
// the container through saturating conversions.
class PAVLSHAPE_API CShapeStar : public CShapeSmart {
 public:
  explicit CShapeStar(CLiveShape::SHAPETYPE type);
  CShapeStar(const CShapeStar& other) = default;
  CShapeStar& operator=(const CShapeStar& other) = default;
  ~CShapeStar() override = default;

  unsigned int GetGlyphCnt() override;
  void GetContainerRect(CRect* out) override;

  int GetGlyphDof(int glyph) override;
  // Glyph 0, axis 0 is the radius percent; stored unclamped, R unchanged
  // until the next resize.
  void SetGlyphPercent(int glyph, int axis, float value) override;
  float GetGlyphPercent(int glyph, int axis) override;
  float GetGlyphPercentMin(int glyph, int axis) override;
  float GetGlyphPercentMax(int glyph, int axis) override;

  // Clamps to [minimum, maximum] (NaN gives the minimum) and recomputes R;
  // does not render.
  void SetRadiusPercent(float p);

 protected:
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
  void _SizeShape(CRect* oldRect, CRect* newRect) override;

  // SetRadiusPercent(length / S).
  virtual void _SetRadius(int length);

  void _ComputeRadius();
  // Move by (-cx, -cy), then multiply by the stretches; in place.
  void _TransformWorldToSquare(CPoint* points, unsigned int count);
  // Divide by the stretches, then move by (cx, cy); in place.
  void _TransformSquareToWorld(CPoint* points, unsigned int count);

  // Square space from a rectangle, without the radius.
  void set_square_space(const CRect& rect);
  // The closed star of `points` points per half turn: `half` holds the
  // (sin, cos)-style constants of P0 .. P(points), even entries scaled by S,
  // odd ones by R; the rest mirrors in x. Hands out 2 * points + 1 world
  // points from ShapeAlloc (the caller frees them) and returns 1; 0 with
  // nothing handed out if the allocation fails.
  int star_polyline(const double (*half)[2], unsigned int points, CPoint** out, unsigned int* count);
  // The same for a star symmetric about both axes (an even number of
  // points), from the constants of the first quadrant only (points / 2 + 1).
  int quadrant_star_polyline(const double (*quad)[2], unsigned int points, CPoint** out, unsigned int* count);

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

// Four points on the axes; inner radius default 0.15. 9 outline points.
class PAVLSHAPE_API CShapeStar4Point : public CShapeStar {
 public:
  CShapeStar4Point();

 protected:
  // 9 points, P0 on the bottom axis, clockwise through the right side.
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Five points, the lone axis point toward the bottom edge; default 0.190983
// (a regular pentagram on a square). With the flip-honour bit set and a
// vertically mirrored rectangle it is mirrored top to bottom (negative y
// stretch), glyph and drags included. 11 outline points.
class PAVLSHAPE_API CShapeStar5Point : public CShapeStar {
 public:
  CShapeStar5Point();

 protected:
  void _SizeShape(CRect* oldRect, CRect* newRect) override;
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Six points; default 0.2886751 (a regular hexagram on a square). 13 points.
class PAVLSHAPE_API CShapeStar6Point : public CShapeStar {
 public:
  CShapeStar6Point();

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Eight points; default 0.2706. 17 outline points.
class PAVLSHAPE_API CShapeStar8Point : public CShapeStar {
 public:
  CShapeStar8Point();

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Sixteen points; default 0.3933. 33 outline points.
class PAVLSHAPE_API CShapeStar16Point : public CShapeStar {
 public:
  CShapeStar16Point();

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Twenty-four points; default 0.4311. 49 outline points.
class PAVLSHAPE_API CShapeStar24Point : public CShapeStar {
 public:
  CShapeStar24Point();

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Thirty-two points; default 0.4481. 65 outline points.
class PAVLSHAPE_API CShapeStar32Point : public CShapeStar {
 public:
  CShapeStar32Point();

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

#endif
