/*
 * Steps a headless game frame by frame and checks on which frame a coroutine routine resumes, and
 * what ends it early. A test loads a scene, runs at least one frame so that the behaviours have
 * started, acts on the routines, then runs further and reads what they recorded in their
 * component. Two local behaviours cover a routine that stops itself and one that faults.
 */
#include <gtest/gtest.h>

#include "platform/TestBehaviours.h"
#include "platform/TestScene.h"

namespace hs::test {
namespace {

constexpr const char* kStepperScene = R"({"objects": [
  {"name": "Holder", "components": [{"type": "Stepper"}]},
  {"name": "Other"}
]})";

TEST(Routine, FadeShowsFiveValuesOnFiveConsecutiveFramesAndEndsOnTheSixth) {
  TestGame g;
  g.load(kStepperScene);
  auto* s = g.get<Stepper>("Holder");
  // Frames 0 to 4 each record one value. The routine then still waits for a next frame, so it is
  // not finished until the sixth.
  g.run(5);
  EXPECT_EQ(s->shown, (std::vector<float>{0.0f, 0.2f, 0.4f, 0.6f, 0.8f}));
  EXPECT_EQ(s->frames, (std::vector<int64_t>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(s->finished);
  EXPECT_EQ(s->argument, 3);  // the first step ran inside the start call, with its argument
  g.run(1);
  EXPECT_TRUE(s->finished);
  EXPECT_EQ(s->routineCount(), 0u);
}

TEST(Routine, SecondsWaitCountsScaledFrameTime) {
  // The expected frame is the wait divided by dt times the time scale, rounded up and at least 1:
  // 0.2 s at 60 frames a second and half speed gives 0.2 * 60 / 0.5 = 24.
  struct Case {
    double dt;
    double wait;
    float timeScale;
    int64_t expectedFrame;  // frame of the wake-up, started in frame 0
  } cases[] = {
      {1.0 / 60.0, 0.2, 1.0f, 12},
      {1.0 / 60.0, 1.0, 1.0f, 60},
      {1.0 / 30.0, 0.35, 1.0f, 11},  // 10.5 frames: the first frame at or past the time
      {1.0 / 60.0, 0.0, 1.0f, 1},    // a zero wait still yields one frame
      {1.0 / 60.0, 0.2, 0.5f, 24},   // half speed, twice the frames
  };
  for (const auto& c : cases) {
    TestGame g({}, c.dt);
    g.load(kStepperScene);
    g.engine().clock().timeScale = c.timeScale;
    auto* s = g.get<Stepper>("Holder");
    g.run(1);
    s->startRoutine("wait", s->waitThenMark(c.wait));
    // The three extra frames leave room for a late or second wake-up, which the checks on the
    // count and the frame would catch.
    g.run(static_cast<int>(c.expectedFrame) + 3);
    ASSERT_EQ(s->marks.size(), 1u) << "dt " << c.dt << " wait " << c.wait;
    EXPECT_EQ(s->marks[0], c.expectedFrame) << "dt " << c.dt << " wait " << c.wait;
  }
}

TEST(Routine, StopByNameEndsOnlyThatName) {
  TestGame g;
  g.load(kStepperScene);
  auto* s = g.get<Stepper>("Holder");
  g.run(1);
  s->startRoutine("wait", s->waitThenMark(0.05));
  EXPECT_TRUE(s->isRoutineRunning("fade"));
  s->stopRoutine("fade");
  EXPECT_FALSE(s->isRoutineRunning("fade"));
  g.run(10);
  EXPECT_EQ(s->shown.size(), 1u);  // frozen where it stood
  EXPECT_FALSE(s->finished);
  EXPECT_EQ(s->marks.size(), 1u);  // the other name ran on
}

TEST(Routine, EndsWithItsOwnerOrItsObjectsActivity) {
  enum class Ending { DestroyOwner, DeactivateObject, DeactivateParent, LoadScene, DisableBehaviour };
  for (Ending e : {Ending::DestroyOwner, Ending::DeactivateObject, Ending::DeactivateParent,
                   Ending::LoadScene, Ending::DisableBehaviour}) {
    TestGame g;
    g.load(R"({"objects": [{"name": "Top", "children": [
      {"name": "Holder", "components": [{"type": "Stepper"}]}]}]})");
    // A Ref and not a plain pointer, because two of the endings destroy the component and valid()
    // must still be able to tell.
    Ref<Stepper> s = g.get<Stepper>("Top/Holder");
    g.run(2);
    switch (e) {
      case Ending::DestroyOwner: g.engine().destroy(g.obj("Top/Holder")); break;
      case Ending::DeactivateObject: g.obj("Top/Holder")->setActive(false); break;
      case Ending::DeactivateParent: g.obj("Top")->setActive(false); break;
      case Ending::LoadScene: g.load(R"({"objects": []})"); break;
      case Ending::DisableBehaviour: s->setEnabled(false); break;
    }
    // Long enough for the six-frame fade to finish if nothing stopped it, so an unfinished fade
    // proves that the ending took effect.
    g.run(10);
    if (e == Ending::DestroyOwner || e == Ending::LoadScene) {
      EXPECT_FALSE(s.valid());
      continue;
    }
    ASSERT_TRUE(s.valid());
    if (e == Ending::DisableBehaviour) {
      EXPECT_TRUE(s->finished) << "a disabled behaviour's routines run on";
    } else {
      EXPECT_FALSE(s->finished);
      EXPECT_EQ(s->routineCount(), 0u);
      // Two frames ran before the ending, so a third value would mean the routine was resumed
      // afterwards.
      EXPECT_EQ(s->shown.size(), 2u);
    }
  }
}

