#include "flow/nextLevel.h"

#include <string>

#include "common/StoredKeys.h"
#include "platform/Engine.h"
#include "platform/storage/Settings.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(nextLevel)

void nextLevel::describe(Describer& d) {
  d.field("fader", fader);
  d.field("lvlNum", lvlNum);
  d.operation("load", this, &nextLevel::load);
  d.operation("restart", this, &nextLevel::restart);
  d.operation("goToMenu", this, &nextLevel::goToMenu);
}

namespace {
int nextIndexAfter(int buildIndex) {
  const int next = buildIndex + 1;
  return next > nextLevel::kLastLevel ? 0 : next;
}
}  // namespace

int nextLevel::storeReachedNext() {
  const int next = nextIndexAfter(engine().activeBuildIndex());
  // "currentLevel" only grows: replaying an earlier level never lowers it.
  if (settings().getInt(stored::kCurrentLevel, stored::kCurrentLevelDefault) < next)
    settings().setInt(stored::kCurrentLevel, next);
  return next != 0 && engine().sceneExists(next) ? next : 0;
}

void nextLevel::load() {
  const int next = nextIndexAfter(engine().activeBuildIndex());
  const int target = storeReachedNext();
  // Until every level exists, running past the last built one goes back to the menu.
  if (target != next)
    engine().log().info("No scene at build index " + std::to_string(next) + ", loading the menu");
  engine().loadScene(target);
}

void nextLevel::restart() {
  fader->color = Color{0, 0, 0, 0};
  fader->gameObject().setActive(true);
  startRoutine("fade", fade(1));
}

void nextLevel::goToMenu() {
  fader->color = Color{0, 0, 0, 0};
  fader->gameObject().setActive(true);
  startRoutine("fade", fade(0));
}

Routine nextLevel::fade(int mode) {
  // Frame-counted on purpose: single-precision steps of 0.2 reach exactly 1 on the fifth.
  float i = 0;
  fader->color = Color{0, 0, 0, i};
  co_await nextFrame();
  for (;;) {
    i += 0.2f;
    if (!(i < 1)) break;
    fader->color = Color{0, 0, 0, i};
    co_await nextFrame();
  }
  fader->color = Color{0, 0, 0, 1};
  engine().loadScene(mode != 0 ? engine().activeBuildIndex() : 0);
}

}  // namespace hs
