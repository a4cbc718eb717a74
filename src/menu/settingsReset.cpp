/*
 * Deletes all stored settings as the behaviour starts, if the scene data set the flag for it.
 */
#include "menu/settingsReset.h"

#include "platform/storage/Settings.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(settingsReset)

void settingsReset::describe(Describer& d) {
  d.field("levelText", levelText);
  d.field("Delete", Delete);
}

void settingsReset::start() {
  if (Delete) settings().deleteAll();
}

}  // namespace hs
