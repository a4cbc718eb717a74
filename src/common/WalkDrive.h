#pragma once
#include "platform/core/Math.h"

namespace hs {

/// One frame of a character's own integrator before its collisions: towards `direction`
/// (-1, 0, 1) at `maxAcceleration`, stopping dead with no direction (there is no
/// deceleration), constant `gravity` downwards, horizontal speed limited to `maxSpeed`.
/// Units are world units and seconds; `dt` is the frame time.
void walkDrive(Vec2& acceleration, Vec2& velocity, int direction, float maxAcceleration,
               float gravity, float maxSpeed, float dt);

/// The longest time one step of a character's walk covers. A longer frame (a hitch, a page
/// brought back to the front, the frame after a slow load) is walked in equal steps no
/// longer than this: in one long step a falling character would pass through a plank or
/// sink into the ground deeper than it can climb out of.
constexpr float kLongestWalkStep = 1.0f / 60.0f;

/// How many equal steps a frame of `dt` seconds is walked in: 1 at 60 frames a second or
/// more, at most 60.
int walkSteps(float dt);

}  // namespace hs
