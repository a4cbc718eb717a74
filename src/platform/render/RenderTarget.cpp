/*
 * Manages the SDL texture inside an off-screen target's Texture object. That object stays the same
 * for the target's life, while the SDL texture in it can be destroyed by dropPixels or taken by
 * another target once lendPixels has registered it. A null SDL texture marks the target as without
 * pixels, and remake then fills it with a cleared one.
 */
#include "platform/render/RenderTarget.h"

#include <SDL.h>

#include "platform/render/GraphicsDevice.h"

namespace hs {

namespace {

// Puts the previous target and draw colour back afterwards, so it can run between other draws.
void clearTexture(SDL_Renderer* renderer, SDL_Texture* sdlTexture) {
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  Uint8 r, g, b, a;
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
  SDL_SetRenderTarget(renderer, sdlTexture);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  SDL_SetRenderTarget(renderer, previous);
  SDL_SetRenderDrawColor(renderer, r, g, b, a);
}

SDL_Texture* makeCleared(SDL_Renderer* renderer, int w, int h, std::string* error) {
  SDL_Texture* sdlTexture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!sdlTexture) {
    if (error) *error = std::string("cannot create a render target: ") + SDL_GetError();
    return nullptr;
  }
  // A new target texture holds garbage on some GPU backends; start from a known picture.
  clearTexture(renderer, sdlTexture);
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
  if (!texture_->texture_) return;  // dropped, lent, or its device is gone
  SDL_DestroyTexture(texture_->texture_);
  // hasPixels and remake both test this null.
  texture_->texture_ = nullptr;
}

void RenderTarget::lendPixels(GraphicsDevice& device) {
  // A second call would register the same texture with the device twice.
  if (lends_) return;
  lends_ = true;
  device.addLender(texture_);
}

bool RenderTarget::remake(GraphicsDevice& device) {
  if (texture_->texture_) return true;
  // Two lenders allowed to borrow could keep taking each other's pixels, forcing a redraw each
  // time.
  SDL_Texture* sdlTexture = lends_ ? nullptr : device.borrowPixels(width(), height());
  if (sdlTexture) {  // the lender's picture is no use here: start from transparent black
    clearTexture(device.sdlRenderer(), sdlTexture);
  } else {
    sdlTexture = makeCleared(device.sdlRenderer(), width(), height(), nullptr);
  }
  if (!sdlTexture) return false;
  // These modes belong to the SDL texture, so a new or borrowed one needs them set again.
  SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
  texture_->texture_ = sdlTexture;
  return true;
}

}  // namespace hs
