/*
 * Builds the polygon in the body's frame: corners and offset are scaled separately and then
 * summed, so the points already contain the offset also stored in the shape.
 */
#include "platform/physics/PolygonCollider.h"

#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(PolygonCollider)

Collider::Shape PolygonCollider::scaledShape(Vec2 scale) const {
  Shape s;
  s.kind = Shape::Kind::Polygon;
  s.offset = {offset().x * scale.x, offset().y * scale.y};
  s.points.reserve(points_.size());
  // With x scale 2, corner 1 and offset 3 give 8.
  for (Vec2 p : points_) s.points.push_back({p.x * scale.x + s.offset.x, p.y * scale.y + s.offset.y});
  return s;
}

void PolygonCollider::describe(Describer& d) {
  Collider::describe(d);
  d.field("points", points_);
}

}  // namespace hs
