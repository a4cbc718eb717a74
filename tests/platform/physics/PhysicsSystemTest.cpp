#include "platform/physics/PhysicsSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/TestScene.h"
#include "platform/scene/TypeRegistry.h"

namespace hs::test {

/// Notes every contact call as "<label>.<Begin|Stay|End>(<other>)@<frame>" in one journal
/// shared by all probes, so calls into objects destroyed since would still show.
class PhysicsContactProbe : public Behaviour {
  HS_COMPONENT(PhysicsContactProbe)
 public:
  static std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
  }
  std::string label;  // empty: the object's name
  bool throwOnContact = false;
  /// Set by a test: runs after the note, inside the engine's call.
  std::function<void(const std::string& phase, GameObject& other)> react;

  void describe(Describer& d) override {
    d.field("label", label);
    d.field("throwOnContact", throwOnContact);
  }
  void onContactBegin(GameObject& other) override { note("Begin", other); }
  void onContactStay(GameObject& other) override { note("Stay", other); }
  void onContactEnd(GameObject& other) override { note("End", other); }

 private:
  void note(const std::string& phase, GameObject& other) {
    journal().push_back((label.empty() ? gameObject().name() : label) + "." + phase + "(" +
                        other.name() + ")@" + std::to_string(engine().clock().frameCount()));
    if (react) react(phase, other);
    if (throwOnContact) throw std::runtime_error("contact fault");
  }
};

/// Moves its object by `stepPerFrame` world units in each frame step, as the game's own
/// movers do.
class PhysicsMover : public Behaviour {
  HS_COMPONENT(PhysicsMover)
 public:
  Vec2 stepPerFrame{0, 0};
  void describe(Describer& d) override { d.field("stepPerFrame", stepPerFrame); }
  void update() override {
    Vec3 p = gameObject().position();
    gameObject().setPosition({p.x + stepPerFrame.x, p.y + stepPerFrame.y, p.z});
  }
};

HS_REGISTER(PhysicsContactProbe)
HS_REGISTER(PhysicsMover)

namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : ", ") + l;
  return out;
}

// Runs one frame and returns the contact calls it made.
std::string frame(TestGame& g) {
  PhysicsContactProbe::journal().clear();
  g.run(1);
  return joined(PhysicsContactProbe::journal());
}

// A unit box at the origin touching a ball of radius 0.5 at x 0.8, each with a probe; the
// ball hangs under "Holder".
constexpr const char* kTouching = R"({"objects": [
  {"name": "Box", "components": [{"type": "BoxCollider"}, {"type": "PhysicsContactProbe"}]},
  {"name": "Holder", "children": [
    {"name": "Ball", "position": [0.8, 0], "components": [
      {"type": "CircleCollider"}, {"type": "PhysicsContactProbe"}]}]}
]})";

TEST(PhysicsSystemTest, ContactsBeginStayAndEndAsAMovingBoxPassesABall) {
  TestGame g;
  // The box moves in frame steps, after the physics phase: frame f sees x = -2.2 + 0.5 f.
  g.load(R"({"objects": [
    {"name": "Box", "position": [-2.2, 0], "components": [
      {"type": "BoxCollider"}, {"type": "PhysicsMover", "stepPerFrame": [0.5, 0]},
      {"type": "PhysicsContactProbe"}]},
    {"name": "Ball", "components": [{"type": "CircleCollider"}, {"type": "PhysicsContactProbe"}]}
  ]})");
  PhysicsContactProbe::journal().clear();
  g.run(10);
  EXPECT_EQ(joined(PhysicsContactProbe::journal()),
            "Box.Begin(Ball)@3, Ball.Begin(Box)@3, "  // x -0.7: the box's edge passed -0.5
            "Box.Stay(Ball)@4, Ball.Stay(Box)@4, Box.Stay(Ball)@5, Ball.Stay(Box)@5, "
            "Box.Stay(Ball)@6, Ball.Stay(Box)@6, "
            "Box.End(Ball)@7, Ball.End(Box)@7");  // x 1.3: its left edge is past 0.5
}

