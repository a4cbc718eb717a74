#include "platform/render/GraphicsDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <limits>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Sprite.h"

namespace hs {
namespace {

using Rgba = std::array<int, 4>;

Rgba bytesOf(Color c) { return {colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a)}; }

// Reads the whole current target, rows bottom-up.
struct Pixels {
  int w = 0, h = 0;
  std::vector<std::uint8_t> data;
  Rgba at(int x, int y) const {
    const std::uint8_t* p = &data[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

Pixels readAll(GraphicsDevice& device) {
  Pixels px{device.targetWidth(), device.targetHeight(), {}};
  px.data.resize(static_cast<size_t>(px.w) * px.h * 4);
  EXPECT_TRUE(device.readPixels({0, 0, px.w, px.h}, px.data.data()));
  return px;
}

// A PNG file's pixels, its rows as the file holds them (top row first); none, with a test
// failure, if it cannot be read.
Pixels readPng(const std::string& path) {
  Pixels px;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  if (!rgba) {
    ADD_FAILURE() << "cannot read " << path << ": " << IMG_GetError();
    return px;
  }
  px.w = rgba->w;
  px.h = rgba->h;
  px.data.resize(static_cast<size_t>(px.w) * px.h * 4);
  for (int row = 0; row < px.h; ++row)
    std::memcpy(&px.data[static_cast<size_t>(row) * px.w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch,
                static_cast<size_t>(px.w) * 4);
  SDL_FreeSurface(rgba);
  return px;
}

// Writes `text` as file `name` in the test's temporary folder; returns its path.
std::string writeTemp(const std::string& name, const std::string& text) {
  const std::string path = testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

// Draws `rect` as two triangles with the given UVs (bottom-left, bottom-right, top-right,
// top-left), as a sprite drawer would.
void drawQuad(GraphicsDevice& device, const Texture* texture, PixelRect rect, Color tint,
              BlendMode mode, const Vec2* uvs = nullptr) {
  static const Vec2 kFull[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  if (!uvs) uvs = kFull;
  const float x0 = static_cast<float>(rect.x), y0 = static_cast<float>(rect.y);
  const float x1 = x0 + rect.w, y1 = y0 + rect.h;
  GraphicsDevice::Vertex v[4] = {{{x0, y0}, uvs[0], tint}, {{x1, y0}, uvs[1], tint},
                                 {{x1, y1}, uvs[2], tint}, {{x0, y1}, uvs[3], tint}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  device.drawTriangles(texture, v, 4, indices, 6, mode);
}

// Scene colours are written as bytes; every one must come back as the same byte.
TEST(ColorByteTest, RoundTripsEveryByteAndClamps) {
  for (int b = 0; b < 256; ++b) EXPECT_EQ(colorByte(Color::fromBytes(b, 0, 0).r), b);
  EXPECT_EQ(colorByte(0.5f), 128);
  EXPECT_EQ(colorByte(-0.3f), 0);
  EXPECT_EQ(colorByte(1.7f), 255);
}

class GraphicsDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    device = GraphicsDevice::createHeadless(64, 48, &error);
    ASSERT_TRUE(device) << error;
    const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
    whiteTexture = device->createTexture(4, 4, white.data());
    ASSERT_TRUE(whiteTexture);
  }

  std::unique_ptr<RenderTarget> makeTarget(int w, int h) {
    std::string error;
    auto target = RenderTarget::create(*device, w, h, 24, &error);
    EXPECT_TRUE(target) << error;
    return target;
  }

  std::unique_ptr<GraphicsDevice> device;
  std::shared_ptr<Texture> whiteTexture;
};

// The map capture path end to end: a terrain colour drawn into a render target must read
// back, through an Image, as the very colour the scene data named.
TEST_F(GraphicsDeviceTest, TintedQuadReadsBackExactColourInsideAndClearColourOutside) {
  struct Case {
    Color tint;
    Color clear;
    bool textured;
  };
  const Case cases[] = {
      {Color::fromBytes(200, 30, 90), Color::fromBytes(10, 20, 30), true},
      {Color::fromBytes(1, 254, 128), Color::fromBytes(0, 0, 0, 0), true},
      {Color(0.5f, 0.25f, 1.0f), Color::fromBytes(255, 255, 255, 17), true},
      {Color::fromBytes(77, 144, 233), Color::fromBytes(10, 20, 30), false},
  };
  auto target = makeTarget(32, 32);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->depthBits(), 24);
  auto image = Image::create(32, 32);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tint " << c.tint.r << "," << c.tint.g << ","
                                    << c.tint.b << " textured " << c.textured);
    device->setTarget(target.get());
    device->clear(c.clear);
    drawQuad(*device, c.textured ? whiteTexture.get() : nullptr, {8, 8, 16, 16}, c.tint,
             BlendMode::Blend);
    Pixels px = readAll(*device);
    for (auto [x, y] : {std::pair{8, 8}, {23, 23}, {8, 23}, {16, 12}})
      EXPECT_EQ(px.at(x, y), bytesOf(c.tint)) << x << "," << y;
    for (auto [x, y] : {std::pair{7, 8}, {24, 23}, {8, 7}, {23, 24}, {0, 0}, {31, 31}})
      EXPECT_EQ(px.at(x, y), bytesOf(c.clear)) << x << "," << y;

    ASSERT_TRUE(image->readPixels(*device, {0, 0, 32, 32}, 0, 0));
    image->apply();
    const Color expectedTint = Color::fromBytes(colorByte(c.tint.r), colorByte(c.tint.g),
                                                colorByte(c.tint.b), colorByte(c.tint.a));
    EXPECT_EQ(image->getPixel(12, 12), expectedTint);
    EXPECT_EQ(image->getPixel(2, 30), Color::fromBytes(colorByte(c.clear.r), colorByte(c.clear.g),
                                                       colorByte(c.clear.b), colorByte(c.clear.a)));
  }
}

// Upright quads are copied rather than filled on the software renderer. Every texel must
// land where it belongs (8 pixels a texel here), also when the quad reaches off the target
// (the copy is cut to what shows first) and when mirrored; opaque texels replace, translucent
// ones blend, and an evenly tinted opaque picture keeps its exact colour.
TEST_F(GraphicsDeviceTest, UprightQuadsLandTexelForTexel) {
  // Four columns: red, green, blue, and white at half alpha; two rows alike.
  const std::uint8_t cols[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
  std::vector<std::uint8_t> rgba;
  for (int row = 0; row < 2; ++row)
    for (const auto& c : cols) rgba.insert(rgba.end(), c, c + 4);
  auto texture = device->createTexture(4, 2, rgba.data());
  ASSERT_TRUE(texture);
  EXPECT_FALSE(texture->opaque());
  EXPECT_TRUE(whiteTexture->opaque());
  const Rgba clear{26, 51, 77, 255};
  const Color tint(1, 0.5f, 1, 1);
  // What texel column k looks like once drawn over the clear colour.
  auto expected = [&](int k) {
    const std::uint8_t* t = cols[k];
    const float a = t[3] / 255.0f;
    const float tinted[3] = {t[0] * tint.r, t[1] * tint.g, t[2] * tint.b};
    Rgba out{};
    for (int ch = 0; ch < 3; ++ch) out[ch] = static_cast<int>(std::lround(tinted[ch] * a + clear[ch] * (1 - a)));
    out[3] = 255;
    return out;
  };
  struct Case {
    const char* what;
    float left, bottom;  // of a 32 x 16 pixel quad (4 x 2 texels)
    bool mirrored;
  } cases[] = {
      {"inside", 0, 0, false},
      {"off the left and bottom edges", -12, -6, false},
      {"off the right edge", 40, 20, false},
      {"mirrored", 8, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    device->clear(Color::fromBytes(26, 51, 77));
    const float l = c.left, r = c.left + 32, b = c.bottom, t = c.bottom + 16;
    const float u0 = c.mirrored ? 1.0f : 0.0f, u1 = 1 - u0;
    GraphicsDevice::Vertex v[4] = {{{l, b}, {u0, 0}, tint}, {{r, b}, {u1, 0}, tint},
                                   {{r, t}, {u1, 1}, tint}, {{l, t}, {u0, 1}, tint}};
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    device->drawTriangles(texture.get(), v, 4, quad, 6, BlendMode::Blend);
    Pixels px = readAll(*device);
    for (int k = 0; k < 4; ++k) {
      // The texel's middle pixel on screen, one row into the quad's visible part.
      const int x = static_cast<int>(l) + 8 * k + 4, y = std::max(0, static_cast<int>(b)) + 1;
      if (x < 0 || x >= px.w || y >= px.h) continue;
      const Rgba want = expected(c.mirrored ? 3 - k : k);
      for (int ch = 0; ch < 3; ++ch)
        EXPECT_NEAR(px.at(x, y)[ch], want[ch], 17) << "texel " << k << " at " << x << "," << y;
    }
    // Just outside the quad the target is untouched.
    if (l - 1 >= 0) EXPECT_EQ(px.at(static_cast<int>(l) - 1, std::max(0, static_cast<int>(b)) + 1), clear);
    if (t + 1 < px.h) EXPECT_EQ(px.at(std::max(0, static_cast<int>(l) + 4), static_cast<int>(t) + 1), clear);
  }
  // An opaque white picture tinted evenly: the exact tint, as the map capture needs.
  device->clear(Color::fromBytes(26, 51, 77));
  const Color terrain = Color::fromBytes(255, 107, 107);
  drawQuad(*device, whiteTexture.get(), {-20, 4, 50, 30}, terrain, BlendMode::Blend);
  Pixels px = readAll(*device);
  for (auto [x, y] : {std::pair{0, 4}, {29, 33}, {15, 20}}) EXPECT_EQ(px.at(x, y), bytesOf(terrain)) << x << "," << y;
  EXPECT_EQ(px.at(30, 20), clear);
}

TEST_F(GraphicsDeviceTest, BlendModesCombineWithTheTarget) {
  struct Case {
    BlendMode mode;
    Rgba expected;
  };
  // Target (100, 100, 100, 255), source (200, 50, 0, 128).
  const Case cases[] = {
      {BlendMode::None, {200, 50, 0, 128}},
      {BlendMode::Blend, {150, 75, 50, 255}},
      {BlendMode::Add, {200, 125, 100, 255}},
  };
  auto target = makeTarget(8, 8);
  ASSERT_TRUE(target);
  for (const Case& c : cases) {
    for (const Texture* texture : {static_cast<const Texture*>(nullptr), static_cast<const Texture*>(whiteTexture.get())}) {
      SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " textured "
                                      << (texture != nullptr));
      device->setTarget(target.get());
      device->clear(Color::fromBytes(100, 100, 100));
      drawQuad(*device, texture, {0, 0, 8, 8}, Color::fromBytes(200, 50, 0, 128), c.mode);
      Rgba got = readAll(*device).at(4, 4);
      // SDL's software fill of an untextured triangle loses up to 2 in blended alpha.
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 2) << "channel " << i;
    }
  }
}

// y up everywhere: positions, generated texture rows, sprite rects and UVs, and a render
// target drawn back onto the screen.
TEST_F(GraphicsDeviceTest, BottomLeftOriginHoldsThroughTexturesTargetsAndScreen) {
  const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, grey{40, 40, 40, 255};
  // 4 x 8: rows 0-3 (bottom) red, rows 4-7 blue.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) {
      const Rgba& c = y < 4 ? red : blue;
      rgba.insert(rgba.end(), c.begin(), c.end());
    }
  auto texture = device->createTexture(4, 8, rgba.data());
  ASSERT_TRUE(texture);
  auto topHalf = Sprite::create(texture, {0, 4, 4, 4}, {0.5f, 0.5f}, 4);
  ASSERT_TRUE(topHalf);
  Vec2 uvs[4];
  topHalf->quadUVs(uvs);

  auto target = makeTarget(32, 32);
  ASSERT_TRUE(target);
  device->setTarget(target.get());
  device->clear(Color::fromBytes(40, 40, 40));
  drawQuad(*device, texture.get(), {0, 0, 4, 8}, Color(), BlendMode::Blend);   // whole texture
  drawQuad(*device, texture.get(), {16, 0, 8, 8}, Color(), BlendMode::Blend, uvs);  // top half
  Pixels px = readAll(*device);
  EXPECT_EQ(px.at(1, 1), red);
  EXPECT_EQ(px.at(1, 6), blue);
  EXPECT_EQ(px.at(20, 1), blue);
  EXPECT_EQ(px.at(20, 6), blue);
  EXPECT_EQ(px.at(1, 20), grey);

  // A small read at the bottom sees the quad; one at the top does not.
  std::uint8_t corner[4 * 4 * 4];
  ASSERT_TRUE(device->readPixels({0, 0, 4, 4}, corner));
  EXPECT_EQ((Rgba{corner[0], corner[1], corner[2], corner[3]}), red);
  ASSERT_TRUE(device->readPixels({0, 28, 4, 4}, corner));
  EXPECT_EQ((Rgba{corner[0], corner[1], corner[2], corner[3]}), grey);
  EXPECT_FALSE(device->readPixels({30, 0, 4, 4}, corner)) << "rect leaves the target";

  device->setTarget(nullptr);
  device->clear(Color::fromBytes(0, 0, 0));
  drawQuad(*device, target->texture().get(), {0, 0, 32, 32}, Color(), BlendMode::None);
  px = readAll(*device);
  ASSERT_EQ(px.h, 48);
  EXPECT_EQ(px.at(1, 1), red);
  EXPECT_EQ(px.at(1, 6), blue);
  EXPECT_EQ(px.at(1, 20), grey);
  EXPECT_EQ(px.at(1, 40), (Rgba{0, 0, 0, 255}));
}

TEST_F(GraphicsDeviceTest, ScreenshotHoldsThePresentedFrame) {
  const std::string path = testing::TempDir() + "hs_screenshot.png";
  std::remove(path.c_str());
  std::string error;
  EXPECT_FALSE(device->saveScreenshot(path, &error));
  EXPECT_NE(error.find(path), std::string::npos) << error;

  device->clear(Color::fromBytes(0, 80, 160));
  drawQuad(*device, nullptr, {0, 0, 4, 4}, Color::fromBytes(250, 5, 5), BlendMode::Blend);
  device->present(true);
  device->clear(Color::fromBytes(9, 9, 9));  // the next frame must not leak into the file
  ASSERT_TRUE(device->saveScreenshot(path, &error)) << error;

  const Pixels png = readPng(path);
  EXPECT_EQ(png.w, 64);
  EXPECT_EQ(png.h, 48);
  ASSERT_FALSE(png.data.empty());
  // PNG rows run top-down, so the bottom-left quad is at the last rows.
  EXPECT_EQ(png.at(1, 47), (Rgba{250, 5, 5, 255}));
  EXPECT_EQ(png.at(1, 0), (Rgba{0, 80, 160, 255}));
  EXPECT_EQ(png.at(40, 46), (Rgba{0, 80, 160, 255}));
  std::remove(path.c_str());
}

TEST_F(GraphicsDeviceTest, SvgLoadsAtTheAskedScaleAndIsCached) {
  const std::string path = writeTemp(
      "hs_box.svg",
      "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
      "<rect x='0' y='0' width='20' height='10' fill='#ff0000'/></svg>");
  std::string error;
  auto natural = device->loadTexture(path, 1.0f, &error);
  ASSERT_TRUE(natural) << error;
  EXPECT_EQ(natural->width(), 20);
  EXPECT_EQ(natural->height(), 10);
  EXPECT_EQ(natural->path(), path);
  auto scaled = device->loadTexture(path, 2.5f, &error);
  ASSERT_TRUE(scaled) << error;
  EXPECT_EQ(scaled->width(), 50);
  EXPECT_EQ(scaled->height(), 25);
  EXPECT_EQ(device->loadTexture(path, 2.5f, &error), scaled);
  EXPECT_NE(natural, scaled);

  auto target = makeTarget(8, 8);
  device->setTarget(target.get());
  device->clear(Color(0, 0, 0, 0));
  drawQuad(*device, scaled.get(), {0, 0, 8, 8}, Color(), BlendMode::Blend);
  EXPECT_EQ(readAll(*device).at(4, 4), (Rgba{255, 0, 0, 255}));
  std::remove(path.c_str());
}

// The size an SVG's header states is read without rasterising it; what it cannot say plainly
// in whole pixels is left to the rasteriser. Every shipped picture agrees with the rasteriser.
TEST_F(GraphicsDeviceTest, SvgNaturalSizeComesFromItsHeader) {
  struct Case {
    const char* header;
    bool read;
    int w, h;
  } cases[] = {
      {"<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>", true, 20, 10},
      {"<?xml version='1.0'?>\n<svg\n width=\"64px\"\theight=\"32\" viewBox=\"0 0 8 4\">", true, 64, 32},
      {"<svg viewBox='0,0,30,12'>", true, 30, 12},
      {"<svg width='2cm' height='1cm'>", false, 0, 0},
      {"<svg width='50%' height='10'>", false, 0, 0},
      {"<svg width='10.5' height='10'>", false, 0, 0},
      {"<svg width='10'>", false, 0, 0},
      {"<svg>", false, 0, 0},
      {"not a picture", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    const std::string text = std::string(c.header) + "<rect width='1' height='1'/></svg>";
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    int w = 0, h = 0;
    EXPECT_EQ(GraphicsDevice::svgNaturalSize(rw, &w, &h), c.read);
    if (c.read) EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.w, c.h));
    EXPECT_EQ(SDL_RWtell(rw), 0);
    SDL_RWclose(rw);
  }
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(HUESTICK_BUILD_ASSETS)) {
    if (entry.path().extension() != ".svg") continue;
    SCOPED_TRACE(entry.path().string());
    SDL_RWops* rw = SDL_RWFromFile(entry.path().string().c_str(), "rb");
    ASSERT_TRUE(rw);
    int w = 0, h = 0;
    if (GraphicsDevice::svgNaturalSize(rw, &w, &h)) {
      SDL_Surface* natural = IMG_LoadSVG_RW(rw);
      ASSERT_TRUE(natural);
      EXPECT_EQ(std::make_pair(w, h), std::make_pair(natural->w, natural->h));
      SDL_FreeSurface(natural);
      ++checked;
    }
    SDL_RWclose(rw);
  }
  EXPECT_GT(checked, 0);
}

