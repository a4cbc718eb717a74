#pragma once
#include <cstdint>

#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"

namespace hs {

/// On "ScriptHolder": a caught star bursts into small stars in the catcher's colour that fly
/// out, shrink and fade. The pieces are made for the burst and go with it; they sit on the
/// "Stars" drawing layer, which the map camera never sees.
class starBurst : public Behaviour {
  HS_COMPONENT(starBurst)
 public:
  AssetRef<Sprite> particle;
  int32_t count = 10;
  float speed = 3.5f;      ///< world units a second at the start
  float seconds = 0.7f;    ///< how long a burst lasts
  float size = 0.3f;       ///< scale of a piece at the start
  int32_t bursts = 0;      ///< bursts started since the level began

  void describe(Describer& d) override;
  /// Bursts at world point `at` in `colour`.
  void burst(Vec2 at, Color colour);

  /// Name of the object holding the pieces of a running burst.
  static constexpr const char* kHolderName = "starBurstPieces";

 private:
  Routine fly(GameObject* holder, Color colour);
};

}  // namespace hs
