#pragma once
#include "platform/scene/Behaviour.h"

namespace hs {

class allMenu;
class levelLoader;

/// The other way to pick a level: a mouse press on a thumbnail slot, found by a ray through
/// the main camera, launches the level that slot shows on the current page.
class levelsSelectInput : public Behaviour {
  HS_COMPONENT(levelsSelectInput)
 public:
  Ref<levelLoader> loader;
  Ref<allMenu> infoMenu;          ///< source of the current page and of the locks
  Ref<GameObject> objectTouched;  ///< the object under the pointer at the last press, if any
  int32_t sel = 0;                ///< private; that object's tag as a number

  void describe(Describer& d) override;
  /// On the frame mouse button 0 goes down: pick and launch.
  void update() override;
};

}  // namespace hs