// Its loop starts a second routine and stops itself from within its own body, on its third step.
class SelfStopper : public Behaviour {
  HS_COMPONENT(SelfStopper)
 public:
  int steps = 0;
  int childSteps = 0;
  void start() override { startRoutine("loop", loop()); }
  Routine loop() {
    for (;;) {
      ++steps;
      if (steps == 3) {
        startRoutine("child", child());
        // The call returns into the routine being stopped, which runs on to the co_await below and
        // is not resumed from there. Its coroutine frame must therefore outlive this call.
        stopRoutine("loop");  // stopping itself while it runs must be safe
      }
      co_await nextFrame();
    }
  }
  Routine child() {
    for (;;) {
      ++childSteps;
      co_await nextFrame();
    }
  }
};

TEST(Routine, StoppingItselfAndStartingAnotherWhileRunningIsSafe) {
  TestGame g;
  g.load(R"({"objects": [{"name": "Holder"}]})");
  auto* b = g.obj("Holder")->addComponent<SelfStopper>();
  g.run(6);
  // The loop steps in frames 0, 1 and 2, so the count stays at 3 through the other three frames.
  EXPECT_EQ(b->steps, 3);
  // started in frame 2's routine phase: first step there, then frames 3, 4, 5
  EXPECT_EQ(b->childSteps, 4);
}

// Runs a routine that faults beside one that counts frames, to show whether the fault spreads.
class Faulty : public Behaviour {
  HS_COMPONENT(Faulty)
 public:
  int after = 0;
  void start() override {
    startRoutine("bad", bad());
    startRoutine("good", good());
  }
  Routine bad() {
    // Puts the fault in frame 1, when the routine is resumed, rather than inside the start() call.
    co_await nextFrame();
    Ref<GameObject> empty;
    empty->setActive(false);  // an authoring error: the reference was never set
  }
  Routine good() {
    for (;;) {
      ++after;
      co_await nextFrame();
    }
  }
};

TEST(Routine, AFaultIsLoggedAndTheOtherRoutinesGoOn) {
  TestGame g;
  g.load(R"({"objects": [{"name": "Holder"}]})");
  auto* b = g.obj("Holder")->addComponent<Faulty>();
  g.run(4);
  // One step in each of frames 0 to 3, so the fault in frame 1 cost the good routine nothing.
  EXPECT_EQ(b->after, 4);
  // Both texts must be in the same line, so that the log ties the cause to the routine's name.
  bool logged = false;
  for (auto& l : g.engine().log().lines())
    logged |= l.find("routine \"bad\"") != std::string::npos &&
              l.find("empty reference to GameObject") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace hs::test
