#pragma once
#include "platform/core/Math.h"

namespace hs {

/// `v` limited to 0..1 (NaN stays NaN).
float clamp01(float v);

/// a + (b - a) * t with t first clamped to 0..1, so the result never overshoots a or b.
float lerp(float a, float b, float t);

/// Component-wise lerp(float, float, float); t clamped to 0..1.
Vec2 lerp(Vec2 a, Vec2 b, float t);

/// Component-wise lerp(float, float, float); t clamped to 0..1.
Vec3 lerp(Vec3 a, Vec3 b, float t);

/// Channel-wise lerp(float, float, float), alpha included; t clamped to 0..1.
Color lerp(Color a, Color b, float t);

/// a + (b - a) * t for any t: t < 0 and t > 1 extrapolate beyond a and b.
float lerpUnclamped(float a, float b, float t);

}  // namespace hs
