#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "pavlshape/pavlshape.h"
#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using namespace shape_checks;

// Exposes the square-space members and the raw converters of any star class.
template <class T>
struct Probe : T {
  using T::_ConvertToPolyline;
  using T::_TransformSquareToWorld;
  using T::_TransformWorldToSquare;
  std::int32_t radius() const { return this->radius_; }
  std::int32_t size() const { return this->size_; }
  float x_stretch() const { return this->x_stretch_; }
  float y_stretch() const { return this->y_stretch_; }
  CPoint center() const { return CPoint(this->center_x_, this->center_y_); }
  void set_flip_honour() { this->SetFlipHonour(true); }
};

// --- construction ------------------------------------------------------------

struct Defaults {
  const char* name;
  std::unique_ptr<CShapeStar> (*make)();
  int type;
  float percent;
  unsigned int outline_points;
};

template <class T>
std::unique_ptr<CShapeStar> make_star() {
  return std::make_unique<T>();
}

std::unique_ptr<CShapeStar> make_base() { return std::make_unique<CShapeStar>(CLiveShape::SHAPETYPE(200)); }

const Defaults kDefaults[] = {
    {"base", make_base, 200, 0.3f, 5},
    {"4", make_star<CShapeStar4Point>, 64, 0.15f, 9},
    {"5", make_star<CShapeStar5Point>, 65, 0.190983f, 11},
    {"6", make_star<CShapeStar6Point>, 66, 0.2886751f, 13},
    {"8", make_star<CShapeStar8Point>, 67, 0.2706f, 17},
    {"16", make_star<CShapeStar16Point>, 68, 0.3933f, 33},
    {"24", make_star<CShapeStar24Point>, 69, 0.4311f, 49},
    {"32", make_star<CShapeStar32Point>, 70, 0.4481f, 65},
};

TEST(Star, DefaultsTypesAndOutlineSizes) {
  for (const Defaults& d : kDefaults) {
    SCOPED_TRACE(d.name);
    std::unique_ptr<CShapeStar> s = d.make();
    EXPECT_EQ(s->GetShapeType(), d.type);
    EXPECT_EQ(s->GetGlyphPercent(0, 0), d.percent);
    EXPECT_EQ(s->GetGlyphPercentMin(0, 0), 0.0f);
    EXPECT_EQ(s->GetGlyphPercentMax(0, 0), 0.5f);
    EXPECT_EQ(s->GetGlyphCnt(), 1u);
    EXPECT_EQ(s->IsCurve(), 0);
    CRect r(0, 0, 100, 100);
    ASSERT_EQ(s->Initialize(&r), 1);
    EXPECT_EQ(raw_points(*s).size(), d.outline_points);
    // Closed: the last point repeats the first.
    const Points pts = raw_points(*s);
    EXPECT_EQ(pts.front(), pts.back());
    EXPECT_EQ(s->GetSubpathNum(nullptr), 1u);
  }
}

TEST(Star, CopiesKeepTypeAndState) {
  CShapeStar8Point a;
  CRect r(0, 0, 100, 60);
  a.Initialize(&r);
  a.SetRadiusPercent(0.4f);
  CShapeStar8Point b(a);
  CShapeStar8Point c;
  c = a;
  for (CShapeStar8Point* s : {&b, &c}) {
    EXPECT_EQ(s->GetShapeType(), 67);
    EXPECT_EQ(s->GetGlyphPercent(0, 0), 0.4f);
    EXPECT_EQ(raw_points(*s), raw_points(a));
  }
  CShapeStar8Point& self = c;
  c = self;  // self-assignment changes nothing
  EXPECT_EQ(raw_points(c), raw_points(a));
  // Independent: re-rendering the source leaves the copy alone.
  const Points before = raw_points(b);
  CPoint far(50, 100);
  a.DragGlyph(0, &far);
  EXPECT_NE(raw_points(a), before);
  EXPECT_EQ(raw_points(b), before);
}

// --- worked outlines -----------------------------------------------------------

