/*
 * Checks the order of behaviour callbacks within a frame, the moment a queued scene load takes
 * effect, the containment of a throwing update, and the arithmetic of the clock and the random
 * source. The callback tests load JSON scenes of Probe components, step frames with run, and
 * compare the journal of "label.event" strings. That journal is static and so shared between
 * tests: a test that reads it clears it first, and again between phases. The test of capped steps
 * drives Clock directly with chosen times and needs no game.
 */
#include <gtest/gtest.h>

#include "platform/TestBehaviours.h"
#include "platform/TestScene.h"

namespace hs::test {
namespace {

using Journal = std::vector<std::string>;

TEST(FrameOrder, CreatedThenStartThenFrameStepsThenRoutines) {
  Probe::journal().clear();
  TestGame g;
  g.load(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "A"}]},
    {"name": "B", "components": [{"type": "Probe", "label": "B"}]}]})");
  // Loading alone wakes both objects in file order; nothing is started until a frame runs.
  EXPECT_EQ(Probe::journal(), (Journal{"A.awake", "B.awake"}));
  Probe::journal().clear();
  g.run(1);
  // A routine's first step runs inside the start call; later steps after every frame step.
  EXPECT_EQ(Probe::journal(),
            (Journal{"A.start", "A.routine", "B.start", "B.routine", "A.update", "B.update"}));
  Probe::journal().clear();
  g.run(1);
  // The second frame has no start calls left, so both updates run before either routine resumes.
  EXPECT_EQ(Probe::journal(), (Journal{"A.update", "B.update", "A.routine", "B.routine"}));
}

TEST(FrameOrder, InactiveObjectsAndDisabledBehavioursGetNoCalls) {
  Probe::journal().clear();
  TestGame g;
  g.load(R"({"objects": [
    {"name": "Off", "active": false, "components": [{"type": "Probe", "label": "off"}]},
    {"name": "Parent", "active": false, "children": [
      {"name": "Kid", "components": [{"type": "Probe", "label": "kid"}]}]},
    {"name": "D", "components": [{"type": "Probe", "label": "d", "enabled": false}]}]})");
  g.run(3);
  // A disabled behaviour on an active object is still created, but never started or stepped.
  EXPECT_EQ(Probe::journal(), (Journal{"d.awake"}));
  Probe::journal().clear();
  g.obj("Parent")->setActive(true);  // wakes at once, starts at the next frame
  EXPECT_EQ(Probe::journal(), (Journal{"kid.awake"}));
  g.run(1);
  EXPECT_EQ(Probe::journal(), (Journal{"kid.awake", "kid.start", "kid.routine", "kid.update"}));
  Probe::journal().clear();
  g.get<Probe>("D")->setEnabled(true);
  g.obj("Parent")->setActive(false);
  g.run(1);
  // D was already awake, so enabling it leads to start without a second awake. Kid sets no flag of
  // its own and goes quiet because its parent is inactive.
  EXPECT_EQ(Probe::journal(), (Journal{"d.start", "d.routine", "d.update"}));
}

TEST(FrameOrder, SceneLoadsHappenAtTheNextFrameBoundary) {
  Probe::journal().clear();
  TestGame g({{"scenes/0.json", R"({"objects": [{"name": "Menu", "components": [{"type": "Probe", "label": "menu"}]}]})"},
              {"scenes/1.json", R"({"objects": [{"name": "Level", "components": [{"type": "Probe", "label": "level"}]}]})"}});
  std::string err;
  ASSERT_TRUE(g.engine().loadSceneNow(0, &err)) << err;
  g.run(1);
  g.engine().loadScene(1);
  g.engine().loadScene(5);  // the latest request wins, even a bad one, which is logged
  g.engine().loadScene(1);
  // The requests are only pending here: the old index and the old objects stay usable until run
  // reaches the frame boundary.
  EXPECT_EQ(g.engine().activeBuildIndex(), 0);
  EXPECT_NE(g.obj("Menu"), nullptr);
  Probe::journal().clear();
  g.run(1);
  EXPECT_EQ(g.engine().activeBuildIndex(), 1);
  EXPECT_EQ(g.obj("Menu"), nullptr);
  EXPECT_EQ(Probe::journal(), (Journal{"level.awake", "level.start", "level.routine", "level.update"}));
  g.engine().loadScene(9);
  g.run(1);
  EXPECT_EQ(g.engine().activeBuildIndex(), 1) << "a failed load keeps the running scene";
  EXPECT_TRUE(g.engine().log().contains("scene load failed: no scene with build index 9 (the build has 2)"));
  EXPECT_TRUE(g.engine().sceneExists(1));
  EXPECT_FALSE(g.engine().sceneExists(2));
}

