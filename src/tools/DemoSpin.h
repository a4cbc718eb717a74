#pragma once
#include "platform/scene/Behaviour.h"

namespace hs {

/// Turns its object steadily; the engine demo scene's button stops and starts it.
class DemoSpin : public Behaviour {
  HS_COMPONENT(DemoSpin)
 public:
  float degreesPerSecond = 45;
  bool spinning = true;

  void describe(Describer& d) override;
  void update() override;
  void toggle() { spinning = !spinning; }
};

}  // namespace hs
