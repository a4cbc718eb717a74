#pragma once
#include "platform/core/Math.h"

namespace hs {

/// True when the sum of the squares of the four channel differences is below 1e-10.
/// Colours built from 8-bit channels (c / 255) therefore match only when they are the same
/// 8-bit colour: one step apart already differs by about 1.5e-5 in the sum.
bool colorsEqual(Color a, Color b);

/// True when the sum of the squares of the coordinate differences is below 1e-10
/// (world units, so points closer than about 1e-5 compare equal).
bool positionsEqual(Vec2 a, Vec2 b);

/// As positionsEqual(Vec2, Vec2), with the depth coordinate counted too.
bool positionsEqual(Vec3 a, Vec3 b);

}  // namespace hs