TEST(Star, FivePointOnSquare) {
  Probe<CShapeStar5Point> s;
  CRect r(0, 0, 100, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.size(), 100);
  EXPECT_EQ(s.radius(), 19);  // trunc(100 * 0.190983 + 0.5)
  EXPECT_EQ(s.x_stretch(), 1.0f);
  EXPECT_EQ(s.y_stretch(), 1.0f);
  EXPECT_EQ(s.center(), CPoint(50, 50));
  // Hand-computed square points: trunc(19 * 0.5877853) = 11, trunc(100 * 0.4755283) = 47, ...
  const Points square = {{0, 50},    {11, 15},  {47, 15},  {18, -5},  {29, -40}, {0, -19},
                         {-29, -40}, {-18, -5}, {-47, 15}, {-11, 15}, {0, 50}};
  EXPECT_EQ(raw_points(s), shifted(square, 50, 50));
  EXPECT_EQ(glyph0(s), CPoint(50, 69));
  EXPECT_EQ(container(s), CRect(37, 37, 63, 63));  // trunc(100 * 0.190983 * 0.7071) = 13
}

TEST(Star, FourPointOnWideRectangle) {
  Probe<CShapeStar4Point> s;
  CRect r(0, 0, 200, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.size(), 200);
  EXPECT_EQ(s.radius(), 30);  // trunc(200 * 0.15 + 0.5)
  EXPECT_EQ(s.x_stretch(), 1.0f);
  EXPECT_EQ(s.y_stretch(), 2.0f);
  // Square points (0, 100), (21, 21), (100, 0), ... (d = trunc(30 * 0.7071067));
  // world y = y / 2 + 50 rounded half away from zero: 10.5 -> 11, -10.5 -> -11.
  const Points world = {{100, 100}, {121, 61}, {200, 50}, {121, 40}, {100, 0}, {79, 40}, {0, 50}, {79, 61}, {100, 100}};
  EXPECT_EQ(raw_points(s), world);
  // The container follows the world ellipse: trunc(200 * 0.15 * 0.7071) = 21, trunc(100 * ...) = 10.
  EXPECT_EQ(container(s), CRect(79, 40, 121, 60));
}

TEST(Star, FourPointUsesItsOwnDiagonalConstant) {
  // R = 3363 is where the two roundings of sqrt(1/2) part: 3363 * 0.7071067
  // = 2377.9998 but 3363 * 0.7071068 = 2378.0002.
  Probe<CShapeStar4Point> s;
  CRect r(0, 0, 6726, 6726);
  s.Initialize(&r);
  s.SetRadiusPercent(0.5f);
  s.AdjustShape(&r);
  ASSERT_EQ(s.radius(), 3363);
  EXPECT_EQ(raw_points(s)[1], (tagPOINT{3363 + 2377, 3363 + 2377}));
}

TEST(Star, SixPointWrittenOut) {
  CShapeStar6Point s;
  CRect r(0, 0, 100, 100);
  ASSERT_EQ(s.Initialize(&r), 1);
  // R = trunc(28.86751 + 0.5) = 29; e = trunc(43.30127) = 43, f = 25, g = 29 / 2 = 14,
  // j = trunc(29 * 0.8660254) = 25.
  const Points square = {{0, 50},    {14, 25},   {43, 25}, {29, 0},   {43, -25}, {14, -25}, {0, -50},
                         {-14, -25}, {-43, -25}, {-29, 0}, {-43, 25}, {-14, 25}, {0, 50}};
  EXPECT_EQ(raw_points(s), shifted(square, 50, 50));
}

