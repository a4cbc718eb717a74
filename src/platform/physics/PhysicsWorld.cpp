#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/ConvexRegion.h"
#include "platform/core/PolygonTriangles.h"
#include <map>
#include <unordered_map>
#include <utility>

namespace hs {

namespace {

constexpr float kMinExtent = 1e-6f;
constexpr float kMinDirection = 1e-6f;
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// What a body was last given, so that setting the same shape again leaves the fixture (and its
// contacts) alone: colliders may resend their shape every frame.
struct ShapeDesc {
  enum class Kind { None, Box, Circle, Polygon } kind = Kind::None;
  Vec2 size;
  float radius = 0;
  Vec2 offset;
  std::vector<Vec2> points;
  bool operator==(const ShapeDesc&) const = default;
};

struct Body {
  b2Body* body = nullptr;
  void* user = nullptr;
  ShapeDesc shape;
};

using PairKey = std::pair<PhysicsWorld::BodyId, PhysicsWorld::BodyId>;  // earlier id first

struct Pair {
  void* a = nullptr;
  void* b = nullptr;
  int touching = 0;       // parts of the two bodies touching, as Box2D last told us
  bool reported = false;  // included as touching in the last step's events
};

PhysicsWorld::BodyId idOf(b2Fixture* f) {
  return static_cast<PhysicsWorld::BodyId>(f->GetBody()->GetUserData().pointer);
}

}  // namespace

// A convex polygon goes in whole when Box2D can take it, anything else as triangles.
void addPolygonParts(b2Body& body, b2FixtureDef& def, const std::vector<Vec2>& corners) {
  std::vector<std::vector<Vec2>> parts;
  if (corners.size() <= b2_maxPolygonVertices && isConvexPolygon(corners)) {
    parts.push_back(corners);
  } else {
    for (const auto& t : triangulatePolygon(corners)) parts.push_back({t[0], t[1], t[2]});
  }
  for (const auto& part : parts) {
    // Box2D refuses slivers (corners closer than its welding distance); they add nothing.
    if (std::fabs(ConvexRegion::signedArea(part.data(), static_cast<int>(part.size()))) < 1e-4f) continue;
    b2Vec2 pts[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < part.size(); ++i) pts[i].Set(part[i].x, part[i].y);
    b2PolygonShape poly;
    poly.Set(pts, static_cast<int32>(part.size()));
    poly.m_radius = 0.0f;  // exact edges, as for boxes
    def.shape = &poly;
    body.CreateFixture(&def);
  }
}

struct PhysicsWorld::Impl : b2ContactListener {
  b2World world{b2Vec2(0.0f, 0.0f)};
  std::unordered_map<BodyId, Body> bodies;
  // Ordered by ids, which gives events their order without a sort.
  std::map<PairKey, Pair> pairs;
  std::vector<ContactEvent> events;
  BodyId nextId = 1;

  Impl() { world.SetContactListener(this); }
  ~Impl() override { world.SetContactListener(nullptr); }

  Body* find(BodyId id) {
    auto it = bodies.find(id);
    return it == bodies.end() ? nullptr : &it->second;
  }
  const Body* find(BodyId id) const {
    auto it = bodies.find(id);
    return it == bodies.end() ? nullptr : &it->second;
  }

  // Box2D calls these inside Step, and EndContact also inside DestroyBody, DestroyFixture and
  // SetEnabled(false). They only note the state; step() turns it into events.
  void BeginContact(b2Contact* c) override {
    BodyId ia = idOf(c->GetFixtureA()), ib = idOf(c->GetFixtureB());
    if (ib < ia) std::swap(ia, ib);
    Pair& p = pairs[{ia, ib}];
    p.a = bodies.at(ia).user;
    p.b = bodies.at(ib).user;
    ++p.touching;
  }
  void EndContact(b2Contact* c) override {
    BodyId ia = idOf(c->GetFixtureA()), ib = idOf(c->GetFixtureB());
    if (ib < ia) std::swap(ia, ib);
    auto it = pairs.find({ia, ib});
    if (it != pairs.end() && it->second.touching > 0) --it->second.touching;
  }

