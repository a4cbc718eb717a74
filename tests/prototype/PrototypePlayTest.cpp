// The prototype scene as it ships, played through the game's own command line: each prototype
// level finished from its replay (mouse, wheel and keys), each one out of reach without its
// sticker work, the --level choice, and the captured map of each level's picture.
// These run on the built assets (build/assets), the same files the game reads.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "common/ColorMath.h"
#include "platform/scene/BuildList.h"
#include "platform/render/Camera.h"
#include "platform/Engine.h"
#include "platform/render/Image.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/TestScene.h"
#include "prototype/GameController.h"
#include "prototype/PlayerController.h"

namespace hs::test {
namespace {

const std::string kReplays = std::string(HUESTICK_TEST_FIXTURES) + "/../replays/";

std::string replayFile(int level) { return kReplays + "proto_level" + std::to_string(level) + ".txt"; }

// The replay's lines that `keep` accepts (comments dropped).
template <class Keep>
std::string filtered(int level, Keep keep) {
  std::ifstream in(replayFile(level));
  std::string out;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#' && keep(line)) out += line + "\n";
  return out;
}

struct GameRun {
  int status = -1;
  nlohmann::json dump;
};

// Runs the game headless on the built assets with `args` added; the state dump at exit.
GameRun runGame(const TempDir& dir, std::vector<std::string> args) {
  const std::string dump = (dir.path() / "dump.json").string();
  std::vector<std::string> all = {"--headless", "--data-dir", (dir.path() / "data").string(), "--assets",
                                  HUESTICK_BUILD_ASSETS, "--dump-state", dump};
  all.insert(all.end(), args.begin(), args.end());
  GameRun r;
  r.status = runApp(all, "");
  std::ifstream in(dump);
  if (in) r.dump = nlohmann::json::parse(in, nullptr, false);
  return r;
}

const nlohmann::json* dumped(const nlohmann::json& dump, const std::string& path) {
  if (!dump.is_object()) return nullptr;
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

int builtCharacters(const nlohmann::json& dump) {
  const nlohmann::json* holder = dumped(dump, "gameobjectsHolder/playerHolder");
  if (!holder) return -1;
  int n = 0;
  for (const auto& o : dump["objects"])
    if (o["path"].get<std::string>().rfind("gameobjectsHolder/playerHolder/player_", 0) == 0) ++n;
  return n;
}

struct Outcome {
  bool finished = false;
  int caught = 0, stars = -1;
};

Outcome outcome(const nlohmann::json& dump) {
  Outcome o;
  const nlohmann::json* holder = dumped(dump, "ScriptHolder");
  if (!holder) return o;
  const auto& gc = (*holder)["behaviours"]["GameController"];
  o.finished = gc["levelFinished"].get<bool>();
  o.caught = gc["starsCaught"].get<int>();
  o.stars = gc["numberOfStars"].get<int>();
  return o;
}

// Each level's replay plays it to the end: every star caught, the level finished. The same
// walks without the sticker work (or, on level 2, with the plank left flat) stay short of it.
TEST(PrototypePlay, EachLevelIsFinishedByItsReplayAndOnlyWithItsStickers) {
  auto keysOnly = [](const std::string& line) { return line.find(" key ") != std::string::npos; };
  auto noTurn = [](const std::string& line) { return line.find(" scroll ") == std::string::npos; };
  auto all = [](const std::string&) { return true; };
  struct Case {
    const char* what;
    int level;
    int frames;
    std::function<bool(const std::string&)> keep;
    bool finishes;
    int stars;
  } cases[] = {
      {"level 1", 1, 400, all, true, 1},
      {"level 1 without the bridge", 1, 400, keysOnly, false, 1},
      {"level 2", 2, 450, all, true, 1},
      {"level 2 with the plank left flat", 2, 450, noTurn, false, 1},
      {"level 2 without the ramp", 2, 450, keysOnly, false, 1},
      {"level 3", 3, 850, all, true, 2},
      {"level 3 without the bridges", 3, 850, keysOnly, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("replay.txt", filtered(c.level, c.keep));
    GameRun r = runGame(dir, {"--level", std::to_string(c.level), "--frames", std::to_string(c.frames), "--replay",
                          (dir.path() / "replay.txt").string()});
    ASSERT_EQ(r.status, 0);
    ASSERT_TRUE(r.dump.is_object()) << "no state dump";
    Outcome o = outcome(r.dump);
    EXPECT_EQ(o.stars, c.stars);
    EXPECT_EQ(o.finished, c.finishes);
    EXPECT_EQ(o.caught == o.stars, c.finishes) << o.caught << " of " << o.stars << " stars";
  }
}

// The level comes from the scene's PlayerController unless --level names one; --level alone
// starts the prototype scene. A level the database lacks is refused and the scene runs on.
TEST(PrototypePlay, LevelOptionChoosesTheLevelBuilt) {
  const int prototype = [] {
    std::string err;
    BuildList list;
    EXPECT_TRUE(list.load(std::string(HUESTICK_BUILD_ASSETS) + "/build.json", &err)) << err;
    for (int i = 0; i < list.count(); ++i)
      if (list.path(i) == "scenes/prototype.json") return i;
    return -1;
  }();
  ASSERT_GE(prototype, 0) << "the build lists no prototype scene";
  const std::string scene = std::to_string(prototype);
  struct Case {
    std::vector<std::string> args;
    int levelTolLoad;
    int characters;  // -1: nothing built
  } cases[] = {
      {{"--scene", scene}, 1, 1},
      {{"--level", "3"}, 3, 2},
      {{"--scene", scene, "--level", "2"}, 2, 1},
      {{"--level", "4"}, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    TempDir dir;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--frames", "2"});
    GameRun r = runGame(dir, args);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.dump["buildIndex"], prototype);
    const nlohmann::json* holder = dumped(r.dump, "ScriptHolder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ((*holder)["behaviours"]["PlayerController"]["levelTolLoad"], c.levelTolLoad);
    EXPECT_EQ(builtCharacters(r.dump), c.characters);
  }
}

TEST(PrototypePlay, LevelOptionErrors) {
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"--level", "0"}, 2},
      {{"--level", "two"}, 2},
      {{"--level"}, 2},
      {{"--scene", "0", "--level", "2"}, 1},  // the menu builds no prototype level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    TempDir dir;
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--frames", "1"});
    EXPECT_EQ(runGame(dir, args).status, c.status);
  }
}

// Each level's picture reaches the captured map with its terrain in exactly its character's
// colour, and gaps, posts and sky in no character's colour.
TEST(PrototypePlay, MapsHoldTheTerrainInTheCharactersExactColours) {
  const Color red = Color::fromBytes(0xFF, 0x6B, 0x6B, 0xFF), blue = Color::fromBytes(0x4D, 0x96, 0xFF, 0xFF);
  struct Point {
    Vec2 world;
    std::optional<Color> terrain;  // empty: no character stands there
  };
  struct Case {
    int level;
    std::vector<Point> points;
  } cases[] = {
      {1, {{{-6, -2.1f}, red}, {{6, -2.1f}, red}, {{0, -2.1f}, {}}, {{0, 3}, {}}}},
      {2, {{{-6, -2.6f}, blue}, {{6, 0.7f}, blue}, {{2, 0}, {}}, {{-6, 2}, {}}}},
      {3,
       {{{-7, -2.6f}, red}, {{7, -2.6f}, red}, {{0, -2.6f}, {}}, {{-7, 1.1f}, blue}, {{7, 1.1f}, blue},
        {{0, 1.1f}, {}}, {{-5.5f, -1}, {}}}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Engine engine(shippedGameConfig(dir));
    engine.log().setSink([](Log::Level, const std::string&) {});
    std::string err;
    ASSERT_TRUE(engine.init(&err)) << err;
    int index = -1;
    for (int i = 0; i < engine.sceneCount(); ++i)
      if (engine.scenePath(i) == "scenes/prototype.json") index = i;
    ASSERT_TRUE(engine.loadSceneNow(index, &err)) << err;
    engine.scene().findByPath("ScriptHolder")->getComponent<PlayerController>()->levelTolLoad = c.level;
    engine.runFrame();
    engine.runFrame();
    const Image* map = engine.scene().findByPath("ScriptHolder")->getComponent<GameController>()->mapTexture.get();
    ASSERT_NE(map, nullptr);
    const Camera* cam = engine.scene().findByPath("PlayerCamera")->getComponent<Camera>();
    for (const Point& p : c.points) {
      SCOPED_TRACE(::testing::PrintToString(std::vector<float>{p.world.x, p.world.y}));
      Vec3 s = cam->worldToScreenPoint({p.world.x, p.world.y, 0});
      const Color at = map->getPixel(static_cast<int>(s.x), static_cast<int>(s.y));
      if (p.terrain) {
        EXPECT_TRUE(colorsEqual(at, *p.terrain)) << at.r << " " << at.g << " " << at.b << " " << at.a;
      } else {
        EXPECT_FALSE(colorsEqual(at, red));
        EXPECT_FALSE(colorsEqual(at, blue));
      }
    }
  }
}

}  // namespace
}  // namespace hs::test
