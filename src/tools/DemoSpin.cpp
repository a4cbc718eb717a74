/*
 * Turns the object about z by speed times frame time at each update, so 45 degrees per second
 * makes eight-second turns.
 */
#include "tools/DemoSpin.h"

#include "platform/Engine.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(DemoSpin)

void DemoSpin::describe(Describer& d) {
  d.field("degreesPerSecond", degreesPerSecond);
  d.field("spinning", spinning);
  d.operation("toggle", this, &DemoSpin::toggle);
}

void DemoSpin::update() {
  if (spinning) gameObject().rotateZ(degreesPerSecond * time().deltaTime());
}

}  // namespace hs