  void setShape(BodyId id, const ShapeDesc& desc) {
    Body* b = find(id);
    if (!b || b->shape == desc) return;
    b->shape = desc;
    while (b2Fixture* old = b->body->GetFixtureList()) b->body->DestroyFixture(old);

    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    // Sensors report overlap only, so nothing pushes back on the game's placement.
    def.isSensor = true;
    def.density = 0.0f;
    if (desc.kind == ShapeDesc::Kind::Box) {
      box.SetAsBox(desc.size.x * 0.5f, desc.size.y * 0.5f, b2Vec2(desc.offset.x, desc.offset.y), 0.0f);
      // Box2D wraps polygons in a 0.01 skin for its solver; overlap tests include it. Without
      // it, contacts agree with the exact edges that point and ray queries use.
      box.m_radius = 0.0f;
      def.shape = &box;
    } else if (desc.kind == ShapeDesc::Kind::Polygon) {
      addPolygonParts(*b->body, def, desc.points);
      return;
    } else if (desc.kind == ShapeDesc::Kind::Circle) {
      circle.m_radius = desc.radius;
      circle.m_p.Set(desc.offset.x, desc.offset.y);
      def.shape = &circle;
    } else {
      return;
    }
    b->body->CreateFixture(&def);
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  // A sleeping body is skipped by Box2D's contact update, and SetTransform does not wake it.
  impl_->world.SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld::BodyId PhysicsWorld::createBody(void* user) {
  BodyId id = impl_->nextId++;
  b2BodyDef def;
  // Box2D finds no contacts between two static or two kinematic bodies; dynamic bodies without
  // gravity and with sensor fixtures overlap anything and are never moved.
  def.type = b2_dynamicBody;
  def.gravityScale = 0.0f;
  def.allowSleep = false;
  def.userData.pointer = static_cast<uintptr_t>(id);
  impl_->bodies[id] = Body{impl_->world.CreateBody(&def), user, {}};
  return id;
}

void PhysicsWorld::destroyBody(BodyId id) {
  Body* b = impl_->find(id);
  if (!b) return;
  impl_->world.DestroyBody(b->body);  // EndContact for its touching pairs happens in here
  impl_->bodies.erase(id);
}

void PhysicsWorld::setBox(BodyId id, Vec2 size, Vec2 offset) {
  ShapeDesc d;
  size = {std::fabs(size.x), std::fabs(size.y)};
  if (finite(size) && finite(offset) && size.x >= kMinExtent && size.y >= kMinExtent) {
    d.kind = ShapeDesc::Kind::Box;
    d.size = size;
    d.offset = offset;
  }
  impl_->setShape(id, d);
}

void PhysicsWorld::setCircle(BodyId id, float radius, Vec2 offset) {
  ShapeDesc d;
  radius = std::fabs(radius);
  if (std::isfinite(radius) && finite(offset) && radius >= kMinExtent) {
    d.kind = ShapeDesc::Kind::Circle;
    d.radius = radius;
    d.offset = offset;
  }
  impl_->setShape(id, d);
}

void PhysicsWorld::setPolygon(BodyId id, const std::vector<Vec2>& corners) {
  ShapeDesc d;
  bool ok = corners.size() >= 3;
  for (Vec2 c : corners) ok = ok && finite(c);
  if (ok && std::fabs(ConvexRegion::signedArea(corners.data(), static_cast<int>(corners.size()))) >= 1e-6f) {
    d.kind = ShapeDesc::Kind::Polygon;
    d.points = corners;
  }
  impl_->setShape(id, d);
}

void PhysicsWorld::setPose(BodyId id, Vec2 position, float rotationDegrees) {
  Body* b = impl_->find(id);
  if (!b || !finite(position) || !std::isfinite(rotationDegrees)) return;
  b->body->SetTransform(b2Vec2(position.x, position.y), rotationDegrees * kDegToRad);
  b->body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  b->body->SetAngularVelocity(0.0f);
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
  if (Body* b = impl_->find(id)) b->body->SetEnabled(enabled);
}

bool PhysicsWorld::isEnabled(BodyId id) const {
  const Body* b = impl_->find(id);
  return b && b->body->IsEnabled();
}

void PhysicsWorld::step() {
  // A zero time step runs pair finding and the overlap tests but no integration, so poses stay
  // exactly where the game put them.
  impl_->world.Step(0.0f, 1, 1);

  impl_->events.clear();
  for (auto it = impl_->pairs.begin(); it != impl_->pairs.end();) {
    Pair& p = it->second;
    if (p.touching > 0) {
      impl_->events.push_back({p.a, p.b, p.reported ? ContactEvent::Phase::Stay : ContactEvent::Phase::Begin});
      p.reported = true;
      ++it;
    } else {
      if (p.reported) impl_->events.push_back({p.a, p.b, ContactEvent::Phase::End});
      it = impl_->pairs.erase(it);
    }
  }
}

const std::vector<ContactEvent>& PhysicsWorld::events() const { return impl_->events; }

namespace {

// Earliest-created body among the shapes containing a point.
class PointQuery : public b2QueryCallback {
 public:
  using BodyId = PhysicsWorld::BodyId;
  explicit PointQuery(b2Vec2 p) : p_(p) {}
  bool ReportFixture(b2Fixture* f) override {
    BodyId id = idOf(f);
    if ((best_ == PhysicsWorld::kNoBody || id < best_) && f->TestPoint(p_)) best_ = id;
    return true;
  }
  BodyId best() const { return best_; }

 private:
  b2Vec2 p_;
  BodyId best_ = PhysicsWorld::kNoBody;
};

// Nearest hit along a ray, ties to the earliest-created body.
class RayQuery : public b2RayCastCallback {
 public:
  using BodyId = PhysicsWorld::BodyId;
  float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
    BodyId id = idOf(f);
    if (best_ == PhysicsWorld::kNoBody || fraction < fraction_ || (fraction == fraction_ && id < best_)) {
      best_ = id;
      fraction_ = fraction;
    }
    // Not clipping the ray at this hit costs a little but keeps ties exact: with clipping,
    // whether a later report at the same distance gets through depends on rounding.
    return 1.0f;
  }
  BodyId best() const { return best_; }

 private:
  BodyId best_ = PhysicsWorld::kNoBody;
  float fraction_ = 0;
};

}  // namespace

void* PhysicsWorld::rayCastFirst(Vec2 origin, Vec2 direction, float maxDistance) const {
  if (!finite(origin)) return nullptr;
  // Disabled bodies have no broad-phase proxies, so neither query can see them.
  b2Vec2 p(origin.x, origin.y);
  PointQuery inside(p);
  b2AABB box;
  box.lowerBound = p;
  box.upperBound = p;
  impl_->world.QueryAABB(&inside, box);
  BodyId hit = inside.best();

  // Box2D's ray casts skip shapes that contain the start, hence the point test first.
  float len = direction.length();
  if (hit == kNoBody && len >= kMinDirection && std::isfinite(len) && maxDistance > 0.0f) {
    float reach = std::isfinite(maxDistance) ? std::fmin(maxDistance, kMaxRayDistance) : kMaxRayDistance;
    Vec2 end = origin + direction * (reach / len);
    RayQuery ray;
    impl_->world.RayCast(&ray, p, b2Vec2(end.x, end.y));
    hit = ray.best();
  }
  const Body* b = impl_->find(hit);
  return b ? b->user : nullptr;
}

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

}  // namespace hs
