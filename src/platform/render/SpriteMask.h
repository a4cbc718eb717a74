#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace hs {

/// The outline a sprite mask cuts out of its sprite's quad.
enum class MaskShape {
  Ellipse,  ///< the ellipse inscribed in the quad (a 64-gon)
  Rect,     ///< the quad itself
};

/// Limits where sprite drawings with a mask interaction appear (SpriteRenderer). The mask's
/// extent is its sprite's quad placed by the object's world transform, so moving, turning or
/// scaling the object moves, turns or scales the mask; the sprite's pixels are not drawn.
/// Cameras apply the active masks on layer numbers they see.
///
/// Scene data: {"type": "SpriteMask", "sprite": "sprites/round.svg", "shape": "Ellipse"}.
class SpriteMask : public Component {
  HS_COMPONENT(SpriteMask)
 public:
  /// Corners of the 64-gon that stands for the ellipse.
  static constexpr int kEllipseSegments = 64;

  void describe(Describer& d) override;
  void onAttached() override;
  void onDetaching() override;

  Sprite* sprite() const { return sprite_.get(); }
  void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  /// An unknown text in scene data reads as Ellipse (logged once when attached).
  MaskShape shape() const { return shape_ == "Rect" ? MaskShape::Rect : MaskShape::Ellipse; }
  void setShape(MaskShape s) { shape_ = s == MaskShape::Rect ? "Rect" : "Ellipse"; }

  /// Appends the outline's corners, counter-clockwise in the sprite's local frame, each mapped
  /// through `toTarget` (for example a camera's world-to-screen matrix times the object's
  /// localToWorld()). Appends nothing without a sprite.
  void appendOutline(const Affine2& toTarget, std::vector<Vec2>& out) const;

 private:
  AssetRef<Sprite> sprite_;
  std::string shape_ = "Ellipse";
};

}  // namespace hs
