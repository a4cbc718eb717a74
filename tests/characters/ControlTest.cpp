// Choosing and steering the characters, the level's opening fades, the on-screen walk
// buttons and the footsteps.
//
// The characters' own motion is kept out of these tests: their scPlayer behaviours are
// disabled, so only the fields the controls write (and Jump) take part.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "characters/buttonBehavior.h"
#include "characters/indicator.h"
#include "characters/scPlayer.h"
#include "characters/scPlayerController.h"
#include "characters/walkSound.h"
#include "level/scGameController.h"
#include "stickers/scDrawerController.h"
#include "platform/render/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputCollector.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/Settings.h"
#include "platform/TestScene.h"
#include "platform/TestWav.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace hs::test {
namespace {

// Length of one frame in these tests. Frame counts follow from it: 0.2 s is 12 frames, one second
// is 60.
constexpr float kDt = 1.0f / 60.0f;


// Reads the file's bytes unchanged. A file that can't be opened gives an empty string and no
// failure here.
std::string fileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Where character i stands.
Vec3 homeOf(int i) { return {-4.0f + 3.0f * static_cast<float>(i), 1.0f + 0.5f * static_cast<float>(i), 0}; }

// A level with `n` characters "P0".."Pn-1" (scPlayer disabled, an Animator each), the
// controller, the marker, the cover and level number, the walk buttons and the footsteps.
std::string levelScene(int n, int chosen) {
  std::string list, characters;
  // Builds two pieces of JSON side by side: `list` holds the quoted names for the controller's
  // "player" array, with a comma before all but the first ("P0", "P1" for n = 2). In `characters`
  // each object starts with its own comma, because the text is spliced in behind the "Steps"
  // object.
  for (int i = 0; i < n; ++i) {
    const Vec3 p = homeOf(i);
    list += (i ? ", \"P" : "\"P") + std::to_string(i) + "\"";
    characters += R"(, {"name": "P)" + std::to_string(i) + R"(", "tag": "Player", "position": [)" +
                  std::to_string(p.x) + ", " + std::to_string(p.y) +
                  R"(, 0], "components": [{"type": "scPlayer", "enabled": false}, {"type": "Animator"}]})";
  }
  // scGameController and scDrawerController are present but disabled: they serve as holders of
  // fields such as starsCaught and hidden, which the tests write by hand. The controller, marker,
  // walk buttons and footsteps are enabled and do the work under test.
  return R"({"objects": [
    {"name": "ScriptHolder", "components": [
      {"type": "scGameController", "enabled": false, "drawerController": "ScriptHolder"},
      {"type": "scDrawerController", "enabled": false, "hidden": true},
      {"type": "scPlayerController", "gameController": "ScriptHolder", "Indicator": "IndicatorHolder",
       "fader": "Canvas/Fader", "levelName": "Canvas/LevelName", "choosenPlayer": )" +
         std::to_string(chosen) + R"(, "numberOfPlayers": )" + std::to_string(n) +
         R"(, "player": [)" + list + R"(]},
      {"type": "buttonBehavior"}]},
    {"name": "IndicatorHolder", "components": [{"type": "indicator", "indicatorObj": "Marker"}]},
    {"name": "Marker"},
    {"name": "Steps", "components": [{"type": "AudioSource"},
      {"type": "walkSound", "playerController": "ScriptHolder", "audio": "Steps",
       "walks": ["sounds/step0.wav", "sounds/step1.wav"]}]})" +
         characters + R"(,
    {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "Fader", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, {"type": "UiImage"}]},
      {"name": "LevelName", "components": [{"type": "UiRect", "size": [200, 100]}, {"type": "UiText"}]},
      {"name": "Left", "components": [{"type": "UiRect", "position": [-300, 0]}, {"type": "UiImage"},
        {"type": "UiButton", "onPress": ["ScriptHolder:buttonBehavior.pressedLeft"],
         "onRelease": ["ScriptHolder:buttonBehavior.unpressedLeft"]}]},
      {"name": "Right", "components": [{"type": "UiRect", "position": [300, 0]}, {"type": "UiImage"},
        {"type": "UiButton", "onPress": ["ScriptHolder:buttonBehavior.pressedRight"],
         "onRelease": ["ScriptHolder:buttonBehavior.unpressedRight"]}]}]}
  ]})";
}

// Screen points on the walk buttons (1280 x 720, buttons 300 pixels either side of the centre).
constexpr Vec2 kOnLeft{340, 360};
constexpr Vec2 kOnRight{940, 360};

