#include "pavlshape/can.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shapes/shape_checks.h"
#include "support.h"

namespace {

using namespace shape_checks;

std::vector<std::size_t> sizes_of(const Subpaths& s) {
  std::vector<std::size_t> out;
  for (const Points& p : s) out.push_back(p.size());
  return out;
}

// ---------------------------------------------------------------------------
// Construction

TEST(CanFamily, ConstructorsCarryTypeAndDefaults) {
  struct Case {
    const char* name;
    std::function<CShapeCan*()> make;
    int type;
    float percent, min, max;
    unsigned int glyphs;
  } cases[] = {
      {"can", [] { return new CShapeCan; }, 5, 0.25f, 0.0f, 0.95f, 1},
      {"can, host type", [] { return new CShapeCan(CLiveShape::SHAPETYPE(321)); }, 321, 0.25f, 0.0f, 0.95f, 1},
      {"smiley", [] { return new CShapeSmileyFace; }, 9, 0.75f, 0.55f, 0.95f, 1},
      {"magnetic disk", [] { return new CShapeFlowMagneticDisk; }, 61, 0.25f, 0.0f, 0.95f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CShapeCan> s(c.make());
    EXPECT_EQ(s->GetShapeType(), c.type);
    EXPECT_EQ(s->GetXPercent(), c.percent);
    EXPECT_EQ(s->GetXPercentMin(), c.min);
    EXPECT_EQ(s->GetXPercentMax(), c.max);
    EXPECT_EQ(s->HasCurve(), -1);
    EXPECT_EQ(s->GetGlyphCnt(), c.glyphs);
  }
  CShapeSmileyFace smiley;
  smiley.SetXPercent(0.6f);
  CShapeSmileyFace copy(smiley);
  EXPECT_EQ(copy.GetShapeType(), 9);
  EXPECT_EQ(copy.GetXPercent(), 0.6f);
  CShapeFlowMagneticDisk disk;
  CShapeFlowMagneticDisk assigned;
  disk.SetXPercent(0.4f);
  assigned = disk;
  EXPECT_EQ(assigned.GetShapeType(), 61);
  EXPECT_EQ(assigned.GetXPercent(), 0.4f);
}

// ---------------------------------------------------------------------------
// Can

TEST(Can, CurveOnWorkedRectangle) {
  // xs = 50, rx = ry = 25; the kernel's controls lie round(25 * 0.552141) = 14
  // from their anchors.
  CShapeCan s;
  init(s, CRect(0, 0, 50, 200));
  const Subpaths out = published(s);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], (Points{{50, 175},
                            {50, 175},
                            {50, 175},
                            {50, 25},
                            {50, 25},
                            {50, 11},
                            {39, 0},
                            {25, 0},
                            {11, 0},
                            {0, 11},
                            {0, 25},
                            {0, 25},
                            {0, 175},
                            {0, 175},
                            {0, 175}}));
  EXPECT_EQ(out[1], (Points{{50, 175},
                            {50, 175},
                            {50, 189},
                            {39, 200},
                            {25, 200},
                            {11, 200},
                            {0, 189},
                            {0, 175},
                            {0, 161},
                            {11, 150},
                            {25, 150},
                            {39, 150},
                            {50, 161},
                            {50, 175},
                            {50, 175}}));
  EXPECT_EQ(container(s), CRect(0, 25, 50, 150));
  EXPECT_EQ(glyphs(s), (Points{{25, 150}}));
  // Attribute 1 on both subpaths; the body is open, the lid closed.
  const std::vector<NODETYPE> f = node_flags(s);
  EXPECT_EQ(f[0].subpathAttribute, 1);
  EXPECT_EQ(f[0].closed, 0);
  EXPECT_EQ(f[13].subpathAttribute, 1);
  EXPECT_EQ(f[13].closed, 1);
}

