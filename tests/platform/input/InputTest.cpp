#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputCollector.h"
#include "platform/input/SdlInput.h"

namespace hs {
namespace {

constexpr float kPi = 3.14159265358979323846f;

void expectTouch(const Input& in, int index, int id, TouchPhase phase, Vec2 pos,
                 Vec2 delta = {}) {
  SCOPED_TRACE("touch index " + std::to_string(index));
  ASSERT_LT(index, in.touchCount());
  const Touch& t = in.getTouch(index);
  EXPECT_EQ(t.fingerId, id);
  EXPECT_EQ(touchPhaseName(t.phase), std::string(touchPhaseName(phase)));
  EXPECT_NEAR(t.position.x, pos.x, 1e-3);
  EXPECT_NEAR(t.position.y, pos.y, 1e-3);
  EXPECT_NEAR(t.deltaPosition.x, delta.x, 1e-3);
  EXPECT_NEAR(t.deltaPosition.y, delta.y, 1e-3);
}

// Where the wheel's finger 1 should sit after turning `degrees` round finger 0 at `center`.
Vec2 onCircle(Vec2 center, float degrees) {
  float a = degrees * kPi / 180.0f;
  return center + Vec2(std::cos(a), std::sin(a)) * InputCollector::kWheelRadius;
}

class InputCollectorTest : public ::testing::Test {
 protected:
  const Input& frame() { return c.beginFrame(); }
  InputCollector c;
};

TEST_F(InputCollectorTest, HeldFingerGoesThroughEveryPhase) {
  c.touchDown(0, {10, 20});
  c.touchMove(0, {15, 25});  // moving in its first frame keeps it Began
  expectTouch(frame(), 0, 0, TouchPhase::Began, {15, 25});

  c.touchMove(0, {18, 21});
  c.touchMove(0, {20, 30});  // several moves: delta is from the previous frame's position
  expectTouch(frame(), 0, 0, TouchPhase::Moved, {20, 30}, {5, 5});

  for (int i = 0; i < 3; ++i) expectTouch(frame(), 0, 0, TouchPhase::Stationary, {20, 30});

  c.touchMove(0, {25, 30});
  c.touchMove(0, {20, 30});  // moved and came back: nothing changed for this frame
  expectTouch(frame(), 0, 0, TouchPhase::Stationary, {20, 30});

  c.touchUp(0, {22, 31});
  expectTouch(frame(), 0, 0, TouchPhase::Ended, {22, 31}, {2, 1});
  EXPECT_EQ(frame().touchCount(), 0);
}

TEST_F(InputCollectorTest, CancelIsReportedOnceThenGone) {
  c.touchDown(4, {1, 1});
  frame();
  c.touchCancel(4, {2, 1});
  expectTouch(frame(), 0, 4, TouchPhase::Canceled, {2, 1}, {1, 0});
  EXPECT_EQ(frame().touchCount(), 0);
}

TEST_F(InputCollectorTest, PressAndReleaseInOneFrameAreNeverLost) {
  // Touch, mouse button and key: down this frame, up the next.
  c.touchDown(0, {5, 5});
  c.touchUp(0, {6, 5});
  c.mouseDown({50, 60});
  c.mouseUp({55, 60});
  c.keyDown('q');
  c.keyUp('q');

  const Input& a = frame();
  ASSERT_EQ(a.touchCount(), 1);  // a real touch is present, so the mouse is no finger
  expectTouch(a, 0, 0, TouchPhase::Began, {5, 5});
  EXPECT_TRUE(a.getMouseButtonDown(0));
  EXPECT_TRUE(a.getMouseButton(0));
  EXPECT_FALSE(a.getMouseButtonUp(0));
  EXPECT_TRUE(a.getKeyDown('q'));
  EXPECT_TRUE(a.getKey('q'));
  EXPECT_FALSE(a.getKeyUp('q'));

  const Input& b = frame();
  expectTouch(b, 0, 0, TouchPhase::Ended, {6, 5}, {1, 0});
  EXPECT_FALSE(b.getMouseButtonDown(0));
  EXPECT_FALSE(b.getMouseButton(0));
  EXPECT_TRUE(b.getMouseButtonUp(0));
  EXPECT_EQ(b.mousePosition(), Vec2(55, 60));
  EXPECT_FALSE(b.getKey('q'));
  EXPECT_TRUE(b.getKeyUp('q'));

  const Input& d = frame();
  EXPECT_EQ(d.touchCount(), 0);
  EXPECT_FALSE(d.getMouseButtonUp(0));
  EXPECT_FALSE(d.getKeyUp('q'));
}

TEST_F(InputCollectorTest, TwoTapsOfOneFingerInOneFrameShowInTurn) {
  c.touchDown(0, {1, 1});
  c.touchUp(0, {1, 1});
  c.touchDown(0, {9, 9});
  c.touchMove(0, {9, 8});
  c.touchUp(0, {9, 7});
  c.touchDown(2, {50, 50});  // another finger is not held back by finger 0's queue

  const Input& f0 = frame();
  ASSERT_EQ(f0.touchCount(), 2);
  expectTouch(f0, 0, 0, TouchPhase::Began, {1, 1});
  expectTouch(f0, 1, 2, TouchPhase::Began, {50, 50});
  expectTouch(frame(), 0, 0, TouchPhase::Ended, {1, 1});
  const Input& f2 = frame();
  expectTouch(f2, 0, 2, TouchPhase::Stationary, {50, 50});
  expectTouch(f2, 1, 0, TouchPhase::Began, {9, 8});
  expectTouch(frame(), 1, 0, TouchPhase::Ended, {9, 7}, {0, -1});
  EXPECT_EQ(frame().touchCount(), 1);
}

TEST_F(InputCollectorTest, TouchesAreListedInTheOrderFingersWentDown) {
  c.touchDown(3, {30, 0});
  c.touchDown(1, {10, 0});
  const Input& a = frame();
  ASSERT_EQ(a.touchCount(), 2);
  EXPECT_EQ(a.getTouch(0).fingerId, 3);
  EXPECT_EQ(a.getTouch(1).fingerId, 1);
  ASSERT_NE(a.touchById(1), nullptr);
  EXPECT_EQ(a.touchById(1)->position, Vec2(10, 0));
  EXPECT_EQ(a.touchById(7), nullptr);

  c.touchUp(3, {30, 0});
  c.touchDown(0, {0, 0});
  const Input& b = frame();
  ASSERT_EQ(b.touchCount(), 3);
  EXPECT_EQ(b.getTouch(0).fingerId, 3);
  EXPECT_EQ(b.getTouch(2).fingerId, 0);
  const Input& d = frame();
  ASSERT_EQ(d.touchCount(), 2);
  EXPECT_EQ(d.getTouch(0).fingerId, 1);
  EXPECT_EQ(d.getTouch(1).fingerId, 0);
}

TEST_F(InputCollectorTest, GetTouchOutOfRangeIsASafeCanceledTouch) {
  c.touchDown(0, {5, 5});
  const Input& in = frame();
  for (int index : {-1, 1, 2, 1000000}) {
    const Touch& t = in.getTouch(index);
    EXPECT_EQ(t.fingerId, -1) << index;
    EXPECT_EQ(t.phase, TouchPhase::Canceled) << index;
    EXPECT_EQ(t.position, Vec2()) << index;
  }
  EXPECT_EQ(Input().getTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputCollectorTest, SingleTouchModeReportsOnlyTheFirstFinger) {
  c.input().multiTouchEnabled = false;
  c.touchDown(0, {1, 1});
  c.touchDown(1, {2, 2});
  const Input& a = frame();
  ASSERT_EQ(a.touchCount(), 1);
  EXPECT_EQ(a.getTouch(0).fingerId, 0);

  // The ignored finger stays ignored when the first one lifts, rather than popping up
  // half-way through its life without a Began.
  c.touchUp(0, {1, 1});
  expectTouch(frame(), 0, 0, TouchPhase::Ended, {1, 1});
  c.touchMove(1, {3, 3});
  EXPECT_EQ(frame().touchCount(), 0);
  c.touchDown(2, {4, 4});
  const Input& b = frame();
  ASSERT_EQ(b.touchCount(), 1);
  expectTouch(b, 0, 2, TouchPhase::Began, {4, 4});

  // Switched off while two fingers are reported: the first keeps being reported.
  c.input().multiTouchEnabled = true;
  c.touchDown(5, {5, 5});
  EXPECT_EQ(frame().touchCount(), 2);
  c.input().multiTouchEnabled = false;
  const Input& d = frame();
  ASSERT_EQ(d.touchCount(), 1);
  EXPECT_EQ(d.getTouch(0).fingerId, 2);
}

TEST_F(InputCollectorTest, HeldMouseIsFingerZero) {
  c.mouseMove({10, 10});
  const Input& idle = frame();
  EXPECT_EQ(idle.touchCount(), 0);
  EXPECT_EQ(idle.mousePosition(), Vec2(10, 10));

  c.mouseDown({100, 200});
  const Input& a = frame();
  expectTouch(a, 0, 0, TouchPhase::Began, {100, 200});
  EXPECT_TRUE(a.getMouseButtonDown(0));
  EXPECT_FALSE(a.getMouseButtonDown(1));
  EXPECT_FALSE(a.getMouseButton(2));

  c.mouseMove({110, 190});
  const Input& b = frame();
  expectTouch(b, 0, 0, TouchPhase::Moved, {110, 190}, {10, -10});
  EXPECT_TRUE(b.getMouseButton(0));
  EXPECT_FALSE(b.getMouseButtonDown(0));

  expectTouch(frame(), 0, 0, TouchPhase::Stationary, {110, 190});
  c.mouseUp({112, 190});
  const Input& d = frame();
  expectTouch(d, 0, 0, TouchPhase::Ended, {112, 190}, {2, 0});
  EXPECT_TRUE(d.getMouseButtonUp(0));
  EXPECT_EQ(frame().touchCount(), 0);

  c.mouseAsTouch = false;
  c.mouseDown({1, 1});
  const Input& off = frame();
  EXPECT_EQ(off.touchCount(), 0);
  EXPECT_TRUE(off.getMouseButtonDown(0));
}

TEST_F(InputCollectorTest, RealTouchesTakeOverFromTheMouse) {
  // A real finger already down: the mouse is only a mouse.
  c.touchDown(2, {1, 1});
  c.mouseDown({50, 50});
  const Input& a = frame();
  ASSERT_EQ(a.touchCount(), 1);
  EXPECT_EQ(a.getTouch(0).fingerId, 2);
  EXPECT_TRUE(a.getMouseButtonDown(0));
  c.touchUp(2, {1, 1});
  c.mouseUp({50, 50});
  frame();
  EXPECT_EQ(frame().touchCount(), 0);

  // A real finger arrives while the mouse is finger 0: the mouse's finger is canceled.
  c.mouseDown({50, 50});
  frame();
  c.touchDown(3, {7, 7});
  const Input& b = frame();
  ASSERT_EQ(b.touchCount(), 2);
  expectTouch(b, 0, 0, TouchPhase::Canceled, {50, 50});
  expectTouch(b, 1, 3, TouchPhase::Began, {7, 7});
  c.mouseMove({60, 60});
  const Input& d = frame();
  ASSERT_EQ(d.touchCount(), 1);
  EXPECT_EQ(d.getTouch(0).fingerId, 3);

  // If the real finger takes id 0 itself, the mouse's finger 0 just makes way: no frame lists
  // an id twice.
  c.touchUp(3, {7, 7});
  c.mouseUp({60, 60});
  frame();
  frame();
  c.mouseDown({20, 20});
  frame();
  c.touchDown(0, {8, 8});
  const Input& e = frame();
  ASSERT_EQ(e.touchCount(), 1);
  expectTouch(e, 0, 0, TouchPhase::Began, {8, 8});
}

TEST_F(InputCollectorTest, WheelTurnsAFingerOneRoundTheHeldMouse) {
  const Vec2 center{400, 300};
  c.scroll(2);  // nothing held: the axis only, a tenth per notch, summed over the frame
  c.scroll(-0.5f);
  const Input& idle = frame();
  EXPECT_EQ(idle.touchCount(), 0);
  EXPECT_FLOAT_EQ(idle.getAxis(Input::kScrollAxis), 0.15f);

  c.mouseDown(center);
  frame();
  c.scroll(1);
  const Input& one = frame();
  ASSERT_EQ(one.touchCount(), 2);
  expectTouch(one, 0, 0, TouchPhase::Stationary, center);
  // Born at 0 degrees, it moved by the notch in its first frame, so that notch turns too.
  expectTouch(one, 1, 1, TouchPhase::Began, onCircle(center, 15),
              onCircle(center, 15) - onCircle(center, 0));
  // One notch: the axis says 0.1 (a sticker turned by 20 x the axis turns 2 degrees) while
  // the made-up finger turns 15 degrees.
  EXPECT_FLOAT_EQ(one.getAxis("Mouse ScrollWheel"), 0.1f);
  EXPECT_FLOAT_EQ(one.getAxis("Horizontal"), 0);

  const Input& still = frame();
  expectTouch(still, 1, 1, TouchPhase::Stationary, onCircle(center, 15));
  EXPECT_FLOAT_EQ(still.getAxis(Input::kScrollAxis), 0);

  c.scroll(1);
  const Input& two = frame();
  expectTouch(two, 1, 1, TouchPhase::Moved, onCircle(center, 30),
              onCircle(center, 30) - onCircle(center, 15));

  c.scroll(-3);  // down turns clockwise
  expectTouch(frame(), 1, 1, TouchPhase::Moved, onCircle(center, -15),
              onCircle(center, -15) - onCircle(center, 30));

  // Dragging carries finger 1 along, so a drag alone does not turn.
  c.mouseMove(center + Vec2(50, 0));
  const Input& drag = frame();
  expectTouch(drag, 0, 0, TouchPhase::Moved, center + Vec2(50, 0), {50, 0});
  expectTouch(drag, 1, 1, TouchPhase::Moved, onCircle(center, -15) + Vec2(50, 0), {50, 0});

  c.mouseUp(center + Vec2(50, 0));
  const Input& up = frame();
  ASSERT_EQ(up.touchCount(), 2);
  expectTouch(up, 0, 0, TouchPhase::Ended, center + Vec2(50, 0));
  expectTouch(up, 1, 1, TouchPhase::Ended, onCircle(center, -15) + Vec2(50, 0));
  EXPECT_EQ(frame().touchCount(), 0);
}

TEST_F(InputCollectorTest, WheelFingerFollowsTheRulesOfARealFinger) {
  // With a real finger 0 the wheel works as with the mouse.
  c.touchDown(0, {100, 100});
  c.scroll(1);  // in the frame finger 0 went down: both Began
  const Input& a = frame();
  ASSERT_EQ(a.touchCount(), 2);
  expectTouch(a, 0, 0, TouchPhase::Began, {100, 100});
  expectTouch(a, 1, 1, TouchPhase::Began, onCircle({100, 100}, 15),
              onCircle({100, 100}, 15) - onCircle({100, 100}, 0));

  // Finger 0 lifting ends finger 1 with it, in the same frame.
  c.touchUp(0, {100, 100});
  const Input& b = frame();
  ASSERT_EQ(b.touchCount(), 2);
  EXPECT_EQ(b.getTouch(1).phase, TouchPhase::Ended);
  EXPECT_EQ(frame().touchCount(), 0);

  // A real second finger owns id 1: the wheel makes up nothing.
  c.touchDown(0, {100, 100});
  c.touchDown(1, {300, 100});
  frame();
  c.scroll(1);
  const Input& d = frame();
  ASSERT_EQ(d.touchCount(), 2);
  expectTouch(d, 1, 1, TouchPhase::Stationary, {300, 100});
  EXPECT_FLOAT_EQ(d.getAxis(Input::kScrollAxis), 0.1f);
}

TEST_F(InputCollectorTest, RealSecondFingerReplacesTheWheelFinger) {
  // The wheel's finger 1 makes way for a real finger 1 without listing id 1 twice; with the
  // mouse as finger 0, the mouse's finger is canceled too (a real touch is present).
  c.mouseDown({100, 100});
  c.scroll(1);
  frame();
  c.touchDown(1, {300, 300});
  const Input& a = frame();
  ASSERT_EQ(a.touchCount(), 2);
  expectTouch(a, 0, 0, TouchPhase::Canceled, {100, 100});
  expectTouch(a, 1, 1, TouchPhase::Began, {300, 300});
  c.scroll(1);  // the mouse is no finger any more: nothing to turn
  const Input& b = frame();
  ASSERT_EQ(b.touchCount(), 1);
  expectTouch(b, 0, 1, TouchPhase::Stationary, {300, 300});
}

TEST_F(InputCollectorTest, WheelFingerBornAsTheMouseLiftsIsStillReportedBeganThenEnded) {
  c.mouseDown({0, 0});
  frame();
  c.scroll(1);
  c.mouseUp({0, 0});
  const Input& a = frame();
  ASSERT_EQ(a.touchCount(), 2);
  EXPECT_EQ(a.getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(a.getTouch(1).phase, TouchPhase::Began);
  const Input& b = frame();
  ASSERT_EQ(b.touchCount(), 1);
  expectTouch(b, 0, 1, TouchPhase::Ended, onCircle({0, 0}, 15));
  EXPECT_EQ(frame().touchCount(), 0);
}

TEST_F(InputCollectorTest, LetterKeys) {
  c.keyDown('A');
  c.keyDown('1');  // not a letter: ignored
  const Input& a = frame();
  EXPECT_TRUE(a.getKeyDown('a'));
  EXPECT_TRUE(a.getKey('A'));
  EXPECT_FALSE(a.getKey('b'));
  EXPECT_FALSE(a.getKey('1'));
  EXPECT_FALSE(a.getKeyDown('['));

  c.keyDown('a');  // a repeat
  const Input& b = frame();
  EXPECT_TRUE(b.getKey('a'));
  EXPECT_FALSE(b.getKeyDown('a'));

  c.keyUp('a');
  c.keyUp('z');  // never went down
  const Input& d = frame();
  EXPECT_FALSE(d.getKey('a'));
  EXPECT_TRUE(d.getKeyUp('A'));
  EXPECT_FALSE(d.getKeyUp('z'));
}

TEST_F(InputCollectorTest, ObserverSeesAcceptedEventsWithTheirFrame) {
  std::vector<std::pair<std::int64_t, InputEvent>> seen;
  c.setObserver([&](std::int64_t f, const InputEvent& e) { seen.emplace_back(f, e); });
  c.touchDown(0, {1, 2});
  c.keyDown('1');           // dropped
  c.touchDown(-1, {0, 0});  // dropped
  c.scroll(NAN);            // dropped
  frame();
  c.keyDown('B');
  EXPECT_EQ(c.frame(), 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, 0);
  EXPECT_EQ(seen[0].second, InputEvent::touch(InputEvent::Action::Down, 0, {1, 2}));
  EXPECT_EQ(seen[1].first, 1);
  EXPECT_EQ(seen[1].second.letter, 'b');
}

// --- SDL translation, driven through its SDL-free steps ---

TEST(SdlInputTest, FingerCoordinatesBecomeBottomLeftPixels) {
  struct Case {
    float nx, ny;
    Vec2 expected;
  } cases[] = {
      {0, 0, {0, 599}},       // top-left
      {1, 1, {799, 0}},       // bottom-right
      {0, 1, {0, 0}},         // bottom-left
      {0.5f, 0.25f, {399.5f, 449.25f}},
  };
  for (const Case& k : cases) {
    Vec2 p = SdlInput::fingerToPixels(k.nx, k.ny, 800, 600);
    EXPECT_FLOAT_EQ(p.x, k.expected.x) << k.nx << "," << k.ny;
    EXPECT_FLOAT_EQ(p.y, k.expected.y) << k.nx << "," << k.ny;
  }
  EXPECT_EQ(SdlInput::mouseToPixels(10, 0, 600), Vec2(10, 599));
  EXPECT_EQ(SdlInput::mouseToPixels(10, 599, 600), Vec2(10, 0));
}

TEST(SdlInputTest, FingersGetSmallIdsSmallestFreeFirst) {
  SdlInput sdl;
  InputCollector c;
  using A = SdlInput::FingerAction;
  sdl.onFinger(A::Down, 7, 1000, 0, 1, c, 800, 600);
  sdl.onFinger(A::Down, 7, 2000, 1, 1, c, 800, 600);
  sdl.onFinger(A::Down, 9, 1000, 0, 0, c, 800, 600);  // same finger number, other device
  EXPECT_EQ(sdl.smallIdOf(7, 1000), 0);
  EXPECT_EQ(sdl.smallIdOf(7, 2000), 1);
  EXPECT_EQ(sdl.smallIdOf(9, 1000), 2);
  const Input& a = c.beginFrame();
  ASSERT_EQ(a.touchCount(), 3);
  expectTouch(a, 1, 1, TouchPhase::Began, {799, 0});

  sdl.onFinger(A::Up, 7, 1000, 0, 1, c, 800, 600);
  sdl.onFinger(A::Move, 7, 2000, 0.5f, 1, c, 800, 600);
  EXPECT_EQ(sdl.smallIdOf(7, 1000), -1);
  sdl.onFinger(A::Down, 7, 3000, 0, 1, c, 800, 600);
  EXPECT_EQ(sdl.smallIdOf(7, 3000), 0);
  EXPECT_EQ(sdl.smallIdOf(7, 2000), 1);
  sdl.onFinger(A::Move, 7, 4444, 0, 0, c, 800, 600);  // never went down: ignored
  const Input& b = c.beginFrame();
  expectTouch(b, 0, 0, TouchPhase::Ended, {0, 0});
  expectTouch(b, 1, 1, TouchPhase::Moved, {399.5f, 0}, {-399.5f, 0});
  EXPECT_EQ(b.touchCount(), 3);  // the new finger 0 waits for the next frame behind Ended
  const Input& d = c.beginFrame();
  ASSERT_EQ(d.touchCount(), 3);
  expectTouch(d, 2, 0, TouchPhase::Began, {0, 0});
}

TEST(SdlInputTest, MouseEventsMadeUpFromTouchesAreIgnored) {
  SdlInput sdl;
  InputCollector c;
  const std::uint32_t touchMouse = SdlInput::kTouchMouseId;
  sdl.onMouseButton(touchMouse, SdlInput::kLeftButton, true, 5, 5, c, 600);
  sdl.onMouseMotion(touchMouse, 6, 6, c, 600);
  sdl.onMouseWheel(touchMouse, 1, false, c);
  const Input& a = c.beginFrame();
  EXPECT_FALSE(a.getMouseButton(0));
  EXPECT_EQ(a.touchCount(), 0);
  EXPECT_EQ(a.mousePosition(), Vec2());
  EXPECT_FLOAT_EQ(a.getAxis(Input::kScrollAxis), 0);

  sdl.onMouseButton(0, 3, true, 5, 5, c, 600);  // right button
  EXPECT_FALSE(c.beginFrame().getMouseButton(0));

  sdl.onMouseButton(0, SdlInput::kLeftButton, true, 5, 5, c, 600);
  sdl.onMouseMotion(0, 7, 5, c, 600);
  sdl.onMouseWheel(0, 1, true, c);  // flipped: the numbers come reversed
  const Input& b = c.beginFrame();
  EXPECT_TRUE(b.getMouseButtonDown(0));
  EXPECT_EQ(b.mousePosition(), Vec2(7, 594));
  EXPECT_FLOAT_EQ(b.getAxis(Input::kScrollAxis), -0.1f);
  ASSERT_EQ(b.touchCount(), 2);  // mouse finger 0 and the wheel's finger 1
  EXPECT_LT(b.getTouch(1).position.y, 594);  // turned clockwise
}

TEST(SdlInputTest, KeysIgnoreRepeatsAndKeysTheGameHasNoUseFor) {
  SdlInput sdl;
  InputCollector c;
  std::vector<InputEvent> seen;
  c.setObserver([&](std::int64_t, const InputEvent& e) { seen.push_back(e); });
  sdl.onKey('w', true, false, c);
  sdl.onKey('w', true, true, c);          // repeat
  sdl.onKey('1', true, false, c);         // a digit
  sdl.onKey(1073741882, true, false, c);  // F1
  sdl.onKey('w', false, false, c);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], InputEvent::key(InputEvent::Action::Down, 'w'));
  EXPECT_EQ(seen[1], InputEvent::key(InputEvent::Action::Up, 'w'));
}

// SDL's key codes of the named keys, each reported as the engine's key and readable by it.
TEST(SdlInputTest, NamedKeysArriveAsTheEnginesKeys) {
  struct Case {
    int sdlCode;
    char key;
  } cases[] = {
      {1073741904, key::Left}, {1073741903, key::Right},   {1073741906, key::Up},
      {1073741905, key::Down}, {' ', key::Space},          {'\t', key::Tab},
      {8, key::Backspace},     {27, key::Escape},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(keyName(k.key));
    SdlInput sdl;
    InputCollector c;
    sdl.onKey(k.sdlCode, true, false, c);
    const Input& down = c.beginFrame();
    EXPECT_TRUE(down.getKeyDown(k.key));
    EXPECT_TRUE(down.getKey(k.key));
    sdl.onKey(k.sdlCode, false, false, c);
    const Input& up = c.beginFrame();
    EXPECT_TRUE(up.getKeyUp(k.key));
    EXPECT_FALSE(up.getKey(k.key));
  }
}

TEST(SdlInputTest, ReleaseAllLeavesNothingHeld) {
  SdlInput sdl;
  InputCollector c;
  sdl.onFinger(SdlInput::FingerAction::Down, 1, 1, 0.5f, 0.5f, c, 101, 101);
  sdl.onMouseButton(0, SdlInput::kLeftButton, true, 5, 5, c, 101);
  sdl.onKey('d', true, false, c);
  c.beginFrame();
  sdl.releaseAll(c);
  const Input& a = c.beginFrame();
  expectTouch(a, 0, 0, TouchPhase::Canceled, {50, 50});
  EXPECT_TRUE(a.getMouseButtonUp(0));
  EXPECT_TRUE(a.getKeyUp('d'));
  EXPECT_EQ(sdl.smallIdOf(1, 1), -1);
  sdl.releaseAll(c);  // twice is harmless
  const Input& b = c.beginFrame();
  EXPECT_EQ(b.touchCount(), 0);
  EXPECT_FALSE(b.getMouseButtonUp(0));
}

// The page's word that the browser cancelled a touch: that finger ends Canceled, the lift SDL
// reports for it afterwards is ignored, and the other fingers carry on; its small id is free.
TEST(SdlInputTest, CancelFingerEndsThatFingerCanceledAndIgnoresItsLift) {
  SdlInput sdl;
  InputCollector c;
  using A = SdlInput::FingerAction;
  sdl.onFinger(A::Down, 1, 5, 0.5f, 0.5f, c, 101, 101);
  sdl.onFinger(A::Down, 1, 6, 0, 0, c, 101, 101);
  c.beginFrame();
  sdl.cancelFinger(5, c);
  sdl.cancelFinger(99, c);  // no such finger: nothing
  sdl.onFinger(A::Up, 1, 5, 0.5f, 0.5f, c, 101, 101);
  sdl.onFinger(A::Move, 1, 6, 1, 0, c, 101, 101);
  const Input& a = c.beginFrame();
  ASSERT_EQ(a.touchCount(), 2);
  expectTouch(a, 0, 0, TouchPhase::Canceled, {50, 50});
  EXPECT_EQ(a.getTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(sdl.smallIdOf(1, 5), -1);
  sdl.onFinger(A::Down, 1, 7, 0, 0, c, 101, 101);
  EXPECT_EQ(sdl.smallIdOf(1, 7), 0) << "the cancelled finger's id is free again";
  const Input& b = c.beginFrame();
  ASSERT_EQ(b.touchCount(), 2) << "the cancelled finger is gone, no Ended after it";
  const Touch* fresh = b.touchById(0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->phase, TouchPhase::Began);
}


// A device or replay may report any number of fingers: beyond the cap they are ignored, with
// every move and lift of theirs, and a lifted finger makes room again.
TEST_F(InputCollectorTest, FingersBeyondTheCapAreIgnored) {
  const int cap = static_cast<int>(InputCollector::kMaxFingers);
  for (int id = 0; id < 128 * 1024; ++id) c.touchDown(id, {1, 2});
  for (int id = 0; id < 128 * 1024; ++id) c.touchMove(id, {3, 4});
  const Input& in = frame();
  ASSERT_EQ(in.touchCount(), cap);
  for (int i = 0; i < cap; ++i) EXPECT_EQ(in.getTouch(i).fingerId, i);
  c.touchMove(cap + 3, {5, 5});
  c.touchUp(cap + 3, {5, 5});
  EXPECT_EQ(frame().touchCount(), cap);

  c.touchUp(4, {0, 0});
  frame();  // finger 4 ends
  c.touchDown(cap + 7, {9, 9});
  const Input& later = frame();
  ASSERT_EQ(later.touchCount(), cap);
  expectTouch(later, cap - 1, cap + 7, TouchPhase::Began, {9, 9});
}

}  // namespace
}  // namespace hs
