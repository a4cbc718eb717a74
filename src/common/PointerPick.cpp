/*
 * Picks the scene object at a screen point by handing the main camera to touchedObject, and logs
 * the outcome.
 */
#include "common/PointerPick.h"

#include <string>

#include "common/TouchedObject.h"
#include "platform/render/Camera.h"
#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/render/Renderer.h"

namespace hs {

GameObject* pickUnderPointer(Engine& engine, Vec2 screenPoint) {
  const Camera* cam = engine.renderer().mainCamera();
  // Without a main camera the pick counts as a miss and is still logged.
  GameObject* hit = cam ? touchedObject(*cam, screenPoint) : nullptr;
  engine.log().info(hit ? "Hit: " + hit->tag() : std::string("Hit: nothing"));
  return hit;
}

}  // namespace hs
