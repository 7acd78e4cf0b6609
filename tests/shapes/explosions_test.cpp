#include "pavlshape/explosions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using namespace shape_checks;

// Runs one of the public converters directly and returns its points, which
// must form a single subpath.
Points convert(CLiveShape& s, bool curve) {
  const Subpaths out = shape_checks::convert(s, curve);
  EXPECT_EQ(out.size(), 1u);
  return out.size() == 1 ? out[0] : Points{};
}

struct Kind {
  const char* name;
  std::function<CShapeSmart*()> make;
  Copier copier;
  int type;
  unsigned int points;
};

template <class T>
Kind kind(const char* name, int type, unsigned int points) {
  return {name, [] { return new T; }, copier<T>(), type, points};
}

std::vector<Kind> kinds() {
  return {kind<CShapeLightning>("lightning", 109, 16), kind<CShapeExplosion1>("explosion 1", 110, 27),
          kind<CShapeExplosion2>("explosion 2", 111, 29)};
}

TEST(TableShapes, ConstructionAndInheritedDefaults) {
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    std::unique_ptr<CShapeSmart> s(k.make());
    EXPECT_EQ(s->GetShapeType(), k.type);
    EXPECT_EQ(s->IsCurve(), 0);
    EXPECT_EQ(s->GetGlyphCnt(), 0u);
    EXPECT_EQ(s->GetGlyphDof(0), 0);
    s->SetXPercent(0.5f);
    EXPECT_EQ(s->GetXPercent(), 0.0f);
    init(*s, CRect(0, 0, 200, 200));
    std::unique_ptr<CLiveShape> copy(k.copier.clone(*s));
    EXPECT_EQ(copy->GetShapeType(), k.type);
    std::unique_ptr<CLiveShape> assigned(k.copier.make());
    k.copier.assign(*assigned, *s);
    EXPECT_EQ(assigned->GetShapeType(), k.type);
    CPoint* glyphs = nullptr;
    EXPECT_EQ(s->GetGlyphPts(&glyphs), 0u);
    EXPECT_EQ(glyphs, nullptr);
  }
}