// A picture drawn upright on the screen at one scaled size frame after frame is copied from a
// copy made at that size; it shows what the per-draw scaling showed. Into a render target the
// per-draw scaling stays, so what a target holds never depends on earlier draws.
TEST_F(GraphicsDeviceTest, SteadyScaledDrawsOnTheScreenShowTheSamePicture) {
  // 8 x 8 texels: bottom half red, top half blue, drawn 4x at half opacity.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t px[4] = {static_cast<std::uint8_t>(y < 4 ? 255 : 0), 0,
                                  static_cast<std::uint8_t>(y < 4 ? 0 : 255), 255};
      rgba.insert(rgba.end(), px, px + 4);
    }
  auto texture = device->createTexture(8, 8, rgba.data());
  ASSERT_TRUE(texture);
  auto frame = [&] {
    device->clear(Color::fromBytes(0, 255, 0));
    drawQuad(*device, texture.get(), {10, 6, 32, 32}, Color(1, 1, 1, 0.5f), BlendMode::Blend);
    return readAll(*device);
  };
  std::vector<Pixels> frames;
  for (int i = 0; i < 4; ++i) frames.push_back(frame());
  for (std::size_t i = 1; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    for (auto [x, y] : {std::pair{26, 12}, {26, 34}, {11, 7}, {41, 37}})
      for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(frames[i].at(x, y)[ch], frames[0].at(x, y)[ch], 3) << x << "," << y;
    EXPECT_EQ(frames[i].at(9, 20), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(frames[i].at(43, 20), (Rgba{0, 255, 0, 255}));
  }
  EXPECT_EQ(frames[2].data, frames[3].data) << "a steady size draws the same every frame";
}