TEST(PhysicsSystemTest, OnlyEnabledBehavioursOnActiveObjectsHearContacts) {
  TestGame g;
  g.load(R"({"objects": [
    {"name": "Box", "components": [{"type": "BoxCollider", "size": [4, 4]},
      {"type": "PhysicsContactProbe", "label": "on"},
      {"type": "PhysicsContactProbe", "label": "off", "enabled": false}]},
    {"name": "Ball", "components": [{"type": "CircleCollider"}, {"type": "PhysicsContactProbe"}]},
    {"name": "Ghost", "position": [1.5, 0], "active": false, "components": [
      {"type": "CircleCollider"}, {"type": "PhysicsContactProbe"}]},
    {"name": "Attic", "active": false, "children": [
      {"name": "Bat", "position": [-1.5, 0], "components": [{"type": "CircleCollider"}, {"type": "PhysicsContactProbe"}]}]},
    {"name": "Twin", "position": [10, 0], "components": [{"type": "BoxCollider"},
      {"type": "CircleCollider"}, {"type": "PhysicsContactProbe"}]}
  ]})");
  // Inactive objects' colliders touch nothing; the twin's two colliders do not touch each other.
  EXPECT_EQ(frame(g), "on.Begin(Ball)@0, Ball.Begin(Box)@0");

  g.obj("Ghost")->setActive(true);
  g.get<PhysicsContactProbe>("Box")->setEnabled(false);
  EXPECT_EQ(frame(g), "Ball.Stay(Box)@1, Ghost.Begin(Box)@1");
}

TEST(PhysicsSystemTest, DisablingOrDeactivatingEndsAContact) {
  struct Case {
    const char* what;
    std::function<void(TestGame&, bool on)> set;
    const char* ended;
  } cases[] = {
      {"ball collider disabled", [](TestGame& g, bool on) { g.get<CircleCollider>("Holder/Ball")->setEnabled(on); },
       "Box.End(Ball)@2, Ball.End(Box)@2"},
      {"box collider disabled", [](TestGame& g, bool on) { g.get<BoxCollider>("Box")->setEnabled(on); },
       "Box.End(Ball)@2, Ball.End(Box)@2"},
      // An inactive object hears nothing; the other side still learns that the contact ended.
      {"ball deactivated", [](TestGame& g, bool on) { g.obj("Holder/Ball")->setActive(on); },
       "Box.End(Ball)@2"},
      {"ball's parent deactivated", [](TestGame& g, bool on) { g.obj("Holder")->setActive(on); },
       "Box.End(Ball)@2"},
  };
  for (const Case& c : cases) {
    TestGame g;
    g.load(kTouching);
    EXPECT_EQ(frame(g), "Box.Begin(Ball)@0, Ball.Begin(Box)@0") << c.what;
    EXPECT_EQ(frame(g), "Box.Stay(Ball)@1, Ball.Stay(Box)@1") << c.what;
    c.set(g, false);
    EXPECT_EQ(frame(g), c.ended) << c.what;
    EXPECT_EQ(frame(g), "") << c.what;
    c.set(g, true);
    EXPECT_EQ(frame(g), "Box.Begin(Ball)@4, Ball.Begin(Box)@4") << c.what;
  }
}

