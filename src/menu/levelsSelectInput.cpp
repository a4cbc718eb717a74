#include "menu/levelsSelectInput.h"

#include "common/TouchedObject.h"
#include "menu/allMenu.h"
#include "menu/holderScript.h"
#include "menu/levelLoader.h"
#include "platform/render/Camera.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(levelsSelectInput)

void levelsSelectInput::describe(Describer& d) {
  d.field("loader", loader);
  d.field("infoMenu", infoMenu);
  d.field("objectTouched", objectTouched);
}

void levelsSelectInput::update() {
  const Input& in = engine().input();
  // Only the press frame launches: repeating the launch every later frame would restart the
  // drawer's close and its sound each frame.
  if (!in.getMouseButtonDown(0)) return;
  const Camera* cam = engine().renderer().mainCamera();
  objectTouched = cam ? touchedObject(*cam, in.mousePosition()) : nullptr;
  if (!objectTouched || !holderScript::parseTag(objectTouched->tag(), &sel)) return;
  // The level the slot shows, as its thumbnail shows it (the page number moves on before the
  // pictures do during a page change); a slot without one falls back to its page place.
  auto* slot = objectTouched->getComponent<holderScript>();
  const int32_t target = slot && slot->levelShown > 0 ? slot->levelShown
                                                      : allMenu::slotBuildIndex(infoMenu->page, sel);
  // Locked and unbuilt levels launch nothing, as with a press on the slot itself.
  if (!infoMenu->levelOpen(target - 1) || !engine().sceneExists(target)) return;
  loader->levelToLoad = target;
  loader->loadChosenLevel();
}

}  // namespace hs
