#include "platform/render/RenderTarget.h"

#include <SDL.h>

#include "platform/render/GraphicsDevice.h"

namespace hs {

namespace {

SDL_Texture* makeCleared(SDL_Renderer* renderer, int w, int h, std::string* error) {
  SDL_Texture* sdlTexture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!sdlTexture) {
    if (error) *error = std::string("cannot create a render target: ") + SDL_GetError();
    return nullptr;
  }
  // A new target texture holds garbage on some GPU backends; start from a known picture.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  Uint8 r, g, b, a;
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
  SDL_SetRenderTarget(renderer, sdlTexture);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  SDL_SetRenderTarget(renderer, previous);
  SDL_SetRenderDrawColor(renderer, r, g, b, a);
  return sdlTexture;
}

}  // namespace

std::unique_ptr<RenderTarget> RenderTarget::create(GraphicsDevice& device, int w, int h,
                                                   int depthBits, std::string* error) {
  if (w <= 0 || h <= 0) {
    if (error) *error = "render target size must be positive";
    return nullptr;
  }
  SDL_Texture* sdlTexture = makeCleared(device.sdlRenderer(), w, h, error);
  if (!sdlTexture) return nullptr;
  return std::unique_ptr<RenderTarget>(new RenderTarget(device.adoptTexture(sdlTexture), depthBits));
}

void RenderTarget::dropPixels() {
  if (dropped_ || !texture_->texture_) return;  // a target whose device is gone has none either
  SDL_DestroyTexture(texture_->texture_);
  texture_->texture_ = nullptr;
  dropped_ = true;
}

bool RenderTarget::remake(GraphicsDevice& device) {
  if (!dropped_) return true;
  SDL_Texture* sdlTexture = makeCleared(device.sdlRenderer(), width(), height(), nullptr);
  if (!sdlTexture) return false;
  SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
  texture_->texture_ = sdlTexture;
  dropped_ = false;
  return true;
}

}  // namespace hs
