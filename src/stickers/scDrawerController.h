#pragma once
#include "common/DrawerSlide.h"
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
  float position_hidden = DrawerSlide::kHiddenY;    ///< private
  float position_unhidden = DrawerSlide::kShownY;   ///< private
  float transitionTime = DrawerSlide::kTime;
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

  /// Starts sliding out of view from the shown height; while still opening, from where the
  /// panel is.
  void Hide();
  /// Starts sliding into view from the hidden height; while still closing, from where the
  /// panel is.
  void Show();
  /// Makes the `l`, `r` and `d` buttons' images transparent white and deactivates them.
  void hideButtons();
  /// Activates `l`, `r` and `d` again; their colour is left as it is.
  void showButtons();

  /// Where the button rests while the panel is low (DrawerSlide::kButtonFollowLimit).
  static constexpr float kButtonRestY = -3.92f;
  /// The button's size shown and hidden: it swells while the drawer is open.
  static constexpr float kButtonShownScale = 1.4f;
  static constexpr float kButtonHiddenScale = 0.9f;
  /// The arrow points down (180 degrees) while the drawer is open.
  static constexpr float kArrowShownAngle = 180.0f;

 private:
  /// The timer a reversed slide starts at: where the panel is on the way back.
  float timerForReversal() const;
};

}  // namespace hs
