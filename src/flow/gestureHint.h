#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/ui/UiRect.h"

namespace hs {

class scInputScript;
class scPlayerController;

/// A hint for one gesture, shown until the player has made it once; then stored under
/// `settingKey` so it never returns. `kind` "turn": while a sticker is held, one finger rests
/// on it and a second circles it (from build index `firstBuildIndex` on). `kind` "switch": a
/// finger taps at the switch button (in levels with two characters or more). The pictures are
/// this object's children; the object itself stays active so the hint can watch.
class gestureHint : public Behaviour {
  HS_COMPONENT(gestureHint)
 public:
  std::string kind;
  std::string settingKey;
  int32_t firstBuildIndex = 1;
  Ref<scInputScript> input;
  Ref<scPlayerController> controller;
  Ref<UiRect> target;        ///< "switch": the button pointed at
  float turnRadius = 1.3f;   ///< "turn": how far the second finger circles
  float turnSpeed = 140;     ///< "turn": degrees a second
  /// The level shows this hint (its kind fits the level and it was not done before).
  bool wanted = false;
  /// The pictures show this frame.
  bool shown = false;
  /// The gesture has been made: stored, and the hint is gone.
  bool done = false;

  void describe(Describer& d) override;
  void start() override;
  void update() override;

 private:
  int32_t count() const;
  void show(bool on);
  int32_t startCount_ = 0;
  float clock_ = 0;
};

}  // namespace hs
