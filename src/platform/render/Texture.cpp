#include "platform/render/Texture.h"

#include <SDL.h>

namespace hs {

Texture::~Texture() { release(); }

void Texture::release() {
  if (scaled_) SDL_DestroyTexture(scaled_);
  if (texture_) SDL_DestroyTexture(texture_);
  scaled_ = texture_ = nullptr;
}

}  // namespace hs