// Every star's constants: on a large square each outer point lies on the
// circle of radius S / 2 and each inner point on radius R, at the angle
// k * 180 / N from the positive y axis toward positive x.
TEST(Star, EveryStarPointsOnItsCirclesAtItsAngles) {
  struct Case {
    const char* name;
    std::unique_ptr<CShapeStar> (*make)();
    int n;
  };
  const Case cases[] = {{"4", make_star<CShapeStar4Point>, 4},    {"5", make_star<CShapeStar5Point>, 5},
                        {"6", make_star<CShapeStar6Point>, 6},    {"8", make_star<CShapeStar8Point>, 8},
                        {"16", make_star<CShapeStar16Point>, 16}, {"24", make_star<CShapeStar24Point>, 24},
                        {"32", make_star<CShapeStar32Point>, 32}};
  const double pi = std::acos(-1.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CShapeStar> s = c.make();
    CRect r(0, 0, 200000, 200000);
    ASSERT_EQ(s->Initialize(&r), 1);
    s->SetRadiusPercent(0.25f);
    s->AdjustShape(&r);
    const Points pts = raw_points(*s);
    ASSERT_EQ(pts.size(), static_cast<size_t>(2 * c.n + 1));
    for (int k = 0; k <= 2 * c.n; ++k) {
      SCOPED_TRACE(k);
      const double x = pts[static_cast<size_t>(k)].x - 100000.0;
      const double y = pts[static_cast<size_t>(k)].y - 100000.0;
      const double want_r = (k % 2 == 0) ? 100000.0 : 50000.0;
      EXPECT_NEAR(std::hypot(x, y), want_r, 2.0);
      const double theta = (k % (2 * c.n)) * pi / c.n;
      EXPECT_NEAR(x, want_r * std::sin(theta), 2.0);
      EXPECT_NEAR(y, want_r * std::cos(theta), 2.0);
    }
  }
}

// Every constant of every star, exactly: on a square of odd side 9999991
// each product trunc(S * u) or trunc(R * u) keeps all seven decimals, so a
// wrong digit or a wrong rounding of any constant shows. The first half turn
// (the first quadrant for the symmetric stars) is listed; the rest must be
// its mirror images with only the signs changed.
TEST(Star, EveryConstantExactlyOnALargeSquare) {
  struct Case {
    const char* name;
    std::unique_ptr<CShapeStar> (*make)();
    int n;
    std::int32_t radius;
    Points first;  // square points P0 .. P(N/2), or P0 .. P5 for the 5-point star
  };
  // Hand-computed: R = trunc(9999991 * p + 0.5) with p the float default;
  // outer points trunc(S * (half sin, half cos)), inner trunc(R * (sin, cos)).
  const Case cases[] = {
      {"4", make_star<CShapeStar4Point>, 4, 1499999, {{0, 4999995}, {1060659, 1060659}, {4999995, 0}}},
      {"5",
       make_star<CShapeStar5Point>,
       5,
       1909828,
       {{0, 4999995}, {1122568, 1545083}, {4755278, 1545083}, {1816354, -590169}, {2938923, -4045081}, {0, -1909828}}},
      {"6",
       make_star<CShapeStar6Point>,
       6,
       2886748,
       {{0, 4999995}, {1443374, 2499997}, {4330123, 2499997}, {2886748, 0}}},
      {"8",
       make_star<CShapeStar8Point>,
       8,
       2705997,
       {{0, 4999995}, {1035540, 2500015}, {3535530, 3535530}, {2500015, 1035540}, {4999995, 0}}},
      {"16",
       make_star<CShapeStar16Point>,
       16,
       3932996,
       {{0, 4999995},
        {767289, 3857424},
        {1913415, 4619393},
        {2185055, 3270166},
        {3535530, 3535530},
        {3270166, 2185055},
        {4619393, 1913415},
        {3857424, 767289},
        {4999995, 0}}},
      {"24",
       make_star<CShapeStar24Point>,
       24,
       4310996,
       {{0, 4999995},
        {562697, 4274114},
        {1294093, 4829624},
        {1649746, 3982840},
        {2499997, 4330123},
        {2624367, 3420142},
        {3535530, 3535530},
        {3420142, 2624367},
        {4330123, 2499997},
        {3982840, 1649746},
        {4829624, 1294093},
        {4274114, 562697},
        {4999995, 0}}},
      {"32",
       make_star<CShapeStar32Point>,
       32,
       4480996,
       {{0, 4999995},
        {439214, 4459418},
        {975451, 4903921},
        {1300764, 4288045},
        {1913415, 4619393},
        {2112326, 3951885},
        {2777848, 4157344},
        {2842713, 3463856},
        {3535530, 3535530},
        {3463856, 2842713},
        {4157344, 2777848},
        {3951885, 2112326},
        {4619393, 1913415},
        {4288045, 1300764},
        {4903921, 975451},
        {4459418, 439214},
        {4999995, 0}}},
  };
  const int c0 = 4999995;  // centre: 9999991 / 2
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CShapeStar> s = c.make();
    CRect r(0, 0, 9999991, 9999991);
    ASSERT_EQ(s->Initialize(&r), 1);
    const Points world = raw_points(*s);
    ASSERT_EQ(world.size(), static_cast<size_t>(2 * c.n + 1));
    const Points sq = shifted(world, -c0, -c0);
    EXPECT_EQ(Points(sq.begin(), sq.begin() + static_cast<std::ptrdiff_t>(c.first.size())), c.first);
    const size_t n = static_cast<size_t>(c.n);
    for (size_t k = 0; k <= 2 * n; ++k) {
      SCOPED_TRACE(k);
      if (k > n) {  // the second half turn mirrors the first in x
        EXPECT_EQ(sq[k], (tagPOINT{-sq[2 * n - k].x, sq[2 * n - k].y}));
      } else if (c.n != 5 && k > n / 2) {  // the second quadrant mirrors the first in y
        EXPECT_EQ(sq[k], (tagPOINT{sq[n - k].x, -sq[n - k].y}));
      }
    }
    EXPECT_EQ(glyph0(*s), CPoint(c0, c0 + c.radius));
  }
}

