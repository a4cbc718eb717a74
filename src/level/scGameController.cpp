#include "level/scGameController.h"

#include "platform/TypeRegistry.h"

namespace hs {

HS_REGISTER(scGameController)

void scGameController::describe(Describer&) {}
void scGameController::start() {}
void scGameController::update() {}
void scGameController::FinishLevel() {}

}  // namespace hs
