// The two-finger sticker test behaviour through a real headless engine, touches injected
// as screen pixels through the main camera.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>

#include "common/Angles.h"
#include "platform/render/Camera.h"
#include "platform/Engine.h"
#include "platform/input/InputCollector.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/TestScene.h"
#include "tools/touch.h"

namespace hs::test {
namespace {

// A (the behaviour's sticker) lies at the origin, so the first frame, which puts it at
// stickerPos (0, 0), leaves it where it is.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "A", "tag": "sticker", "components": [{"type": "BoxCollider", "size": [2, 0.5]}]},
  {"name": "B", "tag": "sticker", "position": [4, 3, 0],
   "components": [{"type": "BoxCollider", "size": [2, 0.5]}]},
  {"name": "wall", "tag": "wall", "position": [-4, 3, 0],
   "components": [{"type": "BoxCollider", "size": [1, 1]}]},
  {"name": "Tester", "components": [{"type": "touch", "sticker": "A"}]}
]})";

// Each test case builds its own Bench, so no touch, timer or log line carries over from another
// case. The frame run in the constructor means that a test's first touch meets a scene that has
// already started.
struct Bench {
  TestGame g;
  Bench() {
    g.load(kScene);
    g.run(1);
  }
  touch& t() { return *g.get<touch>("Tester"); }
  // The pointer is dereferenced unchecked, so the path must name an object of kScene.
  GameObject& o(const char* path) { return *g.obj(path); }
  Vec2 at(const char* path) { return o(path).position().xy(); }
  InputCollector& input() { return g.engine().inputSystem().collector(); }
  // Tests think in world units but input takes screen pixels. The point is projected from the z =
  // 0 plane, where the scene's stickers and wall lie.
  Vec2 px(Vec2 world) {
    const Vec3 s = g.engine().renderer().mainCamera()->worldToScreenPoint(Vec3(world.x, world.y, 0));
    return s.xy();
  }
  // The event goes in before the frame runs, so the checks after each of these three helpers see a
  // frame that has already handled it. Each call also advances the game by one frame, which counts
  // towards a glide's time.
  void down(int id, Vec2 w) { input().touchDown(id, px(w)), g.run(1); }
  void move(int id, Vec2 w) { input().touchMove(id, px(w)), g.run(1); }
  void up(int id, Vec2 w) { input().touchUp(id, px(w)), g.run(1); }
  // Nothing here empties the log between calls, so a true answer may stem from an earlier frame of
  // the same Bench.
  bool logged(const std::string& line) { return g.engine().log().contains(line); }
};

// Degrees run counterclockwise from the +x axis: radius 2 at 30 degrees about the origin gives
// roughly (1.73, 1).
Vec2 onCircle(Vec2 centre, float radius, float degrees) {
  const float a = degrees * 3.14159265f / 180;
  return centre + Vec2(std::cos(a), std::sin(a)) * radius;
}

testing::AssertionResult near(Vec2 a, Vec2 b) {
  // The tolerance holds for each axis on its own, and a NaN coordinate fails because its
  // comparison is false.
  if (std::fabs(a.x - b.x) <= 1e-3f && std::fabs(a.y - b.y) <= 1e-3f)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", "
                                     << b.y << ")";
}

