#include "menu/holderScript.h"

#include <charconv>

#include "menu/allMenu.h"
#include "menu/levelLoader.h"
#include "platform/Engine.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(holderScript)

void holderScript::describe(Describer& d) {
  d.field("loader", loader);
  d.field("infoMenu", infoMenu);
  d.field("hovering", hovering);
  d.field("blocked", blocked);
  d.field("levelShown", levelShown);
}

bool holderScript::parseTag(const std::string& tag, int32_t* out) {
  *out = 0;
  const char* first = tag.data();
  const char* last = first + tag.size();
  // from_chars takes a '-' but no '+'; "+-1" stays no number.
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return false;
  }
  int32_t value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  if (first == last || ec != std::errc() || end != last) return false;
  *out = value;
  return true;
}

void holderScript::start() {
  thisTag = gameObject().tag();
  parseTag(thisTag, &sel);
}

void holderScript::onPointerDown() {
  gameObject().setLocalScale(Vec3(kPressedScale, kPressedScale, 1));
  hovering = true;
}

void holderScript::onPointerExit() {
  gameObject().setLocalScale(Vec3(kRestScale, kRestScale, 1));
  hovering = false;
}

void holderScript::onPointerUp() {
  gameObject().setLocalScale(Vec3(kRestScale, kRestScale, 1));
  if (!hovering || blocked) return;
  const int32_t target = levelShown;
  // A slot that shows no level yet, or a level whose scene is not built yet, launches nothing.
  if (target <= 0 || !engine().sceneExists(target)) return;
  loader->levelToLoad = target;
  loader->loadChosenLevel();
}

void holderScript::show(int32_t buildIndex, bool locked) {
  if (buildIndex != levelShown) hovering = false;
  levelShown = buildIndex;
  blocked = locked;
}

}  // namespace hs
