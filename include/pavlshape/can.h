// The can family: a cylinder seen from the side, its flowchart twin (the
// magnetic disk) and the smiley face, which reuses the can's sizing on the
// height. All three render in curve mode with several subpaths; their round
// parts come from the arc kernel and their straight forms flatten the same
// geometry.
#ifndef PAVLSHAPE_CAN_H
#define PAVLSHAPE_CAN_H

#include "pavlshape/smart.h"

// A cylinder (type given by the host, default 5): an open body (the two long
// sides and a half arc toward t) and a closed lid near b (the half arc and
// its mirror image). The lid depth is xs = trunc(h * p), p in [0, 0.95],
// default 0.25: the model's width member holds the height here, and the
// height member and Y size are not kept. Glyph 0 at (cx, b - xs), dragged
// vertically. Container (l, t + (xs + 1) / 2, r, b - xs).
//
// The two converters differ on purpose: the curve uses the half depth
// |xs / 2| and falls back to the rectangle only at xs = 0, the straight form
// uses (xs + 1) / 2 and falls back at xs <= 0. Both fall back as well when
// the arc kernel or the flattener fails.
//
// Flip choice: with the flip-honour bit set and a vertical mirror (flip codes
// 2 and 3) the sizing stores -h, so xs <= 0. The straight form is then the
// rectangle; the curve goes on with a negative half depth and negated arc
// points, which puts the lid beyond b and the bottom arc beyond t. The
// smiley's straight mouth uses the same negative height.
class PAVLSHAPE_API CShapeCan : public CShapeSmart1Glyph {
 public:
  explicit CShapeCan(CLiveShape::SHAPETYPE type = CLiveShape::SHAPETYPE(5));
  CShapeCan(const CShapeCan& other) = default;
  CShapeCan& operator=(const CShapeCan& other) = default;
  ~CShapeCan() override = default;

  void GetContainerRect(CRect* out) override;
  // Body m + 2 points (open) and lid 2m - 1 points (closed), m the flattened
  // half arc's length. Leaves the subpath attribute values alone.
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
  // Body n + 6 points (open) and lid 2n - 3 points (closed), n the arc
  // kernel's count (9 for the half turn); sets the attribute values to 1, 1.
  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;

 protected:
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
  void _SizeShape(CRect* oldRect, CRect* newRect) override;
};

// A smiley (type 9): the face, two eyes and a mouth whose curvature follows
// the percent p in [0.55, 0.95], default 0.75 (straight at 0.667, smiling
// above). The face is the arc kernel's full turn for the radii w/2 and h/2,
// that is the circle of radius max(w/2, h/2) about the centre, so on a
// rectangle that is not square it reaches beyond the shorter sides; the
// glyph rides on that circle: (cx, b - xs) when h >= w, else
// (cx, b + (w - h) / 2 - rnd(xs * w / h)). Container: the rectangle inset by
// trunc(w * 0.146) and trunc(h * 0.146).
//
// The curve takes the eyes and the mouth from the face's anchors; on a face
// too small for the kernel to give its four quarters (a 1 x 1 rectangle) the
// extents collapse to the centre. The straight form places them from the
// rectangle and flattens with the coarser tolerance 4. Should the kernel or
// the flattener fail, both converters hand the call to the base converter,
// as the can does.
class PAVLSHAPE_API CShapeSmileyFace : public CShapeCan {
 public:
  CShapeSmileyFace();
  CShapeSmileyFace(const CShapeSmileyFace& other) = default;
  CShapeSmileyFace& operator=(const CShapeSmileyFace& other) = default;
  ~CShapeSmileyFace() override = default;

  void GetContainerRect(CRect* out) override;
  // Flattened face, eye, eye moved by w / 3, mouth. Leaves the subpath
  // attribute values alone.
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
  // Face, eye, eye moved by a third of the face, 6-point mouth; sets the
  // attribute values to 1, 0, 0, 1.
  int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;

 protected:
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
};

// The flowchart's disk-storage symbol (type 61): the can without a glyph.
class PAVLSHAPE_API CShapeFlowMagneticDisk : public CShapeCan {
 public:
  CShapeFlowMagneticDisk();
  CShapeFlowMagneticDisk(const CShapeFlowMagneticDisk& other) = default;
  CShapeFlowMagneticDisk& operator=(const CShapeFlowMagneticDisk& other) = default;
  ~CShapeFlowMagneticDisk() override = default;

  unsigned int GetGlyphCnt() override;
};

#endif
