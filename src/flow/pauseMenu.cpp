#include "flow/pauseMenu.h"

#include "common/SoundSwitch.h"
#include "common/StoredKeys.h"
#include "characters/desktopKeys.h"
#include "characters/scPlayer.h"
#include "characters/scPlayerController.h"
#include "flow/nextLevel.h"
#include "level/scGameController.h"
#include "menu/music.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/Keys.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/storage/Settings.h"
#include "stickers/scInputScript.h"

namespace hs {

HS_REGISTER(pauseMenu)

void pauseMenu::describe(Describer& d) {
  d.field("panel", panel);
  d.field("soundImage", soundImage);
  d.field("musicImage", musicImage);
  d.field("soundOn", soundOn);
  d.field("soundOff", soundOff);
  d.field("musicOn", musicOn);
  d.field("musicOff", musicOff);
  d.field("loader", loader);
  d.field("input", input);
  d.field("controller", controller);
  d.field("pauseButton", pauseButton);
  d.field("gameController", gameController);
  d.field("paused", paused);
  d.operation("pause", this, &pauseMenu::pause);
  d.operation("resume", this, &pauseMenu::resume);
  d.operation("restart", this, &pauseMenu::restart);
  d.operation("toMenu", this, &pauseMenu::toMenu);
  d.operation("toggleSound", this, &pauseMenu::toggleSound);
  d.operation("toggleMusic", this, &pauseMenu::toggleMusic);
}

void pauseMenu::start() {
  // A level always starts running, whatever the scene before it left behind.
  engine().clock().timeScale = 1;
  paused = false;
  if (panel) panel->setActive(false);
  hidesSeen_ = engine().windowHides();
}

void pauseMenu::update() {
  // The closing vignette and the beat after it run to their end.
  if (gameController && gameController->levelFinished && !paused) {
    if (pauseButton && pauseButton->activeSelf()) pauseButton->setActive(false);
    hidesSeen_ = engine().windowHides();
    return;
  }
  if (engine().windowHides() != hidesSeen_) {
    hidesSeen_ = engine().windowHides();
    pause();
  }
  const Input& in = engine().input();
  if (in.getKeyDown(key::Escape)) {
    // Escape pauses; a second Escape leaves for the menu, as Escape does without a panel.
    if (paused) toMenu();
    else pause();
    return;
  }
  if (!in.getKeyDown('p')) return;
  if (paused) resume();
  else pause();
}

void pauseMenu::setLevelInput(bool on) {
  if (input) input->setEnabled(on);
  if (controller) controller->setEnabled(on);
  if (auto* keys = gameObject().getComponent<desktopKeys>()) keys->setEnabled(on);
}

void pauseMenu::pause() {
  if (paused) return;
  paused = true;
  // A held sticker is let go where it is, as a lifted finger would: the finger that holds it
  // may well lift while the level takes no touches.
  if (input && input->HoldingSticker) input->checkDrop();
  engine().clock().timeScale = 0;
  setLevelInput(false);
  showSwitches();
  if (panel) panel->setActive(true);
}

void pauseMenu::resume() {
  if (!paused) return;
  paused = false;
  engine().clock().timeScale = 1;
  setLevelInput(true);
  if (panel) panel->setActive(false);
}

void pauseMenu::restart() {
  resume();
  loader->restart();
}

void pauseMenu::toMenu() {
  resume();
  loader->goToMenu();
}

void pauseMenu::showSwitches() {
  if (soundImage) soundImage->sprite = SoundSwitch::read(settings()) == SoundSwitch::kOff ? soundOff : soundOn;
  if (musicImage) musicImage->sprite = settings().getInt(stored::kMusic, stored::kMusicDefault) == 0 ? musicOff : musicOn;
}

void pauseMenu::toggleSound() {
  const int32_t next = SoundSwitch::flipped(settings());
  settings().setInt(stored::kSound, next);
  // The level read the switch when it started: tell those that keep it.
  if (input) input->soundOn = next;
  if (controller)
    for (const Ref<scPlayer>& p : controller->player)
      if (p) p->soundOn = next;
  if (GameObject* steps = engine().scene().findByPath("footsteps")) steps->setActive(next == 1);
  showSwitches();
}

void pauseMenu::toggleMusic() {
  const int32_t next = settings().getInt(stored::kMusic, stored::kMusicDefault) == 0 ? 1 : 0;
  settings().setInt(stored::kMusic, next);
  if (music* m = music::Instance()) {
    if (next == 1) m->PlayMusic();
    else m->StopMusic();
  }
  showSwitches();
}

}  // namespace hs
