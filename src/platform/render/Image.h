#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace hs {

class GraphicsDevice;

/// What a read outside the image returns.
enum class EdgeMode {
  Clamp,   ///< the nearest edge pixel
  Repeat,  ///< the image tiles the plane
};

/// A CPU-side RGBA8 picture, one level (no mipmaps), (0, 0) at the bottom-left pixel.
/// Writes (readPixels, setPixel, fill) are staged; reads see them only after apply(), so a
/// frame can keep reading the old picture while the new one is being copied in.
class Image : public Asset {
 public:
  static constexpr AssetKind kAssetKind = AssetKind::Image;

  /// A w x h image (both > 0, else null) of transparent black. It holds no pixel memory
  /// until its first write (a stand-in that is never written costs nothing).
  static std::shared_ptr<Image> create(int w, int h, EdgeMode edge = EdgeMode::Clamp);
  /// A w x h image whose reads see `rgba` (w * h * 4 bytes, rows bottom-up) at once, with no
  /// staged copy beside it until a write: a picture loaded once and read. Null if the sizes
  /// do not match.
  static std::shared_ptr<Image> create(int w, int h, std::vector<std::uint8_t> rgba,
                                       EdgeMode edge = EdgeMode::Clamp);

  int width() const { return width_; }
  int height() const { return height_; }
  EdgeMode edgeMode() const { return edge_; }
  void setEdgeMode(EdgeMode edge) { edge_ = edge; }

  /// Copies `src` of the device's current target (bottom-left origin) so that its
  /// bottom-left pixel lands at (destX, destY), clipped to the target and to the image.
  /// Staged until apply(). False only if the device could not read.
  bool readPixels(GraphicsDevice& device, PixelRect src, int destX, int destY);
  /// Copies the device's current target from its bottom-left pixel over the whole image,
  /// straight into the pixels reads see (no staging, no second buffer): the map capture.
  /// Staged writes not yet applied are dropped. A target smaller than the image is copied
  /// as readPixels + apply would. False only if the device could not read.
  bool capture(GraphicsDevice& device);
  /// Writes one pixel (ignored outside the image); staged until apply().
  void setPixel(int x, int y, Color c);
  /// Sets every pixel; staged until apply().
  void fill(Color c);
  /// Makes the staged pixels the ones that reads return.
  void apply();

  /// The applied pixel at (x, y); outside the image the edge mode picks the pixel.
  /// Equals Color::fromBytes of the stored bytes exactly.
  Color getPixel(int x, int y) const;
  /// The applied RGBA bytes at (x, y), edge mode as getPixel; valid until the next apply().
  const std::uint8_t* pixelAt(int x, int y) const;
  /// All applied pixels, rows bottom-up, width * height * 4 bytes.
  const std::uint8_t* data() const;
  /// Raised whenever the pixels reads see change (an apply() with writes, a capture), so a
  /// reader can tell a new picture from the one it looked at.
  std::uint32_t version() const { return version_; }

 private:
  Image() = default;
  int wrap(int v, int size) const;
  std::uint8_t* stagedAt(int x, int y) {
    return &staged_[(static_cast<size_t>(y) * width_ + x) * 4];
  }

  int width_ = 0, height_ = 0;
  EdgeMode edge_ = EdgeMode::Clamp;
  void refreshStaged();
  // Empty while the image was never written: every pixel is then transparent black.
  mutable std::vector<std::uint8_t> visible_;
  void allocate() const;
  // Made on the first staged write: an image only ever captured holds one buffer.
  std::vector<std::uint8_t> staged_;
  std::uint32_t version_ = 0;
  bool stale_ = true;  // staged_ holds older pixels than visible_ (or none yet)
  bool dirty_ = false;
};

}  // namespace hs