// build.json lists three scenes, but the third file is absent. Index 2 is therefore inside the
// list, unlike index 9 in the test above, and falls back to index 0 instead of keeping the running
// scene. Starting at index 1 makes that fallback visible.
TEST(FrameOrder, ABuildIndexWhoseSceneIsNotMadeYetLoadsTheMenu) {
  TestGame g({{"build.json", R"({"scenes": ["scenes/0.json", "scenes/1.json", "scenes/later.json"]})"},
              {"scenes/0.json", R"({"objects": [{"name": "Menu"}]})"},
              {"scenes/1.json", R"({"objects": [{"name": "Level"}]})"}});
  std::string err;
  ASSERT_TRUE(g.engine().loadSceneNow(1, &err)) << err;
  g.engine().loadScene(2);
  g.run(1);
  EXPECT_EQ(g.engine().activeBuildIndex(), 0);
  EXPECT_NE(g.obj("Menu"), nullptr);
  EXPECT_TRUE(g.engine().log().contains("no scene at build index 2 yet: loading build index 0"));
}

TEST(FrameOrder, AFaultInOneBehaviourIsLoggedAndTheFrameGoesOn) {
  Probe::journal().clear();
  TestGame g;
  g.load(R"({"objects": [
    {"name": "Bad", "components": [{"type": "Probe", "label": "bad", "throwInUpdate": true}]},
    {"name": "Good", "components": [{"type": "Probe", "label": "good"}]}]})");
  g.run(2);
  int goodUpdates = 0;
  // The comparison adds 0 or 1. Bad comes first in the scene, so two updates of Good in two frames
  // show that its fault ends neither the frame nor the run.
  for (auto& j : Probe::journal()) goodUpdates += j == "good.update";
  EXPECT_EQ(goodUpdates, 2);
  EXPECT_TRUE(g.engine().log().contains("Probe.update on \"Bad\": probe fault"));
}

TEST(FrameOrder, FixedStepClockAndSeededRandom) {
  TestGame g({}, 0.25);
  g.load(R"({"objects": []})");
  g.run(4);
  const Clock& c = g.engine().clock();
  // Frames count from 0, so four frames end at 3. Game time includes the first frame's step (4 x
  // 0.25 = 1.0), while real time is measured from the first frame (3 x 0.25 = 0.75).
  EXPECT_EQ(c.frameCount(), 3);
  EXPECT_FLOAT_EQ(c.deltaTime(), 0.25f);
  EXPECT_DOUBLE_EQ(c.time(), 1.0);
  EXPECT_DOUBLE_EQ(c.realTime(), 0.75);
  Random a(42), b(42), other(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    float x = a.range(0.9f, 1.1f);
    EXPECT_EQ(x, b.range(0.9f, 1.1f));
    EXPECT_GE(x, 0.9f);
    EXPECT_LE(x, 1.1f);
    differs |= x != other.range(0.9f, 1.1f);
    int k = a.range(0, 3);
    // The result is dropped on purpose: the draw keeps b level with a, or the next float
    // comparison would fail.
    b.range(0, 3);
    // The integer range excludes its upper bound, while the float range above may reach it.
    EXPECT_GE(k, 0);
    EXPECT_LT(k, 3);
  }
  EXPECT_TRUE(differs);
}

TEST(FrameOrder, RealTimeStepsAreCappedAndASceneLoadIsNotPlayed) {
  Clock c;
  c.beginFrame(10.0);
  EXPECT_FLOAT_EQ(c.deltaTime(), 1.0f / 60) << "the first frame takes a usual step";
  c.beginFrame(10.02);
  EXPECT_NEAR(c.deltaTime(), 0.02f, 1e-6f);
  // The gap is 1.98 seconds, well over the cap.
  c.beginFrame(12.0);
  EXPECT_NEAR(c.deltaTime(), 1.0f / 3, 1e-6f) << "a long stall counts as a third of a second";
  // A load from 12.0 to 12.5: the next frame steps from the load's end.
  c.discountUntil(12.5);
  c.beginFrame(12.52);
  EXPECT_NEAR(c.deltaTime(), 0.02f, 1e-6f);
  c.discountUntil(12.0);  // an earlier time changes nothing
  // If the earlier time had been accepted, this step would measure 0.54 seconds and be capped,
  // instead of 0.02.
  c.beginFrame(12.54);
  EXPECT_NEAR(c.deltaTime(), 0.02f, 1e-6f);

  Clock fixed;
  fixed.setFixedStep(0.25);
  fixed.beginFrame(0);
  fixed.discountUntil(5);
  fixed.beginFrame(6);
  EXPECT_FLOAT_EQ(fixed.deltaTime(), 0.25f) << "fixed steps ignore the wall clock";
}

}  // namespace
}  // namespace hs::test
