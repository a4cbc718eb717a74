#include "common/Angles.h"

#include <algorithm>
#include <cmath>

namespace hs {

namespace {
constexpr float kRadToDeg = 57.29578f;
}  // namespace

float Angle(Vec2 pos1, Vec2 pos2) {
  const Vec2 v = pos2 - pos1;
  // Unsigned angle to (1, 0), as a general angle-between with the second length being 1.
  const float lengths = v.length() * 1.0f;
  float u = 0.0f;
  if (lengths >= 1e-15f) {
    const float cosine = std::clamp(v.x / lengths, -1.0f, 1.0f);
    u = std::acos(cosine) * kRadToDeg;
  }
  return v.y < 0.0f ? 360.0f - u : u;
}

float repeatAngle(float deg) {
  float r = deg - std::floor(deg / 360.0f) * 360.0f;
  // A tiny negative input lands on 360 after rounding; fold it so the range stays half-open.
  if (r >= 360.0f) r -= 360.0f;
  if (r < 0.0f) r = 0.0f;
  return r;
}

float deltaAngle(float current, float target) {
  float d = repeatAngle(target - current);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

}  // namespace hs
