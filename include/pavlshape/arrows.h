// The straight block arrows: a shaft and one or two triangular heads, closed
// polygons in straight mode. Each _ConvertToPolyline hands out one ShapeAlloc
// array of the class's point count, which the caller frees with ShapeFree.
#ifndef PAVLSHAPE_ARROWS_H
#define PAVLSHAPE_ARROWS_H

#include "pavlshape/smart.h"

// Family base. Adds a Y percent to the one-adjustment model; its single glyph
// moves both at once: its x sets the X percent (size measured from l), its y
// the Y percent (size measured from b). The glyph sits at (l + xs, b - ys).
// The Y size is trunc(H * Y percent), H the model's signed height.
//
// Built on its own (the host may do so) it draws the model's plain rectangle
// and its Y percent, minimum and maximum all start at 0; the concrete arrows
// set their own.
class PAVLSHAPE_API CShapeArrow : public CShapeSmart1Glyph {
 public:
  explicit CShapeArrow(CLiveShape::SHAPETYPE type);
  CShapeArrow(const CShapeArrow& other) = default;
  CShapeArrow& operator=(const CShapeArrow& other) = default;
  ~CShapeArrow() override;

  // Clamps to [minimum, maximum] (NaN gives the minimum) and recomputes the
  // Y size; does not render.
  void SetYPercent(float p) override;
  float GetYPercent() override;
  float GetYPercentMin() override;
  float GetYPercentMax() override;

  // Glyph 0 has two axes: 0 is the X percent, 1 the Y percent. Other glyphs
  // and axes read 0.0 and write nothing; writes store unclamped and leave the
  // sizes as they are.
  int GetGlyphDof(int glyph) override;
  void SetGlyphPercent(int glyph, int axis, float value) override;
  float GetGlyphPercent(int glyph, int axis) override;
  float GetGlyphPercentMin(int glyph, int axis) override;
  float GetGlyphPercentMax(int glyph, int axis) override;

 protected:
  // Every glyph index drags glyph 0.
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
  void _ComputeYSize() override;
  // SetXPercent(xSize / W), then SetYPercent(ySize / H).
  virtual void _SetXYSize(int xSize, int ySize);

  float y_percent_;
  float y_min_;
  float y_max_;
};

// Shaft from l to the head's base at l + xs, inset ys from t and b; tip at
// (r, cy). 8 points, closed.
class PAVLSHAPE_API CShapeArrowRight : public CShapeArrow {
 public:
  CShapeArrowRight();
  CShapeArrowRight(const CShapeArrowRight& other) = default;
  CShapeArrowRight& operator=(const CShapeArrowRight& other) = default;
  ~CShapeArrowRight() override;
  // The shaft: (l, t + ys, l + xs, b - ys).
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Tip at (l, cy), head base at l + xs, shaft to r. 8 points, closed.
class PAVLSHAPE_API CShapeArrowLeft : public CShapeArrow {
 public:
  CShapeArrowLeft();
  CShapeArrowLeft(const CShapeArrowLeft& other) = default;
  CShapeArrowLeft& operator=(const CShapeArrowLeft& other) = default;
  ~CShapeArrowLeft() override;
  // The shaft: (l + xs, t + ys, r, b - ys).
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Tip at (cx, b), head base at b - ys, shaft inset xs from l and r. 8 points.
class PAVLSHAPE_API CShapeArrowUp : public CShapeArrow {
 public:
  CShapeArrowUp();
  CShapeArrowUp(const CShapeArrowUp& other) = default;
  CShapeArrowUp& operator=(const CShapeArrowUp& other) = default;
  ~CShapeArrowUp() override;
  // The shaft: (l + xs, t, r - xs, b - ys).
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Tip at (cx, t), head base at b - ys, shaft from there to b. 8 points.
class PAVLSHAPE_API CShapeArrowDown : public CShapeArrow {
 public:
  CShapeArrowDown();
  CShapeArrowDown(const CShapeArrowDown& other) = default;
  CShapeArrowDown& operator=(const CShapeArrowDown& other) = default;
  ~CShapeArrowDown() override;
  // The shaft: (l + xs, b - ys, r - xs, b).
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Heads at both ends, each xs long. 11 points, closed.
class PAVLSHAPE_API CShapeArrowLeftRight : public CShapeArrow {
 public:
  CShapeArrowLeftRight();
  CShapeArrowLeftRight(const CShapeArrowLeftRight& other) = default;
  CShapeArrowLeftRight& operator=(const CShapeArrowLeftRight& other) = default;
  ~CShapeArrowLeftRight() override;
  // The shaft: (l + xs, t + ys, r - xs, b - ys).
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Heads at t and b, each ys long. 11 points, closed.
class PAVLSHAPE_API CShapeArrowUpDown : public CShapeArrow {
 public:
  CShapeArrowUpDown();
  CShapeArrowUpDown(const CShapeArrowUpDown& other) = default;
  CShapeArrowUpDown& operator=(const CShapeArrowUpDown& other) = default;
  ~CShapeArrowUpDown() override;
  // The shaft: (l + xs, t + ys, r - xs, b - ys).
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// The right arrow with two stripes cut from the start of its shaft: three
// closed subpaths (body 8 points, starting on its b side; wide stripe 5;
// narrow stripe 5). The subpath attribute array is left alone, so every
// subpath's attribute is 0.
class PAVLSHAPE_API CShapeArrowStripedRight : public CShapeArrow {
 public:
  CShapeArrowStripedRight();
  CShapeArrowStripedRight(const CShapeArrowStripedRight& other) = default;
  CShapeArrowStripedRight& operator=(const CShapeArrowStripedRight& other) = default;
  ~CShapeArrowStripedRight() override;
  // The body's shaft right of the stripes: (l + trunc(0.5 xs), t + ys, l + xs, b - ys).
  void GetContainerRect(CRect* out) override;

  // Hands out 18 points and 3 sizes (8, 5, 5) from ShapeAlloc; the caller
  // frees both.
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** counts, unsigned int* subpaths) override;
};

// The right arrow with a notch in its tail whose edges run parallel to the
// head's. 9 points, closed; the notch point is (l + n, cy) with
// n = round((H - 2 ys) (W - xs) / H).
//
// Choices: the container's product (H - 2 ys)(W - xs) is formed in 64 bits,
// so large rectangles get the true quotient; on a shape never sized (H = 0)
// the notch offset and the container's quotient are 0.
class PAVLSHAPE_API CShapeArrowNotchedRight : public CShapeArrow {
 public:
  CShapeArrowNotchedRight();
  CShapeArrowNotchedRight(const CShapeArrowNotchedRight& other) = default;
  CShapeArrowNotchedRight& operator=(const CShapeArrowNotchedRight& other) = default;
  ~CShapeArrowNotchedRight() override;
  // (l + (H - 2 ys)(W - xs) / H, t + ys, l + xs, b - ys), the quotient
  // truncated; it may differ by one from the outline's rounded notch.
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

#endif
