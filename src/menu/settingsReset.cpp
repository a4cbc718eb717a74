#include "menu/settingsReset.h"

#include "platform/Settings.h"
#include "platform/TypeRegistry.h"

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
