#include "characters/indicator.h"

#include "platform/TypeRegistry.h"

namespace hs {

HS_REGISTER(indicator)

void indicator::describe(Describer&) {}
void indicator::start() {}
void indicator::update() {}
void indicator::press(Vec2) {}

}  // namespace hs
