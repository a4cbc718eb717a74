#pragma once
#include "platform/core/Math.h"

namespace hs {

/// Pi in single precision, as the game's angle and phase arithmetic uses it.
constexpr float kPi = 3.14159265358979323846f;
/// Degrees to radians (the scene data and the rules count in degrees, <cmath> in radians).
constexpr float kDegToRad = kPi / 180.0f;

/// Direction from pos1 to pos2 in degrees, counter-clockwise from the +x axis.
/// With v = pos2 - pos1 and u the unsigned angle between v and (1, 0) (0..180, and 0 when v
/// is too short to have a direction), the result is 360 - u when v.y < 0, else u.
/// A negative zero v.y counts as not below the axis, so (-1, -0) gives 180.
/// The result lies in [0, 360) except when v.y < 0 while u is 0 (v too short to have a
/// direction, or so close below the +x axis that u rounds to 0 in single precision): then it is
/// exactly 360, the same direction as 0 for deltaAngle and repeatAngle.
float Angle(Vec2 pos1, Vec2 pos2);

/// Shortest signed turn from `current` to `target`, in degrees, in (-180, 180]:
/// deltaAngle(350, 10) = 20, deltaAngle(10, 350) = -20, deltaAngle(0, 180) = 180.
/// Inputs may be any finite number of degrees (negative or beyond 360).
float deltaAngle(float current, float target);

/// `deg` wrapped into [0, 360) degrees; any finite input is allowed.
float repeatAngle(float deg);

}  // namespace hs
