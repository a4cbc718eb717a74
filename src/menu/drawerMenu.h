#pragma once
#include "common/DrawerSlide.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Behaviour.h"

namespace hs {

/// The main menu's drawer: a panel along the bottom that slides between its open and closed
/// heights; its toggle button rides on it and the logo rises and shrinks as it opens.
class drawerMenu : public Behaviour {
  HS_COMPONENT(drawerMenu)
 public:
  Ref<GameObject> drawer;
  Ref<GameObject> drawerButton;  ///< its first child is the icon that turns
  Ref<GameObject> logo;
  Vec2 position{0, 0};  ///< private; only y is computed
  Vec2 buttonPosition{0, 0};
  Vec2 logoPosition{0, 0};
  float position_hidden = DrawerSlide::kHiddenY;    ///< private
  float position_unhidden = DrawerSlide::kShownY;   ///< private
  float transitionTime = DrawerSlide::kTime;
  bool hidden = false;
  float transitionTimer = 0;
  bool transitionFinished = false;
  /// Set by the level launcher: the close runs slower and the logo grows larger.
  bool startLevel = false;
  Ref<AudioSource> audioSource;
  AssetRef<AudioClip> drawerOut;
  AssetRef<AudioClip> drawerIn;
  /// 1 when sound effects are on; read from "Sound" at start, kept in step by the options.
  int32_t soundOn = 0;

  void describe(Describer& d) override;
  void start() override;
  void update() override;

  /// Starts closing (plays `drawerIn` when sound is on).
  void Hide();
  /// Starts opening (plays `drawerOut` when sound is on).
  void Show();
};

}  // namespace hs