TEST(PhysicsSystemTest, HandlersMayDisableDeactivateOrDestroyColliders) {
  struct Case {
    const char* what;
    std::function<void(TestGame&, GameObject& ball)> onBegin;  // run by the box's probe
    const char* frame0;
    const char* frame1;
    std::size_t bodiesLeft;
  } cases[] = {
      // The star after a catch: its collider goes off inside the catcher's handler.
      {"disable the ball's collider",
       [](TestGame&, GameObject& ball) { ball.getComponent<CircleCollider>()->setEnabled(false); },
       "Box.Begin(Ball)@0, Ball.Begin(Box)@0", "Box.End(Ball)@1, Ball.End(Box)@1", 2},
      {"deactivate the ball", [](TestGame&, GameObject& ball) { ball.setActive(false); },
       "Box.Begin(Ball)@0", "Box.End(Ball)@1", 2},
      // An object marked for destruction hears no more; once gone it is never named again.
      {"destroy the ball", [](TestGame& g, GameObject& ball) { g.engine().destroy(&ball); },
       "Box.Begin(Ball)@0", "", 1},
      {"destroy the box itself", [](TestGame& g, GameObject&) { g.engine().destroy(g.obj("Box")); },
       "Box.Begin(Ball)@0, Ball.Begin(Box)@0", "", 1},
      {"destroy both", [](TestGame& g, GameObject& ball) {
         g.engine().destroy(g.obj("Box"));
         g.engine().destroy(&ball);
       },
       "Box.Begin(Ball)@0", "", 0},
  };
  for (const Case& c : cases) {
    TestGame g;
    g.load(kTouching);
    auto* probe = g.get<PhysicsContactProbe>("Box");
    auto onBegin = c.onBegin;
    probe->react = [&g, onBegin](const std::string& phase, GameObject& other) {
      if (phase == "Begin") onBegin(g, other);
    };
    EXPECT_EQ(frame(g), c.frame0) << c.what;
    EXPECT_EQ(frame(g), c.frame1) << c.what;
    EXPECT_EQ(frame(g), "") << c.what;
    EXPECT_EQ(g.engine().physics().world().bodyCount(), c.bodiesLeft) << c.what;
    EXPECT_EQ(g.engine().physics().colliderCount(), c.bodiesLeft) << c.what;
  }
}

TEST(PhysicsSystemTest, DestroyingAnObjectDuringContactNeverCallsIntoIt) {
  struct Case {
    const char* what;
    const char* destroyed;
    const char* markedFrame;  // the frame after the destroy call, before the object goes
  } cases[] = {
      {"the ball", "Holder/Ball", "Box.Stay(Ball)@2"},
      {"the ball's parent", "Holder", nullptr},
      {"the box", "Box", "Ball.Stay(Box)@2"},
  };
  for (const Case& c : cases) {
    TestGame g;
    g.load(kTouching);
    g.run(2);
    g.engine().destroy(g.obj(c.destroyed));
    std::string marked = frame(g);
    if (c.markedFrame) {
      EXPECT_EQ(marked, c.markedFrame) << c.what;
    }
    // The survivor's End would have to name a freed object, so the contact ends silently.
    EXPECT_EQ(frame(g), "") << c.what;
    EXPECT_EQ(frame(g), "") << c.what;
    EXPECT_EQ(g.engine().physics().world().bodyCount(), 1u) << c.what;
  }
}

TEST(PhysicsSystemTest, ASceneLoadTakesEveryBodyAlong) {
  TestGame g;
  g.load(kTouching);
  g.run(2);
  g.load(R"({"objects": [{"name": "Empty"}]})");
  EXPECT_EQ(frame(g), "");
  EXPECT_EQ(g.engine().physics().world().bodyCount(), 0u);
  EXPECT_EQ(g.engine().physics().colliderCount(), 0u);
}

TEST(PhysicsSystemTest, AFaultInAHandlerIsLoggedAndTheOtherSideStillHears) {
  TestGame g;
  g.load(kTouching);
  g.get<PhysicsContactProbe>("Box")->throwOnContact = true;
  EXPECT_EQ(frame(g), "Box.Begin(Ball)@0, Ball.Begin(Box)@0");
  EXPECT_TRUE(g.engine().log().contains("PhysicsContactProbe.onContactBegin on \"Box\": contact fault"));
  EXPECT_EQ(frame(g), "Box.Stay(Ball)@1, Ball.Stay(Box)@1");
}