// A tall rectangle stretches x: the square offset is twice the world offset.
TEST(Star, FourPointOnTallRectangle) {
  Probe<CShapeStar4Point> s;
  CRect r(0, 0, 100, 200);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.size(), 200);
  EXPECT_EQ(s.x_stretch(), 2.0f);
  EXPECT_EQ(s.y_stretch(), 1.0f);
  EXPECT_EQ(s.center(), CPoint(50, 100));
  EXPECT_EQ(s.radius(), 30);  // trunc(200 * 0.15 + 0.5)
  // Hand-computed: square (0, 100), (21, 21), (100, 0), ...; world x = x / 2 + 50
  // rounded half away from zero: 60.5 -> 61, 39.5 -> 40.
  const Points world = {{50, 200}, {61, 121}, {100, 100}, {61, 79}, {50, 0}, {40, 79}, {0, 100}, {40, 121}, {50, 200}};
  EXPECT_EQ(raw_points(s), world);
  EXPECT_EQ(glyph0(s), CPoint(50, 130));
  // trunc(100 * 0.15 * 0.7071) = 10, trunc(200 * 0.15 * 0.7071) = 21.
  EXPECT_EQ(container(s), CRect(40, 79, 60, 121));
  // World offset (30, 0) is square offset (60, 0): length 61, 61 / 200.
  CPoint to(80, 100);
  s.DragGlyph(0, &to);
  EXPECT_FLOAT_EQ(s.GetGlyphPercent(0, 0), 0.305f);
  EXPECT_EQ(s.radius(), 61);
}

TEST(Star, RadiusExtremes) {
  Probe<CShapeStar8Point> s;
  CRect r(0, 0, 100, 100);
  s.Initialize(&r);
  s.SetRadiusPercent(0.0f);
  s.AdjustShape(&r);
  EXPECT_EQ(s.radius(), 0);
  Points pts = raw_points(s);
  for (size_t k = 1; k < pts.size(); k += 2) EXPECT_EQ(pts[k], (tagPOINT{50, 50}));
  s.SetRadiusPercent(0.5f);
  s.AdjustShape(&r);
  EXPECT_EQ(s.radius(), 50);
  pts = raw_points(s);
  EXPECT_EQ(pts[1], (tagPOINT{50 + 19, 50 + 46}));  // trunc(50 * 0.3826834), trunc(50 * 0.9238795)
}

// --- adjustment --------------------------------------------------------------

