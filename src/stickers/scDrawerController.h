#pragma once
#include "platform/Behaviour.h"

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
};

}  // namespace hs
