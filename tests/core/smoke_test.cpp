/*
 * Checks that a live shape initialises on an ordinary rectangle.
 */
#include <gtest/gtest.h>

#include "pavlshape/pavlshape.h"

TEST(Smoke, Builds) {
  CLiveShape s;
  CRect r(0, 0, 100, 50);
  EXPECT_EQ(s.Initialize(&r), 1);
}
