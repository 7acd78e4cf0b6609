// Callouts: a body and a pointer toward a target outside it.
//
// CShapeCallout is the base of the line, rectangle, oval and cloud callouts.
// The rectangle a host passes to Initialize or AdjustShape is not the body:
// _PositionNodes first cuts the body out of it, leaving a margin on the sides
// of the rectangle's first corner as the host gave it (left and top before
// normalisation), and only the body becomes the shape's rectangle. The
// glyphs carry no percents: each is a free point the host places by dragging,
// and the outline reads the glyph points directly. The last glyph is the tip.
//
// Choices of this library:
// - A drag of a glyph index at or beyond the glyph count is ignored (nothing
//   stored); the render still runs. Only three glyph points exist.
// - The tip is (0, 0) until the host first drags it; rectangle changes never
//   move it.
#ifndef PAVLSHAPE_CALLOUTS_H
#define PAVLSHAPE_CALLOUTS_H

#include "pavlshape/smart.h"

class PAVLSHAPE_API CShapeCallout : public CShapeSmart {
 public:
  // Glyph count 1; every anchor and glyph point (0, 0).
  explicit CShapeCallout(CLiveShape::SHAPETYPE type);
  CShapeCallout(const CShapeCallout& other) = default;
  CShapeCallout& operator=(const CShapeCallout& other) = default;
  ~CShapeCallout() override = default;

  unsigned int GetGlyphCnt() override;

 protected:
  // Stores `point` as glyph point and anchor `glyph`, unclamped.
  void _SetGlyphPosition(unsigned int glyph, CPoint point) override;
  // Position = glyph point `glyph`, type 1, flag 1.
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
  // Cuts the body out of `*rect` with _PositionNodes (on a copy, before
  // normalisation) and stores the body as the base does. Returns 0, or the
  // failure status for a null rectangle (nothing changes then).
  LONG _SetRect(CRect* rect) override;

  // The factor that turns oldLength into newLength: 1 when they are equal or
  // oldLength is 0, else 0 when newLength is 0, else newLength / oldLength
  // (single precision).
  virtual float _GetScaleFactor(int oldLength, int newLength);
  // Receives the host's rectangle as given and leaves the body in it. The
  // base sets anchor 0 to the first corner (left, top) and moves left toward
  // right by round(0.2 * |right - left|) and top toward bottom by
  // round(0.3 * |bottom - top|).
  virtual void _PositionNodes(CRect* rect);

  static constexpr unsigned int kMaxGlyphs = 3;

  CPoint anchors_[kMaxGlyphs];
  unsigned int callout_glyph_count_;
  CPoint callout_glyphs_[kMaxGlyphs];
};

// The line callout: a rectangular body and a leader of one or two straight
// segments ending at the tip. The type chooses the layout:
//   79: 3 glyphs, 2 segments, style 1    80: 2 glyphs, 1 segment, style 0
//   81: 3 glyphs, 2 segments, style 0    other: 2 glyphs, 1 segment, style 1
// The style flag only travels with the object.
//
// Until any glyph is first dragged, the body-side glyphs follow the body:
// glyph 0 sits in the middle of the body side facing the host rectangle's
// first corner, and with three glyphs the bend sits halfway from there toward
// that corner's x. After the first drag no glyph follows the body. A drag of
// glyph 0 is clamped into the body; the others are not clamped. A drag of an
// index the callout does not have is ignored and leaves the dragged flag.
class PAVLSHAPE_API CShapeCalloutRectLine : public CShapeCallout {
 public:
  explicit CShapeCalloutRectLine(CLiveShape::SHAPETYPE type);
  CShapeCalloutRectLine(const CShapeCalloutRectLine& other) = default;
  CShapeCalloutRectLine& operator=(const CShapeCalloutRectLine& other) = default;
  ~CShapeCalloutRectLine() override = default;

  // Subpath 0 the body (5 points, closed), then one open 2-point subpath per
  // leader segment: g0-g1, and with three glyphs g1-g2. Every subpath gets
  // the attribute 1. Arrays from ShapeAlloc; the caller frees them.
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;

 protected:
  void _SetGlyphPosition(unsigned int glyph, CPoint point) override;
  void _SizeShape(CRect* oldRect, CRect* newRect) override;
  void _PositionNodes(CRect* rect) override;

  std::int32_t style_;
  std::int32_t dragged_;
};

#endif
