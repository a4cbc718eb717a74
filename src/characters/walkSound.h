#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Behaviour.h"

namespace hs {

class scPlayerController;

/// Alternating footsteps at a fixed pace while the chosen character walks on the ground.
class walkSound : public Behaviour {
  HS_COMPONENT(walkSound)
 public:
  bool walking = false;  ///< kept for scene data; nothing reads it
  bool step = false;
  Ref<scPlayerController> playerController;
  Ref<AudioSource> audio;
  std::vector<AssetRef<AudioClip>> walks;
  float audioStepLengthWalk = 0.35f;  ///< private
  int32_t i = 0;                      ///< private: footsteps so far
  int32_t prevI = 0;                  ///< private; nothing reads it

  void describe(Describer& d) override;
  void start() override;
  void update() override;

  Routine WaitForFootSteps(float stepsLength);
};

}  // namespace hs