// A picture drawn on the screen within half a pixel of its own size (as a picture rasterised at
// the size it shows is) lands texel for texel, even cut at the screen's edge: never scaled.
TEST_F(GraphicsDeviceTest, PicturesWithinHalfAPixelOfTheirSizeLandTexelForTexel) {
  std::vector<std::uint8_t> stripes;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 80; ++x) {
      const std::uint8_t v = x % 2 ? 255 : 0;
      const std::uint8_t px[4] = {v, v, v, 255};
      stripes.insert(stripes.end(), px, px + 4);
    }
  auto texture = device->createTexture(80, 8, stripes.data());
  ASSERT_TRUE(texture);
  for (float x : {-7.3f, 3.0f, -20.6f}) {
    device->clear(Color(1, 0, 0, 1));
    const Color white;
    GraphicsDevice::Vertex v[4] = {{{x, 10}, {0, 0}, white}, {{x + 79.6f, 10}, {1, 0}, white},
                                   {{x + 79.6f, 18}, {1, 1}, white}, {{x, 18}, {0, 1}, white}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    device->drawTriangles(texture.get(), v, 4, indices, 6, BlendMode::Blend);
    const Pixels px = readAll(*device);
    // Inside the picture, a pixel clear of its ends either way.
    for (int i = std::max(0, static_cast<int>(x) + 1); i < std::min(px.w, static_cast<int>(x) + 79); ++i) {
      const Rgba got = px.at(i, 14);
      EXPECT_TRUE(got == (Rgba{0, 0, 0, 255}) || got == (Rgba{255, 255, 255, 255}))
          << "at " << x << ": pixel " << i << " is " << got[0];
    }
  }
}

