#include "platform/render/ComposedLayer.h"

#include <algorithm>

#include "platform/render/GraphicsDevice.h"

namespace hs {

namespace {
// Fewer drawings than this cost less to draw than the copy of a whole screen.
constexpr std::size_t kWorthComposing = 3;

bool sameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

bool ComposedLayer::Key::operator==(const Key& o) const {
  if (texture.get() != o.texture.get() || version != o.version || !sameColor(color, o.color)) return false;
  for (int i = 0; i < 4; ++i)
    if (screen[i].x != o.screen[i].x || screen[i].y != o.screen[i].y || uvs[i].x != o.uvs[i].x ||
        uvs[i].y != o.uvs[i].y)
      return false;
  return true;
}

std::size_t ComposedLayer::begin(int w, int h, const Color& clear, std::vector<Key>& keys) {
  last_.swap(now_);
  now_.swap(keys);
  keys.clear();
  // Its pixels went to a target that needed them (the map's capture): draw it again.
  if (target_ && !target_->hasPixels()) pictureValid_ = false;
  if (w != w_ || h != h_ || !sameColor(clear, clear_)) {
    pictureValid_ = false;
    last_.clear();
  }
  w_ = w;
  h_ = h;
  clear_ = clear;
  if (!pictureValid_ || inPicture_.size() > now_.size() ||
      !std::equal(inPicture_.begin(), inPicture_.end(), now_.begin()))
    return 0;
  return inPicture_.size();
}

std::size_t ComposedLayer::worthComposing() const {
  const std::size_t n = std::min(last_.size(), now_.size());
  std::size_t same = 0;
  while (same < n && now_[same] == last_[same]) ++same;
  // Five keys with the fourth changed give 3; with the third changed, same is 2 and the result 0.
  return same >= kWorthComposing ? same : 0;
}

RenderTarget* ComposedLayer::target(GraphicsDevice& device) {
  if (!target_ || target_->width() != w_ || target_->height() != h_) {
    target_.reset();
    std::string error;
    target_ = RenderTarget::create(device, w_, h_, 0, &error);
    if (target_) {
      target_->setShowsOnScreenOnly(true);
      // Drawn again from the scene whenever it is lost, so the map may take its memory.
      target_->lendPixels(device);
    }
  }
  return target_.get();
}

void ComposedLayer::composed(std::size_t count) {
  inPicture_.assign(now_.begin(), now_.begin() + static_cast<std::ptrdiff_t>(std::min(count, now_.size())));
  pictureValid_ = true;
}

}  // namespace hs
