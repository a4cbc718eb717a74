#include "menu/optionsPrefs.h"

#include "common/SoundSwitch.h"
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

  // Anything but 0 counts as on, as the level's sounds take it.
  showSprite(soundBtn, SoundSwitch::read(settings()) == SoundSwitch::kOn ? soundOn : soundOff);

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
  // An unexpected stored value sounded, so a press turns it off like a 1 (and stores 0).
  const int32_t next = SoundSwitch::flipped(settings());
  showSprite(soundBtn, next == SoundSwitch::kOn ? soundOn : soundOff);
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
