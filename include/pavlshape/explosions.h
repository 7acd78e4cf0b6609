// Shapes whose outline is a fixed table of points scaled into the
// rectangle: the lightning bolt and the two explosion bursts. No adjustment,
// no glyph, straight mode; each is one closed polygon.
#ifndef PAVLSHAPE_EXPLOSIONS_H
#define PAVLSHAPE_EXPLOSIONS_H

#include "pavlshape/smart.h"

// A lightning bolt (type 109): 16 points at tenths of the width and height,
// each offset trunc(k * w) or trunc(k * h). Its container is the base's: the
// rectangle of the last successful Initialize.
class PAVLSHAPE_API CShapeLightning : public CShapeSmart {
 public:
  CShapeLightning();
  CShapeLightning(const CShapeLightning& other) = default;
  CShapeLightning& operator=(const CShapeLightning& other) = default;
  ~CShapeLightning() override = default;

 protected:
  // 16 points, the last repeating the first.
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// An explosion burst (type 110): 27 points at twentieths of the width and
// height. The vertical unit is rounded to single precision before use, the
// horizontal one is not. Container (l + w/4, t + 6h/20, r - w/5, b - 7h/20).
class PAVLSHAPE_API CShapeExplosion1 : public CShapeSmart {
 public:
  CShapeExplosion1();
  CShapeExplosion1(const CShapeExplosion1& other) = default;
  CShapeExplosion1& operator=(const CShapeExplosion1& other) = default;
  ~CShapeExplosion1() override = default;

  void GetContainerRect(CRect* out) override;

 protected:
  // 27 points, the last repeating the first.
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

// A second explosion burst (type 111): 29 points at twentieths of the width
// and height, both units in double precision. Container
// (l + 6w/20, t + 6h/20, r - 7w/20, b - 6h/20).
class PAVLSHAPE_API CShapeExplosion2 : public CShapeSmart {
 public:
  CShapeExplosion2();
  CShapeExplosion2(const CShapeExplosion2& other) = default;
  CShapeExplosion2& operator=(const CShapeExplosion2& other) = default;
  ~CShapeExplosion2() override = default;

  void GetContainerRect(CRect* out) override;

 protected:
  // 29 points, the last repeating the first.
  int _ConvertToPolyline(CPoint** points, unsigned int* count) override;
};

#endif
