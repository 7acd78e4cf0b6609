#include "pavlshape/callouts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pavlshape/alloc.h"
#include "pavlshape/callout_cloud.h"
#include "pavlshape/callout_oval.h"
#include "pavlshape/callout_rect.h"
#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using namespace shape_checks;

class LineProbe : public CShapeCalloutRectLine {
 public:
  explicit LineProbe(std::int32_t type) : CShapeCalloutRectLine(CLiveShape::SHAPETYPE(type)) {}
  CRect body() {
    CRect r;
    _GetRect(&r);
    return r;
  }
  unsigned int flip() const { return flip_code(); }
  CPoint anchor(unsigned int i) const { return anchors_[i]; }
  std::int32_t style() const { return style_; }
  std::int32_t dragged() const { return dragged_; }
  LONG set_rect(CRect* r) { return _SetRect(r); }
  float scale(int a, int b) { return _GetScaleFactor(a, b); }
};

std::vector<unsigned int> sizes(CLiveShape& s) {
  unsigned int* sz = nullptr;
  const unsigned int n = s.GetSubpathNum(&sz);
  if (n < 2) return {static_cast<unsigned int>(raw_points(s).size())};
  return std::vector<unsigned int>(sz, sz + n);
}

void drag(CLiveShape& s, unsigned int glyph, CPoint p) { s.DragGlyph(glyph, &p); }

// The host rectangle (100, 200, 700, 500) gives the body (220, 290, 700, 500):
// 220 = 100 + round(0.2 * 600), 290 = 200 + round(0.3 * 300).
CRect host() { return CRect(100, 200, 700, 500); }

