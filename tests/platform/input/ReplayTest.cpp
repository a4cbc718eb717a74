/*
 * Tests text input scripts end to end: a script is loaded into a player, fed frame by frame into
 * an input collector, and the resulting snapshots are checked against hand-worked values. The
 * order within a frame matters: the player feeds events for the collector's current frame, and
 * beginFrame then turns them into that frame's snapshot. Other tests go the opposite way,
 * recording a live session as text and replaying it to get equal snapshots. The rest pin down
 * parsing, the exact error messages, conversion of world points, and waits that delay the lines
 * after them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input/InputCollector.h"
#include "platform/input/Replay.h"

namespace hs {
namespace {

using Action = InputEvent::Action;

// Plays `player` into `collector` for `frames` frames as the engine does: feed, then snapshot.
std::vector<Input> play(ReplayPlayer& player, InputCollector& collector, int frames,
                        const ReplayPlayer::WorldToScreen& toScreen = {}) {
  std::vector<Input> out;
  for (int i = 0; i < frames; ++i) {
    // Feeding comes before beginFrame because the snapshot is built from events already in the
    // collector. Swapped, each event would show up one frame later than its script line says.
    player.feed(collector.frame(), collector, toScreen);
    // The vector keeps its own Input per frame, so tests can compare frames after the collector
    // has moved on.
    out.push_back(collector.beginFrame());
  }
  return out;
}

std::vector<Input> playText(const std::string& text, int frames) {
  ReplayPlayer player;
  std::string error;
  // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void. After a
  // failed load the frames are still played and returned.
  EXPECT_TRUE(player.load(text, &error)) << error;
  InputCollector collector;
  return play(player, collector, frames);
}

// The game's turn gesture: the angle of the line from finger a to finger b, now and as it was
// a frame ago (positions minus their movement), and the signed difference in degrees.
float turnDegrees(const Touch& a, const Touch& b) {
  // atan2 keeps the quadrant and copes with a vertical line, where a plain quotient would divide
  // by zero. The result is in degrees from -180 to 180.
  auto angle = [](Vec2 from, Vec2 to) {
    return std::atan2(to.y - from.y, to.x - from.x) * 180.0f / 3.14159265f;
  };
  // The raw difference can jump by a full turn where atan2 wraps, so the loops below bring it back
  // to -180..180. A line going from 170 to -170 degrees gives -340, which becomes 20.
  float d = angle(a.position, b.position) -
            angle(a.position - a.deltaPosition, b.position - b.deltaPosition);
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

// The line from finger 0 to finger 1 starts at 0 degrees. On frame 1 it runs (173.205, 100), which
// is 30 degrees, then 60 and 90 on the next two frames. Frame 2 lists finger 1 first, yet the
// snapshot must still hold finger 0 at index 0.
TEST(ReplayTest, TwoFingersTurningReachTheSnapshots) {
  // Fingers 0 and 1 on opposite ends of a 100 px radius round (400, 300), turning 30 degrees
  // counter-clockwise a frame.
  const std::string text = R"(# two-finger turn
0 touch down 0 300 300
0 touch down 1 500 300

1 touch move 0 313.3975 250      # 30 degrees
1 touch move 1 486.6025 350
2 touch move 1 450 386.6025
2 touch move 0 350 213.3975
3 touch move 0 400 200
3 touch move 1 400 400
4 touch up 0 400 200
4 touch up 1 400 400
)";
  // Six frames, one more than the script covers, so that the last shows the ended touches gone.
  std::vector<Input> frames = playText(text, 6);
  const Vec2 f0[] = {{300, 300}, {313.3975f, 250}, {350, 213.3975f}, {400, 200}, {400, 200}};
  const Vec2 f1[] = {{500, 300}, {486.6025f, 350}, {450, 386.6025f}, {400, 400}, {400, 400}};
  for (int f = 0; f < 5; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const Input& in = frames[static_cast<std::size_t>(f)];
    // ASSERT leaves the test here on a wrong count, so getTouch below is not asked for a touch
    // that isn't there.
    ASSERT_EQ(in.touchCount(), 2);
    const Touch& a = in.getTouch(0);
    const Touch& b = in.getTouch(1);
    EXPECT_EQ(a.fingerId, 0);
    EXPECT_EQ(b.fingerId, 1);
    // A lifted finger stays in the snapshot for the frame of its up event with phase Ended, which
    // is why frame 4 still counts two touches.
    TouchPhase expected = f == 0   ? TouchPhase::Began
                          : f == 4 ? TouchPhase::Ended
                                   : TouchPhase::Moved;
    EXPECT_EQ(a.phase, expected);
    EXPECT_EQ(b.phase, expected);
    EXPECT_EQ(a.position, f0[f]);
    EXPECT_EQ(b.position, f1[f]);
    // Frame 0 has no earlier position, so the movement is zero; the condition also keeps f - 1
    // from indexing before the array.
    Vec2 da = f == 0 ? Vec2() : f0[f] - f0[f - 1];
    Vec2 db = f == 0 ? Vec2() : f1[f] - f1[f - 1];
    EXPECT_EQ(a.deltaPosition, da);
    EXPECT_EQ(b.deltaPosition, db);
    // Only frames 1 to 3 turn. On frame 0 the movement is zero, and on frame 4 the fingers lift
    // where they already were, so both give 0 degrees.
    EXPECT_NEAR(turnDegrees(a, b), f >= 1 && f <= 3 ? 30.0f : 0.0f, 0.01f);
  }
  EXPECT_EQ(frames[5].touchCount(), 0);
}

// Both events belong to frame 2, but one snapshot can show a single phase per touch. The release
// is therefore held back to frame 3, so game code polling once a frame sees both the start and the
// end.
TEST(ReplayTest, TapWithinOneFrameShowsBeganThenEnded) {
  std::vector<Input> frames = playText("2 touch down 0 10 20\n2 touch up 0 10 20\n", 5);
  EXPECT_EQ(frames[1].touchCount(), 0);
  ASSERT_EQ(frames[2].touchCount(), 1);
  EXPECT_EQ(frames[2].getTouch(0).phase, TouchPhase::Began);
  ASSERT_EQ(frames[3].touchCount(), 1);
  EXPECT_EQ(frames[3].getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(frames[3].getTouch(0).position, Vec2(10, 20));
  EXPECT_EQ(frames[4].touchCount(), 0);
}

// A touch must persist without new events: frames 1 to 5 repeat the position with zero movement.
// The up event on frame 6 carries a new position itself, so Ended reports a movement of (11 - 10,
// 0).
TEST(ReplayTest, TouchHeldWithoutEventsStaysStationary) {
  std::vector<Input> frames = playText("0 touch down 0 10 20\n6 touch up 0 11 20\n", 8);
  EXPECT_EQ(frames[0].getTouch(0).phase, TouchPhase::Began);
  for (int f = 1; f <= 5; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    ASSERT_EQ(frames[static_cast<std::size_t>(f)].touchCount(), 1);
    const Touch& t = frames[static_cast<std::size_t>(f)].getTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.position, Vec2(10, 20));
    EXPECT_EQ(t.deltaPosition, Vec2());
  }
  EXPECT_EQ(frames[6].getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(frames[6].getTouch(0).deltaPosition, Vec2(1, 0));
  EXPECT_EQ(frames[7].touchCount(), 0);
}

TEST(ReplayTest, ParsesEveryEventKindAndSkipsCommentsAndBlankLines) {
  const std::string text =
      "# header comment\n"
      "\n"
      "   \t \n"
      "0 touch down 3 1.5 -2   # trailing comment\n"
      "0 touch cancel 3 world -1 2.25\n"
      "1 mouse move 640 360\n"
      "1 mouse up world 0 0\n"
      "4 scroll -0.5\n"
      "4 key down Q\n"
      "9 key up q#no space before the comment\n";
  ReplayPlayer player;
  std::string error;
  ASSERT_TRUE(player.load(text, &error)) << error;
  const std::vector<ReplayEvent>& ev = player.events();
  ASSERT_EQ(ev.size(), 7u);
  EXPECT_EQ(ev[0].line, 4);
  EXPECT_EQ(ev[0].event, InputEvent::touch(Action::Down, 3, {1.5f, -2}));
  EXPECT_FALSE(ev[0].world);
  EXPECT_EQ(ev[1].event, InputEvent::touch(Action::Cancel, 3, {-1, 2.25f}));
  EXPECT_TRUE(ev[1].world);
  EXPECT_EQ(ev[2].frame, 1);
  EXPECT_EQ(ev[2].event, InputEvent::mouse(Action::Move, {640, 360}));
  EXPECT_EQ(ev[3].event, InputEvent::mouse(Action::Up, {0, 0}));
  EXPECT_TRUE(ev[3].world);
  EXPECT_EQ(ev[4].event, InputEvent::scroll(-0.5f));
  // The script says Q; keys are stored in lower case, so either spelling gives the same event.
  EXPECT_EQ(ev[5].event, InputEvent::key(Action::Down, 'q'));
  EXPECT_EQ(ev[6].frame, 9);
  EXPECT_EQ(ev[6].event, InputEvent::key(Action::Up, 'q'));
  EXPECT_TRUE(player.hasWorldPoints());

  // A script without events loads successfully and counts as finished from frame 0, rather than
  // being an error.
  ReplayPlayer empty;
  ASSERT_TRUE(empty.load("# nothing\n\n", &error));
  EXPECT_TRUE(empty.events().empty());
  EXPECT_TRUE(empty.finished(0));
}

// Each message is compared whole, so a change of wording in the parser has to be matched here. The
// number cases include text that a C conversion may accept but the format refuses: nan, and 1e99,
// which is beyond the range of a float.
TEST(ReplayTest, MalformedLinesAreNamedWithWhatWasExpected) {
  struct Case {
    const char* text;
    const char* expected;  // the whole message is "line N: " + this
  } cases[] = {
      {"0 tuch down 0 1 2", "line 1: expected touch, mouse, scroll, key, wait or quit, found 'tuch'"},
      {"0", "line 1: expected touch, mouse, scroll, key, wait or quit, found the end of the line"},
      {"0 touch press 0 1 2",
       "line 1: expected a touch action (down, move, up or cancel), found 'press'"},
      {"0 mouse cancel 1 2", "line 1: expected a mouse action (down, move or up), found 'cancel'"},
      {"0 key move a", "line 1: expected a key action (down or up), found 'move'"},
      {"0 touch down 0 5", "line 1: expected Y (a number), found the end of the line"},
      {"0 touch down 0",
       "line 1: expected X (a number, or 'world' and two numbers), found the end of the line"},
      {"0 mouse down 1 abc", "line 1: expected Y (a number), found 'abc'"},
      {"0 mouse down world 1",
       "line 1: expected the world Y (a number), found the end of the line"},
      {"0 scroll",
       "line 1: expected the scroll DY (a number, up positive), found the end of the line"},
      {"0 scroll nan", "line 1: expected the scroll DY (a number, up positive), found 'nan'"},
      {"0 scroll 1e99", "line 1: expected the scroll DY (a number, up positive), found '1e99'"},
      {"0 touch down -1 1 2", "line 1: expected a finger id (a whole number from 0), found '-1'"},
      {"0 touch down 1.5 1 2", "line 1: expected a finger id (a whole number from 0), found '1.5'"},
      {"0 key down 1", "line 1: expected a key (a letter a to z, or left, right, up, down, space, tab, backspace, escape), found '1'"},
      {"0 key down ab", "line 1: expected a key (a letter a to z, or left, right, up, down, space, tab, backspace, escape), found 'ab'"},
      {"0 scroll 1 2", "line 1: unexpected '2' after the event"},
      {"-1 scroll 1", "line 1: expected a frame number (a whole number from 0), found '-1'"},
      {"x scroll 1", "line 1: expected a frame number (a whole number from 0), found 'x'"},
      {"1.5 scroll 1", "line 1: expected a frame number (a whole number from 0), found '1.5'"},
      // 19 digits: beyond the frame limit and beyond what a step of the reading may hold
      {"9922222222222222222 scroll 1",
       "line 1: expected a frame number (a whole number from 0), found '9922222222222222222'"},
      {"99999999999999999999 scroll 1",
       "line 1: expected a frame number (a whole number from 0), found '99999999999999999999'"},
      {"Touch", "line 1: expected a frame number (a whole number from 0), found 'Touch'"},
      // Comments and blank lines count as lines.
      {"# c\n\n0 scroll 1\n0 scroll x",
       "line 4: expected the scroll DY (a number, up positive), found 'x'"},
      {"3 scroll 1\n# c\n5 scroll 1\n2 scroll 1",
       "line 4: frame 2 comes after frame 5 (line 3); frames must not go backwards"},
  };
  for (const Case& k : cases) {
    ReplayPlayer player;
    // A valid script goes in first, so the later check for an empty event list proves that a
    // failed load also drops what was loaded before.
    ASSERT_TRUE(player.load("0 scroll 1\n", nullptr));
    std::string error;
    EXPECT_FALSE(player.load(k.text, &error)) << k.text;
    EXPECT_EQ(error, k.expected) << k.text;
    EXPECT_TRUE(player.events().empty()) << k.text;  // nothing half-loaded
    // The error pointer is optional: a failing load with null must still return false.
    EXPECT_FALSE(player.load(k.text, nullptr)) << k.text;
  }
}

TEST(ReplayTest, WorldPointsAreConvertedWhenFed) {
  ReplayPlayer player;
  ASSERT_TRUE(player.load("0 mouse down world 1 2\n1 touch down 5 world 1 2\n", nullptr));
  InputCollector collector;
  // The camera moves between frames: each event uses the camera of its own frame.
  float cameraX = 0;
  std::vector<Vec2> asked;
  std::vector<int> lines;
  // Captures cameraX by reference, so the change between the two feeds is seen. With the camera at
  // 0, world (1, 2) maps to (500, 500); with it at 1, x becomes (1 - 1) * 100 + 400 = 400.
  auto toScreen = [&](Vec2 w, int line) {
    asked.push_back(w);
    lines.push_back(line);
    return Vec2((w.x - cameraX) * 100 + 400, w.y * 100 + 300);
  };
  player.feed(collector.frame(), collector, toScreen);
  const Input& a = collector.beginFrame();
  EXPECT_EQ(a.mousePosition(), Vec2(500, 500));
  cameraX = 1;
  player.feed(collector.frame(), collector, toScreen);
  const Input& b = collector.beginFrame();
  ASSERT_NE(b.touchById(5), nullptr);
  EXPECT_EQ(b.touchById(5)->position, Vec2(400, 500));
  // The converter was called once per event, with the unconverted world point and the script line
  // it came from.
  EXPECT_EQ(asked, (std::vector<Vec2>{{1, 2}, {1, 2}}));
  EXPECT_EQ(lines, (std::vector<int>{1, 2}));

  // Without a converter the numbers pass through as they are.
  InputCollector plain;
  // Rewinding lets the same loaded script be fed again from its start, here into a fresh
  // collector. Frame 0 brings just the mouse event, as the touch is due on frame 1.
  player.rewind();
  player.feed(0, plain, {});
  EXPECT_EQ(plain.beginFrame().mousePosition(), Vec2(1, 2));
}

// The last events are on frame 3, so finished(3) is still false: that frame has yet to be played.
// The answer depends on the frame passed in, and holds here before anything has been fed.
TEST(ReplayTest, FeedCatchesUpAndFinishedLooksAtTheLastFrame) {
  ReplayPlayer player;
  ASSERT_TRUE(player.load("1 key down a\n3 key up a\n3 scroll 1\n", nullptr));
  EXPECT_FALSE(player.finished(0));
  EXPECT_FALSE(player.finished(3));
  EXPECT_TRUE(player.finished(4));

  InputCollector collector;
  std::vector<InputEvent> fed;
  // The observer is told of events as they enter the collector, so this list shows what each feed
  // delivered without taking a snapshot.
  collector.setObserver([&](std::int64_t, const InputEvent& e) { fed.push_back(e); });
  player.feed(0, collector, {});
  EXPECT_TRUE(fed.empty());
  player.feed(5, collector, {});  // frames skipped: everything not yet fed goes in order
  ASSERT_EQ(fed.size(), 3u);
  EXPECT_EQ(fed[2], InputEvent::scroll(1));
  player.feed(6, collector, {});
  EXPECT_EQ(fed.size(), 3u);  // never twice
}

// Pins the exact text of a recorded line, then loads it back and expects an equal event.
// Coordinates such as 0.1f must be written short yet read back to the same float, and the frame
// 1234567890123 needs more than 32 bits.
TEST(ReplayTest, RecorderWritesTheReplayFormat) {
  struct Case {
    std::int64_t frame;
    InputEvent event;
    const char* line;
  } cases[] = {
      {3, InputEvent::touch(Action::Down, 0, {100.25f, 50}), "3 touch down 0 100.25 50\n"},
      {3, InputEvent::touch(Action::Cancel, 12, {-1, 0}), "3 touch cancel 12 -1 0\n"},
      {0, InputEvent::mouse(Action::Move, {0.1f, 1e-7f}), "0 mouse move 0.1 1e-07\n"},
      {7, InputEvent::scroll(-1.5f), "7 scroll -1.5\n"},
      {1234567890123, InputEvent::key(Action::Up, 'q'), "1234567890123 key up q\n"},
      {4, InputEvent::key(Action::Down, key::Left), "4 key down left\n"},
      {5, InputEvent::key(Action::Up, key::Backspace), "5 key up backspace\n"},
      {6, InputEvent::key(Action::Down, key::Escape), "6 key down escape\n"},
  };
  for (const Case& k : cases) {
    std::string line = InputRecorder::formatLine(k.frame, k.event);
    EXPECT_EQ(line, k.line);
    ReplayPlayer player;
    std::string error;
    ASSERT_TRUE(player.load(line, &error)) << error;
    ASSERT_EQ(player.events().size(), 1u);
    EXPECT_EQ(player.events()[0].frame, k.frame);
    EXPECT_EQ(player.events()[0].event, k.event);
  }
}

// A session that exercises the awkward paths: presses and releases within one frame, the
// mouse as finger 0, the wheel's finger 1, keys, and positions with many digits.
void driveSession(InputCollector& c, std::vector<Input>& out) {
  // One step is one frame: its events go in, then the snapshot is taken and kept, so the index in
  // `out` equals the step number.
  auto step = [&](const std::function<void()>& events) {
    events();
    out.push_back(c.beginFrame());
  };
  step([&] {
    c.touchDown(0, {100.123f, 200.7f});
    c.mouseMove({1 / 3.0f, 2 / 3.0f});
  });
  step([&] {
    c.touchMove(0, {101.5f, 199.25f});
    c.touchDown(1, {0.1f, 1e-3f});
    c.touchUp(1, {0.2f, 1e-3f});
  });
  // The key goes down and up within frame 2, in different letter case. The recording test expects
  // the down in snapshot 2 and the up in snapshot 3.
  step([&] {
    c.mouseDown({640.5f, 360.25f});
    c.scroll(1);
    c.scroll(0.5f);
    c.keyDown('K');
    c.keyUp('k');
  });
  step([&] {
    c.touchCancel(0, {3.14159f, 2.71828f});
    c.mouseUp({641, 361});
    c.touchDown(2, {7, 7});
  });
  step([&] { c.touchUp(2, {8, 7}); });
  step([&] {
    c.mouseDown({400, 300});
    c.scroll(-1);
  });
  step([&] {});
  step([&] {
    c.mouseMove({401.75f, 299});
    c.scroll(2);
    c.mouseUp({402, 298});
  });
  // The empty steps at the end give phases held back from earlier frames time to reach a snapshot.
  step([&] {});
  step([&] {});
}

TEST(ReplayTest, RecordingReplaysToTheSameSnapshots) {
  std::string path = ::testing::TempDir() + "huestick_input_recording.txt";
  InputCollector live;
  InputRecorder recorder;
  // Attached before the first event, because the recorder can note only what happens while it is
  // attached; opening the file may come later.
  recorder.attach(live);
  live.touchDown(9, {1, 1});  // before the file opens: still written to it
  std::string error;
  ASSERT_TRUE(recorder.open(path, &error)) << error;
  live.touchUp(9, {1, 1});
  std::vector<Input> recorded;
  driveSession(live, recorded);
  // Closing comes before the file is read back, so that buffered lines are on disk for the
  // comparison with the text in memory.
  recorder.close();

  std::ifstream file(path);
  std::stringstream onDisk;
  onDisk << file.rdbuf();
  EXPECT_EQ(onDisk.str(), recorder.text());
  std::remove(path.c_str());

  ReplayPlayer player;
  ASSERT_TRUE(player.load(recorder.text(), &error)) << error << "\n" << recorder.text();
  InputCollector replayed;
  // A second recorder listens to the replay. Its text must equal the first recording, which shows
  // that event order and frame numbers survive too, not just the resulting snapshots.
  InputRecorder again;
  again.attach(replayed);
  std::vector<Input> played = play(player, replayed, static_cast<int>(recorded.size()));
  ASSERT_EQ(played.size(), recorded.size());
  for (std::size_t f = 0; f < recorded.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    EXPECT_TRUE(played[f] == recorded[f]);
    EXPECT_EQ(played[f].touchCount(), recorded[f].touchCount());
  }
  // The session did produce the interesting states it is meant to cover.
  EXPECT_EQ(recorded[2].getKeyDown('k'), true);
  EXPECT_EQ(recorded[3].getKeyUp('k'), true);
  EXPECT_NE(recorded[5].touchById(1), nullptr);
  EXPECT_EQ(again.text(), recorder.text());
  EXPECT_TRUE(player.finished(static_cast<std::int64_t>(recorded.size())));
}

TEST(ReplayTest, RecorderReportsAFileItCannotWrite) {
  InputRecorder recorder;
  std::string error;
  EXPECT_FALSE(recorder.open("/nonexistent-folder/rec.txt", &error));
  EXPECT_EQ(error, "cannot write the input recording '/nonexistent-folder/rec.txt'");
  // A failed open does not stop recording: the text in memory keeps growing without a file.
  recorder.record(0, InputEvent::scroll(1));  // still recorded in memory
  EXPECT_NE(recorder.text().find("0 scroll 1\n"), std::string::npos);
}


// A wait holds the clock: the events after it come as many frames later as it waited; quit
// stops the feed; a wait that runs out fails naming its line and what it saw.
TEST(Replay, WaitHoldsTheClockAndQuitEnds) {
  ReplayPlayer player;
  std::string error;
  ASSERT_TRUE(player.load("1 key down a\n2 wait hero scPlayer.position.x >= 3 within 10\n3 key up a\n4 quit\n", &error)) << error;
  float x = 0;
  // Also checks how the wait line was split: object, component, field, and .x as index 0. The
  // probe reports whether the condition holds and the value it saw as text.
  auto probe = [&](const ReplayWait& w) {
    EXPECT_EQ(w.object, "hero");
    EXPECT_EQ(w.component, "scPlayer");
    EXPECT_EQ(w.field, "position");
    EXPECT_EQ(w.index, 0);
    return ReplayPlayer::Probe{x >= 3, std::to_string(x), ""};
  };
  InputCollector collector;
  int upAt = -1, quitAt = -1;
  for (int f = 0; f < 20 && quitAt < 0; ++f) {
    x = static_cast<float>(f) * 0.5f;  // reaches 3 on frame 6
    ReplayPlayer::FeedResult r = player.feed(f, collector, {}, probe);
    EXPECT_EQ(r.error, "");
    Input in = collector.beginFrame();
    // The f > 1 condition skips the frames before the press on frame 1; without it, frame 0, where
    // the key is not yet down, would count as the release.
    if (upAt < 0 && !in.getKey('a') && f > 1) upAt = f;
    if (r.quit) quitAt = f;
  }
  EXPECT_EQ(upAt, 7) << "the line after the wait comes one frame after it came true";
  EXPECT_EQ(quitAt, 8);

  ReplayPlayer stuck;
  ASSERT_TRUE(stuck.load("0 wait setting lvl3 = 1 within 5\n", &error));
  ReplayPlayer::FeedResult r;
  // The probe never comes true, so the loop runs until the feed reports an error; the bound of 10
  // ends the test if it never does. The probe's text "unset" ends up in the message as the last
  // value seen.
  for (int f = 0; f < 10 && r.error.empty(); ++f)
    r = stuck.feed(f, collector, {}, [](const ReplayWait&) { return ReplayPlayer::Probe{false, "unset", ""}; });
  EXPECT_EQ(r.error, "line 1: waited 5 frames for setting lvl3 = 1; it stayed unset");
}

TEST(Replay, BadWaitLinesNameWhatWasExpected) {
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"3 wait hero scPlayer = 1", "expected COMPONENT.FIELD"},
      {"3 wait hero scPlayer.x ~ 1", "expected a comparison"},
      {"3 wait hero scPlayer.position.w = 1", "expected .x, .y or .z"},
      {"3 wait hero scPlayer.x = 1 within 0", "a frame limit"},
      {"3 quit now", "unexpected 'now'"},
  };
  for (const Case& k : cases) {
    ReplayPlayer p;
    std::string error;
    EXPECT_FALSE(p.load(k.line, &error)) << k.line;
    // Looks for a fragment instead of the whole message, so the rest of the wording may change
    // without breaking these cases.
    EXPECT_NE(error.find(k.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace hs
