/*
 * Copies one object's active state in the scene onto another every frame, doing nothing while
 * either reference is unset.
 */
#include "flow/activeWith.h"

#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(activeWith)

void activeWith::describe(Describer& d) {
  d.field("source", source);
  d.field("follower", follower);
}

void activeWith::update() {
  if (!source || !follower) return;
  const bool on = source->activeInHierarchy();
  // Compares the follower's own flag, so setActive runs only on a difference.
  if (follower->activeSelf() != on) follower->setActive(on);
}

}  // namespace hs
