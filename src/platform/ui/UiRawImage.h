#pragma once
#include "platform/scene/Asset.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiElement.h"

namespace hs {

/// A picture (or plain colour) covering its UiRect, for full-screen layers such as a film
/// grain or a black cover. `uvRect` chooses the part of the picture shown, so a grain can
/// jitter by moving it.
class UiRawImage : public UiElement {
  HS_COMPONENT(UiRawImage)
 public:
  /// Multiplies the picture's pixels; with alpha <= 0 nothing is drawn.
  Color color{1, 1, 1, 1};
  /// None: the rectangle in plain `color`.
  AssetRef<Sprite> image;
  /// The part of the picture shown, in 0..1 of it ((0, 0) its bottom-left). Values outside
  /// 0..1 reach the picture's edge pixels, unless `repeat` is set.
  Rect uvRect{0, 0, 1, 1};
  /// Where uvRect reaches past the picture, show it again beside itself (uv 1.25 is 0.25 of
  /// the next copy), so a small picture can cover a large rectangle.
  bool repeat = false;

  void describe(Describer& d) override;
  void drawUi(GraphicsDevice& g, UiSystem& ui, const UiPlacement& placement, Color tint) override;
};

}  // namespace hs
