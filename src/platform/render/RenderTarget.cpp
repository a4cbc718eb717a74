/*
 * Makes an SDL target texture, clears it to transparent black with the device's renderer, then
 * hands it to the device, which returns the shared texture the new target keeps.
 */
#include "platform/render/RenderTarget.h"

#include <SDL.h>

#include "platform/render/GraphicsDevice.h"

namespace hs {

std::unique_ptr<RenderTarget> RenderTarget::create(GraphicsDevice& device, int w, int h,
                                                   int depthBits, std::string* error) {
  if (w <= 0 || h <= 0) {
    if (error) *error = "render target size must be positive";
    return nullptr;
  }
  SDL_Renderer* renderer = device.sdlRenderer();
  SDL_Texture* sdlTexture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!sdlTexture) {
    if (error) *error = std::string("cannot create a render target: ") + SDL_GetError();
    return nullptr;
  }
  // A new target texture holds garbage on some GPU backends; start from a known picture.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  Uint8 r, g, b, a;
  // The draw colour and the current target belong to the whole renderer, so both are saved before
  // the clear and put back after it; otherwise later drawing would land in this texture.
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
  SDL_SetRenderTarget(renderer, sdlTexture);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  SDL_SetRenderTarget(renderer, previous);
  SDL_SetRenderDrawColor(renderer, r, g, b, a);
  return std::unique_ptr<RenderTarget>(new RenderTarget(device.adoptTexture(sdlTexture), depthBits));
}

}  // namespace hs
