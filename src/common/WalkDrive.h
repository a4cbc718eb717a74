#pragma once
#include "platform/Math.h"

namespace hs {

/// One frame of a character's own integrator before its collisions: towards `direction`
/// (-1, 0, 1) at `maxAcceleration`, stopping dead with no direction (there is no
/// deceleration), constant `gravity` downwards, horizontal speed limited to `maxSpeed`.
/// Units are world units and seconds; `dt` is the frame time.
void walkDrive(Vec2& acceleration, Vec2& velocity, int direction, float maxAcceleration,
               float gravity, float maxSpeed, float dt);

}  // namespace hs
