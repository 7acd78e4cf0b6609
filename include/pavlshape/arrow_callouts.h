// Arrow callouts: a box with one, two or four block arrows growing out of its
// sides to the rectangle's edges. Every arrow has the same four sizes:
// ws its length from the shape's edge back to the box, zs its head's length,
// xs its head's half-width and ys its shaft's half-thickness. Closed polygons
// in straight mode. Each _ConvertToPolyline hands out one ShapeAlloc array of
// the class's point count, which the caller frees with ShapeFree.
#ifndef PAVLSHAPE_ARROW_CALLOUTS_H
#define PAVLSHAPE_ARROW_CALLOUTS_H

#include <cstdint>

#include "pavlshape/smart.h"

// Family base: the two-adjustment model plus the W percent, with three glyphs
// (0 sets W, 1 sets X, 2 sets Y with one axis and Z with the other). The
// model's width member holds La, the length along the arrows, and its height
// member Lc, the length across them: ws = trunc(La W), zs = trunc(La Z),
// xs = trunc(Lc X + 0.5), ys = trunc(Lc Y). Only xs rounds.
//
// Coupled limits: X minimum = Y, Y maximum = X (the model's), W minimum = Z
// and Z maximum = W (this class's setters). With the flip-honour bit set,
// the length along a mirrored axis is negated.
//
// Built on its own it keeps the two-adjustment model's glyph positions and
// drags (glyph 2 has no position of its own) and draws the plain rectangle.
class PAVLSHAPE_API CShapeArrowCallout : public CShapeSmart2Glyph {
 public:
  explicit CShapeArrowCallout(CLiveShape::SHAPETYPE type);
  CShapeArrowCallout(const CShapeArrowCallout& other) = default;
  CShapeArrowCallout& operator=(const CShapeArrowCallout& other) = default;
  ~CShapeArrowCallout() override;

  unsigned int GetGlyphCnt() override;

  // Clamps, stores, recomputes ws and sets the Z maximum to W; no render.
  void SetWPercent(float p) override;
  float GetWPercent() override;
  float GetWPercentMin() override;
  float GetWPercentMax() override;
  // Clamps, stores, recomputes zs and sets the W minimum to Z; no render.
  void SetZPercent(float p) override;

  // Glyph 0 axis 0: W; glyph 1 axis 0: X; glyph 2 axis 0: Y, axis 1: Z.
  // Writes store unclamped and recompute nothing; other pairs read 0.0.
  int GetGlyphDof(int glyph) override;
  void SetGlyphPercent(int glyph, int axis, float value) override;
  float GetGlyphPercent(int glyph, int axis) override;
  float GetGlyphPercentMin(int glyph, int axis) override;
  float GetGlyphPercentMax(int glyph, int axis) override;

 protected:
  // La = w, Lc = h (horizontal arrows), each negated while the flip-honour bit
  // is set and its axis is mirrored; then ws, xs, ys, zs.
  void _SizeShape(CRect* oldRect, CRect* newRect) override;
  void _ComputeXSize() override;
  void _ComputeYSize() override;
  // SetXPercent(size / Lc).
  void _SetXSize(int size) override;
  // SetYPercent(ySize / Lc), then SetZPercent(zSize / La).
  void _SetYZSize(int ySize, int zSize) override;
  // SetWPercent(size / La).
  virtual void _SetWSize(int size);
  virtual void _ComputeWSize();

  // Sizes La and Lc from w and h; the classes pick which is which.
  void size_from(std::int32_t along, std::int32_t across);
  // A drag of the one-arrow callouts, given the pointer's distance back from
  // the arrow's tip edge (`along`) and from the centre line (`across`):
  // glyph 0 sets ws, glyph 1 xs, glyph 2 ys and zs; others do nothing.
  void drag_to(unsigned int glyph, int along, int across);

  float w_percent_;
  float w_min_;
  float w_max_;
  std::int32_t w_size_;
};

// One arrow toward r. 12 points. Glyphs (r - ws, b), (r, cy + xs),
// (r - zs, cy + ys).
class PAVLSHAPE_API CShapeArrowCalloutRight : public CShapeArrowCallout {
 public:
  CShapeArrowCalloutRight();
  CShapeArrowCalloutRight(const CShapeArrowCalloutRight& other) = default;
  CShapeArrowCalloutRight& operator=(const CShapeArrowCalloutRight& other) = default;
  ~CShapeArrowCalloutRight() override;
  // The box: (l, t, r - ws, b).
  void GetContainerRect(CRect* out) override;

