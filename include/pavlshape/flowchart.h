// Straight flowchart symbols: the family base CShapeFlow and twelve symbols
// fixed by their rectangle alone (no adjustment, no glyph, straight mode).
//
// Every converter here hands out arrays from ShapeAlloc that the caller frees
// with ShapeFree; it returns 1, or 0 with nothing handed out when memory runs
// out. No class owns memory of its own, so the implicit copy constructor and
// assignment (those of CShapeSmart) are the whole copy story. Closed outlines
// repeat their first point; inner strokes are open two-point subpaths. None of
// these symbols supplies subpath attribute values.
#ifndef PAVLSHAPE_FLOWCHART_H
#define PAVLSHAPE_FLOWCHART_H

#include "pavlshape/smart.h"

// Base of every flowchart symbol; on its own it draws the plain rectangle and
// reports the rectangle of the last Initialize as its container. The host may
// construct it directly with a type of its choice.
class PAVLSHAPE_API CShapeFlow : public CShapeSmart {
 public:
  explicit CShapeFlow(CLiveShape::SHAPETYPE type);
};

// Type 36. The plain rectangle; its container stays the rectangle of the last
// Initialize, also after AdjustShape.
class PAVLSHAPE_API CShapeFlowProcess : public CShapeFlow {
 public:
  CShapeFlowProcess();
};

// Type 40. Rectangle (drawn from (l, t) down to (l, b) first) plus two open
// vertical strokes at l + w/4 and r - w/4: subpaths of 5, 2 and 2 points.
// Container (l + w/4, t, r - w/4, b).
class PAVLSHAPE_API CShapeFlowPredefinedProcess : public CShapeFlow {
 public:
  CShapeFlowPredefinedProcess();
  void GetContainerRect(CRect* out) override;
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
};

// Type 41. Rectangle plus a vertical stroke at l + w/4 and a horizontal one at
// b - h/4: subpaths of 5, 2 and 2 points. Container (l + w/4, t, r, b - h/4).
class PAVLSHAPE_API CShapeFlowInternalStorage : public CShapeFlow {
 public:
  CShapeFlowInternalStorage();
  void GetContainerRect(CRect* out) override;
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
};

// Type 45. Hexagon with points at (l, cy) and (r, cy): 7 points.
// Container (l + w/4, t, r - w/4, b).
class PAVLSHAPE_API CShapeFlowPreparation : public CShapeFlow {
 public:
  CShapeFlowPreparation();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Type 46. Quadrilateral whose slanted side runs from (l, b - h/3) to (r, b):
// 5 points. Container (l, t, r, b - h/3).
class PAVLSHAPE_API CShapeFlowManualInput : public CShapeFlow {
 public:
  CShapeFlowManualInput();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Type 47. Trapezoid with its long side on b: 5 points.
// Container (l + w/4, t, r - w/4, b).
class PAVLSHAPE_API CShapeFlowManualOperation : public CShapeFlow {
 public:
  CShapeFlowManualOperation();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Type 49. Pentagon pointing at (cx, t): 6 points. Container (l, t + h/3, r, b).
class PAVLSHAPE_API CShapeFlowOffPageConnector : public CShapeFlow {
 public:
  CShapeFlowOffPageConnector();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Type 50. Rectangle with the (l, b) corner cut off: 6 points.
// Container (l + w/8, t, r, b - h/8).
class PAVLSHAPE_API CShapeFlowCard : public CShapeFlow {
 public:
  CShapeFlowCard();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Type 54. Two triangles meeting at the centre, one self-crossing polygon of
// 5 points. Container: the rectangle of the last Initialize.
class PAVLSHAPE_API CShapeFlowCollate : public CShapeFlow {
 public:
  CShapeFlowCollate();

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Type 55. Diamond (through b first) plus its horizontal diagonal: subpaths of
// 5 and 2 points. Container (l + w/4, t + h/4, r - w/4, b - h/4).
class PAVLSHAPE_API CShapeFlowSort : public CShapeFlow {
 public:
  CShapeFlowSort();
  void GetContainerRect(CRect* out) override;
  int _ConvertToPolyPolyline(CPoint** points, unsigned int** sizes, unsigned int* subpaths) override;
};

// Type 56. Triangle with its apex at (cx, b): 4 points.
// Container (l + w/4, t, r - w/4, cy).
class PAVLSHAPE_API CShapeFlowExtract : public CShapeFlow {
 public:
  CShapeFlowExtract();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// Type 57. Triangle with its apex at (cx, t): 4 points.
// Container (l + w/4, cy, r - w/4, b).
class PAVLSHAPE_API CShapeFlowMerge : public CShapeFlow {
 public:
  CShapeFlowMerge();
  void GetContainerRect(CRect* out) override;

 protected:
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

#endif
