/*
 * Pins down how much difference the colour and position comparisons tolerate. Rounding noise of
 * about 1e-6 must pass as equal, while one 8-bit colour step, about 0.0039, must not. Rows on both
 * sides of each limit keep it from drifting, and most pairs are also compared swapped, since the
 * result must not depend on argument order.
 */
#include "common/ColorMath.h"

#include <gtest/gtest.h>

namespace hs {
namespace {

struct ColorCase {
  const char* what;
  Color a, b;
  bool equal;
};

TEST(ColorMath, ColorsEqualOnlyForTheSame8BitColour) {
  const Color base = Color::fromBytes(120, 200, 40, 255);
  const float step = 1.0f / 255.0f;
  // 51/255 is 0.2, so the bytes 51, 102, 153, 204 match 0.2 to 0.8. The split row moves red and
  // green by about 0.002 each: less than a full step in either channel, yet still different. The
  // last two rows bracket the limit between 5e-6 and 2e-5.
  const ColorCase cases[] = {
      {"identical", base, base, true},
      {"fromBytes equals c/255 written by hand", Color::fromBytes(51, 102, 153, 204),
       Color(0.2f, 0.4f, 0.6f, 0.8f), true},
      {"1e-6 apart in red", base, Color(base.r + 1e-6f, base.g, base.b, base.a), true},
      {"1e-6 apart in every channel", base,
       Color(base.r - 1e-6f, base.g + 1e-6f, base.b - 1e-6f, base.a - 1e-6f), true},
      {"one 8-bit step in red", base, Color::fromBytes(121, 200, 40, 255), false},
      {"one 8-bit step in green", base, Color::fromBytes(120, 199, 40, 255), false},
      {"one 8-bit step in blue", base, Color::fromBytes(120, 200, 41, 255), false},
      {"one 8-bit step in alpha", base, Color::fromBytes(120, 200, 40, 254), false},
      {"step split over two channels still differs", base,
       Color(base.r + step / 2, base.g + step / 2, base.b, base.a), false},
      {"black vs transparent black", Color(0, 0, 0, 1), Color(0, 0, 0, 0), false},
      {"just inside the threshold (5e-6)", base, Color(base.r, base.g, base.b + 5e-6f, base.a),
       true},
      {"just outside the threshold (2e-5)", base, Color(base.r, base.g, base.b + 2e-5f, base.a),
       false},
  };
  for (const ColorCase& c : cases) {
    EXPECT_EQ(colorsEqual(c.a, c.b), c.equal) << c.what;
    EXPECT_EQ(colorsEqual(c.b, c.a), c.equal) << c.what << " (swapped)";
  }
}

TEST(ColorMath, PositionsEqualBySquaredDistance) {
  struct Case2 {
    const char* what;
    Vec2 a, b;
    bool equal;
  };
  // Squared distances here are 2e-12 for the 1e-6 row, which is equal, and 4e-10 for the 2e-5 row,
  // which is not.
  const Case2 cases2[] = {
      {"same point", {3.5f, -2.0f}, {3.5f, -2.0f}, true},
      {"1e-6 apart on each axis", {0, 0}, {1e-6f, -1e-6f}, true},
      {"2e-5 apart on x", {0, 0}, {2e-5f, 0}, false},
      {"1e-3 apart on y", {1, 1}, {1, 1.001f}, false},
      {"-0 equals +0", {0.0f, -0.0f}, {-0.0f, 0.0f}, true},
  };
  for (const Case2& c : cases2) {
    EXPECT_EQ(positionsEqual(c.a, c.b), c.equal) << c.what;
    EXPECT_EQ(positionsEqual(c.b, c.a), c.equal) << c.what << " (swapped)";
  }

  struct Case3 {
    const char* what;
    Vec3 a, b;
    bool equal;
  };
  // The depth row has identical x and y, so it fails if the Vec3 overload ignores z.
  const Case3 cases3[] = {
      {"same point", {1, 2, 3}, {1, 2, 3}, true},
      {"differ only in depth", {1, 2, 3}, {1, 2, 3.01f}, false},
      {"1e-6 apart on every axis", {1, 2, 3}, {1 + 1e-6f, 2 - 1e-6f, 3 + 1e-6f}, true},
  };
  for (const Case3& c : cases3) {
    EXPECT_EQ(positionsEqual(c.a, c.b), c.equal) << c.what;
  }
}

}  // namespace
}  // namespace hs
