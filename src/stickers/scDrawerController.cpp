#include "stickers/scDrawerController.h"

#include "platform/TypeRegistry.h"

namespace hs {

HS_REGISTER(scDrawerController)

void scDrawerController::describe(Describer& de) {
  de.field("drawer", drawer);
  de.field("drawerButton", drawerButton);
  de.field("buttonPosition", buttonPosition);
  de.field("transitionTime", transitionTime);
  de.field("hidden", hidden);
  de.field("transitionTimer", transitionTimer);
  de.field("transitionFinished", transitionFinished);
  de.field("l", l);
  de.field("r", r);
  de.field("d", d);
}

}  // namespace hs