// On an odd width the arc's axis ax = l + w / 2 and the glyph's cx = (l + r) / 2
// differ; negative coordinates show where halves truncate.
TEST(Can, OddNegativeRectangleUsesItsOwnAxisAndHalves) {
  // hand-computed on (-701, -3, -510, 48): w = 191, h = 51, xs = trunc(51 * 0.5) = 25;
  // ax = -701 + 95 = -606, cx = -1211 / 2 = -605; curve: yc = 12, the half turn of radii
  // 95 and 12 lies on the circle of radius 95; straight: ry = (25 + 1) / 2 = 13.
  CShapeCan s;
  s.SetXPercent(0.5f);
  init(s, CRect(-701, -3, -510, 48));
  const Subpaths curve = convert(s, true);
  ASSERT_EQ(curve.size(), 2u);
  EXPECT_EQ(anchors(curve[0]), (Points{{-511, 36}, {-511, 9}, {-606, -86}, {-701, 9}, {-701, 36}}));
  EXPECT_EQ(anchors(curve[1]), (Points{{-511, 36}, {-606, 131}, {-701, 36}, {-606, -59}, {-511, 36}}));
  const Subpaths line = convert(s, false);
  ASSERT_EQ(line.size(), 2u);
  // The body ends exactly on r and l, at b - ry; the flattened arc starts at ax + 95.
  EXPECT_EQ(line[0].front(), (tagPOINT{-510, 35}));
  EXPECT_EQ(line[0][1], (tagPOINT{-511, 10}));
  EXPECT_EQ(line[0].back(), (tagPOINT{-701, 35}));
  EXPECT_EQ(line[1].front(), (tagPOINT{-511, 35}));
  EXPECT_EQ(line[1].back(), (tagPOINT{-511, 35}));
  // hand-computed: (l, t + (25 + 1) / 2, r, b - 25) and (cx, b - 25)
  EXPECT_EQ(container(s), CRect(-701, 10, -510, 23));
  EXPECT_EQ(glyphs(s), (Points{{-605, 23}}));
}

TEST(Can, ZeroDepthIsThePlainRectangle) {
  CShapeCan s;
  s.SetXPercent(0.0f);
  init(s, CRect(10, 20, 110, 70));
  const Subpaths out = published(s);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], rect_curve(10, 20, 110, 70));
  EXPECT_EQ(container(s), CRect(10, 20, 110, 70));  // (0 + 1) / 2 = 0
}

TEST(Can, StraightAndCurveHalveAnOddDepthDifferently) {
  // xs = trunc(100 * 0.25) = 25: the curve's half depth is 12, the straight
  // form's (25 + 1) / 2 = 13.
  CShapeCan s;
  init(s, CRect(0, 0, 50, 100));
  const Subpaths curve = convert(s, true);
  ASSERT_EQ(curve.size(), 2u);
  EXPECT_EQ(curve[0][0], (tagPOINT{50, 88}));
  EXPECT_EQ(anchors(curve[1]).front(), (tagPOINT{50, 88}));
  const Subpaths line = convert(s, false);
  ASSERT_EQ(line.size(), 2u);
  const Points& body = line[0];
  const Points& lid = line[1];
  EXPECT_EQ(body.front(), (tagPOINT{50, 87}));
  EXPECT_EQ(body.back(), (tagPOINT{0, 87}));
  // The flattened half arc is m points: body m + 2, lid 2m - 1.
  const std::size_t m = body.size() - 2;
  EXPECT_EQ(lid.size(), 2 * m - 1);
  EXPECT_EQ(lid.front(), (tagPOINT{50, 87}));
  EXPECT_EQ(lid.back(), lid.front());
  // The arc reaches t + ry - 25 in the body and b - ry + 25 in the lid.
  int top = 1000, bottom = -1000;
  for (const tagPOINT& p : body) top = std::min(top, p.y);
  for (const tagPOINT& p : lid) bottom = std::max(bottom, p.y);
  EXPECT_EQ(top, -12);
  EXPECT_EQ(bottom, 112);
}

