// Inputs at and beyond the edges of what a host may pass, on every shape:
// rectangles at the coordinate limits and just outside, mirrored and
// degenerate ones; percents NaN, infinite, huge and denormal through both
// kinds of setter; drags at the limits with any glyph index. Nothing may
// crash, read out of bounds or publish counts its arrays do not hold.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "probe.h"
#include "shapes_registry.h"

namespace {

constexpr std::int32_t M = kShapeCoordMax;

struct RectCase {
  const char* what;
  CRect rect;
  int initializes;          // expected Initialize result
  int callout_initializes;  // the same for callouts, which first cut a margin
                            // of round(0.2 w) and round(0.3 h) off the rectangle
};

// Accepted: every field within [-M, M] and width and height of at least 2
// after normalisation (for callouts: of the body left after the margin).
// Refused: any field outside, or a side below 2.
const RectCase kRects[] = {
    {"whole range", {-M, -M, M, M}, 1, 1},
    {"whole range mirrored", {M, M, -M, -M}, 1, 1},
    {"top-right corner, 2 wide", {M - 2, -M, M, -M + 2}, 1, 0},
    {"bottom-left corner, 2 wide", {-M, M - 2, -M + 2, M}, 1, 0},
    // hand-computed: 4 - round(0.8) = 3 and 4 - round(1.2) = 3
    {"top-right corner, 4 wide", {M - 4, -M, M, -M + 4}, 1, 1},
    {"hairline along the range", {-M, 0, M, 2}, 1, 0},
    {"smallest accepted", {7, 7, 9, 9}, 1, 0},
    {"one wide", {5, 5, 6, 100}, 0, 0},
    {"zero wide", {10, 0, 10, 100}, 0, 0},
    {"empty", {0, 0, 0, 0}, 0, 0},
    {"one past the right limit", {0, 0, M + 1, 10}, 0, 0},
    {"one past the left limit", {-M - 1, 0, 10, 10}, 0, 0},
    {"one past the bottom limit", {0, 0, 10, M + 1}, 0, 0},
    {"int32 extremes", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 0},
    {"int32 extremes mirrored", {INT_MAX, INT_MAX, INT_MIN, INT_MIN}, 0, 0},
};

const float kPercents[] = {
    std::numeric_limits<float>::quiet_NaN(),
    -std::numeric_limits<float>::quiet_NaN(),
    INFINITY,
    -INFINITY,
    FLT_MAX,
    -FLT_MAX,
    std::numeric_limits<float>::denorm_min(),
    -std::numeric_limits<float>::denorm_min(),
    FLT_MIN,
    0.0f,
    -0.0f,
    1.0f,
    1e9f,
    -1e9f,
};

const int kGlyphArgs[] = {0, 1, 2, 3, 4, -1, INT_MIN, INT_MAX};
const unsigned int kDragGlyphs[] = {0u, 1u, 2u, 3u, 4u, 0x80000000u, UINT_MAX};

const CPoint kDragPoints[] = {
    {-M, -M}, {M, M}, {-M, M}, {M, -M}, {0, 0}, {M + 1, 0}, {0, -M - 1}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN},
};

void expect_consistent(CLiveShape& s, const std::string& where) {
  for (const std::string& p : probe(s, nullptr)) ADD_FAILURE() << where << ": " << p;
}

// A clamping setter leaves a percent within its bounds, never NaN.
void expect_clamped(float value, float lo, float hi, const std::string& where) {
  EXPECT_FALSE(std::isnan(value)) << where;
  EXPECT_GE(value, lo) << where;
  EXPECT_LE(value, hi) << where;
}

class Extremes : public ::testing::TestWithParam<std::size_t> {
 protected:
  const ShapeEntry& entry() const { return all_shapes()[GetParam()]; }
};

TEST_P(Extremes, RectanglesAtAndBeyondTheCoordinateRange) {
  for (const RectCase& rc : kRects) {
    for (int honour = 0; honour < 2; ++honour) {
      std::unique_ptr<CLiveShape> s(entry().make());
      s->SetFlipHonour(honour != 0);
      CRect r = rc.rect;
      const bool callout = dynamic_cast<CShapeCallout*>(s.get()) != nullptr;
      EXPECT_EQ(callout ? rc.callout_initializes : rc.initializes, s->Initialize(&r)) << rc.what;
      expect_consistent(*s, std::string("Initialize ") + rc.what);
      // A resize to every other rectangle of the table, accepted or not.
      for (const RectCase& other : kRects) {
        CRect o = other.rect;
        s->AdjustShape(&o);
        expect_consistent(*s, std::string(rc.what) + ", then AdjustShape " + other.what);
      }
      s->AdjustShape(nullptr);
      expect_consistent(*s, std::string(rc.what) + ", then AdjustShape(null)");
    }
  }
}

