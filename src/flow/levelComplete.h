#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/UiText.h"

namespace hs {

class nextLevel;
class scPlayerController;

/// On "ScriptHolder": the moment after the closing vignette. A chime and the level's name (or
/// "Level complete") hold for a beat, then the next level loads; after the last level that
/// exists a screen says so and offers the menu instead.
class levelComplete : public Behaviour {
  HS_COMPONENT(levelComplete)
 public:
  Ref<UiText> message;             ///< the name shown during the beat
  Ref<GameObject> endScreen;       ///< shown after the last level there is
  Ref<nextLevel> loader;
  Ref<scPlayerController> playerController;  ///< holds the level's name
  AssetRef<AudioClip> chime;
  float chimeVolume = 0.6f;
  float beatSeconds = 1.3f;        ///< how long the name stays before the next level
  /// The beat runs (or the end screen shows).
  bool running = false;
  /// The end screen is up: there is no next level.
  bool atEnd = false;

  void describe(Describer& d) override;
  void start() override;
  /// Starts the beat once; later calls do nothing.
  void begin();

  /// Shown when the level has no name of its own.
  static constexpr const char* kDefaultMessage = "Level complete";

 private:
  Routine beat();
};

}  // namespace hs
