#include "characters/scPlayerController.h"

#include "platform/TypeRegistry.h"

namespace hs {

HS_REGISTER(scPlayerController)

void scPlayerController::describe(Describer&) {}
void scPlayerController::start() {}
void scPlayerController::update() {}
void scPlayerController::switchPlayer() {}
void scPlayerController::updateLevel() {}
Routine scPlayerController::startFade() { co_return; }
Routine scPlayerController::fadeLevelName() { co_return; }
Routine scPlayerController::setKinematic() { co_return; }
scPlayer* scPlayerController::chosen() const { return nullptr; }

}  // namespace hs
