#pragma once
// A map image built in code for character tests: rectangles of colour on a transparent image.
#include <memory>

#include "platform/render/Image.h"

namespace hs::test {

/// Rectangles are in pixels, both corners included, (0, 0) the bottom-left pixel.
class MapImage {
 public:
  MapImage(int width, int height) : width_(width), image_(Image::create(width, height)) {}
  MapImage& rect(int x0, int y0, int x1, int y1, Color c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) image_->setPixel(x, y, c);
    return *this;
  }
  /// Ground across the whole image with its top row at `top`.
  MapImage& ground(int top, Color c) { return rect(0, 0, width_ - 1, top, c); }
  /// The finished image, its pixels made readable.
  std::shared_ptr<Image> done() {
    image_->apply();
    return image_;
  }

 private:
  int width_;
  std::shared_ptr<Image> image_;
};

}  // namespace hs::test
