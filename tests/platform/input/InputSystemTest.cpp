/*
 * Drives the input system from three sides (replay text, direct collector calls and pushed SDL
 * events) and checks what game code sees of it. Components placed in small JSON scenes do the
 * observing: one keeps the touches and scroll axis of each update, the other logs its pointer
 * calls to a static list that outlives scenes and games. A test queues input first and then runs
 * frames, since input shows up in the next frame run, and it compares the result frame by frame.
 * The SDL event queue is shared by the whole process, so the tests that push to it also flush it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/input/Input.h"
#include "platform/input/InputCollector.h"
#include "platform/input/InputSystem.h"
#include "platform/TestScene.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiButton.h"

namespace hs::test {

/// Keeps what the game reads from engine().input() in each of its updates.
class InputReader : public Behaviour {
  HS_COMPONENT(InputReader)
 public:
  // One entry per update, empty when no finger is reported, so an index is the number of updates
  // this component had before. Frames run before a replay or recording starts count too and shift
  // the indices.
  std::vector<std::vector<Touch>> touches;
  std::vector<float> scroll;
  void update() override {
    // Stores a copy, so a later frame cannot change what an earlier entry holds.
    touches.push_back(engine().input().touches());
    scroll.push_back(engine().input().getAxis(Input::kScrollAxis));
  }
};
HS_REGISTER(InputReader)

/// Writes the pointer calls it gets into a shared journal as "<label>.down|up|exit".
class InputPointerProbe : public Behaviour {
  HS_COMPONENT(InputPointerProbe)
 public:
  static std::vector<std::string>& journal() {
    // One list for all probes keeps the order of calls across objects. It survives scene loads, so
    // whoever reads it must clear it first, as InputPointerTest::frame() does.
    static std::vector<std::string> j;
    return j;
  }
  std::string label = "probe";
  bool throwOnDown = false;
  // These names are the keys that the scene JSON sets, as in kPointerObjects.
  void describe(Describer& d) override {
    d.field("label", label);
    d.field("throwOnDown", throwOnDown);
  }
  void onPointerDown() override {
    // Throws before the journal is written, so a faulty press leaves no ".down" entry, while a
    // later onPointerUp of the same probe is still logged.
    if (throwOnDown) throw std::runtime_error("boom");
    journal().push_back(label + ".down");
  }
  void onPointerUp() override { journal().push_back(label + ".up"); }
  void onPointerExit() override { journal().push_back(label + ".exit"); }
};
HS_REGISTER(InputPointerProbe)

namespace {

// Has no camera at all, which the test of world points without a main camera depends on.
constexpr const char* kReaderScene = R"({"objects": [
  {"name": "Reader", "components": [{"type": "InputReader"}]}
]})";

// Writes `text` as a replay file in the game's folder; returns its path.
std::string writeReplay(TestGame& g, const std::string& text) {
  // The name is fixed, so a second call on the same game rewrites the same file and the returned
  // path stays valid for it.
  g.dir().write("input.replay", text);
  return (g.dir().path() / "input.replay").string();
}

TEST(InputSystem, ReplayedTwoFingerTurnReachesTheGameFrameByFrame) {
  // Fingers 0 and 1 at opposite ends of a 100 px radius round (640, 360), turning 30 degrees
  // counter-clockwise a frame, then a wheel notch.
  TestGame g;
  g.load(kReaderScene);
  // The coordinates come from the radius: 100 * cos 30 = 86.6025 and 100 * sin 30 = 50, so finger
  // 0 goes from (540, 360) to (640 - 86.6025, 360 - 50) = (553.3975, 310). Finger 1 is its mirror
  // image through the centre.
  std::string path = writeReplay(g, R"(# turn
0 touch down 0 540 360
0 touch down 1 740 360
1 touch move 0 553.3975 310
1 touch move 1 726.6025 410
2 touch move 0 590 273.3975
2 touch move 1 690 446.6025
3 touch up 0 590 273.3975
3 touch up 1 690 446.6025
3 scroll 1
)");
  std::string err;
  ASSERT_TRUE(g.engine().inputSystem().loadReplay(path, &err)) << err;
  // One frame more than the script has, to show that ended fingers disappear and the scroll axis
  // falls back to 0.
  g.run(5);

  const Vec2 p0[] = {{540, 360}, {553.3975f, 310}, {590, 273.3975f}, {590, 273.3975f}};
  const Vec2 p1[] = {{740, 360}, {726.6025f, 410}, {690, 446.6025f}, {690, 446.6025f}};
  const TouchPhase phase[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                              TouchPhase::Ended};
  auto* reader = g.get<InputReader>("Reader");
  ASSERT_EQ(reader->touches.size(), 5u);
  for (std::size_t f = 0; f < 4; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const std::vector<Touch>& t = reader->touches[f];
    ASSERT_EQ(t.size(), 2u);
    // No movement is expected in frame 0, where the finger has no earlier position, or in frame 3,
    // where it lifts at the point of its last move. In frame 1 finger 0 moved by (553.3975 - 540,
    // 310 - 360) = (13.3975, -50).
    Vec2 d0 = f == 0 || f == 3 ? Vec2() : p0[f] - p0[f - 1];
    Vec2 d1 = f == 0 || f == 3 ? Vec2() : p1[f] - p1[f - 1];
    EXPECT_EQ(t[0], (Touch{0, p0[f], d0, phase[f]}));
    EXPECT_EQ(t[1], (Touch{1, p1[f], d1, phase[f]}));
    // The line between the fingers turns 30 degrees in each of the moving frames.
    if (phase[f] == TouchPhase::Moved) {
      Vec2 now = t[1].position - t[0].position;
      // Rebuilds last frame's line between the fingers from position minus delta. In frame 1 that
      // gives (200, 0), at 0 degrees, against (173.205, 100) now, at 30 degrees. The angles stay
      // at 0, 30 and 60, so the plain subtraction below never crosses the wrap at 180.
      Vec2 before = (t[1].position - t[1].deltaPosition) - (t[0].position - t[0].deltaPosition);
      float turn = std::atan2(now.y, now.x) - std::atan2(before.y, before.x);
      EXPECT_NEAR(turn * 180.0f / 3.14159265f, 30.0f, 0.01f);
    }
  }
  EXPECT_TRUE(reader->touches[4].empty());
  // One wheel notch reads as 0.1 on the axis, and only in the frame it belongs to.
  EXPECT_EQ(reader->scroll, (std::vector<float>{0, 0, 0, 0.1f, 0}));
  EXPECT_TRUE(g.engine().inputSystem().replayFinished());
}

TEST(InputSystem, ReplayWorldPointsLandWhereTheMainCameraShowsThem) {
  // 1280 x 720 at orthographic size 5: 72 pixels a unit, the camera's centre at (640, 360).
  TestGame g;
  g.load(R"({"objects": [
    {"name": "View", "tag": "MainCamera", "position": [2, 1, -10],
     "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Reader", "components": [{"type": "InputReader"}]}
  ]})");
  std::string err;
  ASSERT_TRUE(g.engine().inputSystem().loadReplay(
      writeReplay(g, "0 touch down 0 world 3 -1\n1 touch move 0 world 3 -1\n"), &err))
      << err;
  // Frames are run singly so that the camera can move between the two replayed events.
  g.run(1);
  g.obj("View")->setPosition({3, 1, -10});  // each point goes through the camera of its frame
  g.run(1);
  const auto& seen = g.get<InputReader>("Reader")->touches;
  ASSERT_EQ(seen.size(), 2u);
  ASSERT_EQ(seen[0].size(), 1u);
  // The point is 1 unit right of the camera and 2 below it: 640 + 72 = 712 and 360 - 144 = 216.
  EXPECT_EQ(seen[0][0].position, Vec2(712, 216));
  ASSERT_EQ(seen[1].size(), 1u);
  // The same world point is now level with the camera's x of 3, so the finger lands at 640
  // although the replay repeats its numbers.
  EXPECT_EQ(seen[1][0].position, Vec2(640, 216));
  // With a main camera in the scene, the fallback to pixels must not be reported.
  for (const std::string& line : g.engine().log().lines())
    EXPECT_EQ(line.find("main camera"), std::string::npos) << line;
}

TEST(InputSystem, ReplayWorldPointsWithoutAMainCameraAreReportedOnceAndUsedAsPixels) {
  TestGame g;
  g.load(kReaderScene);
  std::string path =
      writeReplay(g, "0 touch down 0 5 5\n1 touch move 0 world 3 -1\n2 touch move 0 world 4 4\n");
  std::string err;
  ASSERT_TRUE(g.engine().inputSystem().loadReplay(path, &err)) << err;
  g.run(3);
  const auto& seen = g.get<InputReader>("Reader")->touches;
  ASSERT_EQ(seen.size(), 3u);
  // The world numbers come through unchanged as pixels, even when that lies off the screen.
  EXPECT_EQ(seen[1].at(0).position, Vec2(3, -1));
  EXPECT_EQ(seen[2].at(0).position, Vec2(4, 4));
  std::vector<std::string> reports;
  for (const std::string& line : g.engine().log().lines())
    if (line.find("main camera") != std::string::npos) reports.push_back(line);
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "replay '" + path +
                         "' line 2: no main camera to place a world point; its numbers are used "
                         "as pixels"}));
}

TEST(InputSystem, MalformedOrMissingReplayFailsBeforeTheFirstFrame) {
  TestGame g;
  g.load(kReaderScene);
  InputSystem& input = g.engine().inputSystem();
  // The bad line is the third because comment lines count in the reported number.
  std::string path = writeReplay(g, "0 touch down 0 10 10\n# fine so far\n1 touch mvoe 0 5 5\n");
  std::string err;
  EXPECT_FALSE(input.loadReplay(path, &err));
  EXPECT_EQ(err, "replay '" + path +
                     "' line 3: expected a touch action (down, move, up or cancel), found 'mvoe'");
  // A failed load leaves no replay behind, not even the part that parsed.
  EXPECT_FALSE(input.hasReplay());

  std::string missing = (g.dir().path() / "nope.replay").string();
  // Each failing call replaces the text in err, which is why the same string can be compared in
  // full again.
  EXPECT_FALSE(input.loadReplay(missing, &err));
  EXPECT_EQ(err, "cannot read the replay '" + missing + "'");
  EXPECT_FALSE(input.loadReplay(g.dir().path().string(), &err));  // a folder
  EXPECT_EQ(err, "cannot read the replay '" + g.dir().path().string() + "'");

  g.run(3);  // nothing of the bad file's good first line was played
  for (const auto& frame : g.get<InputReader>("Reader")->touches) EXPECT_TRUE(frame.empty());
}

TEST(InputSystem, RecordingReplaysToTheSameInput) {
  // Only the file's text and the kept frames leave the block below; the recording game is gone
  // before the replaying one starts.
  std::string recording;
  std::vector<std::vector<Touch>> live;
  {
    TestGame g;
    g.load(kReaderScene);
    g.run(2);  // recording frames count from where it starts
    std::string path = (g.dir().path() / "rec.replay").string();
    std::string err;
    ASSERT_TRUE(g.engine().inputSystem().startRecording(path, &err)) << err;
    EXPECT_TRUE(g.engine().inputSystem().isRecording());
    InputCollector& c = g.engine().inputSystem().collector();
    c.mouseDown({100.5f, 200.25f});
    g.run(1);
    // This frame has two fingers, the held mouse as finger 0 and the wheel's finger 1, which the
    // check on live[1] relies on.
    c.scroll(1);
    c.mouseMove({120, 190});
    g.run(1);
    // A press and lift within one frame are reported over two, Began and then Ended, so several
    // frames are run before the recording is closed.
    c.touchDown(3, {5, 6});
    c.touchUp(3, {7, 6});
    c.mouseUp({121, 190});
    g.run(3);
    g.engine().inputSystem().finishRecording();
    c.touchDown(4, {1, 1});  // after the end: not written
    g.run(1);
    recording = g.dir().read("rec.replay");
    auto& seen = g.get<InputReader>("Reader")->touches;
    // Eight updates were seen: 2 before the recording, 1 + 1 + 3 during it and 1 after. Cutting
    // both ends leaves the five that the replay must reproduce.
    live.assign(seen.begin() + 2, seen.end() - 1);
  }
  // The newlines on both sides make this match a whole line: fractions are written out, and the
  // frame number is 0 although two frames had already run.
  EXPECT_NE(recording.find("\n0 mouse down 100.5 200.25\n"), std::string::npos) << recording;
  EXPECT_EQ(recording.find("touch down 4"), std::string::npos) << recording;

  TestGame g;
  g.load(kReaderScene);
  std::string err;
  ASSERT_TRUE(g.engine().inputSystem().loadReplay(writeReplay(g, recording), &err)) << err;
  // Runs exactly as many frames as were kept, so the two lists can be compared whole.
  g.run(static_cast<int>(live.size()));
  EXPECT_EQ(g.get<InputReader>("Reader")->touches, live);
  EXPECT_EQ(live[1].size(), 2u);  // the wheel's finger was recorded as the wheel, and replayed

  EXPECT_FALSE(g.engine().inputSystem().startRecording("/nonexistent-folder/r.replay", &err));
  EXPECT_EQ(err, "cannot write the input recording '/nonexistent-folder/r.replay'");
  EXPECT_FALSE(g.engine().inputSystem().isRecording());
}

TEST(InputSystem, WindowEventsReachTheCollectorQuitAndFullScreenKeys) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  // Events left in the queue by earlier code in this process would otherwise be polled as this
  // test's input.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  TestGame g;
  g.load(kReaderScene);
  // SDL copies the event into its queue, so the structs below can be changed and pushed again.
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 7;
  finger.tfinger.fingerId = 70;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.0f;  // the top edge
  push(finger);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  push(key);
  // The modifier travels in the key event itself, so no separate press of Alt has to be pushed.
  key.key.keysym.sym = SDLK_RETURN;
  key.key.keysym.mod = KMOD_LALT;
  push(key);
  EXPECT_FALSE(g.engine().quitRequested());
  g.engine().inputSystem().pollWindowEvents();  // headless: full screen is refused quietly
  g.run(1);
  // A reference to the reader's own list, so seen.back() further down shows the frames run after
  // this point.
  const auto& seen = g.get<InputReader>("Reader")->touches;
  ASSERT_EQ(seen.back().size(), 1u);
  // SDL's 0 to 1 coordinates span the first to the last pixel: 0.5 * 1279 = 639.5, and the top
  // edge is 719 because y counts upwards. SDL's finger 70 becomes the small id 0.
  EXPECT_EQ(seen.back()[0], (Touch{0, {639.5f, 719}, {}, TouchPhase::Began}));
  EXPECT_FALSE(g.engine().quitRequested());

  // While a replay plays, live input is ignored; quitting still works.
  std::string err;
  // A file with only a comment is a valid replay without events, so any change in the touches
  // would have to come from live input.
  ASSERT_TRUE(g.engine().inputSystem().loadReplay(writeReplay(g, "# nothing\n"), &err)) << err;
  finger.type = SDL_FINGERUP;
  push(finger);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  g.engine().inputSystem().pollWindowEvents();
  g.run(1);
  EXPECT_TRUE(g.engine().quitRequested());
  ASSERT_EQ(seen.back().size(), 1u);
  // The finger from before the replay is still held: the pushed lift was dropped, and starting the
  // replay did not end it.
  EXPECT_EQ(seen.back()[0].phase, TouchPhase::Stationary);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// A hidden page gets no frames until it shows again, so a hidden window must go quiet as the
// window system says so, not at the next frame.
TEST(InputSystem, AHiddenWindowIsSilentAtOnceAndLoudAgainWhenShown) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  // Declared before the engine, so the folder is removed after the engine is gone on every way out
  // of the test.
  TempDir dir;
  dir.write("assets/build.json", R"({"scenes": []})");
  EngineConfig cfg;
  cfg.assetsDir = (dir.path() / "assets").string();
  cfg.dataDir = (dir.path() / "data").string();
  cfg.headless = false;
  cfg.width = 64;
  cfg.height = 48;
  auto engine = std::make_unique<Engine>(cfg);
  engine->log().setSink([](Log::Level, const std::string&) {});
  std::string err;
  // A machine that cannot open a window skips the test instead of failing it.
  if (!engine->init(&err)) GTEST_SKIP() << "no window: " << err;
  // SDL calls its event watchers inside SDL_PushEvent, so their effect can be checked as soon as
  // this returns, while the event also waits in the queue.
  auto push = [](Uint32 type, Uint8 windowEvent) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
  };
  struct Step {
    Uint32 type;
    Uint8 windowEvent;
    bool muted;
    const char* what;
  };
  // The order matters, as each step starts from the state the last one left. Losing the focus
  // comes once while muted and once while loud, to show that it keeps either state.
  const Step steps[] = {
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, true, "hidden"},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true, "losing the focus changes nothing"},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, false, "shown again"},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, false, "losing the focus still changes nothing"},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true, "minimised"},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false, "restored"},
      {SDL_APP_WILLENTERBACKGROUND, 0, true, "the app goes to the background"},
      {SDL_APP_DIDENTERFOREGROUND, 0, false, "the app is back"},
  };
  for (const Step& s : steps) {
    push(s.type, s.windowEvent);
    EXPECT_EQ(engine->audio().muted(), s.muted) << s.what << ", before any frame";
  }
  // The events still reach the next frame's poll, which changes nothing more.
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN);
  engine->runFrame();
  EXPECT_TRUE(engine->audio().muted());

  // SDL's watch list outlives the engine: a gone engine must hear nothing (the sanitizer
  // build catches a call into it).
  engine.reset();
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN);
  // Leaves no event in the shared queue for a later test.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// --- pointer events on collider objects ---

// A main camera at the origin (72 pixels a unit on 1280 x 720) over three collider objects:
// A a box left of centre, B a circle right of it, C above whose first behaviour throws.
constexpr const char* kPointerObjects = R"(
  {"name": "View", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "A", "position": [-3, 0], "components": [
    {"type": "BoxCollider", "size": [2, 2]},
    {"type": "InputPointerProbe", "label": "A"}]},
  {"name": "B", "position": [3, 0], "components": [
    {"type": "CircleCollider", "radius": 1},
    {"type": "InputPointerProbe", "label": "B"}]},
  {"name": "C", "position": [0, 3], "components": [
    {"type": "BoxCollider", "size": [2, 2]},
    {"type": "InputPointerProbe", "label": "C1", "throwOnDown": true},
    {"type": "InputPointerProbe", "label": "C"}]})";
// The object list is kept apart from its brackets so that a test can append objects to it,
// starting with a comma, as the button test does.
const std::string kPointerScene = std::string(R"({"objects": [)") + kPointerObjects + "]}";

// Only right for a camera at the origin with orthographic size 5. A's centre (-3, 0) gives (640 -
// 216, 360) = (424, 360).
Vec2 px(Vec2 world) { return {640 + 72 * world.x, 360 + 72 * world.y}; }

// kAlsoOnA is half a unit off A's centre on both axes and still inside its box; kOff is outside
// all three colliders.
const Vec2 kOnA{-3, 0}, kAlsoOnA{-2.5f, 0.5f}, kOnB{3, 0}, kOnC{0, 3}, kOff{0, -3};

class InputPointerTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  // A fresh scene (the previous one's fingers must have lifted).
  void reset() {
    g.load(kPointerScene);
    g.run(1);
  }
  InputCollector& c() { return g.engine().inputSystem().collector(); }
  // Runs one frame and returns the pointer calls it made.
  std::vector<std::string> frame() {
    InputPointerProbe::journal().clear();
    g.run(1);
    return InputPointerProbe::journal();
  }
  TestGame g;
};

TEST_F(InputPointerTest, OneFingerGetsDownExitOnceAndUpOnlyWhenReleasedOver) {
  enum class Act { Down, Move, Up, Cancel, MouseDown, MouseMove, MouseUp, DestroyA };
  struct Step {
    Act act;
    // Unused by DestroyA, whose step leaves it empty.
    Vec2 world;
  };
  using Calls = std::vector<std::string>;
  // In the takeover case, the real finger 0 landing on B makes the mouse's finger give way, so A
  // gets its exit before B's down, and the later mouse release calls nothing. In the fault case,
  // C1 throws on the press and logs nothing, yet C still gets its down and both get the up.
  struct Case {
    const char* name;
    std::vector<Step> steps;  // one a frame
    Calls calls;              // all the calls, in order
  } cases[] = {
      {"released over", {{Act::Down, kOnA}, {Act::Move, kAlsoOnA}, {Act::Up, kAlsoOnA}},
       {"A.down", "A.up"}},
      {"moved off: exit once, released elsewhere: no up",
       {{Act::Down, kOnA}, {Act::Move, kOff}, {Act::Move, kOnA}, {Act::Move, kOff},
        {Act::Up, kOff}},
       {"A.down", "A.exit"}},
      {"back over it when released",
       {{Act::Down, kOnA}, {Act::Move, kOff}, {Act::Move, kOnA}, {Act::Up, kOnA}},
       {"A.down", "A.exit", "A.up"}},
      {"lifted elsewhere without a frame of moving", {{Act::Down, kOnA}, {Act::Up, kOnB}},
       {"A.down", "A.exit"}},
      {"canceled over it", {{Act::Down, kOnA}, {Act::Cancel, kOnA}}, {"A.down", "A.exit"}},
      {"went down on nothing, then slid onto A",
       {{Act::Down, kOff}, {Act::Move, kOnA}, {Act::Up, kOnA}}, {}},
      {"the mouse is finger 0", {{Act::MouseDown, kOnB}, {Act::MouseUp, kOnB}},
       {"B.down", "B.up"}},
      {"a real finger 0 takes over from the mouse",
       {{Act::MouseDown, kOnA}, {Act::Down, kOnB}, {Act::Up, kOnB}, {Act::MouseUp, kOnA}},
       {"A.down", "A.exit", "B.down", "B.up"}},
      {"a fault in one behaviour spares the next", {{Act::Down, kOnC}, {Act::Up, kOnC}},
       {"C.down", "C1.up", "C.up"}},
      {"pressed object destroyed", {{Act::Down, kOnA}, {Act::DestroyA, {}}, {Act::Up, kOnA}},
       {"A.down"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Brings back an A that a case destroyed. Each case ends with its finger lifted or canceled,
    // which reset() requires.
    reset();
    Calls calls;
    for (const Step& s : k.steps) {
      Vec2 p = px(s.world);
      switch (s.act) {
        case Act::Down: c().touchDown(0, p); break;
        case Act::Move: c().touchMove(0, p); break;
        case Act::Up: c().touchUp(0, p); break;
        case Act::Cancel: c().touchCancel(0, p); break;
        case Act::MouseDown: c().mouseDown(p); break;
        case Act::MouseMove: c().mouseMove(p); break;
        case Act::MouseUp: c().mouseUp(p); break;
        case Act::DestroyA: g.engine().destroy(g.obj("A")); break;
      }
      // The frames are joined into one list, so a case checks the order of the calls and not the
      // frame each came in.
      for (const std::string& call : frame()) calls.push_back(call);
    }
    EXPECT_EQ(calls, k.calls);
  }
  // The exception does not end the frame; it is logged with the component, the method and the
  // object's name.
  EXPECT_TRUE(g.engine().log().contains("InputPointerProbe.onPointerDown on \"C\": boom"));
}

TEST_F(InputPointerTest, TwoFingersOnTwoObjectsAreIndependent) {
  using Calls = std::vector<std::string>;
  c().touchDown(0, px(kOnA));
  c().touchDown(1, px(kOnB));
  EXPECT_EQ(frame(), (Calls{"A.down", "B.down"}));
  c().touchMove(1, px(kOff));
  c().touchMove(0, px(kAlsoOnA));
  // Finger 0 moved too, but within A, so it causes no call.
  EXPECT_EQ(frame(), (Calls{"B.exit"}));
  c().touchMove(1, px(kOnA));  // over the other finger's object: nothing for either
  EXPECT_EQ(frame(), Calls{});
  c().touchUp(0, px(kAlsoOnA));
  EXPECT_EQ(frame(), (Calls{"A.up"}));
  c().touchUp(1, px(kOnA));
  // Finger 1 lifts over A, which it never pressed, and it has already left B, so neither object
  // hears of it.
  EXPECT_EQ(frame(), Calls{});
  // A further frame without input must not deliver anything late.
  EXPECT_EQ(frame(), Calls{});
}

TEST_F(InputPointerTest, AButtonOverAnObjectTakesItsFingerAndSeesItsEndWherever) {
  // A button in front of A (A's centre is at 424, 360 on screen).
  g.load(std::string(R"({"objects": [)") + kPointerObjects + R"(,
    {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "Walk", "components": [{"type": "UiRect", "position": [-216, 0], "size": [100, 100]},
        {"type": "UiButton"}]}]}]})");
  g.run(1);
  using Calls = std::vector<std::string>;
  auto* walk = g.get<UiButton>("Canvas/Walk");
  c().touchDown(0, px(kOnA));
  c().touchDown(1, px(kOnB));
  // A is under finger 0 as well but gets no call, because the button took that finger.
  EXPECT_EQ(frame(), (Calls{"B.down"}));
  EXPECT_TRUE(walk->isPressed());
  c().touchMove(0, px(kOff));  // off the button and off A: neither the scene nor a release
  c().touchUp(1, px(kOnB));
  EXPECT_EQ(frame(), (Calls{"B.up"}));
  EXPECT_TRUE(walk->isPressed());
  // The cancel happens far from the button and still releases it. A gets no exit, since it never
  // had the press.
  c().touchCancel(0, px(kOff));
  EXPECT_EQ(frame(), Calls{});
  EXPECT_FALSE(walk->isPressed());
}

}  // namespace

// A replay is text of a few megabytes at most: a huge file is refused before it is read whole,
// and a bad token is quoted only in part.
TEST(InputSystem, HugeReplaysAndLongTokensAreRefusedBriefly) {
  TestGame g;
  g.load(kReaderScene);
  const std::string path = writeReplay(g, "");
  // 65 * 1048576 = 68157440 bytes, one mebibyte over the limit of 67108864 named in the error.
  std::filesystem::resize_file(path, 65u << 20);  // sparse: nothing is written
  std::string err;
  EXPECT_FALSE(g.engine().inputSystem().loadReplay(path, &err));
  EXPECT_EQ(err, "the replay '" + path + "' is larger than 67108864 bytes");

  // Rewrites the oversized file at the same path. The token is 100001 characters long and is no
  // number because of its final x.
  writeReplay(g, "0 touch down 0 " + std::string(100000, '9') + "x 5\n");
  EXPECT_FALSE(g.engine().inputSystem().loadReplay(path, &err));
  EXPECT_NE(err.find("line 1: expected X"), std::string::npos) << err.substr(0, 200);
  // The whole message, path included, stays far shorter than the token, so only part of the token
  // can be in it.
  EXPECT_LT(err.size(), 250u);
}

}  // namespace hs::test
