#pragma once
#include "common/DrawerSlide.h"
#include "platform/scene/Behaviour.h"
#include "platform/core/Math.h"

namespace hs {

/// Slides the prototype sticker drawer between its shown and hidden heights and turns and
/// scales the drawer's toggle button with it. A slide starts when `hidden` is set,
/// `transitionFinished` cleared and `transitionTimer` reset (by Hide, Show or another behaviour
/// writing the same fields); a timer already at `transitionTime` jumps to the end at once.
class DrawerController : public Behaviour {
  HS_COMPONENT(DrawerController)
 public:
  Ref<GameObject> drawer;        ///< the drawer that slides; set by the level builder
  Ref<GameObject> drawerButton;  ///< the toggle button that rides on the drawer (scene data)
  Vec2 position{0, 0};           ///< private: drawer position, only y changes
  Vec2 buttonPosition{0, 0};     ///< button position: x from the scene data, y recomputed
  float position_hidden = DrawerSlide::kHiddenY;   ///< private: drawer y when hidden
  float position_unhidden = DrawerSlide::kShownY;  ///< private: drawer y when shown
  float transitionTime = DrawerSlide::kTime;  ///< seconds a slide lasts; keep above 0.1
  bool hidden = false;           ///< target state: true slides down, false up
  float transitionTimer = 0;     ///< seconds since the current slide began
  bool transitionFinished = false;  ///< true once the current slide reached its end

  void describe(Describer& d) override;
  /// One slide step; nothing while `transitionFinished`.
  void update() override;

  /// Starts sliding down from the shown height on the next frame.
  void Hide();
  /// Starts sliding up from the hidden height on the next frame.
  void Show();
};

}  // namespace hs
