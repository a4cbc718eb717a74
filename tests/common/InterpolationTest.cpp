/*
 * Checks linear interpolation for floats, vectors and colours. The lerp overloads hold the
 * fraction to 0..1, so a fraction outside it yields an endpoint, while lerpUnclamped carries on
 * past both ends.
 */
#include "common/Interpolation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hs {
namespace {

TEST(Interpolation, LerpClampsTheFraction) {
  struct Case {
    float a, b, t, expected;
  };
  // 2 to 6 at 0.25 is 2 + 4 * 0.25 = 3. The rows from 180 to 0 cover a falling range, where
  // clamping must act on the fraction and not on the result.
  const Case cases[] = {
      {2, 6, -1.0f, 2},   {2, 6, -1e-7f, 2}, {2, 6, 0.0f, 2},  {2, 6, 0.25f, 3},
      {2, 6, 0.5f, 4},    {2, 6, 1.0f, 6},   {2, 6, 1.5f, 6},  {2, 6, 1e9f, 6},
      {180, 0, 0.25f, 135}, {180, 0, 2.0f, 0}, {180, 0, -3.0f, 180}, {1.4f, 1.1f, 1.0f, 1.1f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(lerp(c.a, c.b, c.t), c.expected) << c.a << " -> " << c.b << " at " << c.t;
  }
}

TEST(Interpolation, LerpUnclampedExtrapolates) {
  EXPECT_FLOAT_EQ(lerpUnclamped(2, 6, 1.5f), 8);
  EXPECT_FLOAT_EQ(lerpUnclamped(2, 6, -1.0f), -2);
  EXPECT_FLOAT_EQ(lerpUnclamped(2, 6, 0.5f), 4);
}

TEST(Interpolation, Clamp01) {
  EXPECT_EQ(clamp01(-5.0f), 0.0f);
  EXPECT_EQ(clamp01(0.3f), 0.3f);
  EXPECT_EQ(clamp01(7.0f), 1.0f);
  // NaN has to pass through; isnan is needed because NaN compares unequal even to itself.
  EXPECT_TRUE(std::isnan(clamp01(NAN)));
}

TEST(Interpolation, VectorAndColourLerpsClampEveryComponent) {
  const Vec2 a2{0, 10}, b2{4, -10};
  EXPECT_EQ(lerp(a2, b2, 0.5f), Vec2(2, 0));
  EXPECT_EQ(lerp(a2, b2, -1.0f), a2);
  EXPECT_EQ(lerp(a2, b2, 3.0f), b2);

  const Vec3 a3{0, 0, -1}, b3{2, 4, 1};
  EXPECT_EQ(lerp(a3, b3, 0.25f), Vec3(0.5f, 1, -0.5f));
  EXPECT_EQ(lerp(a3, b3, -0.5f), a3);
  EXPECT_EQ(lerp(a3, b3, 1.5f), b3);

  const Color ca{1, 0, 0, 0}, cb{0, 1, 0.5f, 1};
  EXPECT_EQ(lerp(ca, cb, 0.5f), Color(0.5f, 0.5f, 0.25f, 0.5f));
  EXPECT_EQ(lerp(ca, cb, -2.0f), ca);
  EXPECT_EQ(lerp(ca, cb, 2.0f), cb);
}

}  // namespace
}  // namespace hs
