#pragma once
#include <vector>

#include "platform/scene/Behaviour.h"

namespace hs {

/// The selection marker above the chosen character: placed on each switch, it shows at full
/// height at once and widens from nothing within 0.4 seconds. Where it would lie over one of
/// the on-screen buttons in `keepClearOf`, it slides sideways off the button, towards the
/// middle of the screen.
class indicator : public Behaviour {
  HS_COMPONENT(indicator)
 public:
  Ref<GameObject> indicatorObj;
  std::vector<Vec2> poses;
  Vec2 destinationPos{0, 0};
  Vec2 currentPos{0, 0};
  Vec2 startingPos{0, 0};
  float t = 0;
  float tScale = 0;
  bool finished = false;
  bool startScaling = false;
  int32_t num = 0;
  float distance = 0;  ///< private
  std::vector<Ref<GameObject>> keepClearOf;

  void describe(Describer& d) override;
  void start() override;
  void update() override;

  /// Places the marker above the world point `destPos` and restarts its growth.
  void press(Vec2 destPos);

 private:
  void keepClear();
};

}  // namespace hs
