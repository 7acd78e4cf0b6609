/*
 * Drives the base shape's glyph handling through a subclass whose handle positions the test sets
 * directly. Initialize and AdjustShape ask the subclass for the positions and build hit squares
 * from them; a drag goes to the subclass but leaves the stored positions and squares alone. The
 * two GetGlyphPts overloads differ: the tagPOINT one returns what is stored, while the CPoint one
 * asks for the positions again first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "pavlshape/live_shape.h"
#include "support.h"

namespace {

// Glyphs at positions the test chooses; a drag moves the glyph it names.
class GlyphShape : public CLiveShape {
 public:
  explicit GlyphShape(std::vector<tagPOINT> at) : at_(std::move(at)) {}
  // Glyph indices in the order in which the base asked for them.
  std::vector<unsigned int> order;
  std::vector<tagPOINT> at_;
  unsigned int GetGlyphCnt() override { return static_cast<unsigned int>(at_.size()); }

 protected:
  void _GetGlyphPosition(unsigned int glyph, tagGlyphDef* def) override {
    order.push_back(glyph);
    def->x = at_[glyph].x;
    def->y = at_[glyph].y;
    def->type = kGlyphAdjust;
    def->flag = 1;
  }
  void _SetGlyphPosition(unsigned int glyph, CPoint pt) override {
    if (glyph < at_.size()) at_[glyph] = pt;
  }
};

GlyphShape initialised(std::vector<tagPOINT> at) {
  GlyphShape s(std::move(at));
  CRect r(0, 0, 200, 100);
  EXPECT_EQ(s.Initialize(&r), 1);
  return s;
}

TEST(Glyphs, HitSquareIsHalfOpen) {
  GlyphShape s = initialised({{100, 50}});
  struct Case {
    tagPOINT pt;
    GlyphType hit;
  };
  // The square starts 5 before (100, 50) and ends 5 after it, so x runs from 95 to 104: 95 hits
  // and 105 misses.
  const Case cases[] = {{{95, 45}, kGlyphAdjust}, {{104, 54}, kGlyphAdjust}, {{105, 50}, kGlyphNone},
                        {{100, 55}, kGlyphNone},  {{94, 50}, kGlyphNone},    {{100, 44}, kGlyphNone}};
  for (const Case& c : cases) {
    tagPOINT pt = c.pt;
    unsigned int g = 77;
    EXPECT_EQ(s.PtInGlyph(&pt, &g), c.hit) << pt.x << "," << pt.y;
    // A miss leaves the caller's index as it was, here 77.
    EXPECT_EQ(g, c.hit == kGlyphNone ? 77u : 0u);
  }
}

TEST(Glyphs, LowestIndexWinsAndOrderIsDescending) {
  // Glyph 0 covers x from 95 to 104 and glyph 1 from 99 to 108, so 102 lies in both and 108 in
  // glyph 1 alone.
  GlyphShape s = initialised({{100, 50}, {104, 50}, {300, 300}});
  EXPECT_EQ(s.order, (std::vector<unsigned int>{2, 1, 0}));
  CPoint pt(102, 50);
  unsigned int g = 9;
  EXPECT_EQ(s.PtInGlyph(&pt, &g), kGlyphAdjust);
  EXPECT_EQ(g, 0u);
  CPoint right(108, 50);
  EXPECT_EQ(s.PtInGlyph(&right, &g), kGlyphAdjust);
  EXPECT_EQ(g, 1u);
}

TEST(Glyphs, NoGlyphsOrNotInitialised) {
  GlyphShape none = initialised({});
  // Starting from a non-null value proves that the getter writes null itself.
  tagPOINT* tp = reinterpret_cast<tagPOINT*>(1);
  EXPECT_EQ(none.GetGlyphPts(&tp), 0u);
  EXPECT_EQ(tp, nullptr);
  CPoint* cp = reinterpret_cast<CPoint*>(1);
  EXPECT_EQ(none.GetGlyphPts(&cp), 0u);
  EXPECT_EQ(cp, nullptr);

  // This shape has a glyph at the origin, yet before Initialize it can be neither hit nor listed.
  GlyphShape fresh({{0, 0}});
  tagPOINT origin{0, 0};
  unsigned int g = 5;
  EXPECT_EQ(fresh.PtInGlyph(&origin, &g), kGlyphNone);
  EXPECT_EQ(fresh.GetGlyphPts(&tp), 0u);

  GlyphShape s = initialised({{0, 0}});
  EXPECT_EQ(s.PtInGlyph(static_cast<tagPOINT*>(nullptr), &g), kGlyphNone);
  EXPECT_EQ(s.PtInGlyph(&origin, nullptr), kGlyphNone);
  s.DragGlyph(0, static_cast<CPoint*>(nullptr));
  s.DragGlyph(0, static_cast<tagPOINT*>(nullptr));
  EXPECT_EQ(s.at_[0], (tagPOINT{0, 0}));
}

TEST(Glyphs, PositionsStayStaleAfterADragUntilAdjustShape) {
  GlyphShape s = initialised({{100, 50}});
  CPoint to(20, 30);
  s.DragGlyph(0, &to);

  tagPOINT* tp = nullptr;
  ASSERT_EQ(s.GetGlyphPts(&tp), 1u);
  EXPECT_EQ(tp[0], (tagPOINT{100, 50}));
  unsigned int g = 9;
  tagPOINT old{100, 50};
  EXPECT_EQ(s.PtInGlyph(&old, &g), kGlyphAdjust);

  CPoint* cp = nullptr;
  ASSERT_EQ(s.GetGlyphPts(&cp), 1u);
  EXPECT_EQ(cp[0], (tagPOINT{20, 30}));
  // The CPoint reader refreshed the definitions, but not the hit squares.
  ASSERT_EQ(s.GetGlyphPts(&tp), 1u);
  EXPECT_EQ(tp[0], (tagPOINT{20, 30}));
  EXPECT_EQ(s.PtInGlyph(&old, &g), kGlyphAdjust);

  s.AdjustShape(nullptr);
  EXPECT_EQ(s.PtInGlyph(&old, &g), kGlyphNone);
  tagPOINT fresh{20, 30};
  EXPECT_EQ(s.PtInGlyph(&fresh, &g), kGlyphAdjust);
}

TEST(Glyphs, DragOutsideTheCoordinateRangeMovesNothing) {
  GlyphShape s = initialised({{100, 50}});
  CPoint far(kShapeCoordMax + 1, 0);
  s.DragGlyph(0, &far);
  tagPOINT tfar{0, -kShapeCoordMax - 1};
  s.DragGlyph(0, &tfar);
  EXPECT_EQ(s.at_[0], (tagPOINT{100, 50}));
}

TEST(Glyphs, GrowingGlyphCountReallocatesAndHitSquaresNeverOverflow) {
  // At x = INT_MAX the right edge of the square would lie 5 past the 32-bit range. It has to stop
  // at INT_MAX; a wrapped edge would be negative and the corner would miss.
  GlyphShape s = initialised({{INT_MAX, INT_MIN}});
  tagPOINT corner{INT_MAX - 1, INT_MIN};
  unsigned int g = 9;
  EXPECT_EQ(s.PtInGlyph(&corner, &g), kGlyphAdjust);

  // The count grows from one to four without the base being told, so AdjustShape must make room
  // before it stores the positions.
  s.at_ = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
  s.AdjustShape(nullptr);
  CPoint* cp = nullptr;
  ASSERT_EQ(s.GetGlyphPts(&cp), 4u);
  EXPECT_EQ(cp[3], (tagPOINT{4, 4}));

  GlyphShape copy(s);
  CPoint* cc = nullptr;
  ASSERT_EQ(copy.GetGlyphPts(&cc), 4u);
  EXPECT_NE(cc, cp);
}

}  // namespace
