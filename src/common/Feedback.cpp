#include "common/Feedback.h"

#include <cmath>

#include "common/Angles.h"
#include "common/SoundSwitch.h"
#include "platform/Engine.h"
#include "platform/storage/Settings.h"

namespace hs {

float Feedback::shakeOffset(float t, float amplitude) {
  if (!(t > 0) || t >= kShakeSeconds) return 0;
  const float u = t / kShakeSeconds;
  // Two full periods: four swings, each smaller than the last, ending at rest.
  return amplitude * (1 - u) * std::sin(4 * kPi * u);
}

void Feedback::buzz(Engine& engine, int ms) {
  if (SoundSwitch::read(engine.settings()) != SoundSwitch::kOn) return;
  engine.haptics().pulse(ms);
}

}  // namespace hs
