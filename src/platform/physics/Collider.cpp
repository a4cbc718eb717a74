#include "platform/physics/Collider.h"

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Scene.h"

namespace hs {

void Collider::describe(Describer& d) {
  d.field("offset", offset_);
  d.field("isTrigger", isTrigger_);
}

void Collider::onAttached() {
  Scene* s = gameObject().scene();
  if (!s || !s->hasEngine() || system_) return;
  system_ = &engine().physics();
  system_->add(this);
}

void Collider::onDetaching() {
  // Keep the system from attach time: during a scene teardown the object's scene is half gone.
  if (!system_) return;
  system_->remove(this);
  system_ = nullptr;
}

void Collider::onActiveChanged() {
  // An earlier component's attach call may toggle the object before this one has a body.
  if (system_) system_->updateEnabled(this);
}

}  // namespace hs
