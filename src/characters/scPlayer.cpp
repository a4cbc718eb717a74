#include "characters/scPlayer.h"

#include "platform/TypeRegistry.h"

namespace hs {

HS_REGISTER(scPlayer)

void scPlayer::describe(Describer&) {}
void scPlayer::start() {}
void scPlayer::update() {}
void scPlayer::onContactBegin(GameObject&) {}
void scPlayer::Jump() {}
void scPlayer::stop() {}
void scPlayer::undoPos(Vec2) {}
float scPlayer::scale(float, float, float, float, float) const { return 0; }
Routine scPlayer::fadeAndScaleCaught() { co_return; }
Routine scPlayer::fadeAndScaleCaughtEnd() { co_return; }

}  // namespace hs
