#pragma once
#include "platform/scene/Behaviour.h"

namespace hs {

class scGameController;
class scPlayerController;

/// The operations the on-screen walk-left, walk-right and jump buttons are bound to.
class buttonBehavior : public Behaviour {
  HS_COMPONENT(buttonBehavior)
 public:
  Ref<scGameController> gameController;      ///< private
  Ref<scPlayerController> playerController;  ///< private

  void describe(Describer& d) override;
  void start() override;

  void pressedLeft();
  void unpressedLeft();
  void pressedRight();
  void unpressedRight();
  void pressedJump();
};

}  // namespace hs
