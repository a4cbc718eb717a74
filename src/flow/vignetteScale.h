#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRawImage.h"

namespace hs {

class levelComplete;
class nextLevel;
class scGameController;
class scPlayerController;

/// Closes a vignette on the chosen character's star once the level is complete, zooms and pans
/// the view towards it, fades the on-screen controls and the grain, and 1.4 seconds after it
/// began asks for the next level.
class vignetteScale : public Behaviour {
  HS_COMPONENT(vignetteScale)
 public:
  // Canvas Elements To Fade
  Ref<UiImage> jump, left, right, restart, undoOnce, switchPlayer, toMenu;
  Ref<UiRawImage> grain;
  float startGrainAlpha = 0;  ///< private
  float a = 0;                ///< private
  // Camera to move and change size
  Ref<Camera> view;
  Vec3 viewPos{0, 0, 0};
  // External Scripts
  Ref<scPlayerController> playerController;
  Ref<scGameController> gameController;
  Ref<nextLevel> nextLevelLoader;
  /// The beat after the vignette; without one the next level loads at once.
  Ref<levelComplete> completion;
  // Sharp Masking Image
  Ref<GameObject> vig;
  Vec3 vigScale{0, 0, 0};
  Vec2 vigPos{0, 0};
  float scale = 0;
  // Smooth Image inside Mask
  Ref<GameObject> maskInside;
  // Timers and Anim
  float timer = 0;
  float timerAdd = 0;
  bool start_ = false;  ///< the field "start": the vignette has started
  float t = 0;

  void describe(Describer& d) override;
  void start() override;
  void update() override;

  static constexpr float kCloseSeconds = 0.7f;

 private:
  /// Draws `piece` and everything under it only inside the vignette from now on.
  static void maskPiece(GameObject& piece);

 public:
  static constexpr float kLoadAfter = 1.4f;
};

}  // namespace hs
