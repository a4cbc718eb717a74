#include "characters/buttonBehavior.h"

#include "platform/TypeRegistry.h"

namespace hs {

HS_REGISTER(buttonBehavior)

void buttonBehavior::describe(Describer&) {}
void buttonBehavior::start() {}
void buttonBehavior::pressedLeft() {}
void buttonBehavior::unpressedLeft() {}
void buttonBehavior::pressedRight() {}
void buttonBehavior::unpressedRight() {}
void buttonBehavior::pressedJump() {}

}  // namespace hs