// Holds one game for the whole test, into which build() may load a level several times. The
// helpers look objects up by name at each call and keep no pointers, so they answer for the level
// loaded last. Test code that stores a pointer must fetch it again after another build().
class ControlTest : public ::testing::Test {
 protected:
  // The level number needs the default font to be drawn.
  ControlTest()
      : g_({{"sounds/step0.wav", silentWav(0.2)},
            {"sounds/step1.wav", silentWav(0.2)},
            {"fonts/DejaVuSans.ttf", fileText("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")}}) {
    // Errors logged by the engine are gathered instead of failing on the spot, so the test runs on
    // and TearDown reports them all. A test therefore passes only if nothing was logged at error
    // level.
    g_.engine().log().setSink([this](Log::Level level, const std::string& line) {
      if (level == Log::Level::Error) errors_.push_back(line);
    });
  }

  void TearDown() override {
    for (const std::string& e : errors_) ADD_FAILURE() << "logged: " << e;
  }

  // Loads the level as the scene of `buildIndex`; the characters get their animators.
  void build(int n, int chosen = 0, int buildIndex = 1) {
    // Each call overwrites the same scene file, so a table-driven test can build a different cast
    // for each case.
    g_.dir().write("assets/scenes/level.json", levelScene(n, chosen));
    std::string err;
    // An assertion inside a helper returns from the helper only: after a failed load the calling
    // test still goes on.
    ASSERT_TRUE(g_.engine().loadSceneFileNow("scenes/level.json", buildIndex, &err)) << err;
    n_ = n;
    // The scene data gives the characters no `anim`, so it is set here, before the first frame
    // runs.
    for (int i = 0; i < n; ++i) player(i)->anim = g_.get<Animator>(name(i));
  }

  static std::string name(int i) { return "P" + std::to_string(i); }
  scPlayer* player(int i) const { return g_.get<scPlayer>(name(i)); }
  // The animator's "walking" number is -1 while walking in either direction and 0 when standing;
  // the direction itself shows in `direction` and in facing().
  int walking(int i) const { return g_.get<Animator>(name(i))->getInteger("walking"); }
  // The sign of the x scale is the way the character looks: 1 to the right, -1 to the left.
  float facing(int i) const { return g_.obj(name(i))->localScale().x; }
  scPlayerController* controller() const { return g_.get<scPlayerController>("ScriptHolder"); }
  scGameController* level() const { return g_.get<scGameController>("ScriptHolder"); }
  buttonBehavior* buttons() const { return g_.get<buttonBehavior>("ScriptHolder"); }
  indicator* marker() const { return g_.get<indicator>("IndicatorHolder"); }
  walkSound* steps() const { return g_.get<walkSound>("Steps"); }
  InputCollector& keys() { return g_.engine().inputSystem().collector(); }

  // The marker object wherever the switches have hung it.
  GameObject* markerAnywhere() const {
    // The marker starts as a root object and is hung under the chosen character, so its path
    // changes from "Marker" to, say, "P1/Marker". Both forms are tried, the second for each of the
    // n_ characters of the last build.
    if (GameObject* m = g_.obj("Marker")) return m;
    for (int i = 0; i < n_; ++i)
      if (GameObject* m = g_.obj(name(i) + "/Marker")) return m;
    return nullptr;
  }

  // A key held through exactly one frame: down in it, up in the next snapshot.
  void tapKey(char key) {
    keys().keyDown(key);
    g_.run(1);
    keys().keyUp(key);
  }

  // The marker must be a child of character i and sit 0.75 above it, and the indicator's own
  // target must agree. For P1 at its home (-1, 1.5) that is (-1, 2.25).
  void expectMarkerOn(int i, const std::string& what) {
    GameObject* m = markerAnywhere();
    ASSERT_NE(m, nullptr) << what;
    EXPECT_EQ(m->parent(), g_.obj(name(i))) << what;
    const Vec3 p = g_.obj(name(i))->position();
    EXPECT_NEAR(m->position().x, p.x, 1e-5f) << what;
    EXPECT_NEAR(m->position().y, p.y + 0.75f, 1e-5f) << what;
    EXPECT_NEAR(marker()->destinationPos.x, p.x, 1e-5f) << what;
    EXPECT_NEAR(marker()->destinationPos.y, p.y + 0.75f, 1e-5f) << what;
  }

  TestGame g_;
  int n_ = 0;
  std::vector<std::string> errors_;
};

// --- choosing ---

