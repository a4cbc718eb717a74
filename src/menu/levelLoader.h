#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/ui/UiImage.h"

namespace hs {

class drawerMenu;

/// Launches a level from the menu: closes the menu drawer, waits a moment, fades the screen to
/// black and loads the build index in `levelToLoad`.
class levelLoader : public Behaviour {
  HS_COMPONENT(levelLoader)
 public:
  Ref<UiImage> fader;              ///< full-screen overlay faded to black
  int32_t levelToLoad = 0;         ///< build index to load
  Ref<drawerMenu> drawerControl;   ///< closed (slowly, `startLevel`) by a launch

  void describe(Describer& d) override;

  /// Launches `levelToLoad`. A second call while one fades starts a second fade; the first to
  /// end asks for its scene.
  void loadChosenLevel();
  /// Launches the build index stored under "lastPlayedLevel" (default 1).
  void loadLastPlayed();
  /// Timed routine "fadeToLevel": kPause seconds, ten frames of fade, the load on the eleventh.
  Routine fadeToLevel();

  static constexpr float kPause = 0.2f;

 private:
  void clearFader();
  void closeDrawerAndFade();
};

}  // namespace hs
