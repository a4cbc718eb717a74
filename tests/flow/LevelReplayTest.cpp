// The first levels as they ship, played to the end through the game's own command line (touch,
// mouse and wheel, keys, on-screen buttons); the two-colour level's captured map, its routes
// and the colour rule in its real terrain.
// These run on the built assets (build/assets), the same files the game reads.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "characters/scPlayer.h"
#include "common/ColorMath.h"
#include "level/scGameController.h"
#include "platform/render/Camera.h"
#include "platform/Engine.h"
#include "platform/render/Image.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/TestScene.h"

namespace hs::test {
namespace {

const std::string kReplays = std::string(HUESTICK_TEST_FIXTURES) + "/../replays/";

nlohmann::json readJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

const nlohmann::json* dumpedObject(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

// Runs the game headless on the built assets and returns its state dump.
nlohmann::json runGame(const TempDir& dir, int scene, const std::string& replay, int frames) {
  const std::string dump = (dir.path() / "dump.json").string();
  EXPECT_EQ(runApp({"--headless", "--scene", std::to_string(scene), "--frames", std::to_string(frames),
                    "--replay", replay, "--data-dir", (dir.path() / "data").string(), "--assets",
                    HUESTICK_BUILD_ASSETS, "--dump-state", dump},
                   ""),
            0);
  return readJson(dump);
}

// Levels 1 and 2 played through by touch alone, as on a phone: the drawer button, one finger
// lifting a plank out of the drawer, a second finger turning it (level 2), the walk button.
// Each finished level is stored, and the vignette of level 1 leads straight into level 2.
TEST(LevelReplay, LevelsOneAndTwoByTouchAlone) {
  TempDir dir;
  nlohmann::json dump = runGame(dir, 1, kReplays + "levels01_02_touch.txt", 1700);
  ASSERT_TRUE(dump.is_object()) << "no state dump";
  EXPECT_EQ(dump["settings"].value("lvl0", 0), 1) << "level 1 was not completed";
  EXPECT_EQ(dump["settings"].value("lvl1", 0), 1) << "level 2 was not completed";
  EXPECT_EQ(dump["settings"].value("currentLevel", 0), 3);
  EXPECT_EQ(dump["buildIndex"], 3);
}

// The desktop way: the mouse drags, its wheel turns the plank three notches into a ramp.
TEST(LevelReplay, LevelTwoByMouseAndWheel) {
  TempDir dir;
  nlohmann::json dump = runGame(dir, 2, kReplays + "level02_mouse.txt", 1100);
  ASSERT_TRUE(dump.is_object()) << "no state dump";
  EXPECT_EQ(dump["settings"].value("lvl1", 0), 1) << "the level was not completed";
  EXPECT_EQ(dump["settings"].value("currentLevel", 0), 3);
}

// Level 2 cannot be finished with the plank left flat: a step is too low to reach the ledge.
TEST(LevelReplay, LevelTwoNeedsTheTurn) {
  TempDir dir;
  std::string flat;
  for (const char* line : {"90 touch down 0 world 0 -3.92", "92 touch up 0 world 0 -3.92",
                           "130 touch down 0 world 0 -2.9", "138 touch move 0 world 0 0.5",
                           "146 touch move 0 world 1.5 -0.9", "150 touch up 0 world 1.5 -0.9",
                           "240 touch down 1 254 102", "700 touch up 1 254 102",
                           "701 touch down 1 1178 102", "703 touch up 1 1178 102"})
    flat += std::string(line) + "\n";
  dir.write("flat.txt", flat);
  nlohmann::json dump = runGame(dir, 2, (dir.path() / "flat.txt").string(), 900);
  ASSERT_TRUE(dump.is_object());
  const nlohmann::json* plank = dumpedObject(dump, "levelHolder/plank");
  ASSERT_NE(plank, nullptr) << "the flat plank was not placed";
  EXPECT_EQ(dump["settings"].value("lvl1", 0), 0);
  EXPECT_EQ(dump["buildIndex"], 2);
}

// The undo button takes the placed plank straight back into the drawer, ready to be taken
// again, and is unavailable once nothing is left to undo.
TEST(LevelReplay, UndoButtonPutsThePlankBack) {
  TempDir dir;
  std::string replay;
  std::ifstream in(kReplays + "levels01_02_touch.txt");
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#' && std::stoi(line) <= 156) replay += line + "\n";
  // Undo's centre on a 1280 x 720 screen, once the placement has finished (about frame 190).
  replay += "220 touch down 2 182 646\n222 touch up 2 182 646\n";
  dir.write("undo.txt", replay);
  struct Case {
    int frames;
    const char* plankPath;
    const char* tag;
    bool undoAvailable;
  } cases[] = {
      {215, "levelHolder/plank", "Untagged", true},
      {240, "drawer/plank", "sticker", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.frames);
    nlohmann::json dump = runGame(dir, 1, (dir.path() / "undo.txt").string(), k.frames);
    ASSERT_TRUE(dump.is_object());
    const nlohmann::json* plank = dumpedObject(dump, k.plankPath);
    ASSERT_NE(plank, nullptr);
    EXPECT_EQ((*plank)["tag"], k.tag);
    const nlohmann::json* undo = dumpedObject(dump, "Canvas/undo");
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ((*undo)["components"]["UiButton"]["interactable"], k.undoAvailable);
  }
}

// Both ways a newcomer plays level 3: the keys (blue first, switched to with "s"), and one
// thumb on the walk buttons (red first); the plank is laid by touch in both. Both stars caught
// completes it; the vignette then moves on to level 4.
TEST(LevelReplay, LevelThreeByKeysAndByButtons) {
  for (const char* replay : {"level03_keys.txt", "level03_touch.txt"}) {
    SCOPED_TRACE(replay);
    TempDir dir;
    nlohmann::json dump = runGame(dir, 3, kReplays + replay, 800);
    ASSERT_TRUE(dump.is_object()) << "no state dump";
    EXPECT_EQ(dump["settings"].value("lastPlayedLevel", -1), 4);
    EXPECT_EQ(dump["settings"].value("lvl2", 0), 1) << "the level was not completed";
    EXPECT_EQ(dump["settings"].value("currentLevel", 0), 4);
    EXPECT_EQ(dump["buildIndex"], 4) << "the finished level did not move on";
  }
}

// Level 7's lesson: blue stands where the bridge goes. Played without walking blue away first,
// the same drop is refused (the bridge lies on the level unplaced) and red cannot cross.
TEST(LevelReplay, LevelSevenRefusesTheBridgeOnBlue) {
  TempDir dir;
  std::string replay;
  std::ifstream in(kReplays + "level07.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const int frame = std::stoi(line);
    if (frame >= 60 && frame <= 66) continue;  // blue's walk to its star
    if (line.find("isPlaced") != std::string::npos) break;
    replay += line + "\n";
  }
  replay += "100 key down d\n101 key up d\n";
  dir.write("blue_stays.txt", replay);
  nlohmann::json dump = runGame(dir, 7, (dir.path() / "blue_stays.txt").string(), 260);
  ASSERT_TRUE(dump.is_object());
  const nlohmann::json* bridge = dumpedObject(dump, "levelHolder/bridge");
  ASSERT_NE(bridge, nullptr) << "the bridge was not let go over the gap";
  EXPECT_EQ((*bridge)["behaviours"]["StickerScript"]["isPlaced"], false) << "a drop on blue was accepted";
  EXPECT_EQ(dump["settings"].value("lvl6", 0), 0);
}

// The level's corner buttons: restart reloads the level (red, walked away, is back at its
// start), the house goes back to the menu. Both fade for five frames before the load.
TEST(LevelReplay, CornerButtonsRestartAndLeave) {
  struct Case {
    const char* button;
    int x, y;  // the button's centre on a 1280 x 720 screen
    int buildIndex;
  } cases[] = {
      {"restart", 74, 646, 3},
      {"menu", 1206, 646, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.button);
    TempDir dir;
    // Red walks off for a while first (letting go of "d" does not stop it).
    const std::string at = std::to_string(k.x) + " " + std::to_string(k.y);
    dir.write("tap.txt", "1 key down d\n30 key up d\n40 touch down 0 " + at + "\n42 touch up 0 " + at + "\n");
    nlohmann::json dump = runGame(dir, 3, (dir.path() / "tap.txt").string(), 60);
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump["buildIndex"], k.buildIndex);
    if (k.buildIndex == 3) {
      const nlohmann::json* red = dumpedObject(dump, "player_0");
      ASSERT_NE(red, nullptr);
      EXPECT_NEAR((*red)["position"][0].get<float>(), -7.0f, 0.01f) << "not reloaded";
    }
  }
}

// The real level in this process, to look at its map and move its characters directly.
class Level03 : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  // A fresh engine with the level just loaded (also between the cases of one test).
  void start() {
    engine_.reset();
    engine_ = std::make_unique<Engine>(shippedGameConfig(dir_));
    engine_->log().setSink([](Log::Level, const std::string&) {});
    std::string err;
    ASSERT_TRUE(engine_->init(&err)) << err;
    ASSERT_TRUE(engine_->loadSceneNow(3, &err)) << err;
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine_->runFrame();
  }
  GameObject* obj(const std::string& path) const { return engine_->scene().findByPath(path); }
  scPlayer& player(const std::string& name) const { return *obj(name)->getComponent<scPlayer>(); }
  const Image& map() const {
    return *obj("ScriptHolder")->getComponent<scGameController>()->mapTexture.get();
  }
  Vec2 mapPixelOf(Vec2 world) const {
    Vec3 s = obj("PlayerCamera")->getComponent<Camera>()->worldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }

