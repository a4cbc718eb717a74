#pragma once
#include <cstdint>

#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/UiImage.h"

namespace hs {

class nextLevel;
class scGameController;
class scInputScript;
class scPlayerController;

/// On "ScriptHolder": the level's pause. The pause button, the key 'p', Escape or the window
/// going hidden opens a small panel with resume, restart, menu, sound and music ('p' again
/// resumes, Escape again leaves for the menu). While it shows the level's clock stands still
/// (time scale 0) and the level takes no touches or keys.
class pauseMenu : public Behaviour {
  HS_COMPONENT(pauseMenu)
 public:
  Ref<GameObject> panel;
  Ref<UiImage> soundImage, musicImage;  ///< the panel's switches show the stored state
  AssetRef<Sprite> soundOn, soundOff, musicOn, musicOff;
  Ref<nextLevel> loader;
  Ref<scInputScript> input;
  Ref<scPlayerController> controller;
  /// The pause button; it goes, and nothing pauses, once the level is finished.
  Ref<GameObject> pauseButton;
  Ref<scGameController> gameController;
  bool paused = false;

  void describe(Describer& d) override;
  void start() override;
  void update() override;

  void pause();
  void resume();
  /// Resume, then the level's own restart and menu fades.
  void restart();
  void toMenu();
  /// Flip "Sound" (the level's sounds and footsteps follow at once) and "Music".
  void toggleSound();
  void toggleMusic();

 private:
  void showSwitches();
  void setLevelInput(bool on);
  int hidesSeen_ = 0;  // the engine's count of window hides when last looked
};

}  // namespace hs
