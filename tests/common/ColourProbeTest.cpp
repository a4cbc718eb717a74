#include "common/ColourProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "common/ColorMath.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Image.h"

namespace hs {
namespace {

// Every pixel of the map compared as packed bytes must agree with colorsEqual on the colour
// read back, for colours on, near and between 8-bit values.
TEST(ColourProbe, PackedComparisonAgreesWithColorsEqual) {
  const float step = 1.0f / 255.0f;
  const Color base = Color::fromBytes(120, 200, 40, 255);
  struct Case {
    const char* what;
    Color colour;
    bool matchesSome;  // some pixel of the map below equals it
  };
  const Case cases[] = {
      {"an 8-bit colour", base, true},
      {"1e-6 off in two channels", Color(base.r + 1e-6f, base.g - 1e-6f, base.b, base.a), true},
      {"half a step off: no 8-bit colour equals it", Color(base.r + step / 2, base.g, base.b, base.a),
       false},
      {"2e-5 off: outside colorsEqual's reach", Color(base.r, base.g, base.b + 2e-5f, base.a), false},
      {"transparent black", Color(0, 0, 0, 0), true},
      {"white, alpha a hair above 1", Color(1, 1, 1, 1.0000001f), true},
      {"below 0 is never a byte", Color(-0.01f, 0, 0, 1), false},
  };
  // Each colour's own bytes and every one-step neighbour, channel by channel.
  const int w = 9, h = static_cast<int>(std::size(cases));
  auto map = Image::create(w, h);
  for (int y = 0; y < h; ++y) {
    const Color c = cases[y].colour;
    int bytes[4] = {colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a)};
    for (int x = 0; x < w; ++x) {
      int b[4] = {bytes[0], bytes[1], bytes[2], bytes[3]};
      if (x > 0) b[(x - 1) / 2] += (x % 2) ? 1 : -1;
      for (int& v : b) v = std::clamp(v, 0, 255);
      map->setPixel(x, y, Color::fromBytes(b[0], b[1], b[2], b[3]));
    }
  }
  map->apply();
  for (int y = 0; y < h; ++y) {
    const PixelColour packed(cases[y].colour);
    bool any = false;
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) {
        const bool expected = colorsEqual(map->getPixel(px, py), cases[y].colour);
        EXPECT_EQ(packed.at(*map, px, py), expected) << cases[y].what << " at " << px << ", " << py;
        any = any || expected;
      }
    EXPECT_EQ(any, cases[y].matchesSome) << cases[y].what;
  }
}

TEST(ColourProbe, ReadsOutsideTheMapFollowItsEdgeAndScansStopAtTheFirstChange) {
  const Color ground = Color::fromBytes(10, 180, 90, 255), sky = Color::fromBytes(0, 0, 0, 255);
  auto map = Image::create(4, 10);
  map->fill(sky);
  for (int y = 0; y < 6; ++y) map->setPixel(2, y, ground);  // a column of ground, rows 0-5
  map->apply();
  EXPECT_TRUE(colourAt(*map, {2.9f, -50.0f}, ground)) << "below the map reads row 0";
  EXPECT_FALSE(colourAt(*map, {2.5f, 99.0f}, ground)) << "above the map reads the top row";
  EXPECT_TRUE(colourAt(*map, {2.99f, 5.99f}, ground)) << "fractions truncate toward zero";
  struct Scan {
    int y, step, rows;
    bool match;
    int expected;
  };
  const Scan scans[] = {
      {2, +1, 40, false, 4},   // up out of the ground: row 6 is free
      {2, +1, 3, false, -1},   // not within three rows
      {9, -1, 10, true, 4},    // down onto the ground: row 5
      {9, -1, 4, true, -1},    // too deep
      {-3, +1, 10, false, 9},  // from below the map: rows below 0 read as row 0
  };
  const PixelColour own(ground);
  for (const Scan& s : scans) {
    EXPECT_EQ(scanColumn(*map, 2, s.y, s.step, s.rows, own, s.match), s.expected) << "from row " << s.y;
    EXPECT_EQ(scanColumn(*map, 2, s.y, s.step, s.rows, ground, s.match), s.expected) << "from row " << s.y;
  }
}

}  // namespace
}  // namespace hs
