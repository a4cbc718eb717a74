#pragma once
#include <array>
#include <vector>

#include "platform/core/Math.h"

namespace hs {

/// Cuts a simple polygon (either winding, no self-crossing) into triangles by ear clipping:
/// collision shapes for pieces that are not convex (an L, a hook). Corners that lie on a line
/// with their neighbours are dropped first; triangles without area are left out. A polygon with
/// fewer than three usable corners, or one that crosses itself, gives what could be cut (possibly
/// nothing).
std::vector<std::array<Vec2, 3>> triangulatePolygon(const std::vector<Vec2>& polygon);

/// True when the polygon (either winding) turns the same way at every corner.
bool isConvexPolygon(const std::vector<Vec2>& polygon);

}  // namespace hs
