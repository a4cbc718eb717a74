#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace hs {

/// One pair's change of touching, as seen by one PhysicsWorld::step().
struct ContactEvent {
  enum class Phase {
    Begin,  ///< started touching during this step
    Stay,   ///< touching at the previous step and still touching
    End,    ///< touching at the previous step and no longer (moved apart, disabled, destroyed)
  };
  void* a = nullptr;  ///< user pointer of the earlier-created body of the pair
  void* b = nullptr;  ///< user pointer of the later-created body
  Phase phase = Phase::Begin;
};

/// The 2D collision layer: overlap detection and point / ray queries, no collision response.
///
/// Every body is placed by the game (setPose) and nothing is moved by physics. A body carries at
/// most one shape: a box, a circle or a polygon (which may be cut into several convex parts; a
/// pair of bodies touches while any of their parts do, and is reported once). Units are world units and degrees; shape sizes and offsets
/// are already multiplied by the owning object's scale. Shapes are exact: two shapes touch when
/// they overlap or meet at a boundary, with no skin around boxes.
///
/// The world knows nothing of scenes: each body holds an opaque user pointer that comes back in
/// contact events and query results. No call may be made from another thread; every call is
/// allowed at any time between steps, including while the caller walks events().
class PhysicsWorld {
 public:
  /// A body handle. Ids start at 1 and are never reused, so a stale id is harmless.
  using BodyId = int;
  static constexpr BodyId kNoBody = 0;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// A new enabled body at the origin with no shape (it touches nothing until it gets one).
  /// `user` may be null; it is returned unchanged in events and queries.
  BodyId createBody(void* user);
  /// Removes the body. If it was touching others, the next step() reports End for those pairs,
  /// with the user pointers the body had. Unknown ids are ignored.
  void destroyBody(BodyId id);

  /// Gives the body a box of full `size` centred at `offset` in the body's own frame (the offset
  /// turns with the body), replacing any earlier shape. Negative extents count as positive; an
  /// extent below 1e-6 (or a non-finite value) leaves the body with no shape.
  void setBox(BodyId id, Vec2 size, Vec2 offset = {});
  /// Gives the body a circle of `radius` centred at `offset` in the body's own frame, replacing
  /// any earlier shape. A negative radius counts as positive; below 1e-6 (or non-finite) the
  /// body has no shape.
  void setCircle(BodyId id, float radius, Vec2 offset = {});
  /// Gives the body the simple polygon `corners` (body frame, either winding, at least three
  /// corners, convex or not), replacing any earlier shape. A polygon without area (or with a
  /// non-finite corner) leaves the body with no shape.
  void setPolygon(BodyId id, const std::vector<Vec2>& corners);
  /// Places the body: `position` in world units, `rotationDegrees` counter-clockwise about its
  /// position. Takes effect at the next step() for contacts and at once for queries. A
  /// non-finite value leaves the pose unchanged.
  void setPose(BodyId id, Vec2 position, float rotationDegrees);
  /// A disabled body touches nothing and is never hit by queries; disabling a touching body
  /// makes the next step() report End for its pairs. Bodies start enabled.
  void setEnabled(BodyId id, bool enabled);
  bool isEnabled(BodyId id) const;

  /// Finds the pairs touching at the current poses and replaces events() with the changes since
  /// the previous step. Time does not enter: nothing here moves by physics.
  ///
  /// A pair that stopped and started touching again between two steps (a shape replaced, a body
  /// disabled and enabled again) is reported once, as Stay.
  void step();
  /// The last step's events: each touching or just separated pair once, ordered by the pair's
  /// earlier-created body, then its later-created one. Unchanged until the next step().
  const std::vector<ContactEvent>& events() const;

  /// Rays longer than this are cut here (world units); farther than any level reaches.
  static constexpr float kMaxRayDistance = 1.0e4f;

  /// The user pointer of the first enabled shape along the ray from `origin` along
  /// `direction` (any length; only its direction counts), up to `maxDistance` world units, or
  /// null. A shape containing `origin` is hit at distance 0. A direction shorter than 1e-6 makes
  /// this a point test: the shapes containing `origin`, boundary included. Among hits at the
  /// same distance, the earliest-created body wins.
  void* rayCastFirst(Vec2 origin, Vec2 direction, float maxDistance = kMaxRayDistance) const;

  /// Bodies created and not destroyed, enabled or not.
  std::size_t bodyCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hs
