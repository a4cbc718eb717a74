#include "level/scMapUpdate.h"

#include "platform/TypeRegistry.h"

namespace hs {

HS_REGISTER(scMapUpdate)

void scMapUpdate::describe(Describer&) {}
void scMapUpdate::start() {}
void scMapUpdate::update() {}
void scMapUpdate::onPostRender(Camera&) {}
void scMapUpdate::UpdateMap() {}

}  // namespace hs
