#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace hs {

/// How a sprite drawing relates to the sprite masks its camera sees.
enum class MaskInteraction {
  None,                ///< masks do not affect it
  VisibleInsideMask,   ///< drawn only inside any active mask
  VisibleOutsideMask,  ///< drawn only outside every active mask
};

/// Draws a sprite at its object's world placement, tinted, on a drawing layer. Cameras draw
/// drawings sorted by (drawing layer order, sortingOrder, scene order); see Renderer.
///
/// Scene data: {"type": "SpriteRenderer", "sprite": "sprites/star.svg", "color": "#FFCC00",
/// "sortingLayer": "Default", "sortingOrder": 0, "maskInteraction": "None",
/// "flipX": false, "flipY": false}. The setters may be called at any time; the next
/// render uses the new values.
class SpriteRenderer : public Component {
  HS_COMPONENT(SpriteRenderer)
 public:
  void describe(Describer& d) override;
  void onAttached() override;
  void onDetaching() override;

  /// The sprite drawn; null draws nothing.
  Sprite* sprite() const { return sprite_.get(); }
  void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

  /// Multiplies the sprite's texels, channels 0..1 (alpha included). Default white.
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }

  /// A drawing layer name from Renderer::drawingLayers(); an unknown name logs one error
  /// and draws on "Default".
  const std::string& sortingLayer() const { return sortingLayer_; }
  void setSortingLayer(std::string name) { sortingLayer_ = std::move(name); }
  /// Order within the drawing layer: higher draws later (on top).
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  /// An unknown text in scene data reads as None (logged once when attached).
  MaskInteraction maskInteraction() const;
  void setMaskInteraction(MaskInteraction m);

  /// Mirror the sprite about its pivot, horizontally / vertically.
  bool flipX() const { return flipX_; }
  void setFlipX(bool on) { flipX_ = on; }
  bool flipY() const { return flipY_; }
  void setFlipY(bool on) { flipY_ = on; }

  /// The drawn quad's world corners (bottom-left, bottom-right, top-right, top-left of the
  /// sprite before flipping); false without a sprite.
  bool worldCorners(Vec2 out[4]) const;
  /// The same through `toWorld` instead of the object's localToWorld() (the renderer passes
  /// a matrix it already has).
  bool cornersThrough(const Affine2& toWorld, Vec2 out[4]) const;

  /// Position of the drawing layer in the project's order (unknown names: "Default"'s).
  /// Called by the renderer each frame; logs the unknown-name error once per name.
  int drawingLayerIndex();

 private:
  AssetRef<Sprite> sprite_;
  Color color_{1, 1, 1, 1};
  std::string sortingLayer_ = "Default";
  int32_t sortingOrder_ = 0;
  std::string maskInteraction_ = "None";
  bool flipX_ = false;
  bool flipY_ = false;

  // The resolved layer, recomputed when the name or the project's layer list changes.
  std::string resolvedLayer_;
  int resolvedIndex_ = -1;
  uint32_t resolvedVersion_ = 0;
  std::string reportedLayer_;  // the unknown name already logged
};

}  // namespace hs