TEST_F(ControlTest, StartPlacesTheMarkerAboveTheChosenCharacterAndGrowsItIn) {
  build(3, 1);
  g_.run(1);
  expectMarkerOn(1, "after start");
  // Full height at once, the width grows with the frame time up to the first value >= 0.4.
  EXPECT_FLOAT_EQ(markerAnywhere()->localScale().x, kDt);
  EXPECT_FLOAT_EQ(markerAnywhere()->localScale().y, 0.4f);
  // Growing by a sixtieth a frame, the width needs about 0.4 x 60 = 24 frames, so 40 more are
  // ample. The value it rests at may overshoot 0.4 by less than one step.
  g_.run(40);
  const float width = markerAnywhere()->localScale().x;
  EXPECT_GE(width, 0.4f);
  EXPECT_LT(width, 0.4f + kDt);
  g_.run(10);
  EXPECT_EQ(markerAnywhere()->localScale().x, width) << "the growth stops once it is wide enough";
  EXPECT_TRUE(marker()->finished);
  // The scene sets no poses, so these three come from the component itself.
  EXPECT_EQ(marker()->poses, (std::vector<Vec2>{{0, 0}, {5, 0}, {-5, -2}}));
}

TEST_F(ControlTest, SwitchKeyWithOneCharacterKeepsItStopsItAndRestartsTheMarker) {
  build(1);
  // Lets the marker grow to its full width first; otherwise a restart of the growth couldn't be
  // told from the first one still going on.
  g_.run(40);
  ASSERT_GE(markerAnywhere()->localScale().x, 0.4f);
  // Set walking by hand, in both the field and the animator, so that the zeros expected below can
  // only come from the switch.
  player(0)->direction = 1;
  g_.get<Animator>("P0")->setInteger("walking", -1);
  g_.obj("P0")->setPosition({2.5f, -1.0f, 0});  // the marker follows where it stands now
  tapKey('s');
  // With a single character the next one after 0 wraps round to 0 again, yet the stop and the
  // marker's restart still happen.
  EXPECT_EQ(controller()->choosenPlayer, 0);
  EXPECT_EQ(player(0)->direction, 0);
  EXPECT_EQ(walking(0), 0);
  expectMarkerOn(0, "re-placed");
  EXPECT_TRUE(marker()->startScaling);
  // Placed during the controller's step, then one frame of growth.
  EXPECT_FLOAT_EQ(marker()->tScale, kDt);
  EXPECT_FLOAT_EQ(markerAnywhere()->localScale().x, kDt);
}

TEST_F(ControlTest, SwitchKeyMovesToTheNextCharacterAndWrapsAround) {
  struct Case {
    int characters, from, to;
  } cases[] = {{3, 0, 1}, {3, 1, 2}, {3, 2, 0}, {2, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.characters) + " characters, from " + std::to_string(c.from));
    build(c.characters, c.from);
    g_.run(1);
    // All characters walk beforehand, which shows both halves of the rule: the one left is
    // stopped, the one reached keeps its direction.
    for (int i = 0; i < c.characters; ++i) player(i)->direction = 1;
    keys().keyDown('s');
    g_.run(1);
    EXPECT_EQ(controller()->choosenPlayer, c.to);
    EXPECT_EQ(player(c.from)->direction, 0) << "the character left behind stops";
    EXPECT_EQ(player(c.to)->direction, 1) << "the switch does not touch the new one";
    expectMarkerOn(c.to, "after the switch");
    // The key stays down for three more frames; the switch answers to the press, not to the held
    // state.
    g_.run(3);
    EXPECT_EQ(controller()->choosenPlayer, c.to) << "a key held on does not switch again";
    // The input collector belongs to the engine and not to the loaded level, so the key is let go
    // before the next case builds its own.
    keys().keyUp('s');
  }
}

TEST_F(ControlTest, SwitchOperationForTheSceneButton) {
  build(2);
  g_.run(1);
  // Called directly, with no key and no frame afterwards: the choice and the marker have to be
  // right as soon as the call returns.
  controller()->switchPlayer();
  EXPECT_EQ(controller()->choosenPlayer, 1);
  expectMarkerOn(1, "switched by the operation");
}

