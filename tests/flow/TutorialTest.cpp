#include <gtest/gtest.h>

#include "flow/tutorialScript.h"
#include "platform/TestScene.h"

namespace hs::test {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "drawerButton", "position": [1.5, -3.92, 0]},
  {"name": "cursor", "position": [9, 9, 9]},
  {"name": "tutorial", "components": [{"type": "tutorialScript", "cursor": "cursor",
    "drawerButton": "drawerButton"}]}
]})";

struct Tutorial {
  TestGame game;
  Tutorial() {
    game.load(kScene);
    game.run(1);
  }
  tutorialScript& t() { return *game.get<tutorialScript>("tutorial"); }
  GameObject& button() { return *game.obj("drawerButton"); }
  Vec3 cursor() { return game.obj("cursor")->position(); }
};

TEST(Tutorial, FollowsTheButtonUntilItMoves) {
  Tutorial tu;
  EXPECT_EQ(tu.t().startButtonPosition, Vec3(1.5f, -3.92f, 0));
  EXPECT_EQ(tu.t().step, 0);
  EXPECT_EQ(tu.cursor(), Vec3(1.5f, -3.92f, 0));
  // The button pulses in place: a scale or a turn is not a move.
  tu.button().setLocalScale(Vec3(1.4f, 1.4f, 0));
  tu.button().setRotationZ(45);
  tu.game.run(3);
  EXPECT_EQ(tu.t().step, 0);
  EXPECT_EQ(tu.cursor(), Vec3(1.5f, -3.92f, 0));
}

struct MovedCase {
  const char* name;
  Vec3 offset;
  int step;
};

const MovedCase kMoves[] = {
    // Exactly 1e-5 in depth (from 0, so no rounding) and just under it across, where
    // x = 1.5 rounds the offset up a little.
    {"1e-5 in depth counts as unmoved", {0, 0, 1e-5f}, 0},
    {"0.9e-5 across counts as unmoved", {0.9e-5f, 0, 0}, 0},
    {"0.7e-5 on two axes counts as unmoved", {0.7e-5f, 0.7e-5f, 0}, 0},
    {"2e-5 has moved", {0, 2e-5f, 0}, 1},
    {"risen with the drawer", {0, 3.32f, 0}, 1},
};

TEST(Tutorial, SmallOffsetsCountAsUnmoved) {
  for (const MovedCase& c : kMoves) {
    SCOPED_TRACE(c.name);
    Tutorial tu;
    const Vec3 start = tu.button().position();
    const Vec3 moved(start.x + c.offset.x, start.y + c.offset.y, start.z + c.offset.z);
    tu.button().setPosition(moved);
    tu.game.run(1);
    EXPECT_EQ(tu.t().step, c.step);
    if (c.step == 0) {
      EXPECT_EQ(tu.cursor(), moved);  // it follows the button exactly
    }
  }
}

struct TravelCase {
  float timer;
  float y;
};

// The pointer's height by `timer` once the button has moved: rests at 0 while the remainder of
// timer / 6 is below 2, goes down to -4 at 3 and back up by 4.
const TravelCase kTravel[] = {
    {0.5f, 0}, {2.5f, -2}, {3.5f, -2}, {7, 0}, {9, -4}, {10, 0}, {15.25f, -3}, {20.75f, -3},
};

TEST(Tutorial, PointerTravelsByTheTimersSawtooth) {
  for (const TravelCase& c : kTravel) {
    SCOPED_TRACE(c.timer);
    Tutorial tu;
    tu.button().setPosition(Vec3(1.5f, -0.6f, 0));
    tu.t().timer = c.timer - 1.0f / 60;  // this frame adds its 1/60 s
    tu.game.run(1);
    EXPECT_EQ(tu.t().step, 1);
    EXPECT_NEAR(tu.cursor().x, 0.0f, 1e-6f);
    EXPECT_NEAR(tu.cursor().y, c.y, 1e-4f);
    EXPECT_EQ(tu.cursor().z, 0.0f);
  }
}

TEST(Tutorial, ReturnsToTheButtonWhenItIsBackAndKeepsTheTimer) {
  Tutorial tu;
  tu.button().setPosition(Vec3(1.5f, -0.6f, 0));
  tu.game.run(2);
  EXPECT_EQ(tu.t().step, 1);
  tu.button().setPosition(Vec3(1.5f, -3.92f, 0));
  tu.game.run(1);
  EXPECT_EQ(tu.t().step, 0);
  EXPECT_EQ(tu.cursor(), Vec3(1.5f, -3.92f, 0));
  EXPECT_NEAR(tu.t().timer, 4.0f / 60, 1e-6f);  // never reset
}

}  // namespace
}  // namespace hs::test
