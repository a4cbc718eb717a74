#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/core/Random.h"
#include "platform/ui/UiRawImage.h"

namespace hs {

/// Gives a full-screen UiRawImage a faint grey noise picture, repeated over the screen, and moves
/// it a few times a second, so the level looks printed on film. The picture is made in code,
/// so no noise file has to ship with the game.
class filmGrain : public Behaviour {
  HS_COMPONENT(filmGrain)
 public:
  /// The overlay that shows the grain; its colour's alpha is the grain's strength.
  Ref<UiRawImage> grain;
  /// Screen pixels per grain pixel (>= 1).
  float pixelScale = 2;
  /// New grain placements per second (0: a still grain).
  float jitterRate = 12;
  /// Opacity of the grain picture's pixels (0..1); the overlay's own colour stays opaque so
  /// whatever fades the overlay fades it from 1.
  float strength = 0.07f;

  void describe(Describer& d) override;
  /// Makes the picture (before the first frame is drawn).
  void awake() override;
  void update() override;

  /// Part of the picture shown now (for tests).
  Rect shownPart() const;

 private:
  void makePicture(int width, int height);
  void jitter();

  Random random_{0x6E6F697365ull};  // own source: the grain never shifts the game's random draws
  int width_ = 0, height_ = 0;      // picture size in grain pixels
  float sinceJitter_ = 0;
};

}  // namespace hs
