#include "platform/physics/PhysicsSystem.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/Engine.h"
#include "platform/scene/GameObject.h"

namespace hs {

namespace {

void* userOf(std::uintptr_t key) { return reinterpret_cast<void*>(key); }
std::uintptr_t keyOf(const void* user) { return reinterpret_cast<std::uintptr_t>(user); }

using Phase = ContactEvent::Phase;

void call(Behaviour& b, Phase phase, GameObject& other) {
  switch (phase) {
    case Phase::Begin: b.onContactBegin(other); break;
    case Phase::Stay: b.onContactStay(other); break;
    case Phase::End: b.onContactEnd(other); break;
  }
}

const char* phaseName(Phase phase) {
  switch (phase) {
    case Phase::Begin: return "onContactBegin";
    case Phase::Stay: return "onContactStay";
    case Phase::End: return "onContactEnd";
  }
  return "onContact";
}

// One side of a pair: every enabled behaviour of `self` hears about `other`. Handlers may
// tear down anything, so each call first checks that both its behaviour and `other` still live.
void notify(Engine& engine, GameObject& self, GameObject& other, Phase phase) {
  if (self.isDestroyPending() || !self.activeInHierarchy()) return;
  std::weak_ptr<void> otherLife = other.lifetime().token();
  std::vector<std::pair<Behaviour*, std::weak_ptr<void>>> listeners;
  for (auto& c : self.components())
    if (c->isBehaviour()) listeners.emplace_back(static_cast<Behaviour*>(c.get()), c->lifetime().token());
  for (auto& listener : listeners) {
    if (otherLife.expired()) return;
    Behaviour* b = listener.first;
    if (listener.second.expired() || !b->isActiveAndEnabled()) continue;
    engine.guarded(*b, phaseName(phase), [b, phase, &other] { call(*b, phase, other); });
  }
}

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine), world_(std::make_unique<PhysicsWorld>()) {}

PhysicsSystem::~PhysicsSystem() {
  // The engine's scenes go first, so this is empty; a collider left behind must not call back.
  for (auto& [key, e] : entries_) {
    e.collider->system_ = nullptr;
    e.collider->key_ = 0;
  }
}

void PhysicsSystem::add(Collider* c) {
  if (!c || c->key_) return;
  std::uintptr_t key = nextKey_++;
  Entry& e = entries_[key];
  e.collider = c;
  e.body = world_->createBody(userOf(key));
  c->key_ = key;
  // Placed and shaped at once, so a query right after a scene load already finds it.
  sync(e);
  e.enabled = c->isActiveAndEnabled();
  world_->setEnabled(e.body, e.enabled);
}

void PhysicsSystem::remove(Collider* c) {
  if (!c) return;
  auto it = entries_.find(c->key_);
  if (it == entries_.end()) return;
  world_->destroyBody(it->second.body);
  entries_.erase(it);
  c->key_ = 0;
}

void PhysicsSystem::updateEnabled(Collider* c) {
  if (!c) return;
  auto it = entries_.find(c->key_);
  if (it == entries_.end()) return;
  Entry& e = it->second;
  bool on = c->isActiveAndEnabled();
  if (on == e.enabled) return;
  // A disabled body is not kept in place; the next step or query catches it up.
  e.enabled = on;
  world_->setEnabled(e.body, on);
}

void PhysicsSystem::sync(Entry& e) const {
  const GameObject& o = e.collider->gameObject();
  Vec2 position = o.position().xy();
  float rotation = o.rotationZ();
  Vec3 scale = o.lossyScale();
  Collider::Shape shape = e.collider->scaledShape({std::fabs(scale.x), std::fabs(scale.y)});
  if (!e.synced || position != e.position || rotation != e.rotation) world_->setPose(e.body, position, rotation);
  if (!e.synced || shape != e.shape) {
    if (shape.kind == Collider::Shape::Kind::Circle) world_->setCircle(e.body, shape.radius, shape.offset);
    else if (shape.kind == Collider::Shape::Kind::Polygon) world_->setPolygon(e.body, shape.points);
    else world_->setBox(e.body, shape.size, shape.offset);
  }
  e.synced = true;
  e.position = position;
  e.rotation = rotation;
  e.shape = shape;
}

void PhysicsSystem::syncAll() const {
  for (auto& [key, e] : entries_)
    if (e.enabled) sync(e);
}

GameObject* PhysicsSystem::objectOf(const void* user) const {
  auto it = entries_.find(keyOf(user));
  return it == entries_.end() ? nullptr : &it->second.collider->gameObject();
}

void PhysicsSystem::dispatch(const ContactEvent& e) {
  // Resolved through the keys: a collider destroyed since the last step is simply not found.
  GameObject* a = objectOf(e.a);
  GameObject* b = objectOf(e.b);
  if (!a || !b || a == b) return;
  std::weak_ptr<void> aLife = a->lifetime().token();
  std::weak_ptr<void> bLife = b->lifetime().token();
  notify(engine_, *a, *b, e.phase);
  if (aLife.expired() || bLife.expired()) return;  // a handler replaced the scene
  notify(engine_, *b, *a, e.phase);
}

void PhysicsSystem::step() {
  syncAll();
  world_->step();
  if (world_->events().empty()) return;
  // Walk a copy: handlers may make, disable and destroy bodies meanwhile.
  std::vector<ContactEvent> events = world_->events();
  for (const ContactEvent& e : events) dispatch(e);
}

GameObject* PhysicsSystem::rayCastFirst(Vec2 origin, Vec2 direction) const {
  // Placements may have changed since the physics phase (frame steps move objects).
  syncAll();
  return objectOf(world_->rayCastFirst(origin, direction));
}

}  // namespace hs
