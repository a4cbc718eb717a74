#pragma once
#include "platform/Behaviour.h"

namespace hs {

/// Stands in for the main menu (build index 0) until the real one exists: its Play button
/// opens the first level.
class placeholderMenu : public Behaviour {
  HS_COMPONENT(placeholderMenu)
 public:
  void describe(Describer& d) override;

  /// Loads build index 1 (the first level) at the next frame boundary. Bound to the Play
  /// button; allowed any time.
  void play();
};

}  // namespace hs