// On the headless screen the device blends a steady copy itself: partly off any edge it shows
// what SDL's own blending of the first draw showed, and leaves every other pixel alone.
TEST_F(GraphicsDeviceTest, SteadyBlendsOnTheHeadlessScreenMatchSdlsAtEveryEdge) {
  // 24 x 24 texels of varied colour and alpha, drawn at their size faded: the steady copy has
  // the fade baked in, the first draw is SDL's own faded blend.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const std::uint8_t px[4] = {static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10), 200,
                                  static_cast<std::uint8_t>(x == 0 ? 0 : 15 + 10 * y)};
      rgba.insert(rgba.end(), px, px + 4);
    }
  const PixelRect places[] = {{10, 10, 24, 24}, {-13, 5, 24, 24}, {50, 30, 24, 24}, {20, -9, 24, 24}, {-30, -30, 24, 24}};
  for (const PixelRect& at : places) {
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
    auto texture = device->createTexture(24, 24, rgba.data());
    auto frame = [&] {
      device->clear(Color::fromBytes(30, 90, 150));
      drawQuad(*device, texture.get(), at, Color(1, 1, 1, 0.8f), BlendMode::Blend);
      return readAll(*device);
    };
    const Pixels first = frame();  // SDL fades and blends this one
    frame();
    const Pixels steady = frame();
    for (int y = 0; y < first.h; ++y)
      for (int x = 0; x < first.w; ++x) {
        const bool inside = x >= at.x && x < at.x + at.w && y >= at.y && y < at.y + at.h;
        if (!inside) ASSERT_EQ(steady.at(x, y), (Rgba{30, 90, 150, 255})) << x << "," << y;
        for (int ch = 0; ch < 3; ++ch) ASSERT_NEAR(steady.at(x, y)[ch], first.at(x, y)[ch], 3) << x << "," << y;
      }
  }
}

