#include "platform/render/Image.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderTarget.h"

namespace hs {
namespace {

// 3 x 2 with a distinct colour per pixel: red = 10 * x + 1, green = 10 * y + 1.
std::shared_ptr<Image> makeGrid(EdgeMode edge) {
  auto image = Image::create(3, 2, edge);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) image->setPixel(x, y, Color::fromBytes(10 * x + 1, 10 * y + 1, 0));
  image->apply();
  return image;
}

TEST(ImageTest, ReadsOutsideTakeThePixelTheEdgeModeNames) {
  struct Case {
    EdgeMode edge;
    int x, y;      // asked
    int ex, ey;    // pixel expected
  };
  const Case cases[] = {
      {EdgeMode::Clamp, -5, 1, 0, 1},   // left
      {EdgeMode::Clamp, 9, 0, 2, 0},    // right
      {EdgeMode::Clamp, 1, -3, 1, 0},   // below
      {EdgeMode::Clamp, 1, 7, 1, 1},    // above
      {EdgeMode::Clamp, -1, -1, 0, 0},  // corners
      {EdgeMode::Clamp, 3, 2, 2, 1},
      {EdgeMode::Clamp, 2, 1, 2, 1},    // inside stays put
      {EdgeMode::Repeat, -1, 0, 2, 0},
      {EdgeMode::Repeat, 4, 3, 1, 1},
      {EdgeMode::Repeat, -6, -4, 0, 0},
  };
  for (const Case& c : cases) {
    auto image = makeGrid(c.edge);
    const Color want = Color::fromBytes(10 * c.ex + 1, 10 * c.ey + 1, 0);
    EXPECT_EQ(image->getPixel(c.x, c.y), want) << c.x << "," << c.y;
    const std::uint8_t* p = image->pixelAt(c.x, c.y);
    EXPECT_EQ(p[0], 10 * c.ex + 1) << c.x << "," << c.y;
    EXPECT_EQ(p[1], 10 * c.ey + 1) << c.x << "," << c.y;
  }
}

class ImageCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    device = GraphicsDevice::createHeadless(16, 16, &error);
    ASSERT_TRUE(device) << error;
    target = RenderTarget::create(*device, 8, 8, 24, &error);
    ASSERT_TRUE(target) << error;
    device->setTarget(target.get());
    // Left half of the target dark, right half light, so a shifted copy shows.
    device->clear(kDark);
    GraphicsDevice::Vertex v[3] = {{{4, 0}, {}, kLight}, {{8, 0}, {}, kLight}, {{8, 8}, {}, kLight}};
    GraphicsDevice::Vertex w[3] = {{{4, 0}, {}, kLight}, {{8, 8}, {}, kLight}, {{4, 8}, {}, kLight}};
    device->drawTriangles(nullptr, v, 3, nullptr, 0, BlendMode::None);
    device->drawTriangles(nullptr, w, 3, nullptr, 0, BlendMode::None);
  }

  static constexpr Color kDark = Color::fromBytes(10, 10, 10);
  static constexpr Color kLight = Color::fromBytes(220, 220, 220);
  static constexpr Color kOld = Color::fromBytes(0, 99, 0);
  std::unique_ptr<GraphicsDevice> device;
  std::unique_ptr<RenderTarget> target;
};

TEST_F(ImageCopyTest, WritesStayInvisibleUntilApply) {
  auto image = Image::create(8, 8);
  image->fill(kOld);
  EXPECT_EQ(image->getPixel(0, 0), Color::fromBytes(0, 0, 0, 0)) << "fill before apply";
  image->apply();
  EXPECT_EQ(image->getPixel(0, 0), kOld);

  ASSERT_TRUE(image->readPixels(*device, {0, 0, 8, 8}, 0, 0));
  image->setPixel(7, 7, Color::fromBytes(1, 2, 3, 4));
  EXPECT_EQ(image->getPixel(1, 1), kOld);
  EXPECT_EQ(image->getPixel(6, 1), kOld);
  EXPECT_EQ(image->getPixel(7, 7), kOld);
  image->apply();
  EXPECT_EQ(image->getPixel(1, 1), kDark);
  EXPECT_EQ(image->getPixel(6, 1), kLight);
  EXPECT_EQ(image->getPixel(7, 7), Color::fromBytes(1, 2, 3, 4));
}

