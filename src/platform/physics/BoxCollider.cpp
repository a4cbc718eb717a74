/*
 * Registers the box collider and scales its extents and offset axis by axis.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(BoxCollider)

Collider::Shape BoxCollider::scaledShape(Vec2 scale) const {
  Shape s;
  s.kind = Shape::Kind::Box;
  // Size (2, 1) under scale (3, 2) gives (6, 2).
  s.size = {size_.x * scale.x, size_.y * scale.y};
  s.offset = {offset().x * scale.x, offset().y * scale.y};
  return s;
}

void BoxCollider::describe(Describer& d) {
  Collider::describe(d);
  d.field("size", size_);
}

}  // namespace hs
