#pragma once
#include <memory>

#include "platform/scene/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace hs {

/// A rectangle of a texture placed in the world: its size in world units is its size in
/// texture pixels divided by pixelsPerUnit, and the pivot is the point that sits at the
/// owning object's position.
class Sprite : public Asset {
 public:
  static constexpr AssetKind kAssetKind = AssetKind::Sprite;

  /// `rect` in texture pixels (bottom-left origin, inside the texture, w and h > 0);
  /// `pivot` in 0..1 of the rect ((0.5, 0.5) is its centre, (0, 0) its bottom-left);
  /// `pixelsPerUnit` > 0. Null if the texture is missing or an argument is out of range.
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, PixelRect rect,
                                        Vec2 pivot, float pixelsPerUnit);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  PixelRect rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }

  /// Width and height in world units.
  Vec2 worldSize() const;
  /// Corners in local world units relative to the pivot: bottom-left, bottom-right,
  /// top-right, top-left.
  void quadCorners(Vec2 out[4]) const;
  /// Texture coordinates (0..1, bottom-left origin) of the same four corners.
  void quadUVs(Vec2 out[4]) const;

 private:
  Sprite() = default;

  std::shared_ptr<Texture> texture_;
  PixelRect rect_;
  Vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100;
};

}  // namespace hs