  TempDir dir_;
  std::unique_ptr<Engine> engine_;
};

// Every terrain piece reaches the map in exactly its colour (tint of white, alpha included),
// the two colours differ clearly, and the map's empty space matches neither.
TEST_F(Level03, MapHoldsEachPieceInItsCharactersExactColour) {
  run(2);
  const Color red = player("player_0").playerColor, blue = player("player_1").playerColor;
  EXPECT_FALSE(colorsEqual(red, blue));
  GameObject* holder = obj("levelHolder");
  ASSERT_NE(holder, nullptr);
  ASSERT_GT(holder->childCount(), 0u);
  int reds = 0, blues = 0;
  for (GameObject* piece : holder->children()) {
    SCOPED_TRACE(piece->name());
    // Every child draws (the vignette masks them all); the sky and hills are not terrain.
    auto* sprite = piece->getComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    if (sprite->sortingLayer() == "Background") continue;
    EXPECT_EQ(sprite->sortingLayer(), "Terrain");
    const Color c = sprite->color();
    ASSERT_TRUE(colorsEqual(c, red) || colorsEqual(c, blue)) << "terrain in no character's colour";
    (colorsEqual(c, red) ? reds : blues)++;
    // Each piece's shape covers the centre of its box (blocks, slopes on their base, steps).
    Vec2 corners[4];
    ASSERT_TRUE(sprite->worldCorners(corners));
    Vec2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    Vec2 px = mapPixelOf(centre);
    if (px.x < 0 || px.x >= map().width()) continue;  // beyond the screen edge
    EXPECT_TRUE(colorsEqual(map().getPixel(int(px.x), int(px.y)), c));
  }
  EXPECT_GT(reds, 0);
  EXPECT_GT(blues, 0);
  Vec2 sky = mapPixelOf({0, 4});
  Color empty = map().getPixel(int(sky.x), int(sky.y));
  EXPECT_FALSE(colorsEqual(empty, red));
  EXPECT_FALSE(colorsEqual(empty, blue));
  EXPECT_EQ(empty.a, 0.0f);
}

// Each route walked without the plank. Red walks right through blue's pillar (air to it) to
// its star without leaving the ground (a seam in the map would drop it through the floor or
// make it stumble); blue goes left down its slope into the pit and stops at the pit's far
// wall, short of its star, and walking back right does not take it out of the pit.
TEST_F(Level03, EachRouteWithoutThePlank) {
  const float halfWidth = 0.35f, halfHeight = 0.4f;
  struct Leg {
    int direction;
    int frames;
    bool caught;
    float x, y;  // where it ends (x not checked when NAN; y an upper bound when below is set)
    int maxAir;  // frames it may spend off the ground
    bool below = false;
  };
  struct Case {
    const char* who;
    std::vector<Leg> legs;
  } cases[] = {
      {"player_0", {{+1, 260, true, NAN, -2.4f + halfHeight, 0}}},
      {"player_1", {{-1, 260, false, -2.3f + halfWidth, -1.0f + halfHeight, 60},
                    {+1, 150, false, NAN, 1.6f, 60, true}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.who);
    start();
    run(20);  // the start hover is over and both stand on their ground
    scPlayer& p = player(k.who);
    ASSERT_TRUE(p.isGrounded);
    for (const Leg& leg : k.legs) {
      SCOPED_TRACE(leg.direction);
      int air = 0;
      for (int f = 0; f < leg.frames && !p.caughtStar; ++f) {
        p.direction = leg.direction;
        run(1);
        air += p.isGrounded ? 0 : 1;
        ASSERT_GT(p.position.y, -4.0f) << "fell through its own terrain at x " << p.position.x;
      }
      EXPECT_LE(air, leg.maxAir) << "left the ground on the way";
      EXPECT_EQ(p.caughtStar, leg.caught);
      if (!std::isnan(leg.x)) EXPECT_NEAR(p.position.x, leg.x, 0.06f);
      if (leg.below)
        EXPECT_LT(p.position.y, leg.y) << "climbed out of the pit";
      else
        EXPECT_NEAR(p.position.y, leg.y, 0.06f);
    }
  }
}

// The colour rule in the shipped terrain: red dropped above blue's lane falls through it onto
// its own ground; blue dropped under its own lane falls through red's ground, out of the picture.
TEST_F(Level03, CharacterFallsThroughTheOtherColoursTerrain) {
  struct Case {
    const char* who;
    Vec2 from;
    bool lands;
    float landY;  // where its box centre comes to rest when it lands
  } cases[] = {
      {"player_0", {-6.5f, 2.2f}, true, -2.4f + 0.4f},
      {"player_1", {6.5f, -1.0f}, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.who);
    start();
    run(20);
    scPlayer& p = player(k.who);
    p.position = k.from;
    p.velocity = {0, 0};
    run(60);
    if (k.lands) {
      EXPECT_TRUE(p.isGrounded);
      EXPECT_NEAR(p.position.y, k.landY, 0.04f);
      EXPECT_NEAR(p.position.x, k.from.x, 1e-4f);
    } else {
      EXPECT_FALSE(p.isGrounded);
      EXPECT_LT(p.position.y, -5.5f) << "stopped on terrain of another colour";
    }
  }
}

}  // namespace
}  // namespace hs::test
