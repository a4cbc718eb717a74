#include "menu/drawerButton.h"

#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(drawerButton)

void drawerButton::describe(Describer& d) {
  d.field("drawerControl", drawerControl);
  d.field("audioSource", audioSource);
  d.field("click", click);
}

void drawerButton::onPointerDown() {
  // A press mid-slide would restart the slide from the far end (see drawerMenu::Hide).
  if (!drawerControl->transitionFinished) return;
  if (drawerControl->soundOn == 1) audioSource->playOneShot(click.shared(), 0.2f);
  if (drawerControl->hidden) drawerControl->Show();
  else drawerControl->Hide();
}

}  // namespace hs
