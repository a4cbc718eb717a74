#pragma once
#include "platform/scene/Behaviour.h"

namespace hs {

/// The level's sticker drawer: a panel along the bottom that slides between its shown and
/// hidden heights, with a button riding on it. The sticker input opens and closes it through
/// `hidden`, `transitionFinished` and `transitionTimer`.
class scDrawerController : public Behaviour {
  HS_COMPONENT(scDrawerController)
 public:
  Ref<GameObject> drawer;
  Ref<GameObject> drawerButton;
  Vec2 position{0, 0};          ///< private
  Vec2 buttonPosition{0, 0};
  float position_hidden = -8.5f;    ///< private
  float position_unhidden = -2.9f;  ///< private
  float transitionTime = 0.3f;
  bool hidden = false;
  float transitionTimer = 0;
  bool transitionFinished = false;
  Ref<GameObject> l, r, d;
  Ref<GameObject> arrow;        ///< private

  void describe(Describer& d) override;
  /// Takes the arrow: the first child of `drawerButton`.
  void start() override;
  /// One slide step (nothing while `transitionFinished`).
  void update() override;

  /// Starts sliding out of view from the shown height.
  void Hide();
  /// Starts sliding into view from the hidden height.
  void Show();
  /// Makes the `l`, `r` and `d` buttons' images transparent white and deactivates them.
  void hideButtons();
  /// Activates `l`, `r` and `d` again; their colour is left as it is.
  void showButtons();

  /// At or below this panel height the button stops following and rests at kButtonRestY.
  static constexpr float kButtonFollowLimit = -6.1f;
  static constexpr float kButtonRestY = -3.92f;
  /// How far the button rides above the panel while it follows.
  static constexpr float kButtonAbovePanel = 2.3f;
};

}  // namespace hs
