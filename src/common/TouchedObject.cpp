/*
 * Turns a screen point into a camera ray and casts it through the 2D physics of that camera's
 * engine.
 */
#include "common/TouchedObject.h"

#include "platform/render/Camera.h"
#include "platform/Engine.h"
#include "platform/physics/PhysicsSystem.h"

namespace hs {

GameObject* touchedObject(const Camera& camera, Vec2 screenPoint) {
  Ray ray = camera.screenPointToRay(screenPoint);
  return camera.engine().physics().rayCastFirst(ray.origin.xy(), ray.direction.xy());
}

}  // namespace hs
