#include "common/ColorMath.h"

namespace hs {

namespace {
// The game compares colours read back from the map image with character colours, and
// positions against stored starting points; an exact == would fail on rounding alone.
constexpr float kEqualEpsilonSq = 1e-10f;

float sq(float v) { return v * v; }
}  // namespace

bool colorsEqual(Color a, Color b) {
  return sq(a.r - b.r) + sq(a.g - b.g) + sq(a.b - b.b) + sq(a.a - b.a) < kEqualEpsilonSq;
}

bool positionsEqual(Vec2 a, Vec2 b) { return sq(a.x - b.x) + sq(a.y - b.y) < kEqualEpsilonSq; }

bool positionsEqual(Vec3 a, Vec3 b) {
  return sq(a.x - b.x) + sq(a.y - b.y) + sq(a.z - b.z) < kEqualEpsilonSq;
}

}  // namespace hs
