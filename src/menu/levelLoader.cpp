#include "menu/levelLoader.h"

#include "menu/ResumeTarget.h"
#include "common/StoredKeys.h"
#include "menu/drawerMenu.h"
#include "platform/Engine.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(levelLoader)

void levelLoader::describe(Describer& d) {
  d.field("fader", fader);
  d.field("levelToLoad", levelToLoad);
  d.field("drawerControl", drawerControl);
  d.operation("loadChosenLevel", this, &levelLoader::loadChosenLevel);
  d.operation("loadLastPlayed", this, &levelLoader::loadLastPlayed);
}

void levelLoader::clearFader() {
  fader->color = Color(0, 0, 0, 0);
  fader->setEnabled(true);
}

void levelLoader::closeDrawerAndFade() {
  // A drawer already closed (the levels page closed it) stays down: Hide would first pop it
  // open to slide it shut again.
  if (!drawerControl->hidden) drawerControl->Hide();
  drawerControl->startLevel = true;
  fader->color = Color(0, 0, 0, 0);
  fader->gameObject().setActive(true);
  startRoutine("fadeToLevel", fadeToLevel());
}

void levelLoader::loadChosenLevel() {
  clearFader();
  closeDrawerAndFade();
}

void levelLoader::loadLastPlayed() {
  clearFader();
  levelToLoad = resumeTarget(engine(), stored::kLastPlayedLevel, stored::kLastPlayedLauncherDefault);
  closeDrawerAndFade();
}

Routine levelLoader::fadeToLevel() {
  // The pause lets the drawer start closing before the screen darkens.
  co_await seconds(kPause);
  // Frame-counted in single precision: ten frames from 0 to 0.9, the tenth 0.1 overshoots 1.
  float i = 0;
  fader->color = Color(0, 0, 0, i);
  co_await nextFrame();
  for (;;) {
    i += 0.1f;
    if (!(i < 1)) break;
    fader->color = Color(0, 0, 0, i);
    co_await nextFrame();
  }
  fader->color = Color(0, 0, 0, 1);
  engine().loadScene(levelToLoad);
}

}  // namespace hs
