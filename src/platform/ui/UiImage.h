#pragma once
#include "platform/scene/Asset.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiElement.h"

namespace hs {

/// A sprite (or a plain rectangle) stretched over its UiRect, tinted by `color`. A UiButton on
/// the same object multiplies its pressedColor in while a finger holds it.
class UiImage : public UiElement {
  HS_COMPONENT(UiImage)
 public:
  /// Multiplies the sprite's pixels; with alpha <= 0 nothing is drawn.
  Color color{1, 1, 1, 1};
  /// None: a plain rectangle in `color`.
  AssetRef<Sprite> sprite;
  /// Shrinks the picture inside the rectangle to the sprite's proportions, placed by the pivot.
  bool preserveAspect = false;

  void describe(Describer& d) override;
  void drawUi(GraphicsDevice& g, UiSystem& ui, const UiPlacement& placement, Color tint) override;
};

}  // namespace hs
