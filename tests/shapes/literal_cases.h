// Table-driven checks of an adjustable shape against numbers worked out by
// hand from its formulas: the outline, container and glyphs after Initialize
// on a raw (possibly mirrored) rectangle, then after each of a sequence of
// glyph drags, with the four percents the drags leave.
#ifndef PAVLSHAPE_TESTS_SHAPES_LITERAL_CASES_H
#define PAVLSHAPE_TESTS_SHAPES_LITERAL_CASES_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "pavlshape/pavlshape.h"
#include "shapes/shape_checks.h"
#include "support.h"

namespace literal_cases {

struct Step {
  unsigned int glyph;
  CPoint to;
  std::vector<float> wxyz;  // W, X, Y and Z percent after the drag (0 where the class has none)
  shape_checks::Subpaths outline;
  CRect box;
  Points glyphs;
};

struct Case {
  const char* name;
  std::function<std::unique_ptr<CLiveShape>()> make;
  CRect raw;
  bool honour;
  shape_checks::Subpaths outline;
  CRect box;
  Points glyphs;
  std::vector<Step> steps;
};

inline void check(const Case& c) {
  SCOPED_TRACE(c.name);
  std::unique_ptr<CLiveShape> s = c.make();
  s->SetFlipHonour(c.honour);
  CRect raw = c.raw;
  ASSERT_EQ(s->Initialize(&raw), 1);
  EXPECT_EQ(shape_checks::published(*s), c.outline);
  EXPECT_EQ(shape_checks::container(*s), c.box);
  EXPECT_EQ(shape_checks::glyphs(*s), c.glyphs);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& st = c.steps[i];
    SCOPED_TRACE(testing::Message() << "drag " << i << " of glyph " << st.glyph);
    CPoint to = st.to;
    s->DragGlyph(st.glyph, &to);
    EXPECT_EQ(s->GetWPercent(), st.wxyz[0]);
    EXPECT_EQ(s->GetXPercent(), st.wxyz[1]);
    EXPECT_EQ(s->GetYPercent(), st.wxyz[2]);
    EXPECT_EQ(s->GetZPercent(), st.wxyz[3]);
    EXPECT_EQ(shape_checks::published(*s), st.outline);
    EXPECT_EQ(shape_checks::container(*s), st.box);
    EXPECT_EQ(shape_checks::glyphs(*s), st.glyphs);
  }
}

}  // namespace literal_cases

#endif
