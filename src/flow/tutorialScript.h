#pragma once
#include "platform/scene/Behaviour.h"

namespace hs {

/// The tutorial pointer: rests on the drawer button until the button has moved from where it
/// started, then travels between (0, -4) and (0, 0) in six-second cycles of `timer`.
class tutorialScript : public Behaviour {
  HS_COMPONENT(tutorialScript)
 public:
  /// The pointer picture that is moved.
  Ref<GameObject> cursor;
  /// Seconds since the behaviour started; never reset.
  float timer = 0;
  /// The level's drawer button.
  Ref<GameObject> drawerButton;
  /// 0 while the drawer button is where it started, 1 once it has moved; recomputed each frame.
  int32_t step = 0;
  /// World position of `drawerButton` when the behaviour started.
  Vec3 startButtonPosition{0, 0, 0};  ///< private

  void describe(Describer& d) override;
  void start() override;
  void update() override;

 private:
  /// |(timer mod 6) - 3|: falls from 3 to 0 over three seconds, then rises back.
  float sawtooth() const;
};

}  // namespace hs
