#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace hs {

/// A polygon collider: the simple polygon `points` (corners in the object's units, either
/// winding, convex or not), moved by `offset` and multiplied by the absolute lossy scale, so a
/// mirrored object keeps the unmirrored shape. For stickers shaped as wedges and hooks, whose
/// box would refuse drops beside a character. Scene data: "PolygonCollider" with "points"
/// ([[x, y], ...], at least three), "offset" and "isTrigger".
class PolygonCollider : public Collider {
  HS_COMPONENT(PolygonCollider)
 public:
  const std::vector<Vec2>& points() const { return points_; }
  /// Allowed at any time; fewer than three corners, or none with area, leave no shape.
  void setPoints(std::vector<Vec2> p) { points_ = std::move(p); }

  Shape scaledShape(Vec2 scale) const override;
  void describe(Describer& d) override;

 private:
  std::vector<Vec2> points_;
};

}  // namespace hs
