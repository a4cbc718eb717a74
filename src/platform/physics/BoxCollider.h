#pragma once
#include "platform/physics/Collider.h"

namespace hs {

/// A rectangle collider: `size` full extents centred at `offset`, both in the object's units
/// and multiplied by the absolute lossy scale. Scene data: "BoxCollider" with "size" (default
/// [1, 1]), "offset" and "isTrigger".
class BoxCollider : public Collider {
  HS_COMPONENT(BoxCollider)
 public:
  /// Full width and height in the object's units, before its scale.
  Vec2 size() const { return size_; }
  /// Allowed at any time; negative extents count as positive, zero ones leave no shape.
  void setSize(Vec2 s) { size_ = s; }

  Shape scaledShape(Vec2 scale) const override;
  void describe(Describer& d) override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace hs
