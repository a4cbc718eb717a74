#include "flow/nextLevel.h"

#include "platform/TypeRegistry.h"

namespace hs {

HS_REGISTER(nextLevel)

void nextLevel::describe(Describer&) {}
void nextLevel::load() {}
void nextLevel::restart() {}
void nextLevel::goToMenu() {}
Routine nextLevel::fade(int) { co_return; }

}  // namespace hs
