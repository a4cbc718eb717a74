/*
 * Checks two narrowing conversions at the edges of their target types, where a plain cast would be
 * undefined or give infinity.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Math.h"

namespace hs {
namespace {

TEST(Pixel, FloatsBecomeWholePixelsSaturatedAtTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  const float inf = std::numeric_limits<float>::infinity();
  // Fractions are cut towards zero and NaN gives 0. Floats just below 2^31 are 128 apart:
  // 2147483520 is the last one and is expected to saturate although it fits an int, while
  // 2147483392 comes back exactly.
  const struct {
    float in;
    int out;
  } cases[] = {{0.0f, 0},    {2.9f, 2},     {-2.9f, -2},   {1e9f, 1000000000}, {3e9f, kMax},
               {-3e9f, kMin}, {1e30f, kMax}, {inf, kMax},   {-inf, kMin},
               {std::numeric_limits<float>::quiet_NaN(), 0}, {2147483520.0f, kMax},
               {2147483392.0f, 2147483392}};
  for (const auto& c : cases) EXPECT_EQ(toPixel(c.in), c.out) << c.in;
}

TEST(Pixel, OnlyFiniteDoublesInFloatRangeNarrow) {
  float f = -1;
  EXPECT_TRUE(toFiniteFloat(1.5, &f));
  EXPECT_EQ(f, 1.5f);
  for (double bad : {1e39, -1e39, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
    // Set again on each pass, so that a write by a failed call would show.
    f = 7;
    EXPECT_FALSE(toFiniteFloat(bad, &f)) << bad;
    EXPECT_EQ(f, 7) << "left as it was";
  }
}

}  // namespace
}  // namespace hs
