#include "flow/filmGrain.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/Engine.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Sprite.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(filmGrain)

namespace {
// Grain pixels on a side of the picture, which repeats over the screen: noise this faint
// shows no pattern at this size, and the picture with its copy scaled to the screen stays
// small at any screen size (a screen-sized grain cost more memory than the level's map).
constexpr int kTile = 256;
}  // namespace

void filmGrain::describe(Describer& d) {
  d.field("grain", grain);
  d.field("pixelScale", pixelScale);
  d.field("jitterRate", jitterRate);
  d.field("strength", strength);
}

void filmGrain::awake() {
  makePicture(kTile, kTile);
  if (grain) grain->repeat = true;
  jitter();
}

void filmGrain::update() {
  if (jitterRate <= 0) return;
  sinceJitter_ += time().deltaTime();
  if (sinceJitter_ < 1 / jitterRate) return;
  sinceJitter_ = 0;
  jitter();
}

void filmGrain::makePicture(int width, int height) {
  width_ = width;
  height_ = height;
  std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  const auto alpha = static_cast<std::uint8_t>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 255));
  for (size_t i = 0; i < rgba.size(); i += 4) {
    const auto v = static_cast<std::uint8_t>(random_.range(0, 256));
    rgba[i] = rgba[i + 1] = rgba[i + 2] = v;
    rgba[i + 3] = alpha;
  }
  // The picture is scaled to the screen with its edges held, so where copies meet the last
  // column runs straight into the first: making them the same hides the seam.
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = &rgba[y * rowBytes];
    std::copy(row, row + 4, row + rowBytes - 4);
  }
  std::copy(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes), rgba.end() - static_cast<std::ptrdiff_t>(rowBytes));
  auto texture = engine().graphics().createTexture(width, height, rgba.data());
  if (!grain) return;
  grain->image = Sprite::create(texture, PixelRect{0, 0, width, height}, Vec2(0.5f, 0.5f), 100);
}

void filmGrain::jitter() {
  if (!grain || width_ == 0) return;
  const float scale = std::max(1.0f, pixelScale);
  // The screen in copies of the picture, from a corner moved by whole grain pixels, so the
  // copies meet on whole screen pixels.
  const float w = engine().screenWidth() / scale / width_;
  const float h = engine().screenHeight() / scale / height_;
  const auto dx = static_cast<float>(random_.range(0, width_)), dy = static_cast<float>(random_.range(0, height_));
  grain->uvRect = Rect{dx / width_, dy / height_, w, h};
}

Rect filmGrain::shownPart() const { return grain ? grain->uvRect : Rect{0, 0, 1, 1}; }

}  // namespace hs
