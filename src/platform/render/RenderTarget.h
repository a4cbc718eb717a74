#pragma once
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace hs {

class GraphicsDevice;

/// An off-screen picture to draw into (GraphicsDevice::setTarget) and then read back or
/// draw as a texture. Colour is 8 bits per channel with alpha; the renderer has no depth
/// buffer, so depthBits is only kept for callers that ask for it.
class RenderTarget {
 public:
  /// A w x h target (both > 0) on `device`, cleared to transparent black. Null with
  /// `error` set if the renderer cannot make one.
  static std::unique_ptr<RenderTarget> create(GraphicsDevice& device, int w, int h,
                                              int depthBits, std::string* error);

  int width() const { return texture_->width(); }
  int height() const { return texture_->height(); }
  int depthBits() const { return depthBits_; }
  /// The colour as a texture, for drawing the target elsewhere (uv 0, 0 = its bottom-left).
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  /// A target whose pixels only ever show on the screen (a camera's composed back drawings):
  /// pictures drawn into it are rasterised at the size they show, as on the screen. Other
  /// targets (the map the characters read) always get pictures at their full size, so what
  /// they hold never depends on the screen's size or on what was drawn before.
  bool showsOnScreenOnly() const { return screenOnly_; }
  void setShowsOnScreenOnly(bool on) { screenOnly_ = on; }
  /// Lets go of the pixels, keeping the size: for a target read back after each render and
  /// not looked at in between (the map), so its memory is free while it waits. The next
  /// GraphicsDevice::setTarget to it makes them again, cleared to transparent black; until
  /// then it draws as nothing.
  void dropPixels();
  bool hasPixels() const { return texture_->texture_ != nullptr; }
  /// A target whose pixels are a cache its owner can draw again (a camera's composed back
  /// drawings): another target of its size that needs pixels (the map at its capture) takes
  /// these instead of making more, so the two never hold memory at once. The owner then
  /// finds it without pixels (hasPixels) and draws it again. A lending target never borrows.
  void lendPixels(GraphicsDevice& device);
  bool lendsPixels() const { return lends_; }

 private:
  friend class GraphicsDevice;
  RenderTarget(std::shared_ptr<Texture> texture, int depthBits)
      : texture_(std::move(texture)), depthBits_(depthBits) {}
  // Makes the pixels dropPixels let go of; false (still without them) if the renderer cannot.
  bool remake(GraphicsDevice& device);

  std::shared_ptr<Texture> texture_;
  int depthBits_ = 0;
  bool screenOnly_ = false;
  bool lends_ = false;
};

}  // namespace hs
