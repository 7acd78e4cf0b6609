// CShapeSmart, the base of every concrete shape, and the two adjustment
// models most families build on.
//
// CShapeSmart's render turns the converter's subpaths into the node list:
// the nodes of every subpath (in curve mode the anchors and controls, the
// first incoming and last outgoing control dropped), then one midpoint per
// segment. In curve mode it marks smooth anchors and moves controls that sit
// on their anchor a third of the way toward the neighbouring anchor.
#ifndef PAVLSHAPE_SMART_H
#define PAVLSHAPE_SMART_H

#include <cstdint>

#include "pavlshape/export.h"
#include "pavlshape/live_shape.h"

class PAVLSHAPE_API CShapeSmart : public CLiveShape {
 public:
  explicit CShapeSmart(CLiveShape::SHAPETYPE type);
  CShapeSmart(const CShapeSmart& other);
  CShapeSmart& operator=(const CShapeSmart& other);
  ~CShapeSmart() override;

  // 1 in curve mode, 0 otherwise.
  virtual int IsCurve();

 protected:
  LONG _RenderShape() override;

  // Replaces the per-subpath attribute values (bit 0 of each reaches the
  // first node's subpathAttribute); multi-subpath converters call it on every
  // conversion.
  void set_subpath_attributes(const std::int32_t* values, unsigned int count);

  // The single-curve poly-polycurve: one subpath from _ConvertToPolycurve.
  // Returns 1 and hands out the points and a one-entry size array; when the
  // curve fails, returns 0 and hands out nothing (null, subpath count 0).
  int single_curve_poly_polycurve(CPoint** points, unsigned int** sizes, unsigned int* subpaths);
  // The flattened polyline: the shape's own _ConvertToPolycurve flattened
  // with the given tolerance, handed out in an array of its exact length.
  // Returns 0 with null and 0 when the curve or the flattening fails.
  int flattened_polyline(CPoint** points, unsigned int* count, LONG tolerance = 2);

  std::int32_t* subpath_attrs_;
};

// One adjustment: the X percent, turned into a length measured from the left
// edge. Glyph 0 sits at that length on the bottom edge; every glyph index
// drags it.
class PAVLSHAPE_API CShapeSmart1Glyph : public CShapeSmart {
 public:
  explicit CShapeSmart1Glyph(CLiveShape::SHAPETYPE type);

  void SetXPercent(float p) override;
  float GetXPercent() override;
  float GetXPercentMin() override;
  float GetXPercentMax() override;

  unsigned int GetGlyphCnt() override;
  int GetGlyphDof(int glyph) override;
  void SetGlyphPercent(int glyph, int axis, float value) override;
  float GetGlyphPercent(int glyph, int axis) override;
  float GetGlyphPercentMin(int glyph, int axis) override;
  float GetGlyphPercentMax(int glyph, int axis) override;

 protected:
  void _SizeShape(CRect* oldRect, CRect* newRect) override;
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;

  virtual void _ComputeXSize();
  virtual void _ComputeYSize();
  virtual void _SetXSize(int size);

  float x_percent_;
  float x_min_;
  float x_max_;
  std::int32_t x_size_;
  std::int32_t y_size_;
  std::int32_t width_;   // signed by the flip code while the flip-honour bit is set
  std::int32_t height_;  // likewise
};

// Two glyphs, three percents on the shorter side: glyph 0 sets X along the
// bottom edge, glyph 1 sets Y with its x and Z with its y. Y never exceeds X:
// the setters keep the Y maximum at X and the X minimum at Y.
class PAVLSHAPE_API CShapeSmart2Glyph : public CShapeSmart1Glyph {
 public:
  explicit CShapeSmart2Glyph(CLiveShape::SHAPETYPE type);

  void SetXPercent(float p) override;
  void SetYPercent(float p) override;
  float GetYPercent() override;
  float GetYPercentMin() override;
  float GetYPercentMax() override;
  void SetZPercent(float p) override;
  float GetZPercent() override;
  float GetZPercentMin() override;
  float GetZPercentMax() override;

  unsigned int GetGlyphCnt() override;
  int GetGlyphDof(int glyph) override;
  void SetGlyphPercent(int glyph, int axis, float value) override;
  float GetGlyphPercent(int glyph, int axis) override;
  float GetGlyphPercentMin(int glyph, int axis) override;
  float GetGlyphPercentMax(int glyph, int axis) override;

 protected:
  void _SizeShape(CRect* oldRect, CRect* newRect) override;
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override;
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override;
  void _ComputeYSize() override;
  void _SetXSize(int size) override;

  virtual void _SetYZSize(int ySize, int zSize);
  virtual void _ComputeZSize();

  float y_percent_;
  float y_min_;
  float y_max_;
  float z_percent_;
  float z_min_;
  float z_max_;
  std::int32_t z_size_;
};

#endif
