/*
 * Opens a font file through SDL_ttf and turns UTF-8 text into textures or pixel sizes. Both
 * renderText() and measure() get their handle from atSize(), which keeps each size it opens in
 * sizes_ until the destructor closes them.
 */
#include "platform/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/render/GraphicsDevice.h"

namespace hs {

std::shared_ptr<Font> Font::open(const std::string& file, int pointSize, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot open font '" + file + "': " + why;
    return nullptr;
  };
  if (pointSize <= 0) return fail("point size must be positive");
  // TTF_Init counts its calls; the library stays up for the rest of the run.
  if (!TTF_WasInit() && TTF_Init() != 0) return fail(TTF_GetError());
  std::shared_ptr<Font> font(new Font());
  font->file_ = file;
  font->pointSize_ = pointSize;
  // Opening the default size here makes an unreadable file fail now instead of at the first text.
  if (!font->atSize(pointSize)) return fail(TTF_GetError());
  font->setPath(file);
  return font;
}

Font::~Font() {
  for (auto& entry : sizes_) TTF_CloseFont(entry.second);
}

TTF_Font* Font::atSize(int pointSize) {
  // Resolved before the lookup, so 0 and the default size share one handle.
  if (pointSize <= 0) pointSize = pointSize_;
  if (auto it = sizes_.find(pointSize); it != sizes_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(file_.c_str(), pointSize);
  // A failed open is not stored, so the next call for that size tries again.
  if (font) sizes_[pointSize] = font;
  return font;
}

std::shared_ptr<Texture> Font::renderText(GraphicsDevice& device, const std::string& utf8,
                                          Color color, int pointSize) {
  TTF_Font* font = atSize(pointSize);
  if (!font || utf8.empty()) return nullptr;
  SDL_Color fg{colorByte(color.r), colorByte(color.g), colorByte(color.b), colorByte(color.a)};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), fg);
  if (!surface) return nullptr;
  auto texture = device.createTextureFromSurface(surface, nullptr);
  // The surface is this method's to free, whether or not a texture was made.
  SDL_FreeSurface(surface);
  return texture;
}

Vec2 Font::measure(const std::string& utf8, int pointSize) {
  TTF_Font* font = atSize(pointSize);
  int w = 0, h = 0;
  if (!font || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return {};
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace hs