TEST(Can, DegenerateArcKeepsTheLayout) {
  // On a 1-wide rectangle 2 high at p = 0.95, xs = 1: both radii are 0 and the
  // kernel gives 6 points, not 9, so body and lid are 12 and 9 points.
  CShapeCan s;
  s.SetXPercent(0.95f);
  init(s, CRect(0, 0, 10, 2));
  adjust(s, CRect(0, 0, 1, 2));
  const Subpaths out = published(s);
  ASSERT_EQ(sizes_of(out), (std::vector<std::size_t>{12, 9}));
  for (const tagPOINT& p : out[1]) EXPECT_EQ(p, (tagPOINT{0, 2}));
  // The straight form: rx = 0, ry = (1 + 1) / 2 = 1, so the half arc runs on
  // the vertical axis (0, 0), (0, 1), (0, 0): m = 3, body 5, lid 5.
  const Subpaths line = convert(s, false);
  ASSERT_EQ(sizes_of(line), (std::vector<std::size_t>{5, 5}));
  EXPECT_EQ(line[0], (Points{{1, 1}, {0, 1}, {0, 0}, {0, 1}, {0, 1}}));
}

TEST(Can, GlyphDragsAlongTheHeight) {
  struct Case {
    const char* name;
    int y;
    float percent;
  } cases[] = {
      {"half way", 100, 0.5f},  // hand-computed: (200 - 100) / 200
      {"below b", 260, 0.0f},
      {"beyond t", -500, 0.95f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CShapeCan s;
    init(s, CRect(0, 0, 50, 200));
    drag(s, 999, c.y);
    EXPECT_EQ(s.GetXPercent(), c.percent);
  }
}

TEST(Can, HonouredVerticalFlipKeepsTheCurveAndDropsTheStraightForm) {
  // hm = -200, xs = -50, yc = -25: the lid's centre moves to b + 25 and the
  // body's arc starts at t - 25.
  CShapeCan s;
  s.SetFlipHonour(true);
  init(s, CRect(0, 200, 50, 0));
  const Subpaths curve = convert(s, true);
  ASSERT_EQ(curve.size(), 2u);
  EXPECT_EQ(curve[0][0], (tagPOINT{50, 225}));
  EXPECT_EQ(curve[0][3], (tagPOINT{50, -25}));
  EXPECT_EQ(anchors(curve[1]), (Points{{50, 225}, {25, 200}, {0, 225}, {25, 250}, {50, 225}}));
  const Subpaths line = convert(s, false);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].size(), 5u);
  // Without the honour bit the flip changes nothing.
  CShapeCan plain;
  init(plain, CRect(0, 200, 50, 0));
  EXPECT_EQ(convert(plain, true)[0][0], (tagPOINT{50, 175}));
}

TEST(MagneticDisk, IsTheCanWithoutAGlyph) {
  CShapeCan can;
  CShapeFlowMagneticDisk disk;
  init(can, CRect(3, 7, 83, 207));
  init(disk, CRect(3, 7, 83, 207));
  EXPECT_EQ(glyphs(disk), Points{});
  EXPECT_EQ(published(disk), published(can));
  EXPECT_EQ(container(disk), container(can));
  EXPECT_EQ(convert(disk, false), convert(can, false));
}

// ---------------------------------------------------------------------------
// Smiley face

