/*
 * Pins down scale as a plain linear map between two ranges, including reversed, out-of-range and
 * zero-width ones.
 */
#include "common/Remap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hs {
namespace {

TEST(Remap, ScaleMapsLinearlyWithoutClamping) {
  struct Case {
    const char* what;
    float oldMin, oldMax, newMin, newMax, value, expected;
  };
  // With the old range reversed, 10 to 0, the value 2.5 lies 7.5/10 of the way along, hence 0.75.
  const Case cases[] = {
      {"midpoint", 0, 10, 0, 100, 5, 50},
      {"old min maps to new min", 2, 4, -1, 1, 2, -1},
      {"old max maps to new max", 2, 4, -1, 1, 4, 1},
      {"reversed new range", 0, 1, 10, 0, 0.25f, 7.5f},
      {"reversed old range", 10, 0, 0, 1, 2.5f, 0.75f},
      {"above the old range extrapolates", 0, 10, 0, 100, 15, 150},
      {"below the old range extrapolates", 0, 10, 0, 100, -5, -50},
      {"negative ranges", -4, -2, -10, -20, -3, -15},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(scale(c.oldMin, c.oldMax, c.newMin, c.newMax, c.value), c.expected) << c.what;
  }
}

TEST(Remap, EmptyOldRangeDividesByZero) {
  // The value 2 is 1 past the zero-width range, giving 1/0; a value on it gives 0/0, hence NaN.
  EXPECT_TRUE(std::isinf(scale(1, 1, 0, 1, 2)));
  EXPECT_TRUE(std::isnan(scale(1, 1, 0, 1, 1)));
}

}  // namespace
}  // namespace hs
