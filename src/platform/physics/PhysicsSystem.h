#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "platform/physics/Collider.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace hs {

class Engine;
class GameObject;

/// Colliders of the scene objects in a physics world: poses follow the objects each frame,
/// and contact begin / continue / end reach the behaviours of both objects.
///
/// Each collider's body carries a key (never reused) instead of a pointer, so an event that
/// names a collider destroyed since is recognised and never followed into freed memory.
class PhysicsSystem {
 public:
  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem();
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  /// Phase 3 of the frame: brings every enabled body to its object's placement and scaled
  /// shape (only what changed is passed on), steps the world, then calls onContactBegin /
  /// onContactStay / onContactEnd(other object) on the enabled behaviours of both objects of
  /// each touching or separating pair, for objects that are active and not being destroyed.
  /// Two colliders of one object never contact each other. A pair whose other collider was
  /// destroyed since the last step ends without a call: there is no object left to name.
  /// Handlers may disable, enable, create or destroy colliders and objects.
  void step();
  PhysicsWorld& world() { return *world_; }

  /// The object of the first collider hit by a ray from `origin` along `direction` (x and y
  /// only, world units, any length); a zero direction tests the point itself, boundary
  /// included. Among colliders hit at the same distance the earliest-made wins. Only enabled
  /// colliders on active objects are found, at their objects' current placement. Null when
  /// nothing is hit. Allowed at any time, also from contact handlers.
  GameObject* rayCastFirst(Vec2 origin, Vec2 direction) const;

  /// Called by Collider when it attaches: makes its body, enabled as the collider is.
  void add(Collider* c);
  /// Called by Collider when it detaches: removes its body (its contacts end without calls).
  void remove(Collider* c);
  /// Called by Collider when isActiveAndEnabled() may have changed.
  void updateEnabled(Collider* c);

  /// Colliders with a body, enabled or not.
  std::size_t colliderCount() const { return entries_.size(); }

 private:
  struct Entry {
    Collider* collider = nullptr;
    PhysicsWorld::BodyId body = PhysicsWorld::kNoBody;
    bool enabled = false;
    // What the body was last given, so a still scene passes nothing on.
    bool synced = false;
    Vec2 position;
    float rotation = 0;
    Collider::Shape shape;
  };
  void sync(Entry& e) const;
  void syncAll() const;
  GameObject* objectOf(const void* user) const;
  void dispatch(const ContactEvent& e);

  Engine& engine_;
  std::unique_ptr<PhysicsWorld> world_;
  // By key, which is creation order. Mutable: queries bring poses up to date first.
  mutable std::map<std::uintptr_t, Entry> entries_;
  std::uintptr_t nextKey_ = 1;
};

}  // namespace hs
