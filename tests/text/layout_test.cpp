#include <gtest/gtest.h>

#include "pavlshape/text/label.h"

namespace pavlshape::text {
namespace {

TEST(Layout, Smoke) {
  Label l;
  l.text = "Hello world, this wraps";
  Layout out = LayOut(l, CRect(0, 0, 100, 80));
  EXPECT_GE(out.lines.size(), 2u);
}

}  // namespace
}  // namespace pavlshape::text
