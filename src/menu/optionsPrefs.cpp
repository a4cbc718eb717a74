#include "menu/optionsPrefs.h"

#include "common/StoredKeys.h"
#include "menu/drawerMenu.h"
#include "platform/Engine.h"
#include "platform/storage/Settings.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiImage.h"

namespace hs {

HS_REGISTER(optionsPrefs)

namespace {

void showSprite(const Ref<UiButton>& button, const AssetRef<Sprite>& sprite) {
  if (auto* image = button->gameObject().getComponent<UiImage>()) image->sprite = sprite;
}

}  // namespace

void optionsPrefs::describe(Describer& d) {
  d.field("soundBtn", soundBtn);
  d.field("soundOn", soundOn);
  d.field("soundOff", soundOff);
  d.field("musicBtn", musicBtn);
  d.field("musicOn", musicOn);
  d.field("musicOff", musicOff);
  d.field("marksBtn", marksBtn);
  d.field("marksOn", marksOn);
  d.field("marksOff", marksOff);
  d.field("musicController", musicController);
  d.field("drawerController", drawerController);
  d.operation("clickedSound", this, &optionsPrefs::clickedSound);
  d.operation("clickedMusic", this, &optionsPrefs::clickedMusic);
  d.operation("clickedMarks", this, &optionsPrefs::clickedMarks);
}

void optionsPrefs::start() {
  GameObject* tagged = engine().findWithTag("Music");
  musicController = tagged ? tagged->getComponent<music>() : nullptr;
  // In the frame the menu is loaded again its own copy of the player is still there (it goes
  // at the end of the frame) and comes first in the lookup: talk to the survivor instead.
  if (music::Instance() && musicController.get() != music::Instance())
    musicController = music::Instance();

  const int32_t sound = settings().getInt(stored::kSound, stored::kSoundDefault);
  if (sound == 0) showSprite(soundBtn, soundOff);
  else if (sound == 1) showSprite(soundBtn, soundOn);

  // Anything but 0 plays (the music starts by itself), so it shows as on: the switch and the
  // player agree whatever "Music" held.
  showMusic(settings().getInt(stored::kMusic, stored::kMusicDefault) != 0);
  if (marksBtn) showSprite(marksBtn, settings().getInt(stored::kColourMarks, stored::kColourMarksDefault) != 0 ? marksOn : marksOff);
}

void optionsPrefs::showMusic(bool on) {
  showSprite(musicBtn, on ? musicOn : musicOff);
  if (on) musicController->PlayMusic();
  else musicController->StopMusic();
}

void optionsPrefs::clickedSound() {
  const int32_t stored = settings().getInt(stored::kSound, stored::kSoundDefault);
  int32_t next = 0;  // also what an unexpected stored value becomes
  if (stored == 0) {
    showSprite(soundBtn, soundOn);
    next = 1;
  } else if (stored == 1) {
    showSprite(soundBtn, soundOff);
  }
  settings().setInt(stored::kSound, next);
  drawerController->soundOn = next;
}

void optionsPrefs::update() {
  if (!marksBtn || !drawerController) return;
  const bool open = !drawerController->hidden;
  if (marksBtn->gameObject().activeSelf() != open) marksBtn->gameObject().setActive(open);
}

void optionsPrefs::clickedMarks() {
  const int32_t next = settings().getInt(stored::kColourMarks, stored::kColourMarksDefault) == 0 ? 1 : 0;
  if (marksBtn) showSprite(marksBtn, next == 1 ? marksOn : marksOff);
  settings().setInt(stored::kColourMarks, next);
}

void optionsPrefs::clickedMusic() {
  // An unexpected stored value played, so a press turns it off like a 1 (and stores 0).
  const int32_t next = settings().getInt(stored::kMusic, stored::kMusicDefault) == 0 ? 1 : 0;
  showMusic(next == 1);
  settings().setInt(stored::kMusic, next);
}

}  // namespace hs