TEST(PhysicsSystemTest, ChildCollidersTouchWhereTheirScaledShapeReaches) {
  // "Arm" sits at world x 2 under a parent scaled 2 (x) by 3 (y): its unit box with offset
  // (0.5, 0) spans x 2..4 and y -1.5..1.5. "Dot" under a parent scaled (2, -0.5) gets radius
  // 0.5 x 2 = 1 (the larger absolute factor) and sits at world y -4.
  TestGame g;
  g.load(R"({"objects": [
    {"name": "Big", "scale": [2, 3], "children": [
      {"name": "Arm", "position": [1, 0], "components": [{"type": "BoxCollider", "offset": [0.5, 0]}]}]},
    {"name": "Flat", "position": [0, -4], "scale": [2, -0.5], "children": [
      {"name": "Dot", "components": [{"type": "CircleCollider"}]}]},
    {"name": "Ball", "position": [20, 0], "components": [
      {"type": "CircleCollider", "radius": 0.1}, {"type": "PhysicsContactProbe"}]}
  ]})");
  struct Row {
    Vec2 ball;
    const char* touches;  // "" for nothing
  } rows[] = {
      {{4.05f, 0}, "Arm"},     {{4.15f, 0}, ""},    // right edge 4
      {{1.95f, 0}, "Arm"},     {{1.85f, 0}, ""},    // left edge 2: the offset is scaled too
      {{3, 1.55f}, "Arm"},     {{3, 1.65f}, ""},    // top 1.5
      {{1.05f, -4}, "Dot"},    {{0, -2.95f}, "Dot"},  // radius 1 both ways
      {{1.15f, -4}, ""},       {{0, -2.85f}, ""},
  };
  for (const Row& r : rows) {
    g.obj("Ball")->setPosition({r.ball.x, r.ball.y, 0});
    PhysicsContactProbe::journal().clear();
    g.run(1);
    std::string heard;
    for (const std::string& line : PhysicsContactProbe::journal())
      if (line.find(".End(") == std::string::npos) heard = line.substr(line.find('(') + 1, 3);
    EXPECT_EQ(heard, r.touches) << "ball at " << r.ball.x << ", " << r.ball.y;
  }

  // A change of the parent's scale reaches the child's shape at the next step.
  g.obj("Ball")->setPosition({3.5f, 0, 0});
  g.run(1);
  g.obj("Big")->setLocalScale({1, 1, 1});  // the box now spans x 1..2
  std::string next = std::to_string(g.engine().clock().frameCount() + 1);
  EXPECT_EQ(frame(g), "Ball.End(Arm)@" + next);
}

TEST(PhysicsSystemTest, RayCastFindsTheFirstColliderAlongTheRay) {
  TestGame g;
  g.load(R"({"objects": [
    {"name": "Near", "position": [-1, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "Far", "position": [2, 0], "components": [{"type": "CircleCollider"}]},
    {"name": "Spare", "position": [2, 5], "components": [{"type": "CircleCollider", "enabled": false}]}
  ]})");
  PhysicsSystem& p = g.engine().physics();
  GameObject* near = g.obj("Near");
  GameObject* far = g.obj("Far");
  EXPECT_EQ(p.rayCastFirst({-5, 0}, {1, 0}), near);
  EXPECT_EQ(p.rayCastFirst({5, 0}, {-3, 0}), far);  // only the direction counts
  EXPECT_EQ(p.rayCastFirst({-5, 0}, {-1, 0}), nullptr);
  EXPECT_EQ(p.rayCastFirst({2.2f, 0.1f}, {0, 0}), far);  // a point test
  EXPECT_EQ(p.rayCastFirst({2, 5}, {0, 0}), nullptr);    // disabled

  // Queries see objects where they are now, before any physics phase.
  near->setPosition({0, 3, 0});
  g.obj("Spare")->getComponent<CircleCollider>()->setEnabled(true);
  EXPECT_EQ(p.rayCastFirst({-5, 0}, {1, 0}), far);
  EXPECT_EQ(p.rayCastFirst({0, 3.4f}, {0, 0}), near);
  EXPECT_EQ(p.rayCastFirst({2, 5}, {0, 0}), g.obj("Spare"));
}

}  // namespace
}  // namespace hs::test