TEST(Callout, BodyIsCutOnTheSidesOfTheHostsFirstCorner) {
  struct Case {
    const char* name;
    CRect host;
    CRect body;
    CPoint corner;
    unsigned int flip;
  };
  // hand-computed: the first corner's edges move by 120 = round(0.2 * 600)
  // and 90 = round(0.3 * 300) toward the opposite edges.
  const Case cases[] = {
      {"as given", CRect(100, 200, 700, 500), CRect(220, 290, 700, 500), CPoint(100, 200), 0},
      {"mirrored in x", CRect(700, 200, 100, 500), CRect(100, 290, 580, 500), CPoint(700, 200), 1},
      {"mirrored in y", CRect(100, 500, 700, 200), CRect(220, 200, 700, 410), CPoint(100, 500), 2},
      {"mirrored in both", CRect(700, 500, 100, 200), CRect(100, 200, 580, 410), CPoint(700, 500), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineProbe s(78);
    CRect r = c.host;
    ASSERT_EQ(s.Initialize(&r), 1);
    EXPECT_EQ(s.body(), c.body);
    EXPECT_EQ(s.flip(), c.flip);
    // With two glyphs the tip's anchor keeps the first corner.
    EXPECT_EQ(s.anchor(1), c.corner);
    CRect container;
    s.GetContainerRect(&container);
    EXPECT_EQ(container, c.body);
    // The host's rectangle itself is left as it was.
    EXPECT_EQ(r, c.host);
  }
}

TEST(Callout, TinyHostRectanglesAndNull) {
  // hand-computed: (0, 0, 2, 2) -> left + round(0.4) = 0, top + round(0.6) = 1:
  // one unit high, so Initialize fails but stores the body.
  LineProbe small(78);
  CRect r(0, 0, 2, 2);
  EXPECT_EQ(small.Initialize(&r), 0);
  EXPECT_EQ(small.body(), CRect(0, 1, 2, 2));
  EXPECT_TRUE(glyphs(small).empty());

  // (0, 0, 3, 3) -> round(0.6) = 1 and round(0.9) = 1.
  LineProbe ok(78);
  CRect r3(0, 0, 3, 3);
  EXPECT_EQ(ok.Initialize(&r3), 1);
  EXPECT_EQ(ok.body(), CRect(1, 1, 3, 3));

  // A zero-sized host rectangle: the body is widened to 1 by 1.
  LineProbe empty(78);
  CRect r0(5, 5, 5, 5);
  EXPECT_EQ(empty.Initialize(&r0), 0);
  EXPECT_EQ(empty.body(), CRect(5, 5, 6, 6));

  LineProbe none(78);
  EXPECT_EQ(none.set_rect(nullptr), kShapeFailure);
  EXPECT_EQ(none.Initialize(nullptr), 0);
  EXPECT_EQ(none.body(), CRect(0, 0, 0, 0));
  EXPECT_EQ(none.anchor(0), CPoint(0, 0));
}

TEST(Callout, BodyNearTheCoordinateBound) {
  constexpr std::int32_t m = kShapeCoordMax;  // 2^26 = 67108864
  LineProbe s(79);
  CRect r(-m, -m, m, m);
  ASSERT_EQ(s.Initialize(&r), 1);
  // hand-computed: round(0.2 * 2^27) = 26843546, round(0.3 * 2^27) = 40265318.
  const CRect body(-m + 26843546, -m + 40265318, m, m);
  EXPECT_EQ(s.body(), body);
  // attachment y = top + (2^26 - top + 1) / 2 = -26843546 + 93952411 / 2
  const CPoint attach(body.left, -26843546 + 46976205);
  // bend x = ax - (ax - fx + 1) / 2 with fx = -2^26: -40265318 - 13421773
  const CPoint bend(-40265318 - 13421773, attach.y);
  EXPECT_EQ(glyphs(s), (Points{attach, bend, CPoint(0, 0)}));

  // The mirrored rectangle at the bound, and a tip dragged to the far corner.
  LineProbe mirrored(79);
  CRect rm(m, m, -m, -m);
  ASSERT_EQ(mirrored.Initialize(&rm), 1);
  EXPECT_EQ(mirrored.body(), CRect(-m, -m, m - 26843546, m - 40265318));
  drag(mirrored, 2, CPoint(-m, m));
  EXPECT_EQ(raw_points(mirrored).back(), CPoint(-m, m));
}

TEST(CalloutRectLine, TypeChoosesGlyphsSegmentsAndStyle) {
  struct Case {
    std::int32_t type;
    unsigned int glyphs;
    std::vector<unsigned int> sizes;
    std::int32_t style;
  };
  const Case cases[] = {
      {79, 3, {5, 2, 2}, 1}, {80, 2, {5, 2}, 0}, {81, 3, {5, 2, 2}, 0},
      {78, 2, {5, 2}, 1},    {0, 2, {5, 2}, 1},  {-7, 2, {5, 2}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    LineProbe s(c.type);
    EXPECT_EQ(s.GetGlyphCnt(), c.glyphs);
    EXPECT_EQ(s.style(), c.style);
    EXPECT_EQ(s.dragged(), 0);
    EXPECT_EQ(s.GetShapeType(), CLiveShape::SHAPETYPE(c.type));
    EXPECT_EQ(s.HasCurve(), 0);
    CRect r = host();
    ASSERT_EQ(s.Initialize(&r), 1);
    EXPECT_EQ(sizes(s), c.sizes);
    // The style flag changes nothing in the outline: 80 draws as 78, 81 as 79.
    LineProbe twin(c.glyphs == 3 ? 79 : 78);
    CRect r2 = host();
    twin.Initialize(&r2);
    EXPECT_EQ(raw_points(s), raw_points(twin));
  }
}

TEST(CalloutRectLine, OutlinesOnTheHostRectangle) {
  // Type 78: glyph 0 in the middle of the left side, y = 290 + 211 / 2.
  LineProbe one(78);
  CRect r = host();
  ASSERT_EQ(one.Initialize(&r), 1);
  EXPECT_EQ(glyphs(one), (Points{{220, 395}, {0, 0}}));
  EXPECT_EQ(raw_points(one), (Points{{220, 290}, {700, 290}, {700, 500}, {220, 500}, {220, 290}, {220, 395}, {0, 0}}));
  EXPECT_EQ(one.anchor(0), CPoint(220, 395));
  EXPECT_EQ(one.anchor(1), CPoint(100, 200));

  // Type 79: the bend halfway toward the corner's x, 220 - (120 + 1) / 2.
  LineProbe two(79);
  CRect r2 = host();
  ASSERT_EQ(two.Initialize(&r2), 1);
  EXPECT_EQ(glyphs(two), (Points{{220, 395}, {160, 395}, {0, 0}}));
  EXPECT_EQ(
      raw_points(two),
      (Points{{220, 290}, {700, 290}, {700, 500}, {220, 500}, {220, 290}, {220, 395}, {160, 395}, {160, 395}, {0, 0}}));
  EXPECT_EQ(two.anchor(2), CPoint(100, 200));

  // Node list: body closed, leaders open, every subpath with attribute 1.
  tagPOINT* nodes = nullptr;
  NODETYPE* flags = nullptr;
  // 9 nodes + (9 - 3) midpoints
  ASSERT_EQ(two.GetShape(&nodes, &flags), 15u);
  for (unsigned int first : {0u, 5u, 7u}) {
    SCOPED_TRACE(first);
    EXPECT_EQ(flags[first].subpathAttribute, 1);
    EXPECT_EQ(flags[first].kind, 0);
    EXPECT_EQ(flags[first].closed, first == 0 ? 1 : 0);
  }
  EXPECT_EQ(flags[4].closed, 1);
  EXPECT_EQ(flags[6].closed, 0);

  // Asked for curves the base turns every point into a triplet.
  CPoint* pts = nullptr;
  unsigned int* sz = nullptr;
  unsigned int n = 0;
  ASSERT_NE(two._ConvertToPolyPolycurve(&pts, &sz, &n), 0);
  ASSERT_EQ(n, 3u);
  EXPECT_EQ((std::vector<unsigned int>(sz, sz + n)), (std::vector<unsigned int>{15, 6, 6}));
  EXPECT_EQ(pts[17], CPoint(220, 395));
  ShapeFree(pts);
  ShapeFree(sz);
}

TEST(CalloutRectLine, MirroredHostPutsTheLeaderOnTheFacingSide) {
  LineProbe s(79);
  CRect r(700, 500, 100, 200);
  ASSERT_EQ(s.Initialize(&r), 1);
  EXPECT_EQ(s.body(), CRect(100, 200, 580, 410));
  EXPECT_EQ(s.flip(), 3u);
  // hand-computed: y = 410 - (210 + 1) / 2 = 305; bend x = 580 + (120 + 1) / 2.
  EXPECT_EQ(glyphs(s), (Points{{580, 305}, {640, 305}, {0, 0}}));
  EXPECT_EQ(s.anchor(2), CPoint(700, 500));
}

TEST(CalloutRectLine, DragClampsOnlyGlyphZero) {
  struct Case {
    const char* name;
    unsigned int glyph;
    CPoint to;
    CPoint stored;
  };
  // Body (100, 200, 580, 410) from the mirrored host rectangle.
  const Case cases[] = {
      {"inside stays", 0, {300, 300}, {300, 300}},
      {"on the corner stays", 0, {580, 410}, {580, 410}},
      {"outside clamps to the edges", 0, {-50, 1000}, {100, 410}},
      {"outside above and right", 0, {9000, -9000}, {580, 200}},
      {"bend is free", 1, {-50, 1000}, {-50, 1000}},
      {"tip is free", 2, {-5000, 7000}, {-5000, 7000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineProbe s(79);
    CRect r(700, 500, 100, 200);
    ASSERT_EQ(s.Initialize(&r), 1);
    drag(s, c.glyph, c.to);
    EXPECT_EQ(s.dragged(), 1);
    EXPECT_EQ(glyphs(s)[c.glyph], c.stored);
    EXPECT_EQ(s.anchor(c.glyph), c.stored);
    // The leader reads the glyph points directly: g0 at 5, g1 at 6 and 7, g2 at 8.
    const Points out = raw_points(s);
    const unsigned int at[] = {5, 6, 8};
    EXPECT_EQ(out[at[c.glyph]], c.stored);
  }
}

TEST(CalloutRectLine, GlyphsFollowTheBodyOnlyUntilTheFirstDrag) {
  LineProbe s(79);
  CRect r = host();
  ASSERT_EQ(s.Initialize(&r), 1);
  // Twice as large: (100, 200, 1300, 800) -> body (340, 380, 1300, 800);
  // y = 380 + 421 / 2 = 590, bend = 340 - 241 / 2 = 220.
  CRect big(100, 200, 1300, 800);
  s.AdjustShape(&big);
  EXPECT_EQ(s.body(), CRect(340, 380, 1300, 800));
  EXPECT_EQ(glyphs(s), (Points{{340, 590}, {220, 590}, {0, 0}}));
  // The container stays the body of the last Initialize.
  CRect container;
  s.GetContainerRect(&container);
  EXPECT_EQ(container, CRect(220, 290, 700, 500));

  // Dragging the tip counts as a drag: from now on nothing follows the body.
  drag(s, 2, CPoint(40, 50));
  CRect back = host();
  s.AdjustShape(&back);
  EXPECT_EQ(glyphs(s), (Points{{340, 590}, {220, 590}, {40, 50}}));
  EXPECT_EQ(raw_points(s)[5], CPoint(340, 590));
  // The anchors still follow: they are the positions the body offers.
  EXPECT_EQ(s.anchor(0), CPoint(220, 395));
  EXPECT_EQ(s.anchor(2), CPoint(100, 200));
}

TEST(CalloutRectLine, DragOfAnIndexBeyondTheGlyphsIsIgnored) {
  for (std::int32_t type : {78, 79}) {
    SCOPED_TRACE(type);
    LineProbe s(type);
    CRect r = host();
    ASSERT_EQ(s.Initialize(&r), 1);
    const Points before = raw_points(s);
    for (unsigned int glyph : {s.GetGlyphCnt(), 3u, 4u, 1000u, 0xFFFFFFFFu}) drag(s, glyph, CPoint(9, 9));
    EXPECT_EQ(s.dragged(), 0);
    EXPECT_EQ(raw_points(s), before);
    // Still undragged, so glyph 0 follows the next resize.
    CRect big(100, 200, 1300, 800);
    s.AdjustShape(&big);
    EXPECT_EQ(glyphs(s)[0], CPoint(340, 590));
  }
}

TEST(CalloutRectLine, HitTestingUsesTheGlyphPoints) {
  LineProbe s(79);
  CRect r = host();
  ASSERT_EQ(s.Initialize(&r), 1);
  struct Case {
    CPoint at;
    GlyphType type;
    unsigned int glyph;
  };
  // Glyphs (220, 395), (160, 395), (0, 0); squares half-open by 5.
  const Case cases[] = {
      {{215, 390}, kGlyphAdjust, 0}, {{224, 399}, kGlyphAdjust, 0}, {{225, 395}, kGlyphNone, 99},
      {{160, 400}, kGlyphNone, 99},  {{156, 391}, kGlyphAdjust, 1}, {{-5, -5}, kGlyphAdjust, 2},
      {{4, 5}, kGlyphNone, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.at));
    unsigned int glyph = 99;
    CPoint at = c.at;
    EXPECT_EQ(s.PtInGlyph(&at, &glyph), c.type);
    EXPECT_EQ(glyph, c.glyph);
  }
  // Glyphs carry no percents.
  for (int g = 0; g < 4; ++g) {
    EXPECT_EQ(s.GetGlyphDof(g), 0);
    EXPECT_EQ(s.GetGlyphPercent(g, 0), 0.0f);
  }
}

TEST(Callout, ScaleFactor) {
  LineProbe s(78);
  struct Case {
    int from;
    int to;
    float factor;
  };
  const Case cases[] = {{0, 5, 1.0f}, {7, 7, 1.0f}, {5, 0, 0.0f}, {4, -2, -0.5f}, {3, 1, 1.0f / 3.0f}, {0, 0, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    EXPECT_EQ(s.scale(c.from, c.to), c.factor);
  }
}

TEST(CalloutRectLine, CopiesAreIndependent) {
  LineProbe src(79);
  CRect r = host();
  ASSERT_EQ(src.Initialize(&r), 1);
  drag(src, 2, CPoint(10, 20));

  LineProbe copy(src);
  EXPECT_EQ(copy.GetShapeType(), CLiveShape::SHAPETYPE(79));
  EXPECT_EQ(copy.dragged(), 1);
  EXPECT_EQ(copy.style(), 1);
  EXPECT_EQ(glyphs(copy), glyphs(src));
  EXPECT_EQ(raw_points(copy), raw_points(src));

  drag(copy, 2, CPoint(-30, -40));
  EXPECT_EQ(raw_points(src).back(), CPoint(10, 20));
  EXPECT_EQ(raw_points(copy).back(), CPoint(-30, -40));

  LineProbe assigned(80);
  assigned = src;
  EXPECT_EQ(assigned.GetGlyphCnt(), 3u);
  EXPECT_EQ(assigned.style(), 1);
  EXPECT_EQ(glyphs(assigned), glyphs(src));
  LineProbe& self = assigned;
  assigned = self;
  EXPECT_EQ(glyphs(assigned), glyphs(src));
  EXPECT_EQ(raw_points(assigned), raw_points(src));

  {
    LineProbe gone(src);
    gone.AdjustShape(&r);
  }
  EXPECT_EQ(raw_points(src).size(), 9u);
}

// Every callout on a range of host rectangles and tips: outlines of the
// expected sizes in both forms, closed bodies, no coordinate running off, and
// copies that live on their own.
struct Kind {
  const char* name;
  std::function<std::unique_ptr<CLiveShape>()> make;
  std::function<std::unique_ptr<CLiveShape>(CLiveShape&)> copy;
  // Subpath sizes of the straight and the curve form; 0 stands for an
  // oval-sized subpath (21 or 24 points).
  std::vector<unsigned int> straight;
  std::vector<unsigned int> curve;
  bool curve_mode;
};

template <class T>
Kind kind(const char* name, std::function<T*()> make, std::vector<unsigned int> straight,
          std::vector<unsigned int> curve, bool curve_mode) {
  return Kind{name,
              [make] { return std::unique_ptr<CLiveShape>(make()); },
              [](CLiveShape& s) { return std::unique_ptr<CLiveShape>(new T(static_cast<T&>(s))); },
              std::move(straight),
              std::move(curve),
              curve_mode};
}

std::vector<Kind> kinds() {
  using T = CLiveShape::SHAPETYPE;
  return {
      kind<CShapeCalloutRectLine>(
          "line 78", [] { return new CShapeCalloutRectLine(T(78)); }, {5, 2}, {15, 6}, false),
      kind<CShapeCalloutRectLine>(
          "line 79", [] { return new CShapeCalloutRectLine(T(79)); }, {5, 2, 2}, {15, 6, 6}, false),
      kind<CShapeCalloutRect>(
          "rect 74", [] { return new CShapeCalloutRect(T(74)); }, {8}, {36}, false),
      kind<CShapeCalloutRect>(
          "rect 75", [] { return new CShapeCalloutRect(T(75)); }, {36}, {36}, true),
      kind<CShapeCalloutOval>(
          "oval", [] { return new CShapeCalloutOval(); }, {0}, {0}, true),
      kind<CShapeCalloutCloud>(
          "cloud", [] { return new CShapeCalloutCloud(); }, {36, 15, 15, 15}, {36, 15, 15, 15}, true),
  };
}

void expect_sizes(const std::vector<unsigned int>& got, const std::vector<unsigned int>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i] == 0) {
      EXPECT_TRUE(got[i] == 21 || got[i] == 24) << got[i];
    } else {
      EXPECT_EQ(got[i], want[i]);
    }
  }
}

TEST(Callouts, SweepOverRectanglesAndTips) {
  constexpr std::int32_t m = kShapeCoordMax;
  const CRect hosts[] = {
      {100, 200, 700, 500},   {700, 500, 100, 200},     {0, 0, 3, 3},   {3, 3, 0, 0},
      {0, 0, 4, 1000},        {0, 0, 1000, 4},          {-m, -m, m, m}, {m, m, -m, -m},
      {m - 10, m - 10, m, m}, {-m, -m, -m + 5, -m + 5}, {-m, 0, m, 3},
  };
  for (const Kind& k : kinds()) {
    for (const CRect& h : hosts) {
      // The body as a line callout cuts it (its container is the body).
      CShapeCalloutRectLine probe(CLiveShape::SHAPETYPE(78));
      CRect r = h;
      ASSERT_EQ(probe.Initialize(&r), 1);
      CRect body;
      probe.GetContainerRect(&body);
      const std::int64_t l = body.left, rr = body.right, t = body.top, b = body.bottom;
      const auto mid = [](std::int64_t a, std::int64_t c) { return static_cast<std::int32_t>((a + c) / 2); };
      const CPoint tips[] = {
          {mid(l, rr), mid(t, b)},                     // centre
          {mid(l, rr + 1), mid(t, b + 1)},             // the octants' centre
          {static_cast<std::int32_t>(rr), mid(t, b)},  // on the edges
          {static_cast<std::int32_t>(l), static_cast<std::int32_t>(b)},
          {mid(l, rr), static_cast<std::int32_t>(t)},
          {mid(l, 3 * rr) / 2, mid(t, 3 * b) / 2},  // inside
          {-m, -m},
          {m, m},
          {m, -m},
          {-m, m},
          {0, 0},
          {1, 1},
      };
      for (const CPoint& tip : tips) {
        SCOPED_TRACE(std::string(k.name) + " host " + testing::PrintToString(h) + " tip " +
                     testing::PrintToString(tip));
        std::unique_ptr<CLiveShape> s = k.make();
        CRect hr = h;
        ASSERT_EQ(s->Initialize(&hr), 1);
        CPoint at = tip;
        s->DragGlyph(s->GetGlyphCnt() - 1, &at);
        EXPECT_EQ(s->HasCurve(), k.curve_mode ? -1 : 0);

        const Conversion straight = converted(*s, false);
        const Conversion curve = converted(*s, true);
        expect_sizes(straight.sizes, k.straight);
        expect_sizes(curve.sizes, k.curve);
        const Conversion& rendered = k.curve_mode ? curve : straight;
        EXPECT_EQ(raw_points(*s), rendered.points);

        // Closed bodies: the first subpath ends where it starts, and curves
        // repeat their first anchor.
        ASSERT_FALSE(straight.points.empty());
        const unsigned int n0 = straight.sizes[0];
        EXPECT_EQ(straight.points[0], straight.points[n0 - 1]);
        if (k.curve_mode) {
          size_t at0 = 0;
          for (unsigned int size : curve.sizes) {
            EXPECT_EQ(curve.points[at0 + 1], curve.points[at0 + size - 2]);
            at0 += size;
          }
        }
        // Nothing saturates: every point stays within a few body sizes.
        for (const tagPOINT& p : curve.points) {
          EXPECT_LT(std::abs(static_cast<std::int64_t>(p.x)), std::int64_t{1} << 29);
          EXPECT_LT(std::abs(static_cast<std::int64_t>(p.y)), std::int64_t{1} << 29);
        }

        // A copy renders and is destroyed on its own.
        std::unique_ptr<CLiveShape> copy = k.copy(*s);
        const Points before = raw_points(*s);
        EXPECT_EQ(raw_points(*copy), before);
        CPoint other(tip.x / 2 + 7, tip.y / 2 - 7);
        copy->DragGlyph(copy->GetGlyphCnt() - 1, &other);
        CRect again = h;
        copy->AdjustShape(&again);
        copy.reset();
        EXPECT_EQ(raw_points(*s), before);
      }
    }
  }
}

}  // namespace