 protected:
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// One arrow toward l. 12 points. Glyphs (l + ws, b), (l, cy + xs),
// (l + zs, cy + ys). Built with any type; 30 by default.
class PAVLSHAPE_API CShapeArrowCalloutLeft : public CShapeArrowCallout {
 public:
  explicit CShapeArrowCalloutLeft(CLiveShape::SHAPETYPE type = CLiveShape::SHAPETYPE(30));
  CShapeArrowCalloutLeft(const CShapeArrowCalloutLeft& other) = default;
  CShapeArrowCalloutLeft& operator=(const CShapeArrowCalloutLeft& other) = default;
  ~CShapeArrowCalloutLeft() override;
  // The box: (l + ws, t, r, b).
  void GetContainerRect(CRect* out) override;

 protected:
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// One arrow toward b (up in the shapes' orientation). La = h, Lc = w.
// 12 points. Glyphs (l, b - ws), (cx - xs, b), (cx - ys, b - zs).
// Built with any type; 31 by default.
class PAVLSHAPE_API CShapeArrowCalloutUp : public CShapeArrowCallout {
 public:
  explicit CShapeArrowCalloutUp(CLiveShape::SHAPETYPE type = CLiveShape::SHAPETYPE(31));
  CShapeArrowCalloutUp(const CShapeArrowCalloutUp& other) = default;
  CShapeArrowCalloutUp& operator=(const CShapeArrowCalloutUp& other) = default;
  ~CShapeArrowCalloutUp() override;
  // The box: (l, t, r, b - ws).
  void GetContainerRect(CRect* out) override;

 protected:
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
  // La = h, Lc = w, with the flip rule of the base.
  void _SizeShape(CRect* oldRect, CRect* newRect) override;
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// One arrow toward t. 12 points. Glyphs (l, t + ws), (cx - xs, t),
// (cx - ys, t + zs).
class PAVLSHAPE_API CShapeArrowCalloutDown : public CShapeArrowCalloutUp {
 public:
  CShapeArrowCalloutDown();
  CShapeArrowCalloutDown(const CShapeArrowCalloutDown& other) = default;
  CShapeArrowCalloutDown& operator=(const CShapeArrowCalloutDown& other) = default;
  ~CShapeArrowCalloutDown() override;
  // The box: (l, t + ws, r, b).
  void GetContainerRect(CRect* out) override;

 protected:
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Arrows toward l and r; the left callout's glyphs. 19 points.
class PAVLSHAPE_API CShapeArrowCalloutLeftRight : public CShapeArrowCalloutLeft {
 public:
  CShapeArrowCalloutLeftRight();
  CShapeArrowCalloutLeftRight(const CShapeArrowCalloutLeftRight& other) = default;
  CShapeArrowCalloutLeftRight& operator=(const CShapeArrowCalloutLeftRight& other) = default;
  ~CShapeArrowCalloutLeftRight() override;
  // The box: (l + ws, t, r - ws, b).
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Arrows toward b and t; the up callout's glyphs. 19 points.
class PAVLSHAPE_API CShapeArrowCalloutUpDown : public CShapeArrowCalloutUp {
 public:
  CShapeArrowCalloutUpDown();
  CShapeArrowCalloutUpDown(const CShapeArrowCalloutUpDown& other) = default;
  CShapeArrowCalloutUpDown& operator=(const CShapeArrowCalloutUpDown& other) = default;
  ~CShapeArrowCalloutUpDown() override;
  // The box: (l, t + ws, r, b - ws).
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Arrows toward all four sides, all measured on La = Lc = min(w, h) (no flip
// rule); the up callout's glyphs. Adds X maximum = 0.5 - W and
// W maximum = 0.5 - X, so W + X never exceeds 0.5. 33 points.
class PAVLSHAPE_API CShapeArrowCalloutQuad : public CShapeArrowCalloutUp {
 public:
  CShapeArrowCalloutQuad();
  CShapeArrowCalloutQuad(const CShapeArrowCalloutQuad& other) = default;
  CShapeArrowCalloutQuad& operator=(const CShapeArrowCalloutQuad& other) = default;
  ~CShapeArrowCalloutQuad() override;
  // The box: (l + ws, t + ws, r - ws, b - ws).
  void GetContainerRect(CRect* out) override;
  // The base's, then the X maximum becomes 0.5 - W.
  void SetWPercent(float p) override;
  // The model's, then the W maximum becomes 0.5 - X.
  void SetXPercent(float p) override;

 protected:
  void _SizeShape(CRect* oldRect, CRect* newRect) override;
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

#endif
