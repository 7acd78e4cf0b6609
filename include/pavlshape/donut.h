// The two curved members of the star family: the ring and the ring crossed
// by a diagonal bar. Both keep everything of CShapeStar (square space, the
// inner radius and its glyph and drag, the container rectangle) and render
// in curve mode from full circles and arcs in square space.
#ifndef PAVLSHAPE_DONUT_H
#define PAVLSHAPE_DONUT_H

#include "pavlshape/stars.h"

// A ring: the outer circle of radius S / 2 and the inner circle of radius R,
// both from angle 0 through increasing angles, as two subpaths (outer first).
// A negative R (a percent below 0 stored through SetGlyphPercent) draws the
// inner circle with radius 0.
class PAVLSHAPE_API CShapeDonut : public CShapeStar {
 public:
  CShapeDonut();

  // Two subpaths, outer then inner circle, in triplets (15 points each for a
  // non-zero radius). Hands out points and sizes from ShapeAlloc; returns 1,
  // or 0 with nothing handed out if an allocation fails.
  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
  // The same two circles flattened into closed polylines.
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;

 protected:
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
};

// A ring crossed by a bar from the bottom-left to the top-right (in square
// space), as wide as the ring: the outer circle and two D-shaped holes, the
// inner circle's arcs on either side of the bar, each closed along its chord.
// Radius percent minimum 0.2. With the flip-honour bit set and exactly one
// axis mirrored the bar runs along the other diagonal.
//
// Choice of this library: the bar angle asin((0.5 - p) / 2p) does not exist
// for a percent below 1/6, at or below 0, or NaN (reachable only through
// SetGlyphPercent); each hole is then drawn as the zero-radius arc, six
// points on the centre, closed like any other hole. A negative R draws the
// holes with radius 0.
class PAVLSHAPE_API CShapeNoSymbol : public CShapeStar {
 public:
  CShapeNoSymbol();

  // Three subpaths: the outer circle; arc A (centred on 45 degrees) plus a
  // closing triplet at its first anchor; arc B (centred on 225 degrees) the
  // same. Hands out points and sizes from ShapeAlloc; returns 1, or 0 with
  // nothing handed out if an allocation fails.
  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
  // The same three curves flattened; each hole repeats its first point.
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;

 protected:
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
};

#endif
