#pragma once
#include "platform/core/Math.h"

namespace hs {

class Engine;
class GameObject;

/// The scene object under a screen point (pixels, (0, 0) at the bottom-left) through the
/// engine's main camera, found by touchedObject, with the debug log line "Hit: " + its tag or
/// "Hit: nothing". Null on a miss or when the scene has no main camera. Any time during a frame.
GameObject* pickUnderPointer(Engine& engine, Vec2 screenPoint);

}  // namespace hs