TEST(Star, SetRadiusPercentClamps) {
  const struct {
    float in, want;
  } cases[] = {{0.7f, 0.5f}, {0.5f, 0.5f},   {-1.0f, 0.0f},
               {0.0f, 0.0f}, {0.25f, 0.25f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& c : cases) {
    CShapeStar5Point s;
    s.SetRadiusPercent(c.in);
    EXPECT_EQ(s.GetGlyphPercent(0, 0), c.want) << c.in;
  }
}

TEST(Star, GlyphPercentInterface) {
  Probe<CShapeStar5Point> s;
  CRect r(0, 0, 100, 100);
  s.Initialize(&r);
  s.SetGlyphPercent(0, 0, 0.9f);
  EXPECT_EQ(s.GetGlyphPercent(0, 0), 0.9f);  // unclamped
  EXPECT_EQ(s.radius(), 19);                 // not recomputed
  s.SetGlyphPercent(1, 0, 0.1f);
  s.SetGlyphPercent(0, 1, 0.1f);
  EXPECT_EQ(s.GetGlyphPercent(0, 0), 0.9f);
  s.AdjustShape(&r);
  EXPECT_EQ(s.radius(), 90);
  EXPECT_EQ(glyph0(s), CPoint(50, 140));

  EXPECT_EQ(s.GetGlyphDof(0), 1);
  EXPECT_EQ(s.GetGlyphDof(1), 0);
  EXPECT_EQ(s.GetGlyphPercent(0, 1), 0.0f);
  EXPECT_EQ(s.GetGlyphPercent(1, 0), 0.0f);
  EXPECT_EQ(s.GetGlyphPercentMax(0, 1), 0.0f);
  // The W, X, Y and Z percents mean nothing to a star.
  s.SetXPercent(0.3f);
  s.SetYPercent(0.3f);
  EXPECT_EQ(s.GetXPercent(), 0.0f);
  EXPECT_EQ(s.GetYPercentMax(), 0.0f);
  EXPECT_EQ(s.GetGlyphPercent(0, 0), 0.9f);
}

TEST(Star, ContainerUsesThePercentNotTheRadius) {
  CShapeStar5Point s;
  CRect r(0, 0, 100, 100);
  s.Initialize(&r);
  s.SetGlyphPercent(0, 0, 0.4f);                   // R stays 19
  EXPECT_EQ(container(s), CRect(22, 22, 78, 78));  // trunc(100 * 0.4 * 0.7071) = 28
}

TEST(Star, Drags) {
  struct Case {
    const char* name;
    CRect rect;
    CPoint to;
    float want_percent;
    std::int32_t want_radius;
  };
  const Case cases[] = {
      // Square (0, 30): length 30, +1 -> 31 / 100.
      {"below centre", CRect(0, 0, 100, 100), CPoint(50, 80), 0.31f, 31},
      // The length includes the 1 that the length function adds: 1 / S.
      {"onto centre", CRect(0, 0, 100, 100), CPoint(50, 50), 0.01f, 1},
      {"far outside", CRect(0, 0, 100, 100), CPoint(1000, -1000), 0.5f, 50},
      // y stretch 2: world offset 30 is square offset 60, 61 / 200.
      {"stretched", CRect(0, 0, 200, 100), CPoint(100, 80), 0.305f, 61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe<CShapeStar5Point> s;
    CRect r = c.rect;
    s.Initialize(&r);
    CPoint to = c.to;
    s.DragGlyph(0, &to);
    EXPECT_FLOAT_EQ(s.GetGlyphPercent(0, 0), c.want_percent);
    EXPECT_EQ(s.radius(), c.want_radius);
  }
}

TEST(Star, DragBeyondTheIntRangeGivesTheMaximum) {
  // y stretch 2^26: a pointer 2^26 below the centre is far beyond 2^31 in
  // square space; the length must saturate, not wrap negative.
  CShapeStar4Point s;
  CRect r(-kShapeCoordMax, 0, kShapeCoordMax, 2);
  ASSERT_EQ(s.Initialize(&r), 1);
  CPoint to(0, kShapeCoordMax);
  s.DragGlyph(0, &to);
  EXPECT_EQ(s.GetGlyphPercent(0, 0), 0.5f);
}

TEST(Star, UnsizedShapeIsSafe) {
  // Before any sizing S = 0: a drag gives the maximum, the outline collapses
  // onto the origin.
  Probe<CShapeStar5Point> s;
  EXPECT_EQ(s.size(), 0);
  EXPECT_EQ(s.radius(), 0);
  EXPECT_EQ(s.x_stretch(), 1.0f);
  CPoint to(5, 5);
  s.DragGlyph(0, &to);
  EXPECT_EQ(s.GetGlyphPercent(0, 0), 0.5f);
  CPoint* p = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(s._ConvertToPolyline(&p, &n), 1);
  EXPECT_EQ(n, 11u);
  for (unsigned int i = 0; i < n; ++i) EXPECT_EQ(p[i], CPoint(0, 0));
  ShapeFree(p);
}

TEST(Star, FivePointHonoursAVerticalFlip) {
  // Raw rectangle given bottom above top: flip code 2.
  Probe<CShapeStar5Point> s;
  s.set_flip_honour();
  CRect r(0, 100, 100, 0);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.y_stretch(), -1.0f);
  const Points pts = raw_points(s);
  EXPECT_EQ(pts[0], (tagPOINT{50, 0}));   // the lone axis point on the t side
  EXPECT_EQ(pts[5], (tagPOINT{50, 69}));  // the inner point (0, -R) on the b side
  EXPECT_EQ(glyph0(s), CPoint(50, 31));
  // A drag mirrored the same way measures the same distance.
  CPoint to(50, 20);
  s.DragGlyph(0, &to);
  EXPECT_FLOAT_EQ(s.GetGlyphPercent(0, 0), 0.31f);

  // Without the bit, or for a star symmetric top to bottom, nothing changes.
  CShapeStar5Point plain;
  plain.Initialize(&r);
  CShapeStar5Point straight;
  CRect n(0, 0, 100, 100);
  straight.Initialize(&n);
  EXPECT_EQ(raw_points(plain), raw_points(straight));
  Probe<CShapeStar4Point> four;
  four.set_flip_honour();
  four.Initialize(&r);
  EXPECT_EQ(four.y_stretch(), 1.0f);
}

TEST(Star, TransformsRoundTripWithUnitStretch) {
  Probe<CShapeStar6Point> s;
  CRect r(-30, -70, 70, 30);
  s.Initialize(&r);
  CPoint p[2] = {CPoint(3, -9), CPoint(-50, 50)};
  s._TransformWorldToSquare(p, 2);
  EXPECT_EQ(p[0], CPoint(-17, 11));  // moved by (-cx, -cy) = (-20, 20)
  s._TransformSquareToWorld(p, 2);
  EXPECT_EQ(p[0], CPoint(3, -9));
  EXPECT_EQ(p[1], CPoint(-50, 50));
}

// --- the whole family ----------------------------------------------------------
//
// Every class of the stars-and-banners family on awkward rectangles: glyphs,
// outline sizes in both modes, closure, percents in range after drags
// anywhere, and independent copies.

struct Family {
  const char* name;
  std::unique_ptr<CLiveShape> (*make)();
  std::unique_ptr<CLiveShape> (*copy)(CLiveShape&);
  unsigned int glyphs;
  // Subpaths that are closed (bit per subpath); ribbons have open ones.
  unsigned int closed_mask;
  // Curve-form sizes that never vary (0: varies with the arcs).
  std::vector<unsigned int> fixed_curve_sizes;
  // Straight-form sizes that never vary (empty: flattened, varies).
  std::vector<unsigned int> fixed_straight_sizes;
};

template <class T>
std::unique_ptr<CLiveShape> make_one() {
  return std::make_unique<T>();
}
template <class T>
std::unique_ptr<CLiveShape> copy_one(CLiveShape& s) {
  return std::make_unique<T>(static_cast<T&>(s));
}

const Family kFamily[] = {
    {"star4", make_one<CShapeStar4Point>, copy_one<CShapeStar4Point>, 1, 1, {27}, {9}},
    {"star5", make_one<CShapeStar5Point>, copy_one<CShapeStar5Point>, 1, 1, {33}, {11}},
    {"star6", make_one<CShapeStar6Point>, copy_one<CShapeStar6Point>, 1, 1, {39}, {13}},
    {"star8", make_one<CShapeStar8Point>, copy_one<CShapeStar8Point>, 1, 1, {51}, {17}},
    {"star16", make_one<CShapeStar16Point>, copy_one<CShapeStar16Point>, 1, 1, {99}, {33}},
    {"star24", make_one<CShapeStar24Point>, copy_one<CShapeStar24Point>, 1, 1, {147}, {49}},
    {"star32", make_one<CShapeStar32Point>, copy_one<CShapeStar32Point>, 1, 1, {195}, {65}},
    {"donut", make_one<CShapeDonut>, copy_one<CShapeDonut>, 1, 3, {0, 0}, {}},
    {"nosymbol", make_one<CShapeNoSymbol>, copy_one<CShapeNoSymbol>, 1, 7, {0, 0, 0}, {}},
    {"blockarc", make_one<CShapeBlockArc>, copy_one<CShapeBlockArc>, 1, 1, {0}, {}},
    {"ribbonup", make_one<CShapeRibbonUp>, copy_one<CShapeRibbonUp>, 2, 16, {15, 9, 15, 9, 15}, {5, 3, 5, 3, 5}},
    {"ribbondown", make_one<CShapeRibbonDown>, copy_one<CShapeRibbonDown>, 2, 16, {15, 9, 15, 9, 15}, {5, 3, 5, 3, 5}},
    {"wave", make_one<CShapeWave>, copy_one<CShapeWave>, 1, 1, {15}, {}},
};

struct Outline {
  std::vector<unsigned int> sizes;
  Points points;
};

Outline convert(CLiveShape& s, bool curve) {
  CPoint* p = nullptr;
  unsigned int* sizes = nullptr;
  unsigned int n = 0;
  if (curve) {
    s._ConvertToPolyPolycurve(&p, &sizes, &n);
  } else {
    s._ConvertToPolyPolyline(&p, &sizes, &n);
  }
  Outline o;
  o.sizes.assign(sizes, sizes + n);
  unsigned int total = 0;
  for (unsigned int v : o.sizes) total += v;
  o.points = to_points(p, total);
  ShapeFree(p);
  ShapeFree(sizes);
  return o;
}

void check_outline(const Family& f, CLiveShape& s, const CRect& r, bool curve) {
  SCOPED_TRACE(curve ? "curve" : "straight");
  const Outline o = convert(s, curve);
  const std::vector<unsigned int>& fixed = curve ? f.fixed_curve_sizes : f.fixed_straight_sizes;
  if (curve || !fixed.empty()) {
    ASSERT_EQ(o.sizes.size(), fixed.size());
  }
  ASSERT_FALSE(o.sizes.empty());
  const std::int64_t w = static_cast<std::int64_t>(r.right) - r.left;
  const std::int64_t h = static_cast<std::int64_t>(r.bottom) - r.top;
  unsigned int at = 0;
  for (size_t i = 0; i < o.sizes.size(); ++i) {
    SCOPED_TRACE(i);
    const unsigned int n = o.sizes[i];
    if (i < fixed.size() && fixed[i] != 0) {
      EXPECT_EQ(n, fixed[i]);
    }
    ASSERT_GE(n, curve ? 3u : 1u);
    if (curve) {
      EXPECT_EQ(n % 3, 0u);
    }
    if ((f.closed_mask >> i) & 1u) {
      // First and last anchor (point) coincide.
      const tagPOINT first = o.points[at + (curve ? 1 : 0)];
      const tagPOINT last = o.points[at + n - (curve ? 2 : 1)];
      EXPECT_EQ(first, last);
    }
    // No runaway coordinates: everything within the rectangle grown by its
    // size (the wave's controls reach three amplitudes beyond an edge).
    for (unsigned int k = at; k < at + n; ++k) {
      EXPECT_GE(o.points[k].x, r.left - w);
      EXPECT_LE(o.points[k].x, r.right + w);
      EXPECT_GE(o.points[k].y, r.top - 3 * h);
      EXPECT_LE(o.points[k].y, r.bottom + 3 * h);
    }
    at += n;
  }
}

void check_percents(CLiveShape& s) {
  for (int g = 0; g < 2; ++g) {
    for (int axis = 0; axis < s.GetGlyphDof(g); ++axis) {
      const float p = s.GetGlyphPercent(g, axis);
      EXPECT_GE(p, s.GetGlyphPercentMin(g, axis)) << g << "/" << axis;
      EXPECT_LE(p, s.GetGlyphPercentMax(g, axis)) << g << "/" << axis;
    }
  }
}

TEST(StarFamily, SweepOverRectanglesAndDrags) {
  const std::int32_t m = kShapeCoordMax;
  const struct {
    const char* name;
    CRect rect;
  } rects[] = {
      {"square", CRect(0, 0, 100, 100)},
      {"very wide", CRect(0, 0, 10000, 10)},
      {"very tall", CRect(0, 0, 10, 10000)},
      {"2x2", CRect(0, 0, 2, 2)},
      {"negative", CRect(-300, -200, -100, -50)},
      {"near the bound", CRect(-m, -m / 2, m, m / 2)},
      {"small at the bound", CRect(m - 3, -m, m, -m + 5)},
  };
  for (const Family& f : kFamily) {
    SCOPED_TRACE(f.name);
    for (const auto& rc : rects) {
      SCOPED_TRACE(rc.name);
      std::unique_ptr<CLiveShape> s = f.make();
      CRect r = rc.rect;
      ASSERT_EQ(s->Initialize(&r), 1);
      EXPECT_EQ(s->GetGlyphCnt(), f.glyphs);
      check_outline(f, *s, r, true);
      check_outline(f, *s, r, false);
      EXPECT_GT(node_points(*s).size(), 0u);

      const std::int32_t cx = static_cast<std::int32_t>((static_cast<std::int64_t>(r.left) + r.right) / 2);
      const std::int32_t cy = static_cast<std::int32_t>((static_cast<std::int64_t>(r.top) + r.bottom) / 2);
      const CPoint targets[] = {CPoint(cx, cy),         CPoint(r.left, r.top),    CPoint(r.right, r.bottom),
                                CPoint(r.left - 1, cy), CPoint(cx, r.bottom + 1), CPoint(m, -m),
                                CPoint(-m, m),          CPoint(cx + 1, cy)};
      for (unsigned int g = 0; g < f.glyphs; ++g) {
        for (const CPoint& t : targets) {
          CPoint to = t;
          s->DragGlyph(g, &to);
          check_percents(*s);
          s->AdjustShape(&r);
          check_outline(f, *s, r, true);
        }
      }

      // Copies are independent of their source.
      std::unique_ptr<CLiveShape> c = f.copy(*s);
      EXPECT_EQ(c->GetShapeType(), s->GetShapeType());
      const Points before = raw_points(*c);
      EXPECT_EQ(before, raw_points(*s));
      CPoint to(cx, cy);
      s->DragGlyph(0, &to);
      s.reset();
      EXPECT_EQ(raw_points(*c), before);
      c->AdjustShape(&r);
      EXPECT_EQ(raw_points(*c), before);
    }
  }
}

// Percents stored unclamped, however wild, give defined outlines.
TEST(StarFamily, UnclampedPercentsStayDefined) {
  const float wild[] = {std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(),
                        1e30f,
                        -1e30f,
                        -0.5f,
                        0.1f,
                        0.0f,
                        3.0f};
  for (const Family& f : kFamily) {
    SCOPED_TRACE(f.name);
    for (float v : wild) {
      SCOPED_TRACE(v);
      for (int g = 0; g < 2; ++g) {
        for (int axis = 0; axis < 2; ++axis) {
          std::unique_ptr<CLiveShape> s = f.make();
          CRect r(-kShapeCoordMax, -1000, kShapeCoordMax, 1000);
          ASSERT_EQ(s->Initialize(&r), 1);
          s->SetGlyphPercent(g, axis, v);
          s->AdjustShape(&r);
          const Outline curve = convert(*s, true);
          const Outline straight = convert(*s, false);
          EXPECT_FALSE(curve.sizes.empty());
          EXPECT_FALSE(straight.sizes.empty());
          CPoint* gp = nullptr;
          EXPECT_EQ(s->GetGlyphPts(&gp), f.glyphs);
          CRect cont;
          s->GetContainerRect(&cont);
        }
      }
    }
  }
}

}  // namespace