TEST(Smiley, CurveOnTheSquare) {
  CShapeSmileyFace s;
  init(s, CRect(0, 0, 100, 100));  // p = 0.75, xs = 75
  const Subpaths out = published(s);
  ASSERT_EQ(sizes_of(out), (std::vector<std::size_t>{15, 15, 15, 6}));
  EXPECT_EQ(anchors(out[0]), (Points{{0, 50}, {50, 0}, {100, 50}, {50, 100}, {0, 50}}));
  // Eyes of radius 10 about (33, 67) and (66, 67).
  EXPECT_EQ(anchors(out[1]), (Points{{23, 67}, {33, 57}, {43, 67}, {33, 77}, {23, 67}}));
  EXPECT_EQ(anchors(out[2]), (Points{{56, 67}, {66, 57}, {76, 67}, {66, 77}, {56, 67}}));
  // hand-computed: k = trunc((0.75 - 0.667) * 100 * 3 * 0.5) = 12.
  EXPECT_EQ(out[3], (Points{{17, 39}, {17, 39}, {33, 21}, {67, 21}, {83, 39}, {83, 39}}));
  // Attribute values 1, 0, 0, 1 on the first nodes (13 nodes per circle).
  const std::vector<NODETYPE> f = node_flags(s);
  EXPECT_EQ(f[0].subpathAttribute, 1);
  EXPECT_EQ(f[13].subpathAttribute, 0);
  EXPECT_EQ(f[26].subpathAttribute, 0);
  EXPECT_EQ(f[39].subpathAttribute, 1);
  EXPECT_EQ(container(s), CRect(14, 14, 86, 86));  // trunc(100 * 0.146) = 14
  EXPECT_EQ(glyphs(s), (Points{{50, 25}}));
}

TEST(Smiley, StraightFormPlacesFeaturesFromTheRectangle) {
  CShapeSmileyFace s;
  init(s, CRect(0, 0, 100, 100));
  const Subpaths out = convert(s, false);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].front(), (tagPOINT{0, 50}));
  EXPECT_EQ(out[0].back(), (tagPOINT{0, 50}));
  // Eye about (l + w/3, b - h/3) = (33, 67), its twin w/3 further right.
  EXPECT_EQ(out[1].front(), (tagPOINT{23, 67}));
  EXPECT_EQ(out[2].front(), (tagPOINT{56, 67}));
  EXPECT_EQ(out[1].size(), out[2].size());
  // Mouth from (cx - w/3, t + h/3 + k/2) to (cx + w/3, ...), k = 12.
  EXPECT_EQ(out[3].front(), (tagPOINT{17, 39}));
  EXPECT_EQ(out[3].back(), (tagPOINT{83, 39}));
  for (const tagPOINT& p : out[3]) EXPECT_TRUE(p.y >= 21 && p.y <= 39) << p.x << ", " << p.y;
}

