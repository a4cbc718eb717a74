/*
 * Keeps one node's placement, activity, links and components consistent as the hierarchy changes.
 * World values are computed on demand by walking parent_ to the root, so nothing is cached and a
 * change in an ancestor shows at once. Changes of effective activity run through
 * notifyActiveChanged first and then Scene::attachSubtree, which wakes behaviours that have not
 * yet awoken.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Scene.h"

namespace hs {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

std::string GameObject::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

// Needs an owning scene: scene_ is null until a scene takes the object in.
Engine& GameObject::engine() const { return scene_->engine(); }

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  bool before = activeInHierarchy();
  activeSelf_ = active;
  // Under an inactive ancestor the flag changes but the effective state does not, so no component
  // is told.
  if (before == activeInHierarchy()) return;
  notifyActiveChanged();
  if (active && scene_) scene_->attachSubtree(*this);
}

void GameObject::notifyActiveChanged() {
  bool nowActive = activeInHierarchy();
  for (auto& c : components_) {
    // A routine dies with its object's activity, as authors of timed effects expect.
    if (!nowActive && c->isBehaviour()) static_cast<Behaviour*>(c.get())->stopAllRoutines();
    if (attached_) c->onActiveChanged();
  }
  for (auto* child : children_)
    if (child->activeSelf_) child->notifyActiveChanged();
}

Affine2 GameObject::localMatrix() const {
  return Affine2::trs(localPosition_, localEuler_.z, localScale_);
}

Affine2 GameObject::localToWorld() const {
  Affine2 m = localMatrix();
  // Each ancestor multiplies from the left, so the point passes through the nearest parent first
  // and the root last.
  for (const GameObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Vec3 GameObject::position() const {
  Affine2 m = localToWorld();
  return {m.tx, m.ty, m.z};
}

void GameObject::setPosition(Vec3 world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  Affine2 pm = parent_->localToWorld();
  // With an unrotated parent at x 10 and scale 2, world x 14 becomes local x 2. Depth is only
  // offset, never scaled.
  Vec2 local = pm.inverse().apply(world.xy());
  localPosition_ = {local.x, local.y, world.z - pm.z};
}

float GameObject::rotationZ() const {
  float r = 0;
  for (const GameObject* o = this; o; o = o->parent_) r += o->localEuler_.z;
  return r;
}

void GameObject::setRotationZ(float degrees) {
  // Under a parent turned 30 degrees, a world angle of 90 is stored as 60.
  localEuler_.z = degrees - (parent_ ? parent_->rotationZ() : 0.0f);
}

Vec3 GameObject::lossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* p = parent_; p; p = p->parent_)
    s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
  return s;
}

bool GameObject::isDescendantOf(const GameObject* ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

namespace {
// A parent scale of practically zero can't be divided out, so the world scale is kept as the local
// one.
float divideScale(float s, float by) { return std::fabs(by) < 1e-12f ? s : s / by; }
}  // namespace

void GameObject::setParent(GameObject* newParent, bool keepWorldPlacement) {
  if (newParent == parent_) return;
  if (newParent == this || (newParent && newParent->isDescendantOf(this))) return;  // no cycles
  // World placement and activity must be read before the links change, because all of them depend
  // on the old parent chain.
  Vec3 worldPos = position();
  float worldRot = rotationZ();
  Vec3 worldScale = lossyScale();
  bool wasActive = activeInHierarchy();

  if (newParent && newParent->scene_ != scene_ && scene_ && newParent->scene_) {
    // Joining an object of another scene moves this subtree into that scene.
    scene_->detachFromParent(this);
    // release() leaves parent lists alone, so the object has to be unlinked first; adopt() then
    // sets the new scene and parent.
    newParent->scene_->adopt(scene_->release(this), newParent);
  } else if (scene_) {
    scene_->detachFromParent(this);
    if (newParent) {
      parent_ = newParent;
      newParent->children_.push_back(this);
    } else {
      scene_->roots_.push_back(this);
    }
  } else {
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
  }

  // By now parent_ is the new parent. A world scale of 3 under a parent scaled by 2 is stored as
  // 1.5; without this block the local values stay as they were and the object may jump.
  if (keepWorldPlacement) {
    if (parent_) {
      Affine2 pm = parent_->localToWorld();
      Vec2 local = pm.inverse().apply(worldPos.xy());
      localPosition_ = {local.x, local.y, worldPos.z - pm.z};
      localEuler_.z = worldRot - parent_->rotationZ();
      Vec3 ps = parent_->lossyScale();
      localScale_ = {divideScale(worldScale.x, ps.x), divideScale(worldScale.y, ps.y),
                     divideScale(worldScale.z, ps.z)};
    } else {
      localPosition_ = worldPos;
      localEuler_.z = worldRot;
      localScale_ = worldScale;
    }
  }
  if (wasActive != activeInHierarchy()) {
    notifyActiveChanged();
    if (!wasActive && scene_) scene_->attachSubtree(*this);
  }
}

// Takes the first child with a matching name at each level and does not back up to try a namesake.
// An empty path gives this object itself.
GameObject* GameObject::findChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto* c : at->children_)
      if (c->name_ == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

Component* GameObject::addComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  // attachSubtree skips onAttached for an object already attached, so the late component gets that
  // call here, before it can be woken.
  if (attached_) {
    raw->onAttached();
    if (scene_) scene_->attachSubtree(*this);  // wakes the new behaviour if the object is active
  }
  return raw;
}

}  // namespace hs