namespace {

// Values computed outside the repository from the formulas (commit e769904).
// An odd host rectangle with negative coordinates, (-303, -211, 198, 90), in
// its four orientations: the cut is round(0.2 * 501) = 100 and
// round(0.3 * 301) = 90 from the first corner, the attachment point halfway
// up the facing side with the odd distance resolved toward the far edge, the
// bend halfway to the corner's x.
TEST(CalloutRectLine, OddHostWithNegativeCoordinatesInEveryOrientation) {
  struct Case {
    std::int32_t type;
    CRect host;
    CRect body;
    Points glyphs;
    Subpaths outline;
  };
  const Case cases[] = {
      {78,
       CRect(-303, -211, 198, 90),
       CRect(-203, -121, 198, 90),
       {{-203, -15}, {0, 0}},
       {{{-203, -121}, {198, -121}, {198, 90}, {-203, 90}, {-203, -121}}, {{-203, -15}, {0, 0}}}},
      {79,
       CRect(-303, -211, 198, 90),
       CRect(-203, -121, 198, 90),
       {{-203, -15}, {-253, -15}, {0, 0}},
       {{{-203, -121}, {198, -121}, {198, 90}, {-203, 90}, {-203, -121}},
        {{-203, -15}, {-253, -15}},
        {{-253, -15}, {0, 0}}}},
      {78,
       CRect(198, 90, -303, -211),
       CRect(-303, -211, 98, 0),
       {{98, -106}, {0, 0}},
       {{{-303, -211}, {98, -211}, {98, 0}, {-303, 0}, {-303, -211}}, {{98, -106}, {0, 0}}}},
      {79,
       CRect(198, 90, -303, -211),
       CRect(-303, -211, 98, 0),
       {{98, -106}, {148, -106}, {0, 0}},
       {{{-303, -211}, {98, -211}, {98, 0}, {-303, 0}, {-303, -211}},
        {{98, -106}, {148, -106}},
        {{148, -106}, {0, 0}}}},
      {78,
       CRect(198, -211, -303, 90),
       CRect(-303, -121, 98, 90),
       {{98, -15}, {0, 0}},
       {{{-303, -121}, {98, -121}, {98, 90}, {-303, 90}, {-303, -121}}, {{98, -15}, {0, 0}}}},
      {79,
       CRect(198, -211, -303, 90),
       CRect(-303, -121, 98, 90),
       {{98, -15}, {148, -15}, {0, 0}},
       {{{-303, -121}, {98, -121}, {98, 90}, {-303, 90}, {-303, -121}}, {{98, -15}, {148, -15}}, {{148, -15}, {0, 0}}}},
      {78,
       CRect(-303, 90, 198, -211),
       CRect(-203, -211, 198, 0),
       {{-203, -106}, {0, 0}},
       {{{-203, -211}, {198, -211}, {198, 0}, {-203, 0}, {-203, -211}}, {{-203, -106}, {0, 0}}}},
      {79,
       CRect(-303, 90, 198, -211),
       CRect(-203, -211, 198, 0),
       {{-203, -106}, {-253, -106}, {0, 0}},
       {{{-203, -211}, {198, -211}, {198, 0}, {-203, 0}, {-203, -211}},
        {{-203, -106}, {-253, -106}},
        {{-253, -106}, {0, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " on " << c.host.left << ", " << c.host.top);
    CShapeCalloutRectLine s(CLiveShape::SHAPETYPE(c.type));
    CRect host = c.host;
    ASSERT_EQ(s.Initialize(&host), 1);
    CRect body;
    s.GetContainerRect(&body);
    EXPECT_EQ(body, c.body);
    EXPECT_EQ(glyphs(s), c.glyphs);
    EXPECT_EQ(published(s), c.outline);
  }
}

}  // namespace