TEST_P(Extremes, PercentsThroughBothKindsOfSetter) {
  // On the largest accepted rectangle and on a never-initialised shape.
  for (int initialised = 0; initialised < 2; ++initialised) {
    for (int honour = 0; honour < 2; ++honour) {
      std::unique_ptr<CLiveShape> s(entry().make());
      s->SetFlipHonour(honour != 0);
      CRect mirrored(M, M, -M, -M);
      if (initialised != 0) {
        ASSERT_EQ(1, s->Initialize(&mirrored));
      }
      for (float p : kPercents) {
        const std::string what = std::string(initialised ? "initialised" : "fresh") + ", percent " + std::to_string(p);
        s->SetWPercent(p);
        expect_clamped(s->GetWPercent(), s->GetWPercentMin(), s->GetWPercentMax(), what + " W");
        s->SetXPercent(p);
        expect_clamped(s->GetXPercent(), s->GetXPercentMin(), s->GetXPercentMax(), what + " X");
        s->SetYPercent(p);
        expect_clamped(s->GetYPercent(), s->GetYPercentMin(), s->GetYPercentMax(), what + " Y");
        s->SetZPercent(p);
        expect_clamped(s->GetZPercent(), s->GetZPercentMin(), s->GetZPercentMax(), what + " Z");
        CRect r = mirrored;
        s->AdjustShape(&r);
        expect_consistent(*s, what + " through the clamping setters");

        // Stored unclamped: the sizes follow at the resize.
        for (int g : kGlyphArgs) {
          for (int axis : {0, 1, 2, -1, INT_MAX}) {
            s->SetGlyphPercent(g, axis, p);
            (void)s->GetGlyphPercent(g, axis);
            (void)s->GetGlyphPercentMin(g, axis);
            (void)s->GetGlyphPercentMax(g, axis);
            (void)s->GetGlyphDof(g);
          }
        }
        r = mirrored;
        s->AdjustShape(&r);
        expect_consistent(*s, what + " through the glyph percent setters");
        CPoint centre(0, 0);
        s->DragGlyph(0, &centre);
        expect_consistent(*s, what + " and a drag");
      }
    }
  }
}

TEST_P(Extremes, DragsAtTheRangeEdgesWithAnyGlyphIndex) {
  const CRect rects[] = {{-M, -M, M, M}, {M, M, -M, -M}, {0, 0, 100, 50}};
  for (const CRect& base : rects) {
    for (int honour = 0; honour < 2; ++honour) {
      std::unique_ptr<CLiveShape> fresh(entry().make());
      std::unique_ptr<CLiveShape> s(entry().make());
      s->SetFlipHonour(honour != 0);
      CRect r = base;
      ASSERT_EQ(1, s->Initialize(&r));
      for (unsigned int g : kDragGlyphs) {
        for (const CPoint& p : kDragPoints) {
          CPoint cp = p;
          tagPOINT tp = p;
          s->DragGlyph(g, &cp);
          expect_consistent(*s, "DragGlyph(CPoint)");
          s->DragGlyph(g, &tp);
          expect_consistent(*s, "DragGlyph(tagPOINT)");
          fresh->DragGlyph(g, &cp);
          expect_consistent(*fresh, "DragGlyph before Initialize");
          unsigned int hit = 12345;
          const GlyphType t = s->PtInGlyph(&cp, &hit);
          EXPECT_TRUE(t == kGlyphNone || hit < s->GetGlyphCnt());
          EXPECT_EQ(kGlyphNone, fresh->PtInGlyph(&tp, &hit));
        }
        s->DragGlyph(g, static_cast<CPoint*>(nullptr));
        s->DragGlyph(g, static_cast<tagPOINT*>(nullptr));
        r = base;
        s->AdjustShape(&r);
        expect_consistent(*s, "AdjustShape after drags");
      }
      // Copies of a shape driven to the edges are independent.
      std::unique_ptr<CLiveShape> c(entry().copy(*s));
      expect_consistent(*c, "copy");
      s.reset();
      CRect small(0, 0, 10, 10);
      c->AdjustShape(&small);
      expect_consistent(*c, "copy after its source died");
      entry().assign(*c, *fresh);
      expect_consistent(*c, "assigned a fresh shape");
      entry().assign(*c, *c);
      expect_consistent(*c, "self-assigned");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllShapes, Extremes, ::testing::Range<std::size_t>(0, all_shapes().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                           return std::string(all_shapes()[param.param].name);
                         });

}  // namespace