TEST(Smiley, GlyphRidesOnTheFaceCircle) {
  struct Case {
    const char* name;
    CRect rect;
    tagPOINT glyph;
  } cases[] = {
      {"square", CRect(0, 0, 100, 100), {50, 25}},
      // hand-computed: b + (w - h) / 2 - rnd(75 * 200 / 100) = 100 + 50 - 150.
      {"wide", CRect(0, 0, 200, 100), {100, 0}},
      {"wide, moved", CRect(0, 500, 200, 600), {100, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CShapeSmileyFace s;
    init(s, c.rect);
    EXPECT_EQ(glyphs(s), (Points{c.glyph}));
    // A drag that does not move the pointer keeps the size.
    drag(s, c.glyph.x, c.glyph.y);
    EXPECT_EQ(s.GetXPercent(), 0.75f);
    adjust(s, c.rect);
    EXPECT_EQ(glyphs(s), (Points{c.glyph}));
  }
}

// On a rectangle that is not square the curve takes the features from the
// face circle's anchors, the straight form from the rectangle.
TEST(Smiley, OddWideRectangleCurveAndStraightForms) {
  // hand-computed on (-7, -3, 94, 48), p = 0.75: w = 101, h = 51, cx = 43, cy = 22,
  // xs = trunc(51 * 0.75) = 38.
  CShapeSmileyFace s;
  init(s, CRect(-7, -3, 94, 48));
  // Face: radii 50 and 25 give the circle of radius 50 about (43, 22): fl = -7,
  // fr = 93, ft = -28, fb = 72, fw3 = fh3 = 100 / 3 = 33.
  const Subpaths curve = convert(s, true);
  ASSERT_EQ(sizes_of(curve), (std::vector<std::size_t>{15, 15, 15, 6}));
  EXPECT_EQ(anchors(curve[0]), (Points{{-7, 22}, {43, -28}, {93, 22}, {43, 72}, {-7, 22}}));
  // Eyes about (fl + fw3, fb - fh3) = (26, 39) and 33 further right; radii 10 and 5: circle of 10.
  EXPECT_EQ(anchors(curve[1]), (Points{{16, 39}, {26, 29}, {36, 39}, {26, 49}, {16, 39}}));
  EXPECT_EQ(anchors(curve[2]), (Points{{49, 39}, {59, 29}, {69, 39}, {59, 49}, {49, 39}}));
  // Mouth: mx = 43, Y = -28 + 33 = 5, k = trunc((0.75 - 0.667) * 100 * 3 * 0.5) = 12.
  EXPECT_EQ(curve[3], (Points{{10, 11}, {10, 11}, {26, -7}, {60, -7}, {76, 11}, {76, 11}}));
  // Straight: eye about (l + w / 3, b - h / 3) = (26, 31), twin at +33; mouth
  // Y = -3 + 17 = 14, k = trunc((0.75 - 0.667) * 51 * 1.5) = trunc(6.35) = 6.
  const Subpaths line = convert(s, false);
  ASSERT_EQ(line.size(), 4u);
  EXPECT_EQ(line[1].front(), (tagPOINT{16, 31}));
  EXPECT_EQ(line[2].front(), (tagPOINT{49, 31}));
  EXPECT_EQ(line[3].front(), (tagPOINT{10, 17}));
  EXPECT_EQ(line[3].back(), (tagPOINT{76, 17}));
  // hand-computed: dx = trunc(101 * 0.146) = 14, dy = trunc(51 * 0.146) = 7
  EXPECT_EQ(container(s), CRect(7, 4, 80, 41));
  // hand-computed: b + (w - h) / 2 - rnd(38 * 101 / 51) = 48 + 25 - rnd(75.25) = -2
  EXPECT_EQ(glyphs(s), (Points{{43, -2}}));
  // Dragging it in place: rnd((48 + 25 + 2) * 51 / 101) = rnd(37.87) = 38, p = 38 / 51.
  drag(s, 43, -2);
  EXPECT_EQ(s.GetXPercent(), static_cast<float>(38.0 / 51.0));
  adjust(s, CRect(-7, -3, 94, 48));
  EXPECT_EQ(glyphs(s), (Points{{43, -2}}));
}

TEST(Smiley, PercentStaysBetweenItsBounds) {
  struct Case {
    const char* name;
    int y;
    float percent;
  } cases[] = {
      {"to b", 100, 0.55f}, {"to t", 0, 0.95f}, {"half way", 40, 0.6f},  // hand-computed: (100 - 40) / 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CShapeSmileyFace s;
    init(s, CRect(0, 0, 100, 100));
    drag(s, 50, c.y);
    EXPECT_EQ(s.GetXPercent(), c.percent);
  }
  CShapeSmileyFace s;
  s.SetXPercent(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(s.GetXPercent(), 0.55f);
  s.SetXPercent(3.0f);
  EXPECT_EQ(s.GetXPercent(), 0.95f);
}

TEST(Smiley, FaceTooSmallForQuartersCollapsesToItsCentre) {
  // A 1 x 1 rectangle (through AdjustShape) or an unplaced shape: the kernel
  // gives 6 copies of the centre, so nothing may read its quarter anchors.
  CShapeSmileyFace placed;
  init(placed, CRect(0, 0, 100, 100));
  adjust(placed, CRect(5, 5, 5, 5));  // widened to (5, 5, 6, 6)
  const Subpaths out = published(placed);
  ASSERT_EQ(sizes_of(out), (std::vector<std::size_t>{6, 6, 6, 6}));
  for (const Points& sub : out) {
    for (const tagPOINT& p : sub) EXPECT_EQ(p, (tagPOINT{5, 5}));
  }
  EXPECT_EQ(convert(placed, false).size(), 4u);

  CShapeSmileyFace fresh;
  const Subpaths empty = convert(fresh, true);
  ASSERT_EQ(sizes_of(empty), (std::vector<std::size_t>{6, 6, 6, 6}));
  EXPECT_EQ(convert(fresh, false).size(), 4u);
}

// ---------------------------------------------------------------------------
// Every class on awkward rectangles

struct Sweep {
  const char* name;
  Copier copier;
  unsigned int glyphs;
  bool may_fall_back;        // to the rectangle when the lid depth is 0
  std::vector<bool> closed;  // per subpath, when it does not fall back
};

template <class T>
Sweep sweep_case(const char* name, unsigned int glyph_count, bool may_fall_back, std::vector<bool> closed) {
  return {name, copier<T>(), glyph_count, may_fall_back, std::move(closed)};
}

std::vector<Sweep> sweep_cases() {
  return {
      sweep_case<CShapeCan>("can", 1, true, {false, true}),
      sweep_case<CShapeFlowMagneticDisk>("magnetic disk", 0, true, {false, true}),
      sweep_case<CShapeSmileyFace>("smiley", 1, false, {true, true, true, false}),
  };
}

void check_outline(const Subpaths& out, const Sweep& c, bool curve) {
  ASSERT_FALSE(out.empty());
  if (out.size() == 1 && c.may_fall_back) {
    EXPECT_EQ(out[0].size(), curve ? 15u : 5u);
    EXPECT_EQ(out[0].front(), out[0].back());
    return;
  }
  ASSERT_EQ(out.size(), c.closed.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_FALSE(out[i].empty());
    if (curve) {
      EXPECT_EQ(out[i].size() % 3, 0u) << i;
      if (c.closed[i]) {
        EXPECT_EQ(out[i][1], out[i][out[i].size() - 2]) << i;  // first and last anchor
      }
    }
    if (c.closed[i]) {
      EXPECT_EQ(out[i].front(), out[i].back()) << i;
    }
  }
}

TEST(CanFamily, EveryClassOnAwkwardRectangles) { sweep_awkward_rects(sweep_cases(), check_outline); }

// Percents set unclamped through the glyph interface reach the sizes at the
// next resize; nothing may overflow, whatever the value.
TEST(CanFamily, UnclampedGlyphPercentsStaySafe) {
  for (const Sweep& c : sweep_cases()) {
    for (float v : wild_percents()) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(v));
      std::unique_ptr<CLiveShape> s(c.copier.make());
      s->SetGlyphPercent(0, 0, v);
      init(*s, CRect(-kShapeCoordMax, -kShapeCoordMax, kShapeCoordMax, kShapeCoordMax));
      convert(*s, false);
      convert(*s, true);
      container(*s);
      glyphs(*s);
      drag(*s, 0, kShapeCoordMax);
    }
  }
}

TEST(CanFamily, GlyphPercentInterface) {
  for (const Sweep& c : sweep_cases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CLiveShape> s(c.copier.make());
    EXPECT_EQ(s->GetGlyphDof(0), 1);
    EXPECT_EQ(s->GetGlyphDof(1), 0);
    EXPECT_EQ(s->GetGlyphPercent(0, 0), s->GetXPercent());
    EXPECT_EQ(s->GetGlyphPercentMin(0, 0), s->GetXPercentMin());
    EXPECT_EQ(s->GetGlyphPercentMax(0, 0), s->GetXPercentMax());
    EXPECT_EQ(s->GetGlyphPercent(1, 0), 0.0f);
    s->SetGlyphPercent(0, 0, 2.0f);
    EXPECT_EQ(s->GetGlyphPercent(0, 0), 2.0f);
  }
}

}  // namespace
