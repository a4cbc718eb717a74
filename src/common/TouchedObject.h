#pragma once
#include "platform/core/Math.h"

namespace hs {

class Camera;
class GameObject;

/// The scene object whose collider lies under a screen point, or null. The camera's ray
/// through `screenPoint` (pixels, (0, 0) at the bottom-left of the camera's target) is cast
/// in 2D from its origin's x and y along its direction's x and y; an orthographic camera
/// looking along the depth axis has no such direction, so this tests the point itself.
/// Only enabled colliders on active objects are found; when several contain the point, the
/// earliest-made wins. `camera` must be attached to a scene of a running engine.
GameObject* touchedObject(const Camera& camera, Vec2 screenPoint);

}  // namespace hs
