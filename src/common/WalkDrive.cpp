#include "common/WalkDrive.h"

#include <algorithm>
#include <cmath>

namespace hs {

void walkDrive(Vec2& acceleration, Vec2& velocity, int direction, float maxAcceleration,
               float gravity, float maxSpeed, float dt) {
  if (direction != 0) {
    acceleration.x = maxAcceleration * static_cast<float>(direction);
  } else {
    acceleration.x = 0;
    velocity.x = 0;
  }
  acceleration.y = -gravity;
  velocity = velocity + Vec2{acceleration.x, -gravity} * dt;
  // min/max rather than a clamp, so a negative limit from scene data stays defined.
  velocity.x = std::min(std::max(velocity.x, -maxSpeed), maxSpeed);
}

int walkSteps(float dt) {
  if (!(dt > kLongestWalkStep)) return 1;
  // The slack keeps a frame a rounding error longer than a step from taking two.
  const float steps = std::ceil(dt / kLongestWalkStep - 1e-3f);
  return static_cast<int>(std::min(steps, 60.0f));
}

}  // namespace hs
