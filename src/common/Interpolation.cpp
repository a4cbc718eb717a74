/*
 * Blends floats, vectors and colours linearly; the clamped forms limit t once through clamp01,
 * then share lerpUnclamped for each component.
 */
#include "common/Interpolation.h"

namespace hs {

float clamp01(float v) {
  // Comparisons rather than std::clamp so that NaN passes through instead of being undefined.
  if (v < 0.0f) return 0.0f;
  if (v > 1.0f) return 1.0f;
  return v;
}

// The end value can be rounded: in single precision a = 1e8, b = 1, t = 1 gives 0, because b - a
// rounds to -1e8.
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

Vec2 lerp(Vec2 a, Vec2 b, float t) {
  const float u = clamp01(t);
  return {lerpUnclamped(a.x, b.x, u), lerpUnclamped(a.y, b.y, u)};
}

Vec3 lerp(Vec3 a, Vec3 b, float t) {
  const float u = clamp01(t);
  return {lerpUnclamped(a.x, b.x, u), lerpUnclamped(a.y, b.y, u), lerpUnclamped(a.z, b.z, u)};
}

Color lerp(Color a, Color b, float t) {
  const float u = clamp01(t);
  return {lerpUnclamped(a.r, b.r, u), lerpUnclamped(a.g, b.g, u), lerpUnclamped(a.b, b.b, u),
          lerpUnclamped(a.a, b.a, u)};
}

}  // namespace hs