// A picture of one colour (a fade's cover) stretched over the screen is drawn as a filled
// rectangle: the same pixels SDL's own scaled, tinted copy gives in a render target.
TEST_F(GraphicsDeviceTest, OneColourPicturesFillWhatTheirCopyWouldCover) {
  const std::string path = writeTemp(
      "hs_cover.svg",
      "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width='16' height='16' "
      "fill='#204060'/></svg>");
  std::string error;
  auto cover = device->loadTexture(path, 1.0f, &error);
  ASSERT_TRUE(cover) << error;
  struct Case {
    PixelRect rect;
    Color tint;
  } cases[] = {
      {{-20, -20, 120, 100}, Color(1, 1, 1, 1)},        // over the whole screen, opaque
      {{5, 7, 40, 30}, Color(1, 1, 1, 0.35f)},          // fading
      {{10, 3, 33, 20}, Color(0.5f, 1, 0.25f, 0.8f)},   // tinted and faded
  };
  auto target = makeTarget(64, 48);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rect.x) + "," + std::to_string(c.rect.y));
    device->clear(Color::fromBytes(200, 100, 50));
    drawQuad(*device, cover.get(), c.rect, c.tint, BlendMode::Blend);
    const Pixels screen = readAll(*device);
    device->setTarget(target.get());
    device->clear(Color::fromBytes(200, 100, 50));
    drawQuad(*device, cover.get(), c.rect, c.tint, BlendMode::Blend);
    const Pixels sdl = readAll(*device);
    device->setTarget(nullptr);
    for (int y = 0; y < screen.h; ++y)
      for (int x = 0; x < screen.w; ++x)
        for (int ch = 0; ch < 3; ++ch) ASSERT_NEAR(screen.at(x, y)[ch], sdl.at(x, y)[ch], 1) << x << "," << y;
  }
  std::remove(path.c_str());
}

// A picture drawn upright with a steady tint gets a copy with the tint baked in; two tints in
// turn (a row of buttons, one of them pressed) must each keep showing their own colour.
TEST_F(GraphicsDeviceTest, SteadyTintsShowTheirOwnColourWhateverWasDrawnBefore) {
  std::vector<std::uint8_t> rgba(16 * 16 * 4, 255);
  auto texture = device->createTexture(16, 16, rgba.data());  // opaque white
  ASSERT_TRUE(texture);
  struct Draw {
    PixelRect rect;
    Color tint;
  };
  const Draw draws[] = {
      {{2, 2, 16, 16}, Color(1, 1, 1, 0.5f)},        // at its size, half faded
      {{20, 2, 16, 16}, Color::fromBytes(200, 40, 90)},  // at its size, tinted
      {{2, 20, 32, 24}, Color(0.2f, 0.4f, 1, 0.07f)},  // scaled and nearly invisible
  };
  auto frame = [&](bool all) {
    device->clear(Color::fromBytes(0, 0, 0));
    for (const Draw& d : draws) {
      drawQuad(*device, texture.get(), d.rect, d.tint, BlendMode::Blend);
      if (!all) break;
    }
    return readAll(*device);
  };
  // The reference: each tint drawn alone for the first time, by SDL's own tinted copy.
  std::vector<Rgba> expected;
  for (const Draw& d : draws) {
    device->clear(Color::fromBytes(0, 0, 0));
    auto fresh = device->createTexture(16, 16, rgba.data());
    drawQuad(*device, fresh.get(), d.rect, d.tint, BlendMode::Blend);
    expected.push_back(readAll(*device).at(d.rect.x + d.rect.w / 2, d.rect.y + d.rect.h / 2));
  }
  for (int i = 0; i < 30; ++i) {
    const Pixels px = frame(i % 5 != 4);  // now and then the first one alone
    for (std::size_t k = 0; k < std::size(draws); ++k) {
      const Draw& d = draws[k];
      if (i % 5 == 4 && k > 0) continue;
      const Rgba got = px.at(d.rect.x + d.rect.w / 2, d.rect.y + d.rect.h / 2);
      for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(got[ch], expected[k][ch], 1) << "frame " << i << ", draw " << k;
      EXPECT_EQ(px.at(d.rect.x + d.rect.w, d.rect.y), (Rgba{0, 0, 0, 255})) << "nothing beyond its edge";
    }
  }
}

