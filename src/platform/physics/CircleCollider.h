#pragma once
#include "platform/physics/Collider.h"

namespace hs {

/// A circle collider of `radius` centred at `offset`, in the object's units. A circle stays a
/// circle under a non-uniform scale: its radius grows by the larger absolute scale factor.
/// Scene data: "CircleCollider" with "radius" (default 0.5), "offset" and "isTrigger".
class CircleCollider : public Collider {
  HS_COMPONENT(CircleCollider)
 public:
  /// Radius in the object's units, before its scale.
  float radius() const { return radius_; }
  /// Allowed at any time; a negative radius counts as positive, zero leaves no shape.
  void setRadius(float r) { radius_ = r; }

  Shape scaledShape(Vec2 scale) const override;
  void describe(Describer& d) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace hs
