// Block arrows with several heads on the two-adjustment model: xs is a head's
// half-width, zs a head's length, ys a shaft's half-thickness, all measured on
// one length s (the shorter side unless a class says otherwise). Glyph 0 sets
// the head width, glyph 1 the shaft thickness and the head length. Closed
// polygons in straight mode. Each _ConvertToPolyline hands out one ShapeAlloc
// array of the class's point count, which the caller frees with ShapeFree.
//
// Flip state: with the flip-honour bit set, the left-right-up, left-up and
// bent-up arrows lay each size out with the sign of its axis's mirror (flip
// code bit 0 for x, bit 1 for y), so they mirror their heads about the
// rectangle's edges; the glyph drags invert the same signs. The quad arrow
// ignores the flip state.
#ifndef PAVLSHAPE_ARROWS_TWO_H
#define PAVLSHAPE_ARROWS_TWO_H

#include "pavlshape/smart.h"

// Heads toward all four sides around the centre. 25 points, closed.
class PAVLSHAPE_API CShapeArrowQuad : public CShapeSmart2Glyph {
 public:
  CShapeArrowQuad();
  CShapeArrowQuad(const CShapeArrowQuad& other) = default;
  CShapeArrowQuad& operator=(const CShapeArrowQuad& other) = default;
  ~CShapeArrowQuad() override;
  // The shaft between two opposite heads: with w < h the vertical one
  // (cx - ys, t + zs, cx + ys, b - zs); with w >= h the horizontal one, written
  // as (l + zs, cy + ys, r - zs, cy - ys), so its top is the larger y.
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// A T: a bar along t with heads at l and r, and an up shaft to a head at b.
// s = min(w, (4 h + 1) / 3) (formed in 64 bits). 18 points, closed.
class PAVLSHAPE_API CShapeArrowLeftRightUp : public CShapeSmart2Glyph {
 public:
  CShapeArrowLeftRightUp();
  CShapeArrowLeftRightUp(const CShapeArrowLeftRightUp& other) = default;
  CShapeArrowLeftRightUp& operator=(const CShapeArrowLeftRightUp& other) = default;
  ~CShapeArrowLeftRightUp() override;
  // The bar between its heads: (l + zs, p - ys, r - zs, p + ys), p = t + xs.
  void GetContainerRect(CRect* out) override;

 protected:
  // Glyph 0 at (cx - xs, b), glyph 1 at (cx - ys, b - zs); other indices keep
  // their position.
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
  // Glyph 0: X size cx - x; glyph 1: Y size cx - x, Z size b - y; other
  // indices do nothing.
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  void _SizeShape(CRect* oldRect, CRect* newRect) override;
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// An L: a bar along t with a head at l, bending into an up shaft along r with
// a head at b. X and Z maxima 0.33. 13 points, closed. Built with any type;
// 23 by default.
class PAVLSHAPE_API CShapeArrowLeftUp : public CShapeSmart2Glyph {
 public:
  explicit CShapeArrowLeftUp(CLiveShape::SHAPETYPE type = CLiveShape::SHAPETYPE(23));
  CShapeArrowLeftUp(const CShapeArrowLeftUp& other) = default;
  CShapeArrowLeftUp& operator=(const CShapeArrowLeftUp& other) = default;
  ~CShapeArrowLeftUp() override;
  // The bar from the left head to the up shaft's outer side, written as
  // (l + zs, p + ys, r - (xs - ys), p - ys) with p = t + xs: its top is the
  // larger y.
  void GetContainerRect(CRect* out) override;

 protected:
  // Glyph 0 at (r - 2 xs, b), glyph 1 at (r - xs - ys, b - zs); other indices
  // keep their position.
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
  // Glyph 0: X size (r - x) / 2; glyph 1: Y size (r - x) - xs, Z size b - y;
  // other indices do nothing.
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// A bar 2 ys thick along t from l, bending into an up arrow along r; the
// left-up arrow's glyphs. 10 points, closed.
class PAVLSHAPE_API CShapeArrowBentUp : public CShapeArrowLeftUp {
 public:
  CShapeArrowBentUp();
  CShapeArrowBentUp(const CShapeArrowBentUp& other) = default;
  CShapeArrowBentUp& operator=(const CShapeArrowBentUp& other) = default;
  ~CShapeArrowBentUp() override;
  // The bar: (l, t, r - (xs - ys), t + 2 ys).
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

#endif
