/*
 * Runs the demo scene through runApp with command-line arguments and checks the picture it writes,
 * pixel by pixel. demoScreenshot looks up the scene's build index, renders five frames to a PNG
 * and loads that; the tests then compare fixed points with exact colours and count the title's
 * pixels. One test expects the button and title in the picture, the other passes --no-ui and
 * expects them gone with the world unchanged. The caller owns the returned surface and frees it.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/scene/BuildList.h"
#include "platform/TestScene.h"

namespace hs::test {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb pixelAt(SDL_Surface* s, int x, int yFromBottom) {
  Uint32 px = 0;
  // SDL stores rows from the top while probes count from the bottom: with a height of 720,
  // yFromBottom 700 is row 19.
  int y = s->h - 1 - yFromBottom;
  std::memcpy(&px, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
              s->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(px, s->format, &r, &g, &b);
  return {r, g, b};
}

// The engine demo: a background, rotated tinted sprites, a UI button and a text, run through
// the game's own command line as `./play --headless --scene K --frames 5 --screenshot F`,
// with `extra` options after those.
SDL_Surface* demoScreenshot(const TempDir& dir, const std::vector<std::string>& extra) {
  BuildList build;
  std::string err;
  EXPECT_TRUE(build.load(std::string(HUESTICK_BUILD_ASSETS) + "/build.json", &err)) << err;
  int demo = -1;
  for (int i = 0; i < build.count(); ++i)
    if (build.path(i) == "scenes/demo.json") demo = i;
  EXPECT_GE(demo, 0);
  std::string shot = (dir.path() / "demo.png").string();
  std::vector<std::string> args{"--headless", "--scene", std::to_string(demo), "--frames", "5",
                                "--screenshot", shot, "--data-dir", (dir.path() / "data").string(),
                                "--assets", HUESTICK_BUILD_ASSETS};
  args.insert(args.end(), extra.begin(), extra.end());
  EXPECT_EQ(runApp(args, ""), 0);
  SDL_Surface* s = IMG_Load(shot.c_str());
  // This check doesn't stop the run, so a failed load returns null; both tests assert on the
  // pointer before reading pixels.
  EXPECT_NE(s, nullptr) << IMG_GetError();
  return s;
}

struct Probe {
  const char* what;
  int x, y;  // from the bottom-left
  Rgb expected;
};
// At 1280x720 a world unit is 72 pixels and world (0, 0) is pixel (640, 360): world (-4.5, -1.5)
// gives 640 - 324 = 316 and 360 - 108 = 252.
const Probe kWorldProbes[] = {
    {"sky of the background", 20, 700, {191, 227, 242}},
    {"hill of the background", 640, 60, {124, 196, 138}},
    {"centre of the red tile (world -6.3, 1)", 186, 432, {232, 80, 91}},
    {"centre of the orange tile (world -4.5, -1.5)", 316, 252, {249, 160, 63}},
    {"centre of the blue tile (world 0.9, 1)", 705, 432, {58, 134, 255}},
};
const Probe kButtonProbe{"button, left of its label", 1030, 80, {255, 183, 3}};

void expectColour(SDL_Surface* s, const Probe& p) {
  Rgb got = pixelAt(s, p.x, p.y);
  EXPECT_EQ(got.r, p.expected.r) << p.what;
  EXPECT_EQ(got.g, p.expected.g) << p.what;
  EXPECT_EQ(got.b, p.expected.b) << p.what;
}

// Counts only pixels of exactly the title's colour, so blended glyph edges don't add to it; hence
// a lower bound in one test and 0 in the other.
int titleInk(SDL_Surface* s) {
  int ink = 0;
  for (int y = 616; y < 696; ++y)
    for (int x = 190; x < 1090; ++x) {
      Rgb c = pixelAt(s, x, y);
      ink += c.r == 29 && c.g == 53 && c.b == 87;
    }
  return ink;
}

TEST(DemoScene, ScreenshotShowsExactColours) {
  TempDir dir;
  SDL_Surface* s = demoScreenshot(dir, {});
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->w, 1280);
  ASSERT_EQ(s->h, 720);
  for (const Probe& p : kWorldProbes) expectColour(s, p);
  expectColour(s, kButtonProbe);
  EXPECT_GT(titleInk(s), 500) << "the title is drawn in its colour";
  SDL_FreeSurface(s);
}

// The menu's level pictures are taken so: what the cameras see, no button or text over it.
TEST(DemoScene, WithoutUiTheScreenshotShowsTheCamerasOnly) {
  TempDir dir;
  SDL_Surface* s = demoScreenshot(dir, {"--no-ui"});
  ASSERT_NE(s, nullptr);
  for (const Probe& p : kWorldProbes) expectColour(s, p);
  Rgb under = pixelAt(s, kButtonProbe.x, kButtonProbe.y);
  EXPECT_FALSE(under.r == 255 && under.g == 183 && under.b == 3) << "the button is left out";
  EXPECT_EQ(titleInk(s), 0) << "the title is left out";
  SDL_FreeSurface(s);
}

}  // namespace
}  // namespace hs::test