// How many target pixels one texel covers along the most stretched direction of a triangle:
// what a draw needs an SVG rasterised at.
TEST(PixelsPerTexel, IsTheLargestStretchOfTheTrianglesMapping) {
  using V = GraphicsDevice::Vertex;
  const Color white;
  auto tri = [&](Vec2 a, Vec2 b, Vec2 c, Vec2 ua = {0, 0}, Vec2 ub = {1, 0}, Vec2 uc = {0, 1}) {
    return std::array<V, 3>{V{a, ua, white}, V{b, ub, white}, V{c, uc, white}};
  };
  const float c30 = std::cos(0.5235988f), s30 = std::sin(0.5235988f);
  struct Case {
    const char* what;
    std::array<V, 3> t;
    float expected;
  } cases[] = {
      {"upright at half size", tri({0, 0}, {100, 0}, {0, 50}), 0.5f},
      {"upright at twice the size", tri({10, 10}, {410, 10}, {10, 210}), 2},
      {"turned 30 degrees at half size", tri({0, 0}, {100 * c30, 100 * s30}, {-50 * s30, 50 * c30}), 0.5f},
      {"mirrored", tri({100, 0}, {0, 0}, {100, 50}), 0.5f},
      {"squashed: the longer side counts", tri({0, 0}, {100, 0}, {0, 25}), 0.5f},
      {"a part of the texture shown large", tri({0, 0}, {100, 0}, {0, 50}, {0, 0}, {0.25f, 0}, {0, 0.25f}), 2},
      {"no texture area", tri({0, 0}, {100, 0}, {0, 50}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}), 1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(GraphicsDevice::pixelsPerTexel(c.t[0], c.t[1], c.t[2], 200, 100), c.expected, 1e-3f) << c.what;
}

// An SVG drawn on the screen is rasterised at the size it shows (never below a quarter of its
// full size, grown again when a draw needs more); into a render target it always gets its full
// size, so a target holds the same pixels whatever the screen drew before.
TEST_F(GraphicsDeviceTest, SvgsAreRasterisedAtTheSizeTheScreenShowsThem) {
  // A long thin opaque plank with a round blob on it: 1120 x 90 at scale 2.
  const std::string path = writeTemp(
      "hs_plank.svg",
      "<svg xmlns='http://www.w3.org/2000/svg' width='560' height='45' viewBox='0 0 560 45'>"
      "<rect width='560' height='45' fill='#3050a0'/><circle cx='280' cy='22' r='18' fill='#f0c020'/></svg>");
  std::string error;
  auto plank = device->loadTexture(path, 2.0f, &error);
  ASSERT_TRUE(plank) << error;
  EXPECT_EQ(std::make_pair(plank->width(), plank->height()), std::make_pair(1120, 90));

  // 683 x 55 px: its height needs 55/90 of its full size, so 684 x 55 pixels, a shape one
  // scale for both sides cannot fill exactly (it would leave a partly covered column).
  const PixelRect shown{-310, -10, 683, 55};
  device->clear(Color(0, 0, 0, 1));
  // Wholly off the screen at its full size: not rasterised at all, so not at that size.
  drawQuad(*device, plank.get(), {2000, 0, 1120, 90}, Color(), BlendMode::Blend);
  drawQuad(*device, plank.get(), shown, Color(), BlendMode::Blend);
  EXPECT_EQ(std::make_pair(plank->rasterWidth(), plank->rasterHeight()), std::make_pair(684, 55));
  EXPECT_TRUE(plank->opaque()) << "the smaller raster fills every pixel up to its edges";
  const Pixels screen = readAll(*device);
  EXPECT_EQ(screen.at(31, 17), (Rgba{0xf0, 0xc0, 0x20, 255})) << "the blob in the middle";
  for (int x : {0, 20, 63}) EXPECT_EQ(screen.at(x, 44), (Rgba{0x30, 0x50, 0xa0, 255})) << "its top row, " << x;

  struct Step {
    const char* what;
    PixelRect rect;
    int rasterW;  // after the draw
    bool newPixels;
  } steps[] = {
      {"smaller draws keep the raster", {0, 0, 56, 5}, 684, false},
      {"a little larger still fits", {0, 0, 700, 56}, 684, false},
      {"notably larger grows it, with room ahead", {0, 0, 896, 72}, 1120, true},
  };
  for (const Step& s : steps) {
    const std::uint32_t before = plank->version();
    drawQuad(*device, plank.get(), s.rect, Color(), BlendMode::Blend);
    EXPECT_EQ(plank->rasterWidth(), s.rasterW) << s.what;
    EXPECT_EQ(plank->version() != before, s.newPixels) << s.what;
  }

  // Into a render target: its full size, whatever the screen asked for first.
  auto shownThenTarget = [&](bool screenFirst) {
    device->clearTextureCache();
    auto fresh = device->loadTexture(path, 2.0f, &error);
    EXPECT_TRUE(fresh) << error;
    if (screenFirst) drawQuad(*device, fresh.get(), {0, 0, 300, 24}, Color(), BlendMode::Blend);
    EXPECT_EQ(fresh->rasterWidth(), screenFirst ? 300 : 1120);
    auto target = makeTarget(64, 48);
    device->setTarget(target.get());
    device->clear(Color(0, 0, 0, 0));
    drawQuad(*device, fresh.get(), {-500, 3, 1120, 90}, Color(), BlendMode::Blend);
    EXPECT_EQ(fresh->rasterWidth(), 1120);
    Pixels px = readAll(*device);
    device->setTarget(nullptr);
    return px.data;
  };
  EXPECT_EQ(shownThenTarget(true), shownThenTarget(false));
  std::remove(path.c_str());
}

// A target read back after each render can let go of its pixels in between; the next render
// into it starts from transparent black again, at the same size.
TEST_F(GraphicsDeviceTest, ATargetThatDroppedItsPixelsGetsThemBackClearedWhenDrawnInto) {
  auto target = makeTarget(16, 12);
  device->setTarget(target.get());
  device->clear(Color(1, 0, 0, 1));
  device->setTarget(nullptr);
  target->dropPixels();
  EXPECT_FALSE(target->hasPixels());
  EXPECT_EQ(target->texture()->sdl(), nullptr);
  EXPECT_EQ(std::make_pair(target->width(), target->height()), std::make_pair(16, 12));
  target->dropPixels();  // twice is once

  device->setTarget(target.get());
  EXPECT_TRUE(target->hasPixels());
  EXPECT_EQ(std::make_pair(device->targetWidth(), device->targetHeight()), std::make_pair(16, 12));
  EXPECT_EQ(readAll(*device).at(8, 6), (Rgba{0, 0, 0, 0}));
  drawQuad(*device, whiteTexture.get(), {2, 2, 4, 4}, Color(0, 0, 1, 1), BlendMode::None);
  const Pixels px = readAll(*device);
  EXPECT_EQ(px.at(3, 3), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(px.at(10, 3), (Rgba{0, 0, 0, 0}));
  device->setTarget(nullptr);
  // Drawn elsewhere as a picture it shows what it holds again.
  device->clear(Color(0, 0, 0, 1));
  drawQuad(*device, target->texture().get(), {0, 0, 16, 12}, Color(), BlendMode::None);
  EXPECT_EQ(readAll(*device).at(3, 3), (Rgba{0, 0, 255, 255}));
}

// A target without pixels takes those of a lending target of its size (a cache its owner can
// draw again) rather than making more, and starts from transparent black all the same; a
// lender of another size, or one that needs pixels itself, is left alone.
TEST_F(GraphicsDeviceTest, ATargetInNeedTakesTheLendingPixelsOfItsSizeAndClearsThem) {
  auto fill = [&](RenderTarget& t, Color c) {
    device->setTarget(&t);
    device->clear(c);
    device->setTarget(nullptr);
  };
  auto lender = makeTarget(16, 12), otherSize = makeTarget(8, 8), needy = makeTarget(16, 12);
  lender->lendPixels(*device);
  otherSize->lendPixels(*device);
  fill(*lender, Color(1, 0, 0, 1));
  fill(*otherSize, Color(0, 1, 0, 1));
  needy->dropPixels();

  device->setTarget(needy.get());
  EXPECT_TRUE(needy->hasPixels());
  EXPECT_FALSE(lender->hasPixels()) << "its pixels went to the target in need";
  EXPECT_TRUE(otherSize->hasPixels());
  EXPECT_EQ(readAll(*device).at(8, 6), (Rgba{0, 0, 0, 0})) << "not the lender's red";
  device->setTarget(nullptr);

  // The lender, drawn into again, makes its own pixels; it takes none from another lender.
  auto second = makeTarget(16, 12);
  second->lendPixels(*device);
  fill(*second, Color(0, 0, 1, 1));
  device->setTarget(lender.get());
  EXPECT_TRUE(lender->hasPixels());
  EXPECT_TRUE(second->hasPixels());
  EXPECT_EQ(readAll(*device).at(8, 6), (Rgba{0, 0, 0, 0}));
  device->setTarget(nullptr);
  EXPECT_TRUE(needy->hasPixels());
}

// On the headless screen the presented frame is saved from the screen's own pixels; the file
// is the frame, saving twice gives it twice, and the screen still holds it afterwards.
TEST_F(GraphicsDeviceTest, AScreenshotSavedTwiceFromTheScreenLeavesTheFrameInPlace) {
  const std::string a = testing::TempDir() + "hs_shot_a.png", b = testing::TempDir() + "hs_shot_b.png";
  device->clear(Color::fromBytes(10, 120, 230));
  drawQuad(*device, nullptr, {3, 5, 7, 4}, Color::fromBytes(250, 40, 5), BlendMode::None);
  const Pixels shown = readAll(*device);
  device->present(true);
  std::string error;
  ASSERT_TRUE(device->saveScreenshot(a, &error)) << error;
  ASSERT_TRUE(device->saveScreenshot(b, &error)) << error;
  EXPECT_EQ(readAll(*device).data, shown.data) << "the screen is as it was";
  for (const std::string& path : {a, b}) {
    const Pixels png = readPng(path);
    ASSERT_EQ(std::make_pair(png.w, png.h), std::make_pair(shown.w, shown.h)) << path;
    for (int y = 0; y < png.h; ++y)
      for (int x = 0; x < png.w; ++x)
        ASSERT_EQ(png.at(x, y), shown.at(x, png.h - 1 - y)) << path << " at " << x << ", " << y;
    std::remove(path.c_str());
  }
}

TEST_F(GraphicsDeviceTest, MissingFilesGiveAnErrorNamingTheFile) {
  for (const char* file : {"/no/such/dir/ghost.png", "/no/such/dir/ghost.svg"}) {
    std::string error;
    EXPECT_FALSE(device->loadTexture(file, 1.0f, &error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(Font::open("/no/such/dir/ghost.ttf", 12, &error));
  EXPECT_NE(error.find("/no/such/dir/ghost.ttf"), std::string::npos) << error;
}

TEST_F(GraphicsDeviceTest, FontRendersMeasuredTextInItsColour) {
  std::string error;
  auto font = Font::open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16, &error);
  ASSERT_TRUE(font) << error;
  const Vec2 size = font->measure("Level 12");
  EXPECT_GT(size.x, 30);
  EXPECT_GT(size.y, 10);
  EXPECT_GT(font->measure("Level 12", 32).y, size.y * 1.5f);
  EXPECT_EQ(font->measure("Level 12", 16), size) << "the default size is the open size";

  const Color gold = Color::fromBytes(240, 200, 20);
  auto text = font->renderText(*device, "Level 12", gold);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->width(), static_cast<int>(size.x));
  EXPECT_EQ(text->height(), static_cast<int>(size.y));
  EXPECT_FALSE(font->renderText(*device, "", gold));

  // Glyph interiors are opaque, so some pixel carries the exact colour, channels in order.
  device->clear(Color::fromBytes(0, 0, 0));
  drawQuad(*device, text.get(), {0, 0, text->width(), text->height()}, Color(), BlendMode::Blend);
  Pixels px = readAll(*device);
  int exact = 0;
  for (int y = 0; y < px.h; ++y)
    for (int x = 0; x < px.w; ++x) exact += px.at(x, y) == bytesOf(gold);
  EXPECT_GT(exact, 10);
}

TEST_F(GraphicsDeviceTest, TexturesOutlivingTheirDeviceAreReleasedSafely) {
  auto target = makeTarget(4, 4);
  ASSERT_TRUE(target);
  std::shared_ptr<Texture> fromTarget = target->texture();
  device.reset();
  EXPECT_EQ(whiteTexture->sdl(), nullptr);
  EXPECT_EQ(fromTarget->sdl(), nullptr);
  EXPECT_EQ(target->width(), 4);
  // Destroying them now must not touch the gone renderer (the sanitizer build checks).
  target.reset();
  fromTarget.reset();
  whiteTexture.reset();
}

// The game's headless mode stands in for a window, so both must draw the same picture.
TEST_F(GraphicsDeviceTest, WindowOnTheSoftwareRendererDrawsLikeHeadless) {
  std::string error;
  auto window = GraphicsDevice::createWindow(64, 48, "test", &error);
  if (!window) GTEST_SKIP() << "no video driver: " << error;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(window->sdlRenderer(), &info);
  if (!(info.flags & SDL_RENDERER_SOFTWARE)) GTEST_SKIP() << "window is on " << info.name;
  EXPECT_FALSE(window->isHeadless());
  EXPECT_TRUE(device->isHeadless());
  EXPECT_EQ(window->width(), 64);
  EXPECT_EQ(window->height(), 48);

  std::vector<Pixels> frames;
  for (GraphicsDevice* d : {device.get(), window.get()}) {
    const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
    auto tex = d->createTexture(4, 4, white.data());
    d->clear(Color::fromBytes(12, 34, 56));
    GraphicsDevice::Vertex v[3] = {{{3.5f, 2.0f}, {0, 0}, Color::fromBytes(255, 0, 0)},
                                   {{60.0f, 10.0f}, {1, 0}, Color::fromBytes(0, 255, 0, 128)},
                                   {{20.0f, 45.5f}, {0, 1}, Color::fromBytes(0, 0, 255)}};
    d->drawTriangles(tex.get(), v, 3, nullptr, 0, BlendMode::Blend);
    frames.push_back(readAll(*d));
  }
  EXPECT_EQ(frames[0].data, frames[1].data);
}

}  // namespace
}  // namespace hs

namespace hs {
namespace {

TEST(GraphicsDeviceLargeDraws, AFullScreenQuadOfABigTextureDrawsWhole) {
  // SDL's software renderer overflows on large textured triangles; the device cuts them.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::string error;
  auto device = GraphicsDevice::createHeadless(1280, 720, &error);
  ASSERT_TRUE(device) << error;
  const int tw = 2048, th = 1024;
  std::vector<std::uint8_t> white(static_cast<size_t>(tw) * th * 4, 255);
  auto texture = device->createTexture(tw, th, white.data());
  ASSERT_TRUE(texture);
  const Color tint = Color::fromBytes(30, 160, 90);
  device->clear(Color(0, 0, 0, 1));
  for (float overhang : {0.0f, 4000.0f}) {  // a zoomed-in picture reaches far off screen
    GraphicsDevice::Vertex v[4] = {{{-overhang, -overhang}, {0, 0}, tint},
                                   {{1280 + overhang, -overhang}, {1, 0}, tint},
                                   {{1280 + overhang, 720 + overhang}, {1, 1}, tint},
                                   {{-overhang, 720 + overhang}, {0, 1}, tint}};
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    device->drawTriangles(texture.get(), v, 4, quad, 6, BlendMode::Blend);
    std::vector<std::uint8_t> px(4);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{1279, 0}, std::pair{640, 360}, std::pair{0, 719},
                        std::pair{1279, 719}}) {
      ASSERT_TRUE(device->readPixels({x, y, 1, 1}, px.data()));
      EXPECT_EQ(px[0], 30) << x << "," << y << " overhang " << overhang;
      EXPECT_EQ(px[1], 160);
      EXPECT_EQ(px[2], 90);
    }
  }
}

}  // namespace

