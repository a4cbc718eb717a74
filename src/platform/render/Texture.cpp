#include "platform/render/Texture.h"

#include <SDL.h>

namespace hs {

Texture::~Texture() { release(); }

void Texture::release() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

}  // namespace hs
