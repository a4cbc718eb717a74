// The desktop keys in the shipped level 3 (two characters): the arrows walk while held and
// stop on release, while a and d keep walking; Space and Up jump, Tab switches, R restarts,
// Escape leaves; a key held through a scene load does not steer the new scene. The undo keys
// are played as a replay through the game's command line.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/App.h"
#include "characters/scPlayer.h"
#include "characters/scPlayerController.h"
#include "flow/ShippedLevel.h"
#include "platform/input/InputCollector.h"
#include "platform/input/InputSystem.h"

namespace hs::test {
namespace {

const std::string kReplays = std::string(HUESTICK_TEST_FIXTURES) + "/../replays/";

class Keys {
 public:
  Keys() : level_(3) { level_.run(30); }  // both characters have settled on their ground
  ShippedLevel& level() { return level_; }
  void down(char k) { level_.engine().inputSystem().collector().keyDown(k); }
  void up(char k) { level_.engine().inputSystem().collector().keyUp(k); }
  void run(int frames) { level_.run(frames); }
  scPlayerController& control() { return *level_.get<scPlayerController>("ScriptHolder"); }
  scPlayer& red() { return *level_.get<scPlayer>("player_0"); }

 private:
  ShippedLevel level_;
};

TEST(DesktopKeys, ArrowsWalkWhileHeldAndTheLetterKeysKeepWalking) {
  struct Case {
    char key;
    int direction;
    bool stopsOnRelease;
  } cases[] = {
      {key::Right, +1, true},
      {key::Left, -1, true},
      {'d', +1, false},
      {'a', -1, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(keyName(k.key));
    Keys keys;
    scPlayer& red = keys.red();
    const float x0 = red.position.x;
    keys.down(k.key);
    keys.run(20);
    EXPECT_EQ(red.direction, k.direction);
    EXPECT_EQ(red.gameObject().localScale().x, static_cast<float>(k.direction)) << "faces its way";
    EXPECT_NE(red.position.x, x0) << "did not walk";
    keys.up(k.key);
    keys.run(1);
    const float x1 = red.position.x;
    keys.run(10);
    if (k.stopsOnRelease) {
      EXPECT_EQ(red.direction, 0);
      EXPECT_EQ(red.position.x, x1) << "still walking after the release";
    } else {
      EXPECT_EQ(red.direction, k.direction);
    }
  }
}

// Letting go of one arrow while the other is still held keeps the walk going that way.
TEST(DesktopKeys, ReleasingOneArrowWhileTheOtherIsHeldKeepsWalking) {
  Keys keys;
  keys.down(key::Right);
  keys.down(key::Left);
  keys.run(2);
  keys.up(key::Right);
  keys.run(2);
  EXPECT_EQ(keys.red().direction, -1);
}

TEST(DesktopKeys, SpaceAndUpJump) {
  for (char k : {key::Space, key::Up}) {
    SCOPED_TRACE(keyName(k));
    Keys keys;
    scPlayer& red = keys.red();
    ASSERT_TRUE(red.isGrounded);
    const float y0 = red.position.y;
    keys.down(k);
    keys.run(6);
    EXPECT_FALSE(red.isGrounded);
    EXPECT_GT(red.position.y, y0 + 0.1f);
  }
}

TEST(DesktopKeys, TabSwitchesToTheNextCharacter) {
  Keys keys;
  ASSERT_EQ(keys.control().choosenPlayer, 0);
  keys.down(key::Tab);
  keys.run(1);
  EXPECT_EQ(keys.control().choosenPlayer, 1);
  keys.up(key::Tab);
  keys.run(1);
  EXPECT_EQ(keys.control().choosenPlayer, 1) << "one switch a press";
}

// R reloads the level (red, walked off, is back where it started), Escape goes to the menu:
// the first press opens the pause panel, the second leaves.
TEST(DesktopKeys, RRestartsAndEscapeLeavesToTheMenu) {
  struct Case {
    char key;
    int buildIndex;
  } cases[] = {{'r', 3}, {key::Escape, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(keyName(k.key));
    Keys keys;
    const float x0 = keys.red().position.x;
    keys.down('d');
    keys.run(20);
    keys.up('d');
    for (int press = 0; press < (k.key == key::Escape ? 2 : 1); ++press) {
      keys.down(k.key);
      keys.run(1);
      keys.up(k.key);
      keys.run(1);
    }
    keys.run(14);  // the fade, then the load
    ASSERT_EQ(keys.level().engine().activeBuildIndex(), k.buildIndex);
    if (k.buildIndex == 3) {
      keys.run(30);
      EXPECT_NEAR(keys.red().position.x, x0, 1e-4f);
    }
  }
}

// An arrow still held when the level reloads does not walk the new level's character; a new
// press does.
TEST(DesktopKeys, AKeyHeldThroughALoadDoesNotSteerTheNewScene) {
  Keys keys;
  keys.down(key::Right);
  keys.run(5);
  keys.down('r');
  keys.run(1);
  keys.up('r');
  keys.run(15);
  ASSERT_EQ(keys.level().engine().activeBuildIndex(), 3);
  keys.run(30);
  const float x0 = keys.red().position.x;
  keys.run(20);
  EXPECT_EQ(keys.red().direction, 0);
  EXPECT_EQ(keys.red().position.x, x0);
  keys.up(key::Right);  // its release is nothing
  keys.run(1);
  keys.down(key::Right);
  keys.run(10);
  EXPECT_EQ(keys.red().direction, +1);
  EXPECT_GT(keys.red().position.x, x0);
}

// Red walks to its star with the right arrow held; the choice passes to blue, which stays put
// (it would walk into its pit) until the arrow is let go and pressed again.
TEST(DesktopKeys, AnArrowHeldThroughAStarCatchDoesNotWalkTheNextCharacter) {
  Keys keys;
  scPlayer& blue = *keys.level().get<scPlayer>("player_1");
  keys.down(key::Right);
  for (int f = 0; f < 900 && !keys.red().caughtStar; ++f) keys.run(1);
  ASSERT_TRUE(keys.red().caughtStar) << "red never reached its star";
  keys.run(1);
  ASSERT_EQ(keys.control().choosenPlayer, 1);
  const float x0 = blue.position.x;
  keys.run(30);
  EXPECT_EQ(blue.direction, 0);
  EXPECT_EQ(blue.position.x, x0) << "blue walked off unasked";
  keys.up(key::Right);
  keys.run(1);
  keys.down(key::Right);
  keys.run(10);
  EXPECT_EQ(blue.direction, +1) << "a new press walks blue";
  EXPECT_GT(blue.position.x, x0);
}

// Z and Backspace take level 1's placed plank back into the drawer, as the undo button does.
TEST(DesktopKeys, ZAndBackspaceUndoThePlacement) {
  for (const char* k : {"z", "backspace"}) {
    SCOPED_TRACE(k);
    TempDir dir;
    std::string replay;
    std::ifstream in(kReplays + "levels01_02_touch.txt");
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#' && std::stoi(line) <= 156) replay += line + "\n";
    replay += std::string("220 key down ") + k + "\n222 key up " + k + "\n";
    dir.write("undo.txt", replay);
    const std::string dump = (dir.path() / "dump.json").string();
    ASSERT_EQ(runApp({"--headless", "--scene", "1", "--frames", "240", "--replay",
                      (dir.path() / "undo.txt").string(), "--data-dir",
                      (dir.path() / "data").string(), "--assets", HUESTICK_BUILD_ASSETS,
                      "--dump-state", dump},
                     ""),
              0);
    std::ifstream d(dump);
    const nlohmann::json state = nlohmann::json::parse(d, nullptr, false);
    ASSERT_TRUE(state.is_object());
    bool home = false, placed = false;
    for (const auto& o : state["objects"]) {
      home = home || o["path"] == "drawer/plank";
      placed = placed || o["path"] == "levelHolder/plank";
    }
    EXPECT_TRUE(home) << "the plank is not back in the drawer";
    EXPECT_FALSE(placed);
  }
}

}  // namespace
}  // namespace hs::test
