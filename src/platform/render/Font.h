#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/scene/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

typedef struct _TTF_Font TTF_Font;  // as SDL_ttf declares it, so the header needs no SDL

namespace hs {

class GraphicsDevice;

/// A TrueType font file, opened at a default point size; other sizes open on first use and
/// stay open with the font. Text is one line of UTF-8.
class Font : public Asset {
 public:
  static constexpr AssetKind kAssetKind = AssetKind::Font;

  /// Opens `file` at `pointSize` (> 0). Null with `error` naming the file if it cannot.
  static std::shared_ptr<Font> open(const std::string& file, int pointSize, std::string* error);
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int pointSize() const { return pointSize_; }

  /// The text drawn anti-aliased in `color` on a transparent texture sized as measure()
  /// gives. `pointSize` 0 means the font's own. Null for empty text or on an error.
  std::shared_ptr<Texture> renderText(GraphicsDevice& device, const std::string& utf8,
                                      Color color, int pointSize = 0);
  /// Width and height in pixels of the text's texture (height is the font's line height).
  Vec2 measure(const std::string& utf8, int pointSize = 0);

 private:
  Font() = default;
  TTF_Font* atSize(int pointSize);

  std::string file_;
  int pointSize_ = 0;
  std::map<int, TTF_Font*> sizes_;
};

}  // namespace hs