TEST_F(ImageCopyTest, WritesAfterAnApplyBuildOnTheAppliedPixels) {
  // Apply publishes by swapping buffers; a later partial write must start from what was
  // applied, not from the pixels before it.
  auto image = Image::create(8, 8);
  image->fill(kOld);
  image->apply();
  ASSERT_TRUE(image->readPixels(*device, {0, 0, 8, 8}, 0, 0));
  image->apply();
  image->setPixel(0, 0, Color::fromBytes(1, 2, 3, 4));
  image->apply();
  EXPECT_EQ(image->getPixel(0, 0), Color::fromBytes(1, 2, 3, 4));
  EXPECT_EQ(image->getPixel(1, 1), kDark);
  EXPECT_EQ(image->getPixel(6, 1), kLight);
  // A partial copy keeps the rest too.
  image->fill(kOld);
  image->apply();
  ASSERT_TRUE(image->readPixels(*device, {4, 0, 4, 8}, 4, 0));
  image->apply();
  EXPECT_EQ(image->getPixel(1, 1), kOld);
  EXPECT_EQ(image->getPixel(6, 1), kLight);
  // Two applies in a row with nothing staged between them change nothing.
  image->apply();
  EXPECT_EQ(image->getPixel(1, 1), kOld);
}

// The map capture: the whole target straight into the pixels reads see, rows bottom-up,
// dropping staged writes; a later partial write builds on the captured pixels. A target
// smaller than the image copies what it has, as readPixels + apply would.
TEST_F(ImageCopyTest, CaptureReplacesThePixelsAtOnce) {
  auto image = Image::create(8, 8);
  EXPECT_EQ(image->getPixel(3, 3), Color::fromBytes(0, 0, 0, 0)) << "an unwritten image is transparent";
  image->setPixel(1, 1, kOld);  // staged, never applied
  ASSERT_TRUE(image->capture(*device));
  EXPECT_EQ(image->getPixel(1, 1), kDark);
  EXPECT_EQ(image->getPixel(6, 7), kLight);
  image->apply();  // the dropped write does not come back
  EXPECT_EQ(image->getPixel(1, 1), kDark);
  image->setPixel(0, 0, kOld);
  image->apply();
  EXPECT_EQ(image->getPixel(0, 0), kOld);
  EXPECT_EQ(image->getPixel(6, 1), kLight);

  auto big = Image::create(10, 10);
  big->fill(kOld);
  big->apply();
  ASSERT_TRUE(big->capture(*device));
  EXPECT_EQ(big->getPixel(1, 1), kDark);
  EXPECT_EQ(big->getPixel(7, 7), kLight);
  EXPECT_EQ(big->getPixel(9, 9), kOld);
}

TEST_F(ImageCopyTest, CopyClipsToTargetAndImageKeepingPixelsAligned) {
  struct Case {
    PixelRect src;
    int destX, destY;
    // Image row 0 from x = 0 to 5: 'd' dark, 'l' light, 'o' untouched.
    const char* row0;
  };
  const Case cases[] = {
      {{0, 0, 8, 8}, 0, 0, "ddddll"},
      {{2, 0, 4, 1}, 1, 0, "oddllo"},
      {{-2, 0, 8, 8}, 0, 0, "ooddddl"},  // left of the target: the copy starts 2 in
      {{0, 0, 8, 8}, -3, 0, "dllllo"},   // left of the image: its first columns are skipped
      {{3, -4, 4, 8}, 0, 0, "oooooo"},   // rows below the target land in rows 0-3, not copied
      {{0, 0, 8, 8}, 2, -8, "oooooo"},   // nothing lands in the image
  };
  for (const Case& c : cases) {
    auto image = Image::create(6, 6);
    image->fill(kOld);
    image->apply();
    ASSERT_TRUE(image->readPixels(*device, c.src, c.destX, c.destY));
    image->apply();
    for (int x = 0; x < 6; ++x) {
      const char k = c.row0[x];
      const Color want = k == 'd' ? kDark : k == 'l' ? kLight : kOld;
      EXPECT_EQ(image->getPixel(x, 0), want)
          << "src " << c.src.x << "," << c.src.y << " dest " << c.destX << "," << c.destY
          << " x " << x;
    }
  }
}

}  // namespace
}  // namespace hs