// Points far off the target (a sticker dropped a million units away, a NaN) would overflow
// the renderer's pixel casts: such draws show nothing and leave the target as it was, while
// a quad that reaches the target from nearby still draws.
TEST_F(GraphicsDeviceTest, DrawsFarOffOrNotANumberLeaveTheTargetAlone) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Color red{1, 0, 0, 1};
  const struct {
    const char* what;
    Vec2 a, b;  // opposite corners of a quad
  } cases[] = {{"far right", {1e9f, 0}, {1e9f + 100, 40}},
               {"reaching in from far away", {-3e9f, 5}, {10, 20}},
               {"huge both ways", {-1e30f, -1e30f}, {1e30f, 1e30f}},
               {"not a number", {nan, 0}, {10, 10}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    device->clear({0, 0, 0, 1});
    GraphicsDevice::Vertex v[4] = {{{c.a.x, c.a.y}, {0, 0}, red}, {{c.b.x, c.a.y}, {1, 0}, red},
                                   {{c.b.x, c.b.y}, {1, 1}, red}, {{c.a.x, c.b.y}, {0, 1}, red}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    device->drawTriangles(whiteTexture.get(), v, 4, indices, 6, BlendMode::Blend);
    const Pixels px = readAll(*device);
    for (int y = 0; y < px.h; ++y)
      for (int x = 0; x < px.w; ++x) ASSERT_EQ(px.at(x, y), (Rgba{0, 0, 0, 255})) << x << "," << y;
  }
  device->clear({0, 0, 0, 1});
  drawQuad(*device, whiteTexture.get(), {-20, 2, 30, 4}, red, BlendMode::Blend);
  EXPECT_EQ(readAll(*device).at(5, 3), (Rgba{255, 0, 0, 255}));
}

}  // namespace hs
