/*
 * Handles a picture's lazy decoding and the freeing of its SDL textures.
 */
#include "platform/render/Texture.h"

#include <SDL.h>

#include "platform/render/GraphicsDevice.h"

namespace hs {

Texture::~Texture() { release(); }

void Texture::decode() const {
  GraphicsDevice* device = pending_;
  // After a failed decode, sdl() returns null instead of retrying.
  const_cast<Texture*>(this)->pending_ = nullptr;  // once, whatever comes of it
  device->decodePending(const_cast<Texture&>(*this), 1.0f);
}

void Texture::release() {
  // Otherwise sdl() would decode again through a device that is gone.
  pending_ = rasteriser_ = nullptr;
  if (scaled_) SDL_DestroyTexture(scaled_);
  if (texture_) SDL_DestroyTexture(texture_);
  // Nulled so the destructor's repeat call destroys nothing twice.
  scaled_ = texture_ = nullptr;
}

}  // namespace hs
