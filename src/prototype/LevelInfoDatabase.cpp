/*
 * Exposes the level records as one described field, without per-frame work.
 */
#include "prototype/LevelInfoDatabase.h"

#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(LevelInfoDatabase)

void LevelInfoDatabase::describe(Describer& d) { d.field("levels", levels); }

}  // namespace hs
