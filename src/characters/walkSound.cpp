#include "characters/walkSound.h"

#include "platform/TypeRegistry.h"

namespace hs {

HS_REGISTER(walkSound)

void walkSound::describe(Describer&) {}
void walkSound::start() {}
void walkSound::update() {}
Routine walkSound::WaitForFootSteps(float) { co_return; }

}  // namespace hs
