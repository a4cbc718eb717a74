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
// Grain pixels the picture has beyond the screen on each axis, so the part shown can wander.
// Any shift of random noise looks like new noise: a small room keeps the picture (and its
// copy scaled to the screen) not much larger than the screen.
constexpr int kRoom = 24;
}  // namespace

void filmGrain::describe(Describer& d) {
  d.field("grain", grain);
  d.field("pixelScale", pixelScale);
  d.field("jitterRate", jitterRate);
  d.field("strength", strength);
}

void filmGrain::awake() {
  const float scale = std::max(1.0f, pixelScale);
  const int w = toPixel(std::ceil(engine().screenWidth() / scale)) + kRoom;
  const int h = toPixel(std::ceil(engine().screenHeight() / scale)) + kRoom;
  makePicture(std::max(w, 8), std::max(h, 8));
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
  auto texture = engine().graphics().createTexture(width, height, rgba.data());
  if (!grain) return;
  grain->image = Sprite::create(texture, PixelRect{0, 0, width, height}, Vec2(0.5f, 0.5f), 100);
}

void filmGrain::jitter() {
  if (!grain || width_ == 0) return;
  const float scale = std::max(1.0f, pixelScale);
  // The screen's share of the picture; the rest is room to move.
  const float w = std::min(1.0f, engine().screenWidth() / scale / width_);
  const float h = std::min(1.0f, engine().screenHeight() / scale / height_);
  grain->uvRect = Rect{random_.range(0.0f, 1 - w), random_.range(0.0f, 1 - h), w, h};
}

Rect filmGrain::shownPart() const { return grain ? grain->uvRect : Rect{0, 0, 1, 1}; }

}  // namespace hs
