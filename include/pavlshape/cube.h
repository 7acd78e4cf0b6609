// Shapes with one adjustment that draw a main face plus extra faces or
// strokes as separate subpaths: the cube, the folded corner, the action
// button base and the bevel.
#ifndef PAVLSHAPE_CUBE_H
#define PAVLSHAPE_CUBE_H

#include "pavlshape/smart.h"

// A box in oblique view (type 6): the front face, a face along the bottom
// edge and a face along the right edge, each a closed 5-point subpath. The
// depth is xs = trunc(w * p) across and ys = trunc(h * p) down, p in
// [0, 0.95], default 0.25. At xs = 0 it is the plain rectangle in one
// subpath (ys alone may be 0 and still give three faces). Straight mode only.
// Glyph 0 at (l + xs, b); the container is the front face
// (l, t, r - xs, b - ys).
class PAVLSHAPE_API CShapeCube : public CShapeSmart1Glyph {
 public:
  CShapeCube();
  CShapeCube(const CShapeCube& other) = default;
  CShapeCube& operator=(const CShapeCube& other) = default;
  ~CShapeCube() override = default;

  void GetContainerRect(CRect* out) override;
  // 15 points in 3 subpaths of 5 (front, bottom, right face), or the
  // rectangle when xs = 0. Leaves the subpath attribute values alone.
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
};

// A page whose corner at (r, t) is folded over (type 8, curve mode): the
// open page outline and a closed flap whose two inner edges are Bezier
// segments. xs = trunc(w * p), ys = trunc(h * p), p in [0, 0.95], default
// 0.25; at xs = 0 it is the plain rectangle. Glyph 0 at (r - xs, t), dragged
// along the top edge. Container: (l, t + ys, r, b) when w >= h, else
// (l, t, r - xs, b).
class PAVLSHAPE_API CShapeFoldedCorner : public CShapeSmart1Glyph {
 public:
  CShapeFoldedCorner();
  CShapeFoldedCorner(const CShapeFoldedCorner& other) = default;
  CShapeFoldedCorner& operator=(const CShapeFoldedCorner& other) = default;
  ~CShapeFoldedCorner() override = default;

  void GetContainerRect(CRect* out) override;
  // Straight form: the 5-point page and the flap A, B and the flattened
  // flap curve (m + 2 points). Leaves the subpath attribute values alone.
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
  // Curve form: page 15 points (open), flap 12 points (closed); sets the
  // subpath attribute values to 1, 1.
  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;

 protected:
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
};

// Base of the action buttons, constructed by the host with a type of its
// choice. It sizes on the shorter side: xs = ys = trunc(min(w, h) * p), p in
// [0, 0.45], default 0.1 (with the flip-honour bit set, flip code 1 negates
// the width member, 2 the height member). On its own it renders the plain
// rectangle; derived buttons draw their frame with _SetBasePolyPolyline.
// Glyph 0 at (l + xs, b); container is the inner rectangle
// (l + xs, t + ys, r - xs, b - ys).
class PAVLSHAPE_API CShapeAction : public CShapeSmart1Glyph {
 public:
  explicit CShapeAction(CLiveShape::SHAPETYPE type);
  CShapeAction(const CShapeAction& other) = default;
  CShapeAction& operator=(const CShapeAction& other) = default;
  ~CShapeAction() override = default;

  void GetContainerRect(CRect* out) override;

 protected:
  void _SizeShape(CRect* oldRect, CRect* newRect) override;

  // Writes the bevelled frame of `rect` (not necessarily the current
  // rectangle) with the current xs and ys: 18 points into `points` and 6
  // subpath sizes into `sizes` (outer rectangle 5, inner rectangle 5, the four
  // corner joins 2 each, from (l, b), (l, t), (r, t), (r, b)). Both arrays
  // are the caller's and must hold that many; the caller sets the subpath
  // count. Sets the subpath attribute values to six 1s.
  virtual void _SetBasePolyPolyline(CPoint* points, unsigned int* sizes, CRect* rect);
};

// The bevelled frame alone (type 7): outer rectangle, inner rectangle and
// the four corner joins, 18 points in 6 subpaths.
class PAVLSHAPE_API CShapeBevel : public CShapeAction {
 public:
  CShapeBevel();
  CShapeBevel(const CShapeBevel& other) = default;
  CShapeBevel& operator=(const CShapeBevel& other) = default;
  ~CShapeBevel() override = default;

  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
};

#endif