TEST(touch, ASecondFingerCirclingTheFirstTurnsTheHeldSticker) {
  // The two axis cases cover the wrap of an angle. From 170 to 200 the direction may read as 170
  // to -160, a raw difference of -330 where 30 is meant; from 15 to -15 it may read as 15 to 345,
  // which must count as -30.
  struct Case {
    const char* what;
    float fromDeg, toDeg;  // the second finger's direction from the first
    float turn;            // counterclockwise positive
  } cases[] = {
      {"counterclockwise", 0, 30, 30},
      {"clockwise", 0, -30, -30},
      {"across the -x axis", 170, 200, 30},
      {"across the +x axis, clockwise", 15, -15, -30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    const Vec2 hold{0, 0};
    b.down(0, hold);
    ASSERT_TRUE(b.t().holdingSticker);
    b.down(1, onCircle(hold, 2, c.fromDeg));
    EXPECT_NEAR(b.o("A").rotationZ(), 0, 1e-4) << "a finger that just went down has not turned";
    EXPECT_EQ(b.t().rotId, 1);
    b.move(1, onCircle(hold, 2, c.toDeg));
    // A clockwise turn of 30 is stored as 330, so deltaAngle brings it back to -30 before
    // comparing; the next two checks hold the stored angle to 0 up to but not including 360.
    EXPECT_NEAR(deltaAngle(0, b.o("A").rotationZ()), c.turn, 1e-3);
    EXPECT_GE(b.o("A").rotationZ(), 0);
    EXPECT_LT(b.o("A").rotationZ(), 360);
    // The offset stays along the world's y axis although the sticker is now turned. It is also
    // expected in full only two frames after the grab, sooner than a one-finger glide would end.
    EXPECT_TRUE(near(b.at("A"), hold + Vec2(0, 1))) << "one unit above the holding finger";
    EXPECT_TRUE(b.logged("touches: 2")) << "the touch count";
  }
}

// The touch count goes to the log with its meaning, once each time it changes: a still
// screen adds no line a frame.
TEST(touch, TheTouchCountIsLoggedWhenItChanges) {
  Bench b;
  // Counts over the whole log, so the final 2 for "touches: 0" is the line from the start plus the
  // one after the lift.
  auto lines = [&](const std::string& line) {
    const auto& all = b.g.engine().log().lines();
    return std::count(all.begin(), all.end(), line);
  };
  b.g.run(10);
  EXPECT_EQ(lines("touches: 0"), 1);
  b.down(0, {0, 0});
  b.g.run(10);
  EXPECT_EQ(lines("touches: 1"), 1);
  b.up(0, {0, 0});
  b.g.run(3);
  EXPECT_EQ(lines("touches: 0"), 2);
}

TEST(touch, AfterALiftTheNextTouchGlidesTheStickerFromWhereItLayWithinATenthOfASecond) {
  Bench b;
  b.down(0, {0, 0});
  b.g.run(6);  // the first glide is over
  // With the glide done, a drag takes effect within one frame: finger at (-2, -2), sticker one
  // unit above it at (-2, -1).
  b.move(0, {-2, -2});
  EXPECT_TRUE(near(b.at("A"), Vec2(-2, -1)));
  b.up(0, {-2, -2});
  EXPECT_TRUE(b.logged("Drop"));
  EXPECT_FALSE(b.t().holdingSticker);
  EXPECT_FALSE(b.t().go);
  // goTimer is the fraction of the glide done, so it has to return to 0 for the next grab to glide
  // from its beginning.
  EXPECT_EQ(b.t().goTimer, 0);
  b.g.run(10);
  EXPECT_TRUE(near(b.at("A"), Vec2(-2, -1))) << "left where it was";

  // Touched off its centre: the glide heads one unit above the finger, not the sticker.
  const Vec2 finger{-1.5f, -1};
  b.down(0, finger);
  EXPECT_TRUE(b.logged("Hit: sticker"));
  EXPECT_TRUE(b.t().go);
  EXPECT_TRUE(near(b.at("A"), Vec2(-2, -1))) << "the glide starts in the next frame";
  b.g.run(3);  // 0.05 s
  EXPECT_FLOAT_EQ(b.t().goTimer, 0.5f);
  // The glide runs from (-2, -1) to (-1.5, 0), one unit above the finger, so its midpoint is
  // (-1.75, -0.5).
  EXPECT_TRUE(near(b.at("A"), Vec2(-1.75f, -0.5f))) << "halfway from the release point";
  b.g.run(3);  // 0.1 s
  // Frame steps need not land exactly on 1, hence "at least"; the position must still stop at the
  // target.
  EXPECT_GE(b.t().goTimer, 1.0f);
  EXPECT_TRUE(near(b.at("A"), finger + Vec2(0, 1)));
  b.g.run(5);
  EXPECT_TRUE(near(b.at("A"), finger + Vec2(0, 1))) << "the glide does not overshoot";
}

TEST(touch, ATouchThatMissesEveryStickerMovesNothing) {
  struct Case {
    const char* what;
    Vec2 point;
    const char* line;
  } cases[] = {
      {"an empty spot", {0, -3}, "Hit: nothing"},
      {"a collider that is no sticker", {-4, 3}, "Hit: wall"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    b.down(0, c.point);
    EXPECT_TRUE(b.logged(c.line));
    EXPECT_FALSE(b.logged("Hit: sticker"));
    // The behaviour already has A as its sticker from the scene, so dragging after the miss shows
    // that having a sticker set is not enough to move it.
    b.move(0, c.point + Vec2(1, -1));
    b.move(0, c.point + Vec2(2, -1));
    b.up(0, c.point + Vec2(2, -1));
    b.g.run(3);
    EXPECT_FALSE(b.t().holdingSticker);
    EXPECT_FALSE(b.t().go);
    EXPECT_TRUE(near(b.at("A"), Vec2(0, 0)));
    EXPECT_TRUE(near(b.at("B"), Vec2(4, 3)));
    EXPECT_TRUE(near(b.at("wall"), Vec2(-4, 3)));
    EXPECT_NEAR(b.o("A").rotationZ(), 0, 1e-4);
  }
}

// Finger ids are not list positions: with two touches a finger id of 7 must be found by id.
TEST(touch, FingerIdsAreFoundAmongTheTouchesWhateverTheirValue) {
  // Two touches fill list positions 0 and 1, so 7 fits neither; swapping the roles tests the
  // lookup for the holding and the turning finger alike.
  struct Case {
    int holder, turner;
  } cases[] = {{0, 7}, {7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("holder " + std::to_string(c.holder) + ", turner " + std::to_string(c.turner));
    Bench b;
    b.down(c.holder, {0, 0});
    EXPECT_EQ(b.t().posId, c.holder);
    b.g.run(6);
    EXPECT_TRUE(near(b.at("A"), Vec2(0, 1))) << "glided onto a lone finger of that id";
    const Vec2 hold{1, 0};
    b.move(c.holder, hold);
    EXPECT_TRUE(near(b.at("A"), hold + Vec2(0, 1))) << "dragged";
    b.down(c.turner, onCircle(hold, 2, 0));
    b.move(c.turner, onCircle(hold, 2, 30));
    EXPECT_EQ(b.t().rotId, c.turner);
    EXPECT_NEAR(b.o("A").rotationZ(), 30, 1e-3);
    EXPECT_TRUE(near(b.at("A"), hold + Vec2(0, 1)));
    EXPECT_FALSE(b.logged("Drop"));
    b.up(c.holder, hold);
    EXPECT_TRUE(b.logged("Drop")) << "the holding finger lifted beside the turning one";
    EXPECT_FALSE(b.t().holdingSticker);
    // The turning finger goes on from 30 to 60 degrees after the drop; were it still obeyed, the
    // sticker would end at 60.
    b.move(c.turner, onCircle(hold, 2, 60));
    b.up(c.turner, onCircle(hold, 2, 60));
    b.g.run(2);
    EXPECT_NEAR(b.o("A").rotationZ(), 30, 1e-3) << "a lone turning finger turns nothing";
    EXPECT_TRUE(near(b.at("A"), hold + Vec2(0, 1)));
  }
}

// The test scene of the game's assets, played on a desktop: the held mouse is finger 0 and
// each wheel notch turns a second finger round it by 15 degrees.
TEST(touch, TheTestSceneIsPlayableWithTheMouseAndWheel) {
  // Declared before the engine so that it is destroyed after it, and the data folder outlasts its
  // user.
  TempDir data;
  Engine e(shippedGameConfig(data));
  e.log().setSink([](Log::Level, const std::string&) {});
  std::string err;
  ASSERT_TRUE(e.init(&err)) << err;
  // The index is a position in the build list, so a scene inserted ahead of it would shift it; the
  // path is checked before loading for that reason.
  const int index = 62;
  ASSERT_EQ(e.scenePath(index), "scenes/touch_test.json") << "the README's ./play --scene 62";
  ASSERT_TRUE(e.loadSceneNow(index, &err)) << err;
  e.runFrame();
  ASSERT_EQ(e.findAllWithTag("sticker").size(), 3u);
  GameObject* tester = e.find("TouchTest");
  ASSERT_NE(tester, nullptr);
  touch& t = *tester->getComponent<touch>();
  // Kept from before any touch, because grabbing another sticker replaces t.sticker.
  GameObject* held = t.sticker.get();
  ASSERT_NE(held, nullptr);
  const Vec2 start = held->position().xy();

  const Camera& cam = *e.renderer().mainCamera();
  auto px = [&](Vec2 w) { return cam.worldToScreenPoint(Vec3(w.x, w.y, 0)).xy(); };
  InputCollector& in = e.inputSystem().collector();
  // Another sticker than the one set in the scene: the touch takes it.
  GameObject* other = nullptr;
  for (GameObject* s : e.findAllWithTag("sticker"))
    if (s != held) other = s;
  // Copied before the press: the glide moves the sticker, and the later expectations are measured
  // from this point.
  const Vec2 grab = other->position().xy();
  in.mouseDown(px(grab));
  e.runFrame();
  EXPECT_EQ(t.sticker.get(), other);
  EXPECT_TRUE(t.holdingSticker);
  for (int i = 0; i < 6; ++i) e.runFrame();
  EXPECT_NEAR(other->position().x, grab.x, 1e-3);
  EXPECT_NEAR(other->position().y, grab.y + 1, 1e-3);
  const float before = other->rotationZ();
  in.scroll(1);
  e.runFrame();
  EXPECT_NEAR(deltaAngle(before, other->rotationZ()), InputCollector::kWheelDegreesPerNotch, 1e-2);
  in.scroll(-2);
  e.runFrame();
  // Still measured from the angle before the first notch: one notch forward and two back leave one
  // notch back, which also shows that two notches in one frame both count.
  EXPECT_NEAR(deltaAngle(before, other->rotationZ()), -InputCollector::kWheelDegreesPerNotch, 1e-2);
  in.mouseMove(px(grab + Vec2(1, -1)));
  e.runFrame();
  in.mouseUp(px(grab + Vec2(1, -1)));
  e.runFrame();
  EXPECT_TRUE(e.log().contains("Drop"));
  // The mouse ended at grab + (1, -1) and the sticker sits one unit above it, so x grows by 1 and
  // y is back at its starting value.
  EXPECT_NEAR(other->position().x, grab.x + 1, 1e-3);
  EXPECT_NEAR(other->position().y, grab.y, 1e-3);
  EXPECT_NEAR(held->position().x, start.x, 1e-3) << "the first sticker stays put";
  EXPECT_NEAR(held->position().y, start.y, 1e-3);
}

}  // namespace
}  // namespace hs::test
