// CLiveShape: the root of every shape. On its own it is a plain rectangle.
//
// Lifecycle: construct, Initialize with a first rectangle, then any mix of
// AdjustShape, DragGlyph, the percent setters and the readers; destroy.
// Initialize, AdjustShape and DragGlyph re-render; percent setters never do.
//
// Arrays returned by GetShape, GetSubpathNum and GetGlyphPts stay owned by
// the shape; they are valid until the next render (or, for glyph points, the
// shape's destruction) and the caller never frees them.
//
// Choices of this library:
// - Coordinates are accepted within [-kShapeCoordMax, kShapeCoordMax] in every
//   field (rectangles and drag points). Outside it Initialize returns 0 and
//   changes nothing, AdjustShape keeps its rectangle and a drag moves nothing,
//   so no computation of any shape can overflow.
// - Shapes are deleted singly; the destructor is virtual, so deleting through
//   a CLiveShape pointer is fine. Arrays of shapes must be deleted through a
//   pointer of their own class (deleting a derived array through a base
//   pointer is undefined in C++).
#ifndef PAVLSHAPE_LIVE_SHAPE_H
#define PAVLSHAPE_LIVE_SHAPE_H

#include <cstdint>

#include "pavlshape/export.h"
#include "pavlshape/types.h"

// Largest coordinate magnitude a shape accepts (2^26).
constexpr std::int32_t kShapeCoordMax = 1 << 26;

class PAVLSHAPE_API CLiveShape {
 public:
  // Known by value; the library names no enumerators.
  enum SHAPETYPE : std::int32_t {};

  CLiveShape();
  CLiveShape(const CLiveShape& other);
  CLiveShape& operator=(const CLiveShape& other);
  virtual ~CLiveShape();

  virtual unsigned int GetGlyphCnt();
  // Writes the rectangle the host may fill with contents.
  virtual void GetContainerRect(CRect* out);

 protected:
  virtual void _SetGlyphPosition(unsigned int glyph, CPoint pt);
  // Fills defs[0 .. GetGlyphCnt()-1], last glyph first.
  virtual void _GetGlyphPositions(tagGlyphDef* defs);
  virtual void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def);
  virtual LONG _RenderShape();
  virtual void _SizeShape(CRect* oldRect, CRect* newRect);
  // Converters hand out arrays from ShapeAlloc; the caller frees them.
  // They return nonzero on success.
  virtual int _ConvertToPolyline(CPoint** points, unsigned int* count);
  virtual int _ConvertToPolycurve(CPoint** points, unsigned int* count);
  virtual LONG _SetRect(CRect* rect);
  virtual LONG _GetRect(CRect* out);

 public:
  virtual int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths);
  virtual int _ConvertToPolyPolycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths);

  virtual void SetWPercent(float value);
  virtual float GetWPercent();
  virtual float GetWPercentMin();
  virtual float GetWPercentMax();
  virtual void SetXPercent(float value);
  virtual float GetXPercent();
  virtual float GetXPercentMin();
  virtual float GetXPercentMax();
  virtual void SetYPercent(float value);
  virtual float GetYPercent();
  virtual float GetYPercentMin();
  virtual float GetYPercentMax();
  virtual void SetZPercent(float value);
  virtual float GetZPercent();
  virtual float GetZPercentMin();
  virtual float GetZPercentMax();

  // Number of axes (0, 1 or 2) through which a glyph moves the adjustments.
  virtual int GetGlyphDof(int glyph);
  // Stores unclamped and recomputes nothing; sizes follow at the next resize.
  virtual void SetGlyphPercent(int glyph, int axis, float value);
  virtual float GetGlyphPercent(int glyph, int axis);
  virtual float GetGlyphPercentMin(int glyph, int axis);
  virtual float GetGlyphPercentMax(int glyph, int axis);

  // Places the shape; 1 on success, 0 for a null rectangle, one outside the
  // coordinate range, or a width or height below 2 after normalisation.
  int Initialize(CRect* rect);
  // Moves or resizes the shape and re-renders; a null rectangle (or one
  // outside the coordinate range) keeps the current one.
  void AdjustShape(CRect* rect);

  // Subpath sizes when there are two or more subpaths (returns the count);
  // otherwise returns 1 and leaves `sizes` untouched.
  unsigned int GetSubpathNum(unsigned int** sizes);
  // Node points and flags (nodes of every subpath, then one midpoint per
  // segment); returns the node count.
  unsigned int GetShape(tagPOINT** points, NODETYPE** flags);
  // The converter's own points of the last render; returns their count.
  unsigned int GetShape(CPoint** points);
  // Glyph positions as last computed (null and 0 without glyphs).
  unsigned int GetGlyphPts(tagPOINT** points);
  // Glyph positions recomputed from the current state first.
  unsigned int GetGlyphPts(CPoint** points);
  // Hit test against 10 x 10 squares around the glyphs, half-open; the lowest
  // index wins. Returns the glyph's type and writes its index, or returns 0
  // and leaves `glyph` untouched. Null arguments give 0.
  GlyphType PtInGlyph(CPoint* pt, unsigned int* glyph);
  GlyphType PtInGlyph(tagPOINT* pt, unsigned int* glyph);
  // Applies a drag and re-renders; glyph positions refresh at the next
  // AdjustShape. A null point, or one outside the coordinate range, does nothing.
  void DragGlyph(unsigned int glyph, tagPOINT* pt);
  void DragGlyph(unsigned int glyph, CPoint* pt);
  // -1 in curve mode, 0 otherwise.
  int HasCurve();

  // The flip-honour bit is the host's: while set, flipped rectangles give
  // signed widths and heights to the shapes that honour it.
  void SetFlipHonour(bool honour);
  bool GetFlipHonour() const;
  // The type value the shape was constructed with.
  SHAPETYPE GetShapeType() const;

 protected:
  void _CreateGlyphs();
  void _SetGlyphRects();

  // Flip code of the last rectangle: bit 0 horizontal, bit 1 vertical mirror.
  unsigned int flip_code() const { return flags_.flip_code; }
  bool initialized() const { return flags_.initialized != 0; }
  void set_curve_mode(bool curve) { mode_.curve = curve ? 1u : 0u; }
  bool curve_mode() const { return mode_.curve != 0; }

  struct Flags {
    std::uint32_t initialized : 1;
    std::uint32_t flip_honour : 1;
    std::uint32_t flip_code : 3;
  };
  struct Mode {
    std::uint32_t curve : 1;
  };

  Flags flags_;
  CRect rect_;
  unsigned int raw_count_;
  unsigned int node_count_;
  unsigned int subpath_count_;
  unsigned int* subpath_sizes_;
  tagPOINT* node_points_;
  NODETYPE* node_flags_;
  tagPOINT* glyph_tag_points_;
  CPoint* raw_points_;
  CPoint* glyph_points_;
  CRect initial_rect_;
  Mode mode_;
  int adjusting_;
  unsigned int glyph_count_;
  tagGlyphDef* glyph_defs_;
  RECT* glyph_rects_;
  std::int32_t reserved_;
  SHAPETYPE shape_type_;

 private:
  void copy_from(const CLiveShape& other);
  void release_arrays();
};

#endif
