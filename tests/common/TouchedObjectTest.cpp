#include "common/TouchedObject.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/physics/CircleCollider.h"
#include "platform/TestScene.h"

namespace hs::test {
namespace {

// The camera looks at (10, 5) with orthographic size 5 on the 1280 x 720 test screen:
// 72 pixels a world unit, world (10, 5) at pixel (640, 360).
constexpr const char* kScene = R"({"objects": [
  {"name": "Main", "position": [10, 5, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Disc", "position": [10, 5], "components": [{"type": "CircleCollider", "radius": 1}]},
  {"name": "Plank", "position": [14, 5], "rotation": 90, "components": [
    {"type": "BoxCollider", "size": [4, 1], "offset": [1, 0]}]},
  {"name": "Off", "position": [6, 3], "components": [{"type": "CircleCollider", "enabled": false}]},
  {"name": "Asleep", "position": [6, 7], "active": false, "components": [{"type": "CircleCollider"}]}
]})";

Vec2 screenOf(Vec2 world) { return {640 + (world.x - 10) * 72, 360 + (world.y - 5) * 72}; }

std::string touchedAt(TestGame& g, Vec2 world) {
  GameObject* hit = touchedObject(*g.get<Camera>("Main"), screenOf(world));
  return hit ? hit->name() : "nothing";
}

TEST(TouchedObject, FindsTheObjectOfTheColliderUnderTheScreenPoint) {
  TestGame g;
  g.load(kScene);
  struct Case {
    const char* what;
    Vec2 world;
    const char* expected;
  } cases[] = {
      {"disc centre", {10, 5}, "Disc"},
      {"inside the disc's rim", {10.95f, 5}, "Disc"},
      {"just outside the rim", {11.05f, 5}, "nothing"},
      {"outside the rim, inside its square", {10.75f, 5.75f}, "nothing"},
      // Turned by 90 degrees the plank stands upright, and its offset turns with it: it spans
      // x 13.5..14.5 and y 4..8.
      {"top of the turned plank", {14, 7.8f}, "Plank"},
      {"bottom of the turned plank", {14.4f, 4.1f}, "Plank"},
      {"where the unturned plank would lie", {16, 5}, "nothing"},
      {"below the turned plank", {14, 3.9f}, "nothing"},
      {"a disabled collider", {6, 3}, "nothing"},
      {"a collider on an inactive object", {6, 7}, "nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(touchedAt(g, c.world), c.expected) << c.what;
}

TEST(TouchedObject, FollowsCollidersSwitchedMovedAndAdded) {
  TestGame g;
  g.load(kScene);
  g.run(1);
  g.get<CircleCollider>("Off")->setEnabled(true);
  g.obj("Asleep")->setActive(true);
  g.get<CircleCollider>("Disc")->setEnabled(false);
  EXPECT_EQ(touchedAt(g, {6, 3}), "Off");
  EXPECT_EQ(touchedAt(g, {6, 7}), "Asleep");
  EXPECT_EQ(touchedAt(g, {10, 5}), "nothing");

  // Moved within a frame, found at once where it now is.
  g.obj("Plank")->setPosition({2, 2, 0});
  EXPECT_EQ(touchedAt(g, {14, 7}), "nothing");
  EXPECT_EQ(touchedAt(g, {2, 4}), "Plank");

  // A collider added by the game is found at once.
  GameObject* label = g.engine().scene().createObject("Label");
  label->setPosition({8, 1, 0});
  label->addComponent<BoxCollider>()->setSize({2, 0.5f});
  EXPECT_EQ(touchedAt(g, {8.9f, 1.2f}), "Label");
  EXPECT_EQ(touchedAt(g, {8.9f, 1.3f}), "nothing");
}

}  // namespace
}  // namespace hs::test