TEST(Lightning, WorkedOutlines) {
  struct Case {
    const char* name;
    CRect rect;
    Points outline;
  } cases[] = {
      {"1000 square",
       CRect(0, 0, 1000, 1000),
       {{0, 1000},
        {900, 1000},
        {1000, 700},
        {900, 700},
        {1000, 400},
        {900, 400},
        {1000, 200},
        {900, 200},
        {1000, 0},
        {500, 300},
        {600, 300},
        {300, 500},
        {400, 500},
        {100, 800},
        {200, 800},
        {0, 1000}}},
      // Every offset truncates; the coincident points 11 and 12 stay.
      {"7 x 13",
       CRect(0, 0, 7, 13),
       {{0, 13},
        {6, 13},
        {7, 10},
        {6, 10},
        {7, 6},
        {6, 6},
        {7, 3},
        {6, 3},
        {7, 0},
        {3, 4},
        {4, 4},
        {2, 7},
        {2, 7},
        {0, 11},
        {1, 11},
        {0, 13}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CShapeLightning s;
    init(s, c.rect);
    EXPECT_EQ(raw_points(s), c.outline);
    // Straight nodes: 16 points and 15 midpoints.
    EXPECT_EQ(node_points(s).size(), 31u);
  }
}

TEST(Lightning, ContainerIsTheInitialRectangle) {
  CShapeLightning s;
  init(s, CRect(0, 0, 100, 50));
  CRect moved(10, 10, 300, 200);
  s.AdjustShape(&moved);
  EXPECT_EQ(container(s), CRect(0, 0, 100, 50));
}

TEST(Explosions, WorkedOutlinesAndContainersOn200Square) {
  // Units of 10 on both axes: each table entry k becomes 10 k.
  CShapeExplosion1 e1;
  init(e1, CRect(0, 0, 200, 200));
  EXPECT_EQ(raw_points(e1), (Points{{10, 190},  {60, 150},  {60, 190},  {80, 160},  {100, 200}, {120, 130}, {130, 170},
                                    {140, 140}, {180, 190}, {160, 120}, {190, 130}, {170, 100}, {200, 80},  {160, 70},
                                    {190, 20},  {140, 60},  {140, 0},   {110, 50},  {100, 10},  {90, 60},   {30, 0},
                                    {50, 50},   {20, 50},   {40, 70},   {0, 100},   {50, 110},  {10, 190}}));
  EXPECT_EQ(container(e1), CRect(50, 60, 160, 130));

  CShapeExplosion2 e2;
  init(e2, CRect(0, 0, 200, 200));
  EXPECT_EQ(raw_points(e2),
            (Points{{0, 200},   {70, 140},  {70, 170},  {80, 150}, {90, 200}, {110, 140}, {180, 190}, {130, 130},
                    {160, 130}, {130, 110}, {200, 110}, {140, 90}, {170, 80}, {150, 70},  {180, 10},  {120, 60},
                    {120, 20},  {100, 50},  {60, 0},    {70, 50},  {10, 20},  {50, 60},   {20, 70},   {60, 80},
                    {0, 90},    {50, 100},  {30, 120},  {50, 120}, {0, 200}}));
  EXPECT_EQ(container(e2), CRect(60, 60, 130, 140));
}

TEST(Explosions, OnlyTheFirstBurstRoundsItsVerticalUnitToSinglePrecision) {
  // hand-computed for a 28 x 28 rectangle: 28 * 0.05f = 1.40000002086 in
  // double; as a float it is 1.39999997616. Five units are 7.0000001 in double
  // but 6.9999999 in single precision.
  CShapeExplosion1 e1;
  init(e1, CRect(0, 0, 28, 28));
  const Points p1 = raw_points(e1);
  EXPECT_EQ(p1[21], (tagPOINT{7, 6}));  // (l + U5, t + V5): ux stays double, uy goes single
  EXPECT_EQ(p1[1], (tagPOINT{8, 22}));  // (l + U6, b - V5)
  CShapeExplosion2 e2;
  init(e2, CRect(0, 0, 28, 28));
  const Points p2 = raw_points(e2);
  EXPECT_EQ(p2[3], (tagPOINT{11, 21}));  // (l + U8, b - V5): both double
  EXPECT_EQ(p2[19], (tagPOINT{9, 7}));   // (l + U7, t + V5)
}

// Every table row on a negative, odd-sized rectangle, so that a row measured
// from the wrong edge or a unit rounded the wrong way shows.
TEST(TableShapes, FullOutlinesOnAnOddNegativeRectangle) {
  // hand-computed on (-701, -3, -510, 48): w = 191, h = 51, cx = -605, cy = 22.
  // Bolt: X0.1 .. X0.9 = 19, 38, 57, 76, 95, 114, -, -, 171; Y0.2, 0.3, 0.5, 0.6, 0.7, 0.8 =
  // 10, 15, 25, 30, 35, 40 (l + X0.5 = -606 is not cx).
  // Bursts: ux = 191 * 0.05f = 9.5500001, U1 .. U9 = 9, 19, 28, 38, 47, 57, 66, 76, 85;
  // uy = 51 * 0.05f = 2.5500000, V1 .. V9 = 2, 5, 7, 10, 12, 15, 17, 20, 22.
  // Containers: first (l + 191 / 4, t + 306 / 20, r - 191 / 5, b - 357 / 20),
  // second (l + 1146 / 20, t + 306 / 20, r - 1337 / 20, b - 306 / 20).
  struct Case {
    const char* name;
    std::function<CLiveShape*()> make;
    Points outline;
    CRect container;
  } cases[] = {
      {"lightning",
       [] { return new CShapeLightning; },
       {{-701, 48},
        {-530, 48},
        {-510, 33},
        {-530, 33},
        {-510, 18},
        {-530, 18},
        {-510, 8},
        {-530, 8},
        {-510, -3},
        {-606, 13},
        {-587, 13},
        {-644, 23},
        {-625, 23},
        {-682, 38},
        {-663, 38},
        {-701, 48}},
       {-701, -3, -510, 48}},
      {"explosion1",
       [] { return new CShapeExplosion1; },
       {{-692, 46}, {-644, 36}, {-644, 46}, {-625, 38}, {-605, 48}, {-586, 31}, {-576, 41}, {-567, 33}, {-529, 46},
        {-548, 28}, {-519, 31}, {-538, 22}, {-510, 17}, {-548, 14}, {-519, 2},  {-567, 12}, {-567, -3}, {-595, 9},
        {-605, -1}, {-616, 12}, {-673, -3}, {-654, 9},  {-682, 9},  {-663, 14}, {-701, 22}, {-654, 26}, {-692, 46}},
       {-654, 12, -548, 31}},
      {"explosion2",
       [] { return new CShapeExplosion2; },
       {{-701, 48}, {-635, 33}, {-635, 41}, {-625, 36}, {-616, 48}, {-595, 33}, {-529, 46}, {-576, 31},
        {-548, 31}, {-576, 26}, {-510, 26}, {-567, 19}, {-538, 17}, {-557, 14}, {-529, -1}, {-586, 12},
        {-586, 2},  {-605, 9},  {-644, -3}, {-635, 9},  {-692, 2},  {-654, 12}, {-682, 14}, {-644, 17},
        {-701, 19}, {-654, 22}, {-673, 28}, {-654, 28}, {-701, 48}},
       {-644, 12, -576, 33}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CLiveShape> s(c.make());
    init(*s, CRect(-701, -3, -510, 48));
    EXPECT_EQ(raw_points(*s), c.outline);
    EXPECT_EQ(container(*s), c.container);
  }
}

TEST(Explosions, CentrePointsUseTheTruncatedMidline) {
  // cx = (-701 + -510) / 2 = -605, while l + U10 = -701 + trunc(95.5) = -606.
  CShapeExplosion1 e1;
  init(e1, CRect(-701, 0, -510, 200));
  EXPECT_EQ(raw_points(e1)[4], (tagPOINT{-605, 200}));
  CShapeExplosion2 e2;
  init(e2, CRect(-701, 0, -510, 200));
  EXPECT_EQ(raw_points(e2)[17].x, -605);
}

TEST(Explosions, ContainersAtTheCoordinateBound) {
  // hand-computed with w = h = 2^27: 6w/20 = 40265318, 7w/20 = 46976204,
  // w/4 = 33554432, w/5 = 26843545; the products exceed nothing in 64 bits.
  const CRect full(-kShapeCoordMax, -kShapeCoordMax, kShapeCoordMax, kShapeCoordMax);
  CShapeExplosion1 e1;
  init(e1, full);
  EXPECT_EQ(container(e1), CRect(-33554432, -26843546, 40265319, 20132660));
  CShapeExplosion2 e2;
  init(e2, full);
  EXPECT_EQ(container(e2), CRect(-26843546, -26843546, 20132660, 26843546));
}

TEST(TableShapes, EveryClassOnAwkwardRectangles) {
  for (const Kind& k : kinds()) {
    for (const CRect& rc : awkward_rects()) {
      SCOPED_TRACE(std::string(k.name) + " on " + testing::PrintToString(rc));
      std::unique_ptr<CShapeSmart> s(k.make());
      init(*s, rc);
      const Points line = convert(*s, false);
      ASSERT_EQ(line.size(), k.points);
      EXPECT_EQ(line.front(), line.back());
      for (const tagPOINT& p : line) {
        EXPECT_TRUE(p.x >= rc.left && p.x <= rc.right && p.y >= rc.top && p.y <= rc.bottom);
      }
      // The curve form is the base's: every point as a triplet.
      const Points curve = convert(*s, true);
      ASSERT_EQ(curve.size(), 3 * k.points);
      EXPECT_EQ(curve[1], line[0]);
      CRect c = container(*s);
      EXPECT_TRUE(c.left >= rc.left && c.right <= rc.right && c.top >= rc.top && c.bottom <= rc.bottom);
      // Copies render and die on their own.
      expect_copies_render_alone(std::move(s), k.copier, rc);
    }
  }
}

}  // namespace
