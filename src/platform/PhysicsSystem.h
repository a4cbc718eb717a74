#pragma once
#include <memory>

#include "platform/Math.h"

namespace hs {

class Collider;
class Engine;
class GameObject;
class PhysicsWorld;

/// Colliders of the scene objects in a physics world: poses follow the objects each frame,
/// and contact begin / continue / end reach the behaviours of both objects.
class PhysicsSystem {
 public:
  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem();

  /// Phase 3 of the frame: poses from objects, step, contact calls.
  void step();
  PhysicsWorld& world() { return *world_; }

  /// The object of the first collider hit by a ray from `origin` along `direction` (x and y
  /// only); a zero direction tests the point itself. Null when nothing is hit.
  GameObject* rayCastFirst(Vec2 origin, Vec2 direction) const;

  void add(Collider* c);
  void remove(Collider* c);

 private:
  Engine& engine_;
  std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace hs
