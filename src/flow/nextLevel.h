#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace hs {

/// How a level scene leaves itself: on to the next level, a reload behind a fade to black,
/// or back to the menu behind the same fade. Keeps "currentLevel", the furthest build index
/// reached by finishing levels in order.
class nextLevel : public Behaviour {
  HS_COMPONENT(nextLevel)
 public:
  Ref<UiImage> fader;   ///< full-screen overlay faded to black before a reload or the menu
  Ref<UiText> lvlNum;   ///< kept for scene data; nothing reads it

  void describe(Describer& d) override;

  /// The next build index at once (after the last level: the menu).
  void load();
  /// Stores "currentLevel" as finishing this level does and returns the next level's build
  /// index, or 0 when there is none (past the last level, or its scene is not made yet).
  int storeReachedNext();
  /// Fade to black, then reload this scene.
  void restart();
  /// Fade to black, then the menu (build index 0).
  void goToMenu();
  /// Timed routine "fade": mode 1 reloads, 0 loads the menu.
  Routine fade(int mode);

  static constexpr int kLastLevel = 60;
};

}  // namespace hs