// A chosen character that has its star passes the choice on by one each frame, as long as
// starsCaught is below numberOfStars. In the first case 0, 1 and 2 are done and 3 of 4 stars
// caught, so the choice goes 1, 2, 3 and rests on the free one. In the second it goes from 1 to 2
// and then wraps to 0. The last two cases have all stars caught, so the choice stays, even with
// character 1 still free.
TEST_F(ControlTest, CaughtStarMovesTheChoiceOnOneCharacterPerFrameUntilTheLevelIsComplete) {
  struct Case {
    const char* what;
    std::vector<bool> caught;
    int starsCaught, numberOfStars, start;
    std::vector<int> choiceAfterFrame;
  } cases[] = {
      {"on to the first free character", {true, true, true, false}, 3, 4, 0, {1, 2, 3, 3, 3}},
      {"round the end of the list", {false, true, true}, 2, 3, 1, {2, 0, 0}},
      {"a free chosen character stays", {false, true}, 1, 2, 0, {0, 0, 0}},
      {"the last star: no switch", {true, true}, 2, 2, 1, {1, 1, 1}},
      {"level complete with a free character left", {true, false}, 1, 1, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = static_cast<int>(c.caught.size());
    build(n, c.start);
    // The level's controller is disabled and counts nothing itself, so the totals have to be
    // written to match the caughtStar flags.
    level()->starsCaught = c.starsCaught;
    level()->numberOfStars = c.numberOfStars;
    for (int i = 0; i < n; ++i) player(i)->caughtStar = c.caught[static_cast<std::size_t>(i)];
    for (std::size_t f = 0; f < c.choiceAfterFrame.size(); ++f) {
      g_.run(1);
      EXPECT_EQ(controller()->choosenPlayer, c.choiceAfterFrame[f]) << "frame " << f;
    }
    expectMarkerOn(c.choiceAfterFrame.back(), "on the resting choice");
  }
}

// A walk or jump held for the character that catches its star is not meant for the next one:
// that one stands until the player lets go and presses again. Keys (the letter keys) and the
// on-screen walk buttons (a finger kept on them) alike.
TEST_F(ControlTest, AWalkHeldThroughAStarCatchWaitsForANewPressForTheNextCharacter) {
  struct Case {
    const char* what;
    char key;       // 0: the finger on a walk button instead
    Vec2 button;
    int direction;  // of a walk; 0 for the jump key
  } cases[] = {
      {"key d", 'd', {}, +1},
      {"key a", 'a', {}, -1},
      {"key w (jump)", 'w', {}, 0},
      {"right button", 0, kOnRight, +1},
      {"left button", 0, kOnLeft, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build(2);
    g_.run(1);
    // scPlayer is disabled, so nothing but a jump changes isGrounded during a frame; the test
    // reads a jump from that flag turning false.
    player(1)->jumpSpeed = 7;
    // One pair of actions serves both kinds of input: a key where the case names one, otherwise
    // finger 1 on the case's button.
    auto press = [&] { c.key ? keys().keyDown(c.key) : keys().touchDown(1, c.button); };
    auto release = [&] { c.key ? keys().keyUp(c.key) : keys().touchUp(1, c.button); };
    press();
    g_.run(3);
    if (c.direction) ASSERT_EQ(player(0)->direction, c.direction) << "the first character walks";
    // One of two stars caught leaves the level unfinished, which the hand-over from character 0 to
    // 1 depends on.
    level()->numberOfStars = 2;
    level()->starsCaught = 1;
    player(0)->caughtStar = true;
    g_.run(1);
    ASSERT_EQ(controller()->choosenPlayer, 1);
    for (int f = 0; f < 5; ++f) {
      // Put back on the ground before each frame, so that a jump is possible every time and a held
      // jump key that still counted would show.
      player(1)->isGrounded = true;
      g_.run(1);
      EXPECT_EQ(player(1)->direction, 0) << "frame " << f << " after the hand-over";
      EXPECT_EQ(walking(1), 0) << "frame " << f;
      EXPECT_TRUE(player(1)->isGrounded) << "jumped unasked, frame " << f;
    }
    // The flags of the on-screen buttons are dropped at the hand-over too, although the finger is
    // still down; a held flag would set the new character walking.
    EXPECT_FALSE(controller()->walkLeft || controller()->walkRight);
    release();
    g_.run(1);
    EXPECT_EQ(player(1)->direction, 0) << "the release of the old press stops nothing, starts nothing";
    // Pressed anew in the very next frame, it steers the new character.
    press();
    // Grounded again so the new jump can take place; for the walking cases it makes no difference
    // to what is checked.
    player(1)->isGrounded = true;
    g_.run(2);
    if (c.direction) {
      EXPECT_EQ(player(1)->direction, c.direction);
      EXPECT_EQ(walking(1), -1);
    } else {
      EXPECT_FALSE(player(1)->isGrounded) << "the new press jumps";
    }
    // Nothing may stay pressed into the next case, which starts by pressing its own key or button.
    release();
    g_.run(1);
  }
}

TEST_F(ControlTest, UpdateLevelRebuildsTheListFromTheTaggedObjects) {
  build(3, 2);
  // Three objects carry the "Player" tag but the level says two, so the rebuilt list must take its
  // length from the level and leave P2 out. The choice was 2, which would lie past the end of that
  // list, so it has to return to 0.
  level()->numberOfPlayers = 2;
  g_.run(1);
  controller()->updateLevel();
  EXPECT_EQ(controller()->gameController.get(), level());
  EXPECT_EQ(controller()->numberOfPlayers, 2);
  ASSERT_EQ(controller()->player.size(), 2u);
  EXPECT_EQ(controller()->player[0].get(), player(0));
  EXPECT_EQ(controller()->player[1].get(), player(1));
  EXPECT_EQ(controller()->choosenPlayer, 0);
}

// --- keys ---

TEST_F(ControlTest, WalkKeysTurnTheCharacterAndKeepItWalkingAfterRelease) {
  // Each case starts with the character looking the wrong way, so the scale expected afterwards
  // proves that the key turned it.
  struct Case {
    char key;
    float facedBefore;
    int direction;
    float faced;
  } cases[] = {{'a', 1, -1, -1}, {'d', -1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("key ") + c.key);
    build(2, 1);
    g_.run(1);
    g_.obj("P1")->setLocalScale({c.facedBefore, 1, 1});
    keys().keyDown(c.key);
    for (int f = 0; f < 3; ++f) {
      g_.run(1);
      EXPECT_EQ(player(1)->direction, c.direction);
      EXPECT_EQ(walking(1), -1);
      EXPECT_EQ(g_.obj("P1")->localScale(), (Vec3{c.faced, 1, 1}));
    }
    EXPECT_EQ(player(0)->direction, 0) << "only the chosen character is steered";
    // Keys differ from the on-screen buttons here: letting go of a button sets the direction to 0,
    // letting go of a key leaves it as it was.
    keys().keyUp(c.key);
    g_.run(5);
    EXPECT_EQ(player(1)->direction, c.direction) << "releasing the key does not stop it";
    EXPECT_EQ(walking(1), -1);
    EXPECT_EQ(facing(1), c.faced);
  }
}

TEST_F(ControlTest, HoldingJumpKeyJumpsTheChosenCharacterEveryFrame) {
  build(2, 1);
  g_.run(1);
  player(1)->jumpSpeed = 7;
  keys().keyDown('w');
  for (int f = 0; f < 4; ++f) {
    // Lands again before each frame: the held key jumps it again at once.
    player(0)->isGrounded = true;
    player(1)->isGrounded = true;
    // The disabled scPlayer leaves the velocity as it is, so it is cleared each time; the 7 read
    // after the frame is then from this frame's jump and not from an earlier one.
    player(1)->velocity = {0, 0};
    g_.run(1);
    EXPECT_FALSE(player(1)->isGrounded) << "frame " << f;
    EXPECT_FLOAT_EQ(player(1)->velocity.y, 7) << "frame " << f;
    EXPECT_TRUE(player(0)->isGrounded) << "the other character is not steered";
  }
  keys().keyUp('w');
  // One frame takes in the release before the character is grounded again; a jump after that could
  // only come from a key still counted as held.
  g_.run(1);
  player(1)->isGrounded = true;
  g_.run(2);
  EXPECT_TRUE(player(1)->isGrounded) << "no jump once the key is up";
}

// --- the level's opening ---

TEST_F(ControlTest, LevelNumberShowsTheBuildIndex) {
  // The file is the same each time and only the index given at loading differs, so the number
  // shown comes from that index and not from the file's name.
  for (int index : {1, 5, 12}) {
    build(1, 0, index);
    g_.run(1);
    EXPECT_EQ(g_.get<UiText>("Canvas/LevelName")->text, std::to_string(index));
  }
}

TEST_F(ControlTest, GravityBecomesThirteenForEveryCharacterAfterTwoTenthsOfASecond) {
  build(3);
  // Values below and above 13 and a zero show that the gravity is replaced, whatever it was, and
  // not added to or limited.
  const float given[] = {2.0f, 30.0f, 0.0f};
  for (int i = 0; i < 3; ++i) player(i)->gravity = given[i];
  g_.run(12);  // frames 0..11: 11/60 s since the start
  for (int i = 0; i < 3; ++i) EXPECT_EQ(player(i)->gravity, given[i]) << "character " << i;
  g_.run(1);  // frame 12: 0.2 s after the start
  for (int i = 0; i < 3; ++i) EXPECT_EQ(player(i)->gravity, 13.0f) << "character " << i;
}

TEST_F(ControlTest, CoverShowsFortyOneOpacitiesThenGoes) {
  build(1);
  const UiImage* fader = g_.get<UiImage>("Canvas/Fader");
  std::vector<float> shown;
  // Opacity goes from 1 down by 0.025 a frame: 40 steps make 41 values, the last of them 1 - 40 x
  // 0.025, which is 0 but for float rounding. That is why the last one is checked against a narrow
  // range and the cover is still active while it shows.
  for (int f = 0; f < 41; ++f) {
    g_.run(1);
    ASSERT_TRUE(g_.obj("Canvas/Fader")->activeSelf()) << "frame " << f;
    // The sum of the three channels stands for all of them, as colour channels aren't negative: it
    // is 0 only when each is.
    EXPECT_EQ(fader->color.r + fader->color.g + fader->color.b, 0.0f) << "black";
    shown.push_back(fader->color.a);
  }
  EXPECT_EQ(shown.front(), 1.0f);
  for (std::size_t k = 1; k < shown.size(); ++k)
    EXPECT_NEAR(shown[k - 1] - shown[k], 0.025f, 1e-5f) << "step " << k;
  EXPECT_GE(shown.back(), 0.0f);
  EXPECT_LT(shown.back(), 0.001f) << "the last opacity is almost 0";
  g_.run(1);
  EXPECT_FALSE(g_.obj("Canvas/Fader")->activeSelf()) << "deactivated on the 42nd frame";
}

TEST_F(ControlTest, LevelNumberFadesInHoldsOneSecondAndFadesOut) {
  build(1);
  const UiText* text = g_.get<UiText>("Canvas/LevelName");
  std::vector<float> shown;
  int lastFrame = -1;
  // The limit of 400 frames only ends the loop if the name never goes away; then the size check
  // below fails.
  for (int f = 0; f < 400; ++f) {
    g_.run(1);
    // The frame that switches the name off is not recorded, so with frames 0 to 141 shown,
    // lastFrame is 142, the same as the number of values.
    if (!g_.obj("Canvas/LevelName")->activeSelf()) {
      lastFrame = f;
      break;
    }
    EXPECT_EQ(text->color.r + text->color.g + text->color.b, 0.0f) << "black";
    shown.push_back(text->color.a);
  }
  ASSERT_EQ(shown.size(), 142u) << "41 in, 60 frames held (one second), 41 out";
  EXPECT_EQ(lastFrame, 142);
  // In: 0 up to just under 0.4.
  EXPECT_EQ(shown[0], 0.0f);
  for (std::size_t k = 1; k < 41; ++k) EXPECT_NEAR(shown[k] - shown[k - 1], 0.01f, 1e-5f) << k;
  // Adding 0.01 forty times doesn't land exactly on 0.4 in float, so the top of the fade is given
  // as a range; the hold must then keep that very value.
  EXPECT_LE(shown[40], 0.4f);
  EXPECT_GT(shown[40], 0.39f);
  // Held at that last opacity until one second has passed.
  for (std::size_t k = 41; k < 101; ++k) EXPECT_EQ(shown[k], shown[40]) << k;
  // Out: from 0.4 itself down to almost 0.
  EXPECT_EQ(shown[101], 0.4f);
  for (std::size_t k = 102; k < 142; ++k) EXPECT_NEAR(shown[k - 1] - shown[k], 0.01f, 1e-5f) << k;
  EXPECT_GE(shown[141], 0.0f);
  EXPECT_LT(shown[141], 0.001f);
}

// The name lies over the open drawer: whenever the drawer opens, it fades out at once and
// quickly, never coming back.
TEST_F(ControlTest, LevelNumberMakesWayForTheOpenDrawer) {
  struct Case {
    int openAt;
    const char* when;
  };
  // The frames fall into the phases of the undisturbed run: 20 is within the first 41 (fading in),
  // 70 within the hold (41 to 100) and 110 after frame 101, where the fade-out starts.
  for (const Case c : {Case{1, "at the start"}, Case{20, "fading in"}, Case{70, "held"},
                       Case{110, "fading out"}}) {
    SCOPED_TRACE(c.when);
    build(1);
    const UiText* text = g_.get<UiText>("Canvas/LevelName");
    g_.run(c.openAt);
    ASSERT_TRUE(g_.obj("Canvas/LevelName")->activeSelf());
    // The disabled drawer controller never changes this flag itself; setting it is all that
    // opening the drawer means here.
    g_.get<scDrawerController>("ScriptHolder")->hidden = false;
    float last = text->color.a;
    int frames = 0;
    while (g_.obj("Canvas/LevelName")->activeSelf() && frames < 20) {
      g_.run(1);
      ++frames;
      // The tiny margin lets the opacity stay equal for a frame, as when it is already 0, but not
      // rise, so a fade-in that carried on would fail.
      EXPECT_LT(text->color.a, last + 1e-6f) << "frame " << frames << " after the drawer opened";
      last = text->color.a;
    }
    // Nine frames are 0.15 s, against 41 for the usual fade-out.
    EXPECT_LE(frames, 9) << "gone within a few frames of the drawer opening";
    EXPECT_FALSE(g_.obj("Canvas/LevelName")->activeSelf());
  }
}

// --- on-screen buttons ---

TEST_F(ControlTest, WalkButtonsThroughTheirSceneBindings) {
  // Goes the whole way from a finger on the screen: the UiButton's onPress and onRelease bindings
  // call buttonBehavior, which sets the controller's walk flag and so the chosen character's
  // direction. Most other button tests call buttonBehavior directly and would miss a broken
  // binding.
  build(2);
  g_.run(1);
  keys().touchDown(1, kOnLeft);
  g_.run(1);
  EXPECT_TRUE(controller()->walkLeft);
  EXPECT_EQ(player(0)->direction, -1);
  EXPECT_EQ(walking(0), -1);
  EXPECT_EQ(facing(0), -1);
  keys().touchUp(1, kOnLeft);
  g_.run(1);
  EXPECT_FALSE(controller()->walkLeft);
  EXPECT_EQ(player(0)->direction, 0);
  EXPECT_EQ(walking(0), 0);
  EXPECT_EQ(facing(0), -1) << "a release does not turn the character";

  // A different finger id this time: the button works for whichever finger touches it.
  keys().touchDown(2, kOnRight);
  g_.run(1);
  EXPECT_TRUE(controller()->walkRight);
  EXPECT_EQ(player(0)->direction, 1);
  EXPECT_EQ(facing(0), 1);
  keys().touchUp(2, kOnRight);
  g_.run(1);
  EXPECT_FALSE(controller()->walkRight);
  EXPECT_EQ(player(0)->direction, 0);
}

TEST_F(ControlTest, BothWalkButtonsHeldRightWinsAndReleasesFollowTheHeldOne) {
  struct Case {
    const char* release;
    // The release to call, as a pointer to a member, so one loop body can serve both orders.
    void (buttonBehavior::*unpress)();
    int directionNextFrame;
  } cases[] = {
      {"left", &buttonBehavior::unpressedLeft, 1},
      // Walks left from the held button but keeps facing right: only pressedLeft turns it.
      {"right", &buttonBehavior::unpressedRight, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("release ") + c.release);
    build(2);
    g_.run(1);
    // Both flags are set before a frame runs, so the frame has to choose between them, and right
    // is taken every time.
    buttons()->pressedLeft();
    buttons()->pressedRight();
    for (int f = 0; f < 3; ++f) {
      g_.run(1);
      EXPECT_EQ(player(0)->direction, 1) << "frame " << f;
      EXPECT_EQ(facing(0), 1);
    }
    (buttons()->*c.unpress)();
    // The release call itself sets the direction to 0, even with the other button still down; the
    // next frame sees the remaining flag and sets the walk going again.
    EXPECT_EQ(player(0)->direction, 0) << "the release stops it until the next frame";
    EXPECT_EQ(walking(0), 0);
    g_.run(1);
    EXPECT_EQ(player(0)->direction, c.directionNextFrame);
    EXPECT_EQ(walking(0), -1);
    EXPECT_EQ(facing(0), 1);
  }
}

TEST_F(ControlTest, HeldWalkButtonMovesToTheNewlyChosenCharacter) {
  struct Case {
    const char* button;
    void (buttonBehavior::*press)();
    float newFacedBefore;
    int direction;
    float newFaced;  // only the held right button turns the new character (to the right)
  } cases[] = {
      {"left", &buttonBehavior::pressedLeft, 1, -1, 1},
      {"right", &buttonBehavior::pressedRight, -1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("holding ") + c.button);
    build(2);
    g_.run(1);
    // The new character starts out looking against the right button, or already to the right for
    // the left one. With left held it walks left but still looks right, because only the press
    // turns it that way; the held right button turns it in the frame.
    g_.obj("P1")->setLocalScale({c.newFacedBefore, 1, 1});
    (buttons()->*c.press)();
    g_.run(1);
    tapKey('s');
    EXPECT_EQ(player(0)->direction, 0) << "the switch stops the one left behind";
    EXPECT_EQ(player(1)->direction, 0) << "the switch comes after this frame's walk";
    // The button's flag outlasts the switch, so the next frame applies it to the new character. A
    // hand-over after a star catch is different: that one drops the held walk.
    g_.run(1);
    EXPECT_EQ(player(1)->direction, c.direction);
    EXPECT_EQ(walking(1), -1);
    EXPECT_EQ(facing(1), c.newFaced);
    EXPECT_EQ(player(0)->direction, 0);
  }
}

TEST_F(ControlTest, JumpButtonJumpsTheChosenCharacter) {
  build(2, 1);
  g_.run(1);
  player(1)->jumpSpeed = 5;
  player(1)->isGrounded = true;
  player(0)->isGrounded = true;
  // The jump happens within the call, so the checks follow without running a frame; only the
  // chosen character leaves the ground.
  buttons()->pressedJump();
  EXPECT_FALSE(player(1)->isGrounded);
  EXPECT_FLOAT_EQ(player(1)->velocity.y, 5);
  EXPECT_TRUE(player(0)->isGrounded);
}

// --- footsteps ---

TEST_F(ControlTest, FootstepsAlternateWithAPauseAndWaitForTheGround) {
  build(1);
  player(0)->isGrounded = true;
  player(0)->direction = 1;
  AudioSource* audio = g_.get<AudioSource>("Steps");
  // Frames of each footstep and the clip it played.
  std::vector<int> frames;
  std::vector<std::string> clips;
  // Runs frame by frame and notes a footstep whenever the counter `i` has moved. `from` only
  // numbers the frames, so calls one after another continue the same count; it doesn't move the
  // game anywhere.
  auto runWatching = [&](int from, int count) {
    for (int f = from; f < from + count; ++f) {
      const int before = steps()->i;
      g_.run(1);
      if (steps()->i != before) {
        EXPECT_EQ(steps()->i, before + 1) << "one footstep at a time, frame " << f;
        frames.push_back(f);
        clips.push_back(audio->clip()->path());
        EXPECT_TRUE(audio->isPlaying());
        EXPECT_GE(audio->pitch(), 0.9f);
        EXPECT_LE(audio->pitch(), 1.1f);
      }
    }
  };
  runWatching(0, 50);
  // 0.35 s is 21 frame times: the pause ends in the routines of frame n + 21, the next step
  // comes in the frame step after that.
  EXPECT_EQ(frames, (std::vector<int>{0, 22, 44}));
  EXPECT_EQ(clips, (std::vector<std::string>{"sounds/step0.wav", "sounds/step1.wav",
                                             "sounds/step0.wav"}));
  // The third footstep fell on frame 44 and the run stopped after frame 49, well inside the pause,
  // so `step` isn't set again yet.
  EXPECT_FALSE(steps()->step) << "pausing after the third";

  // In the air the footsteps hold back past the pause.
  player(0)->isGrounded = false;
  // Frames 50 to 89 are in the air. The pause runs out on the way, which sets `step`, but no
  // footstep follows until the ground is back.
  runWatching(50, 40);
  EXPECT_EQ(frames.size(), 3u);
  EXPECT_TRUE(steps()->step);
  player(0)->isGrounded = true;
  runWatching(90, 1);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames.back(), 90) << "the first frame back on the ground";
  // Three footsteps came before the jump (step0, step1, step0), so the fourth is step1; a counter
  // reset in the air would give step0.
  EXPECT_EQ(clips.back(), "sounds/step1.wav") << "the alternation goes on across the jump";
}

TEST_F(ControlTest, NoFootstepsStandingOrInTheAir) {
  struct Case {
    const char* what;
    bool grounded;
    int direction;
    // Walking gives steps on frames 0, 22 and 44; the next would be frame 66, after the 60 that
    // are run.
    int footsteps;  // in one second
  } cases[] = {
      {"walking left on the ground", true, -1, 3},
      {"standing on the ground", true, 0, 0},
      {"walking in the air", false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build(2, 1);
    player(1)->isGrounded = c.grounded;
    player(1)->direction = c.direction;
    player(0)->isGrounded = true;  // the other character walks, but it is not chosen
    player(0)->direction = 1;
    g_.run(60);
    EXPECT_EQ(steps()->i, c.footsteps);
  }
}

TEST_F(ControlTest, SoundOffRemovesTheFootstepsButNotTheButtons) {
  // Written before the level is built, so the setting is in place when the level's behaviours
  // start.
  g_.engine().settings().setInt("Sound", 0);
  build(1);
  player(0)->isGrounded = true;
  g_.run(1);
  EXPECT_FALSE(g_.obj("Steps")->activeSelf());
  buttons()->pressedRight();
  // Grounded and walking for 60 frames, the character would make about three footsteps with the
  // sound on; here the counter stays at 0 and no clip is ever given to the audio source.
  g_.run(60);
  EXPECT_EQ(player(0)->direction, 1);
  EXPECT_EQ(steps()->i, 0);
  EXPECT_FALSE(g_.get<AudioSource>("Steps")->clip());
}

}  // namespace
}  // namespace hs::test
