#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Asset.h"

struct SDL_Texture;

namespace hs {

class GraphicsDevice;

/// A rectangle of whole pixels with (x, y) at its bottom-left pixel, counted from the
/// bottom-left pixel of the screen, render target, texture or image it lies in.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

/// A picture on the renderer, made by GraphicsDevice (loaded, generated, rendered text or a
/// render target's colour). It stays a valid object after its device is gone, but then
/// holds no SDL texture any more and draws nothing.
class Texture : public Asset {
 public:
  ~Texture() override;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Size in texture pixels (at least 1 for a live texture): what sprite rectangles and
  /// pixels per unit count in. An SVG picture may hold fewer pixels (rasterWidth()).
  int width() const { return width_; }
  int height() const { return height_; }
  /// The pixels the renderer's texture holds: width() x height(), or for an SVG rasterised
  /// at the size it is drawn, as many as its draws have needed so far (never more than
  /// width() x height()). Texture coordinates 0..1 span it either way.
  int rasterWidth() const { return rasterW_; }
  int rasterHeight() const { return rasterH_; }
  /// Raised whenever the texture's pixels are made again at another raster size.
  std::uint32_t version() const { return version_; }
  /// The renderer's texture; null once the device that made it was destroyed. A loaded
  /// picture is decoded here, on its first use, so pictures never shown cost nothing.
  SDL_Texture* sdl() const {
    if (!texture_ && pending_) decode();
    return texture_;
  }
  /// Every pixel is fully opaque (known for loaded and generated pictures; false otherwise).
  bool opaque() const { return opaque_; }
  /// Its pixels never change after it was made (loaded and generated pictures, not targets).
  bool fixedPixels() const { return fixedPixels_; }

 private:
  friend class GraphicsDevice;
  friend class RenderTarget;
  Texture(SDL_Texture* texture, int width, int height)
      : texture_(texture), width_(width), height_(height), rasterW_(width), rasterH_(height) {}
  // Called by the device as it shuts down: SDL textures must die before their renderer.
  void release();
  void decode() const;

  mutable SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  int rasterW_ = 0, rasterH_ = 0;
  std::uint32_t version_ = 0;
  // An SVG: the device that rasterises it again when a draw needs more pixels than it holds.
  GraphicsDevice* rasteriser_ = nullptr;
  float detail_ = 1;  // raster size / logical size, at most 1
  mutable bool opaque_ = false;
  bool uniform_ = false;  // every pixel is uniformArgb_ (loaded pictures only)
  std::uint32_t uniformArgb_ = 0;
  // A picture whose size its file's header gave: decoded by this device at its first use.
  GraphicsDevice* pending_ = nullptr;
  std::string file_;
  float svgScale_ = 1;
  bool fixedPixels_ = false;  // never drawn into after it was made (pictures, not targets)
  // The device's copy of the whole picture scaled and tinted for upright draws at one steady
  // size and tint, so those draws are plain copies or blends (software renderer; see
  // GraphicsDevice::drawUprightQuad).
  SDL_Texture* scaled_ = nullptr;
  bool scaledReadable_ = false;  // a texture the device may lock and read (headless screens)
  int scaledW_ = 0, scaledH_ = 0;
  std::uint32_t scaledTint_ = 0;  // RGBA bytes baked into the copy
  int askedW_ = 0, askedH_ = 0;   // the size and tint the latest upright draw wanted
  std::uint32_t askedTint_ = 0;
  int tintedCopies_ = 0;  // tinted copies made so far
};

}  // namespace hs
