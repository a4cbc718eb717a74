#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/ui/UiText.h"

namespace hs {

/// A developer's switch in the scene data: with `Delete` set, every stored setting (progress,
/// sound and music switches) is deleted when the behaviour starts.
class settingsReset : public Behaviour {
  HS_COMPONENT(settingsReset)
 public:
  Ref<UiText> levelText;  ///< kept for scene data; nothing reads it
  bool Delete = false;

  void describe(Describer& d) override;
  void start() override;
};

}  // namespace hs
