/*
 * Passes enabled changes on once the object is attached, and counts a component without an owner
 * as inactive.
 */
#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"

namespace hs {

Engine& Component::engine() const { return owner_->engine(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (owner_ && owner_->attached_) onActiveChanged();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

}  // namespace hs
