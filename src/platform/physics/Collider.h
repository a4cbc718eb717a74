#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/core/Math.h"

namespace hs {

class PhysicsSystem;

/// A 2D collision shape on its object, the base of BoxCollider, CircleCollider and
/// PolygonCollider.
///
/// Each collider owns one body of engine().physics().world(): made when the component
/// attaches, removed when it detaches, and enabled exactly while isActiveAndEnabled(). Every
/// physics phase the body follows the object's world position (x, y), rotationZ() and
/// lossyScale(); the shape's fields are in the object's own units, before that scale.
/// Colliders never push anything: they report contacts (to the behaviours of both objects)
/// and are found by PhysicsSystem::rayCastFirst.
class Collider : public Component {
 public:
  /// A shape in its body's frame, already multiplied by the object's scale (world units).
  struct Shape {
    enum class Kind { Box, Circle, Polygon } kind = Kind::Box;
    Vec2 size;                ///< full box extents (boxes)
    float radius = 0;         ///< circles
    Vec2 offset;              ///< centre in the body's frame; turns with the body
    std::vector<Vec2> points; ///< polygons: corners in the body's frame, offset included
    bool operator==(const Shape&) const = default;
  };

  /// Centre of the shape in the object's frame, in the object's units (scaled with it).
  Vec2 offset() const { return offset_; }
  /// Allowed at any time; the body takes it at the next physics phase or query.
  void setOffset(Vec2 o) { offset_ = o; }
  /// Scene data keeps this flag; every collider reports contacts and is found by queries alike.
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool on) { isTrigger_ = on; }

  /// This collider's shape for an object whose lossy scale has the absolute values `scale`.
  virtual Shape scaledShape(Vec2 scale) const = 0;

  void describe(Describer& d) override;
  void onAttached() override;
  void onDetaching() override;
  void onActiveChanged() override;

 private:
  friend class PhysicsSystem;
  Vec2 offset_{0, 0};
  bool isTrigger_ = false;
  PhysicsSystem* system_ = nullptr;  // where the body lives, from attach to detach
  std::uintptr_t key_ = 0;
};

}  // namespace hs
