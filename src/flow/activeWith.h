#pragma once
#include "platform/scene/Behaviour.h"

namespace hs {

/// Keeps `follower` active exactly while `source` is active in the scene, checked each frame.
/// It lives on a third object, since a behaviour on an inactive object does not run; the
/// level uses it to show the dark outside of the closing vignette together with the vignette.
class activeWith : public Behaviour {
  HS_COMPONENT(activeWith)
 public:
  Ref<GameObject> source;
  Ref<GameObject> follower;

  void describe(Describer& d) override;
  void update() override;
};

}  // namespace hs
