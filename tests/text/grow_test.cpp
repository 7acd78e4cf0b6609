// Grow inverts each class's container rule by search, so it is proved on
// every class: the grown rectangle's container holds the text, and one
// unit narrower or one unit shorter does not.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pavlshape/catalog/catalog.h"
#include "pavlshape/text/label.h"

namespace pavlshape::text {
namespace {

Label GrowLabel() {
  Label l;
  l.text = "Grow to fit\nsecond line";
  l.style.fit = Fit::kGrow;
  return l;
}

TEST(Grow, EveryClassHoldsTheTextAndNoSmallerRectDoes) {
  Engine engine;
  const Extent need = NaturalExtent(engine, GrowLabel());
  ASSERT_GT(need.width, 60 * kOne);
  const CRect largest(-kShapeCoordMax, -kShapeCoordMax, kShapeCoordMax, kShapeCoordMax);
  std::vector<std::string> impossible;
  int proved = 0;
  for (const catalog::Entry& entry : catalog::Catalog()) {
    SCOPED_TRACE(entry.name);
    // Default adjustments from the centre; every adjustment the class has
    // halfway, then at its limit, from two corners.
    struct State {
      Anchor anchor;
      double at;  // 0 default, else the fraction of each adjustment's range
    } states[] = {{Anchor::kCenter, 0}, {Anchor::kBottomRight, 0.5}, {Anchor::kTopLeft, 1}};
    for (const State& st : states) {
      catalog::Session s(entry, false, false);
      ASSERT_TRUE(s.Initialize(catalog::DefaultRect()));
      if (st.at > 0) {
        for (const catalog::Adjustment& a : s.description().adjustments) {
          if (a.present) s.SetPercent(a.letter, static_cast<float>(a.min + (a.max - a.min) * st.at));
        }
        s.FinishSetters();
      }
      const GrowResult g = GrowRect(s, need, st.anchor);
      if (!g.ok) {
        // Only where no rectangle at all would do (a container of no width
        // at an adjustment's limit, say).
        EXPECT_FALSE(ContainerHolds(s, largest, need));
        EXPECT_EQ(g.rect, catalog::DefaultRect());
        if (st.at == 0) impossible.push_back(entry.name);
        continue;
      }
      const CRect r = g.rect;
      EXPECT_TRUE(ContainerHolds(s, r, need)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
      EXPECT_FALSE(ContainerHolds(s, CRect(r.left, r.top, r.right - 1, r.bottom), need));
      EXPECT_FALSE(ContainerHolds(s, CRect(r.left, r.top, r.right, r.bottom - 1), need));
      // The probes ran on copies: the session keeps its rectangle.
      EXPECT_EQ(s.context().rect, catalog::DefaultRect());
      ++proved;
    }
  }
  std::printf("grow proved on %d shapes (%zu classes, 3 adjustment states each)\n", proved, catalog::Catalog().size());
  // Every class grows at its default adjustments.
  EXPECT_EQ(impossible, std::vector<std::string>{});
  EXPECT_GE(proved, static_cast<int>(catalog::Catalog().size()) * 2);
}

TEST(Grow, AnchorsKeepTheirPoint) {
  Engine engine;
  const Extent need = NaturalExtent(engine, GrowLabel());
  const CRect start(100, 100, 500, 400);
  struct Case {
    Anchor anchor;
    bool keep_left, keep_top, keep_right, keep_bottom;
  } cases[] = {
      {Anchor::kTopLeft, true, true, false, false},
      {Anchor::kTopRight, false, true, true, false},
      {Anchor::kBottomLeft, true, false, false, true},
      {Anchor::kBottomRight, false, false, true, true},
  };
  for (const Case& c : cases) {
    catalog::Session s(*catalog::FindByName("rectangle"), false, false);
    ASSERT_TRUE(s.Initialize(start));
    const GrowResult g = GrowRect(s, need, c.anchor);
    ASSERT_TRUE(g.ok);
    EXPECT_LT(g.rect.Width(), start.Width());
    if (c.keep_left) {
      EXPECT_EQ(g.rect.left, start.left);
    }
    if (c.keep_top) {
      EXPECT_EQ(g.rect.top, start.top);
    }
    if (c.keep_right) {
      EXPECT_EQ(g.rect.right, start.right);
    }
    if (c.keep_bottom) {
      EXPECT_EQ(g.rect.bottom, start.bottom);
    }
  }
  // The centre stays within half a unit.
  catalog::Session s(*catalog::FindByName("rectangle"), false, false);
  ASSERT_TRUE(s.Initialize(start));
  const GrowResult g = GrowRect(s, need, Anchor::kCenter);
  EXPECT_LE(std::abs(g.rect.left + g.rect.right - (start.left + start.right)), 1);
  EXPECT_LE(std::abs(g.rect.top + g.rect.bottom - (start.top + start.bottom)), 1);

  // A mirrored rectangle grows with its edges still mirrored.
  catalog::Session m(*catalog::FindByName("rectangle"), false, false);
  ASSERT_TRUE(m.Initialize(CRect(500, 100, 100, 400)));
  const GrowResult gm = GrowRect(m, need, Anchor::kTopLeft);
  ASSERT_TRUE(gm.ok);
  EXPECT_EQ(gm.rect.left, 500);
  EXPECT_LT(gm.rect.right, gm.rect.left);
}

TEST(Grow, LayOutResizesTheShapeAndTheTextFits) {
  Label l = GrowLabel();
  catalog::Session s(*catalog::FindByName("flow-connector"), false, false);
  ASSERT_TRUE(s.Initialize(CRect(0, 0, 20, 20)));
  const Layout out = LayOutInShape(l, s, 30);
  EXPECT_EQ(out.rect, s.context().rect);
  EXPECT_GT(out.rect.Width(), 20);
  EXPECT_FALSE(out.overflowed);
  ASSERT_EQ(out.lines.size(), 2u);
  EXPECT_EQ(out.rotation, 30);
  EXPECT_EQ(out.center_x, (out.rect.left + out.rect.right) * 32);

  // Too much text for the coordinate range: the shape keeps its size.
  Label huge = l;
  huge.style.size = 4096;
  huge.text = std::string(40000, 'W');  // over 2^27 units wide
  catalog::Session t(*catalog::FindByName("rectangle"), false, false);
  ASSERT_TRUE(t.Initialize(CRect(0, 0, 100, 100)));
  const Layout big = LayOutInShape(huge, t);
  EXPECT_EQ(big.rect, CRect(0, 0, 100, 100));
  bool warned = false;
  for (const Warning& w : big.warnings) warned = warned || w.code == WarningCode::kGrowImpossible;
  EXPECT_TRUE(warned);
}

TEST(Container, FollowsTheShapeWhenItMoves) {
  // The rectangle reports the rectangle of its first Initialize; the
  // diamond computes its own from the current one.
  for (const char* name : {"rectangle", "callout-oval", "diamond"}) {
    SCOPED_TRACE(name);
    catalog::Session s(*catalog::FindByName(name), false, false);
    ASSERT_TRUE(s.Initialize(CRect(0, 0, 100, 100)));
    s.Resize(CRect(1000, 2000, 1300, 2200));
    const CRect c = Container(s);
    EXPECT_GE(c.left, 1000);
    EXPECT_LE(c.right, 1300);
    EXPECT_GE(c.top, 2000);
    EXPECT_LE(c.bottom, 2200);
    Label l;
    l.text = "moved";
    const Layout out = LayOutInShape(l, s);
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_GT(out.lines[0].x, 1000 * kOne);
    EXPECT_GT(out.lines[0].baseline, 2000 * kOne);
    EXPECT_FALSE(out.overflowed);
  }
  catalog::Session d(*catalog::FindByName("diamond"), false, false);
  ASSERT_TRUE(d.Initialize(CRect(0, 0, 240, 160)));
  CRect own;
  d.shape().GetContainerRect(&own);
  EXPECT_EQ(Container(d), own);
}

}  // namespace
}  // namespace pavlshape::text
