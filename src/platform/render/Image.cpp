#include "platform/render/Image.h"

#include <algorithm>
#include <cstring>

#include "platform/render/GraphicsDevice.h"

namespace hs {

std::shared_ptr<Image> Image::create(int w, int h, EdgeMode edge) {
  if (w <= 0 || h <= 0) return nullptr;
  std::shared_ptr<Image> image(new Image());
  image->width_ = w;
  image->height_ = h;
  image->edge_ = edge;
  return image;
}

std::shared_ptr<Image> Image::create(int w, int h, std::vector<std::uint8_t> rgba, EdgeMode edge) {
  std::shared_ptr<Image> image = create(w, h, edge);
  if (!image || rgba.size() != static_cast<size_t>(w) * h * 4) return nullptr;
  image->visible_ = std::move(rgba);
  image->stale_ = true;  // a later partial write starts from these pixels
  return image;
}

void Image::allocate() const {
  if (visible_.empty()) visible_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

const std::uint8_t* Image::data() const {
  allocate();
  return visible_.data();
}

bool Image::readPixels(GraphicsDevice& device, PixelRect src, int destX, int destY) {
  // Clip the source to the target, moving the destination along with it.
  int x0 = std::max(src.x, 0), y0 = std::max(src.y, 0);
  int x1 = std::min(src.x + src.w, device.targetWidth());
  int y1 = std::min(src.y + src.h, device.targetHeight());
  destX += x0 - src.x;
  destY += y0 - src.y;
  // Then clip the destination to the image, moving the source along with it.
  if (destX < 0) { x0 -= destX; destX = 0; }
  if (destY < 0) { y0 -= destY; destY = 0; }
  x1 = std::min(x1, x0 + (width_ - destX));
  y1 = std::min(y1, y0 + (height_ - destY));
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return true;

  // A copy of the whole image (the map capture) replaces every staged pixel, so the staged
  // buffer need not be brought up to date first.
  const bool whole = destX == 0 && destY == 0 && w == width_ && h == height_;
  allocate();
  if (!whole) refreshStaged();
  staged_.resize(visible_.size());
  stale_ = false;
  if (!device.readPixels({x0, y0, w, h}, stagedAt(destX, destY), width_ * 4)) return false;
  dirty_ = true;
  return true;
}

bool Image::capture(GraphicsDevice& device) {
  if (device.targetWidth() < width_ || device.targetHeight() < height_) {
    const bool ok = readPixels(device, {0, 0, width_, height_}, 0, 0);
    apply();
    return ok;
  }
  allocate();
  stale_ = true;
  dirty_ = false;
  ++version_;
  return device.readPixels({0, 0, width_, height_}, visible_.data(), width_ * 4);
}

void Image::refreshStaged() {
  allocate();
  if (!stale_) return;
  staged_ = visible_;
  stale_ = false;
}

void Image::setPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  refreshStaged();
  std::uint8_t* p = stagedAt(x, y);
  p[0] = colorByte(c.r);
  p[1] = colorByte(c.g);
  p[2] = colorByte(c.b);
  p[3] = colorByte(c.a);
  dirty_ = true;
}

void Image::fill(Color c) {
  const std::uint8_t px[4] = {colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a)};
  allocate();
  staged_.resize(visible_.size());
  stale_ = false;
  for (size_t i = 0; i < staged_.size(); i += 4) std::memcpy(&staged_[i], px, 4);
  dirty_ = true;
}

void Image::apply() {
  if (!dirty_) return;
  // Swapping publishes the staged pixels without a copy; the staged side is brought up to date
  // only if a partial write comes next.
  visible_.swap(staged_);
  stale_ = true;
  dirty_ = false;
  ++version_;
}

int Image::wrap(int v, int size) const {
  if (edge_ == EdgeMode::Repeat) {
    int m = v % size;
    return m < 0 ? m + size : m;
  }
  return std::clamp(v, 0, size - 1);
}

const std::uint8_t* Image::pixelAt(int x, int y) const {
  static constexpr std::uint8_t kBlank[4] = {0, 0, 0, 0};
  if (visible_.empty()) return kBlank;
  x = wrap(x, width_);
  y = wrap(y, height_);
  return &visible_[(static_cast<size_t>(y) * width_ + x) * 4];
}

Color Image::getPixel(int x, int y) const {
  const std::uint8_t* p = pixelAt(x, y);
  return Color::fromBytes(p[0], p[1], p[2], p[3]);
}

}  // namespace hs
