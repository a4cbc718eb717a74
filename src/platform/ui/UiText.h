#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Asset.h"
#include "platform/render/Font.h"
#include "platform/ui/UiElement.h"

namespace hs {

/// Where a text block sits inside its rectangle.
enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// Text drawn inside its UiRect, aligned by `alignment`. Lines break at '\n' only; a text
/// wider or taller than its rectangle overflows it.
class UiText : public UiElement {
  HS_COMPONENT(UiText)
 public:
  /// UTF-8.
  std::string text;
  /// With alpha <= 0 nothing is drawn.
  Color color{1, 1, 1, 1};
  /// Scene data: "fonts/DejaVuSans.ttf#48". None: the default font (UiSystem::defaultFont).
  AssetRef<Font> font;
  /// Font size in layout units (scaled with the canvas like every layout length).
  float fontSize = 32;
  /// "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
  /// "LowerLeft", "LowerCenter" or "LowerRight"; anything else draws as "MiddleCenter" with
  /// one warning.
  std::string alignment = "MiddleCenter";

  void describe(Describer& d) override;
  void drawUi(GraphicsDevice& g, UiSystem& ui, const UiPlacement& placement, Color tint) override;

  /// False (and `*out` untouched) for a name that is none of the nine.
  static bool parseAlignment(const std::string& name, TextAlignment* out);

  /// Lines of text rendered once in white and tinted as they are drawn, so colour changes
  /// (fades) cost nothing; rendered again only when the text, font or pixel size change.
  class Rendering {
   public:
    /// Brings the rendering up to date; false when there is nothing to draw.
    bool update(GraphicsDevice& g, Font& withFont, const std::string& shown, int pixelSize);
    /// Size of the whole block in pixels.
    Vec2 size() const { return size_; }
    /// Draws the block aligned inside `box` (a rectangle in the placement's unturned space),
    /// its origin on whole pixels so glyphs stay sharp.
    void draw(GraphicsDevice& g, const UiPlacement& placement, const Rect& box, TextAlignment a,
              Color tint) const;

   private:
    std::string text_;
    const void* font_ = nullptr;
    int pixelSize_ = 0;
    std::vector<std::shared_ptr<Texture>> lines_;  // null for an empty line
    float lineHeight_ = 0;
    Vec2 size_;
  };

 private:
  Rendering rendering_;
  std::string parsedAlignment_ = "MiddleCenter";
  TextAlignment align_ = TextAlignment::MiddleCenter;
};

}  // namespace hs
