/*
 * Registers the circle collider and computes its scaled radius and offset.
 */
#include "platform/physics/CircleCollider.h"

#include <algorithm>

#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(CircleCollider)

Collider::Shape CircleCollider::scaledShape(Vec2 scale) const {
  Shape s;
  s.kind = Shape::Kind::Circle;
  // Radius 0.5 under scale (2, 3) gives 1.5; the offset still scales per axis.
  s.radius = radius_ * std::max(scale.x, scale.y);
  s.offset = {offset().x * scale.x, offset().y * scale.y};
  return s;
}

void CircleCollider::describe(Describer& d) {
  Collider::describe(d);
  d.field("radius", radius_);
}

}  // namespace hs
