/*
 * Checks the angle helpers, all in degrees, against tables of worked cases. Angle turns two points
 * into a direction counted counter-clockwise from +x, deltaAngle gives the signed turn from one
 * direction to another, and repeatAngle wraps a value into a single turn. They meet at 360: Angle
 * can return it, and deltaAngle has to treat it as 0.
 */
#include "common/Angles.h"

#include <gtest/gtest.h>

namespace hs {
namespace {

struct AngleCase {
  const char* what;
  Vec2 from, to;
  float expected;
};

TEST(Angles, AngleOfTheCompassDirections) {
  // Direction comes from to - from: (5, -3) to (4, -4) is (-1, -1), hence 225 like the south-west
  // row.
  const AngleCase cases[] = {
      {"east", {0, 0}, {1, 0}, 0},          {"north-east", {0, 0}, {1, 1}, 45},
      {"north", {0, 0}, {0, 1}, 90},        {"north-west", {0, 0}, {-1, 1}, 135},
      {"west", {0, 0}, {-1, 0}, 180},       {"south-west", {0, 0}, {-1, -1}, 225},
      {"south", {0, 0}, {0, -1}, 270},      {"south-east", {0, 0}, {1, -1}, 315},
      {"only the difference counts", {5, -3}, {4, -4}, 225},
      {"length does not matter", {0, 0}, {0, 1000}, 90},
      {"30 degrees", {0, 0}, {0.8660254f, 0.5f}, 30},
      {"330 degrees", {0, 0}, {0.8660254f, -0.5f}, 330},
  };
  for (const AngleCase& c : cases) {
    const float a = Angle(c.from, c.to);
    EXPECT_NEAR(a, c.expected, 1e-3f) << c.what;
    EXPECT_GE(a, 0.0f) << c.what;
    // The strict bound holds for these rows only; a tiny vector below the axis gives exactly 360
    // in the next test.
    EXPECT_LT(a, 360.0f) << c.what;
  }
}

TEST(Angles, AngleEdgeCases) {
  const AngleCase cases[] = {
      // Both fingers on the same point: no direction, 0.
      {"zero vector", {0, 0}, {0, 0}, 0},
      {"same point away from the origin", {3, 7}, {3, 7}, 0},
      {"length product below 1e-15", {0, 0}, {1e-20f, 1e-20f}, 0},
      // -0 is not below the axis: (-1, -0) stays west instead of flipping to 360 - 180.
      {"west with y = -0", {0, 0}, {-1, -0.0f}, 180},
      {"east with y = -0", {0, 0}, {1, -0.0f}, 0},
      {"y = -0 from subtraction", {0, 0.0f}, {-2, -0.0f}, 180},
      // v.y < 0 with u = 0 is 360 - 0 by the rule; same direction as 0.
      {"tiny vector below the axis", {0, 0}, {1e-20f, -1e-20f}, 360},
  };
  for (const AngleCase& c : cases) {
    EXPECT_EQ(Angle(c.from, c.to), c.expected) << c.what;
  }
}

TEST(Angles, DeltaAngleIsTheShortestSignedTurn) {
  struct Case {
    float current, target, expected;
  };
  // 350 to 10 is -340, plus one turn 20. An exact half turn is +180 in both directions, so 0 to
  // 180 and 180 to 0 agree.
  const Case cases[] = {
      {350, 10, 20},   {10, 350, -20},  {0, 180, 180},  {180, 0, 180},   {0, 0, 0},
      {0, 360, 0},     {359, 1, 2},     {1, 359, -2},   {0, 179, 179},   {0, 181, -179},
      {720, 10, 10},   {-10, 10, 20},   {90, -90, 180}, {-370, 370, 20}, {45, 44.5f, -0.5f},
      {0, 360.0f, 0},  {315, 45, 90},   {45, 315, -90},
  };
  for (const Case& c : cases) {
    const float d = deltaAngle(c.current, c.target);
    EXPECT_NEAR(d, c.expected, 1e-3f) << c.current << " -> " << c.target;
    EXPECT_GE(d, -180.0f);
    EXPECT_LE(d, 180.0f);
  }
  // The 360 that Angle can return behaves as 0.
  EXPECT_EQ(deltaAngle(360, 0), 0);
  EXPECT_EQ(deltaAngle(0, 360), 0);
}

TEST(Angles, RepeatAngleWrapsIntoHalfOpenRange) {
  struct Case {
    float in, expected;
  };
  // Negative input wraps upward: -450 + 720 = 270.
  const Case cases[] = {{0, 0},     {90, 90},   {360, 0},  {720, 0},    {450, 90},
                        {-90, 270}, {-360, 0},  {-450, 270}, {359.5f, 359.5f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(repeatAngle(c.in), c.expected, 1e-4f) << c.in;
  }
  // A tiny negative angle rounds to 360 in float; it must still come back below 360.
  const float r = repeatAngle(-1e-6f);
  // Floats just under 360 lie about 3e-5 apart, too coarse to hold 360 - 1e-6.
  EXPECT_GE(r, 0.0f);
  EXPECT_LT(r, 360.0f);
}

}  // namespace
}  // namespace hs
