// The reach explorer and the level check on small levels of their own, built on the game's
// real level frame and assets (build/assets): a ledge one jump high and one a pixel row
// higher, a pit that needs the plank, and faults planted one at a time in a level that is
// otherwise clean. What the explorer finds is played back through the game itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/TestScene.h"
#include "tools/CheckLevelsTool.h"
#include "tools/LevelRun.h"
#include "tools/ReachTool.h"

namespace hs::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// An assets folder with the build's own files and a build list of the menu and one level,
// given as scene JSON, with a replays folder beside it.
class LevelFolder {
 public:
  explicit LevelFolder(const json& level, const std::string& replay = "") {
    const fs::path built = HUESTICK_BUILD_ASSETS;
    fs::create_directories(assets() / "scenes/levels");
    for (const fs::directory_entry& e : fs::directory_iterator(built)) {
      const std::string name = e.path().filename().string();
      if (name != "scenes" && name != "build.json") fs::create_symlink(e.path(), assets() / name);
    }
    fs::create_symlink(built / "scenes/menu.json", assets() / "scenes/menu.json");
    std::ifstream in(built / "build.json");
    json build = json::parse(in);
    build["scenes"] = {"scenes/menu.json", "scenes/levels/level01.json"};
    dir_.write("assets/build.json", build.dump());
    dir_.write("assets/scenes/levels/level01.json", level.dump(1));
    fs::create_directories(replays());
    if (!replay.empty()) dir_.write("replays/level01.txt", replay);
  }
  fs::path assets() const { return dir_.path() / "assets"; }
  fs::path replays() const { return dir_.path() / "replays"; }
  fs::path file(const std::string& name) const { return dir_.path() / name; }

  // Runs the reach tool on the level and returns its JSON.
  json reach(bool placed) const {
    ReachTool::Request r;
    r.scene = 1;
    r.placed = placed;
    r.jsonFile = file("reach.json").string();
    r.replaysDir = replays().string();
    r.assetsDir = assets().string();
    std::ostringstream out, err;
    EXPECT_EQ(ReachTool::run(r, out, err), 0) << err.str();
    std::ifstream in(r.jsonFile);
    return json::parse(in, nullptr, false);
  }

  // Plays `replay` through the game (from a fresh start: no stored progress) and says whether
  // the level was completed.
  bool finishes(const std::string& replay, long long frames) {
    dir_.write("play.txt", replay);
    const std::string data = file("data" + std::to_string(++plays_)).string();
    const std::string dump = file("dump.json").string();
    EXPECT_EQ(runApp({"--headless", "--scene", "1", "--frames", std::to_string(frames), "--replay",
                      file("play.txt").string(), "--data-dir", data, "--assets",
                      assets().string(), "--dump-state", dump},
                     ""),
              0);
    std::ifstream in(dump);
    const json state = json::parse(in, nullptr, false);
    return state.is_object() && state["settings"].value("lvl0", 0) == 1;
  }

 private:
  TempDir dir_;
  int plays_ = 0;
};

json entry(const std::string& text) { return json::parse(text); }

// One red character on a long floor (top at y = -1), a ledge to its right whose top is at
// `top`, and its star on the ledge; one plank in the drawer.
json ledgeLevel(float top) {
  return {{"objects",
           {entry(R"({"template": "templates/level.json", "overrides": {"ScriptHolder": {"components": [{"type": "scPlayerController", "player": ["player_0"]}]}}})"),
            entry(R"({"template": "templates/terrain.json", "parent": "levelHolder", "name": "floor", "position": [0, -3], "scale": [30, 4], "components": [{"type": "SpriteRenderer", "color": "#FF6B6BFF"}]})"),
            {{"template", "templates/terrain.json"}, {"parent", "levelHolder"}, {"name", "ledge"},
             {"position", {6, (top - 1.5f) / 2}}, {"scale", {6, top + 1.5f}},
             {"components", {{{"type", "SpriteRenderer"}, {"color", "#FF6B6BFF"}}}}},
            entry(R"({"template": "templates/sticker.json", "parent": "drawer", "name": "plank", "position": [0, 0]})"),
            entry(R"({"template": "templates/character.json", "name": "player_0", "position": [-4, -0.55], "components": [{"type": "SpriteRenderer", "color": "#FF6B6BFF"}, {"type": "scPlayer", "starName": "star_0"}]})"),
            {{"template", "templates/star.json"}, {"name", "star_0"}, {"position", {6, top + 0.5f}},
             {"components", {{{"type", "SpriteRenderer"}, {"color", "#FF6B6BFF"}}}}}}}};
}

// Two floors (tops at y = -1.2) with a pit 4.8 units wide between them, too wide to jump:
// the character on the left, its star on the right, the plank in the drawer.
json pitLevel() {
  return {{"objects",
           {entry(R"({"template": "templates/level.json", "overrides": {"ScriptHolder": {"components": [{"type": "scPlayerController", "player": ["player_0"]}]}}})"),
            entry(R"({"template": "templates/terrain.json", "parent": "levelHolder", "name": "left", "position": [-8.7, -4.1], "scale": [12.6, 5.8], "components": [{"type": "SpriteRenderer", "color": "#FF6B6BFF"}]})"),
            entry(R"({"template": "templates/terrain.json", "parent": "levelHolder", "name": "right", "position": [8.7, -4.1], "scale": [12.6, 5.8], "components": [{"type": "SpriteRenderer", "color": "#FF6B6BFF"}]})"),
            entry(R"({"template": "templates/sticker.json", "parent": "drawer", "name": "plank", "position": [0, 0]})"),
            entry(R"({"template": "templates/character.json", "name": "player_0", "position": [-6.2, -0.78], "components": [{"type": "SpriteRenderer", "color": "#FF6B6BFF"}, {"type": "scPlayer", "starName": "star_0"}]})"),
            entry(R"({"template": "templates/star.json", "name": "star_0", "position": [5.9, -0.55], "components": [{"type": "SpriteRenderer", "color": "#FF6B6BFF"}]})")}}};
}

// The pit level's proof: open the drawer, lift the plank out and lay it over the pit.
const char* kPlankReplay =
    "90 touch down 0 world 0 -3.92\n92 touch up 0 world 0 -3.92\n"
    "130 touch down 0 world 0 -2.9\n134 touch move 0 world 0 -1.8\n138 touch move 0 world 0 -0.2\n"
    "142 touch move 0 world 0 0.6\n148 touch move 0 world 0 -1.0\n152 touch move 0 world 0 -2.2\n"
    "156 touch up 0 world 0 -2.2\n";

json& object(json& level, const std::string& name) {
  for (json& o : level["objects"])
    if (o.value("name", "") == name) return o;
  ADD_FAILURE() << "no " << name;
  static json none;
  return none;
}

// The explorer's move list as a replay of its own: the lines before its first frame (the
// level's replay, for placed stickers) and then the moves.
std::string movesReplay(const json& reach, const std::string& before) {
  std::string text;
  std::istringstream in(before);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && std::stoll(line) < reach["firstFrame"].get<long long>()) text += line + "\n";
  for (const json& line : reach["characters"][0]["replay"]) text += line.get<std::string>() + "\n";
  return text;
}

long long lastFrame(const json& reach) {
  const json& lines = reach["characters"][0]["replay"];
  return std::stoll(lines.back().get<std::string>()) + 30;
}

// The highest ledge top a jump gets onto on a 720-pixel-high screen (72 pixels a unit), from a
// stand at the wall or from any run up: the jump lifts the feet about 1.67 units and the push-up
// climbs the last rows. One pixel row higher no timing of the buttons gets there.
TEST(ReachTool, FindsTheHighestLedgeAJumpReachesAndNotOneRowHigher) {
  struct Case {
    float top;
    bool reached;
  } cases[] = {
      {1.0f, true},
      {1.0f + 1.0f / 72, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.top);
    LevelFolder level(ledgeLevel(k.top));
    const json reach = level.reach(false);
    ASSERT_TRUE(reach.is_object());
    const json& c = reach["characters"][0];
    EXPECT_EQ(c["starReached"], k.reached);
    EXPECT_GT(c["places"].size(), 20u) << "the floor itself was not explored";
    if (!k.reached) {
      EXPECT_TRUE(c["moves"].empty());
      continue;
    }
    bool jumps = false;
    for (const json& m : c["moves"]) jumps = jumps || m["jump"].get<bool>();
    EXPECT_TRUE(jumps);
    // The same buttons pressed in the game catch the star.
    EXPECT_TRUE(level.finishes(movesReplay(reach, ""), lastFrame(reach)));
  }
}

// Without the plank the far side is out of reach; after the replay's drop the explorer walks
// over it, and its moves after the replay's own input finish the level in the game.
TEST(ReachTool, PitNeedsThePlankTheReplayLays) {
  LevelFolder level(pitLevel(), kPlankReplay);
  const json without = level.reach(false);
  ASSERT_TRUE(without.is_object());
  EXPECT_FALSE(without["characters"][0]["starReached"]);
  for (const json& p : without["characters"][0]["places"])
    EXPECT_LT(p[0].get<float>(), -2.0f) << "a place beyond the pit";

  const json with = level.reach(true);
  ASSERT_TRUE(with.is_object());
  EXPECT_EQ(with["drops"], 1);
  EXPECT_GT(with["firstFrame"].get<long long>(), 156) << "explored before the drop was terrain";
  ASSERT_TRUE(with["characters"][0]["starReached"]);
  EXPECT_TRUE(level.finishes(movesReplay(with, kPlankReplay), lastFrame(with)));
  // The drop alone does not finish it: the moves do.
  EXPECT_FALSE(level.finishes(kPlankReplay, lastFrame(with)));
}

// A replay that lays only some of the drawer's stickers is played again up to its last drop;
// that second run must reach the same frame, with the drop already in the map.
TEST(ReachTool, ASpareStickerLeftInTheDrawerKeepsTheDropThatWasMade) {
  json scene = pitLevel();
  scene["objects"].push_back(
      entry(R"({"template": "templates/sticker.json", "parent": "drawer", "name": "spare", "position": [5, 0]})"));
  LevelFolder level(scene, kPlankReplay);
  const json with = level.reach(true);
  ASSERT_TRUE(with.is_object());
  EXPECT_EQ(with["drops"], 1);
  EXPECT_EQ(with["drawerStickers"], 2) << "the spare left in the drawer shows";
  ASSERT_EQ(with["laid"].size(), 1u) << "where the plank landed";
  EXPECT_NEAR(with["laid"][0]["position"][0].get<double>(), 0.0, 0.05);
  EXPECT_EQ(with["laid"][0]["rotation"].get<double>(), 0.0);
  EXPECT_TRUE(with["characters"][0]["starReached"]) << "explored the map without the plank";
  EXPECT_TRUE(level.finishes(movesReplay(with, kPlankReplay), lastFrame(with)));
}

// A picture and errors: placed stickers without any replay, a build index with no level.
TEST(ReachTool, DrawsThePictureAndRefusesWhatItCannotExplore) {
  LevelFolder level(pitLevel());
  ReachTool::Request r;
  r.scene = 1;
  r.pngFile = level.file("reach.png").string();
  r.replaysDir = level.replays().string();
  r.assetsDir = level.assets().string();
  std::ostringstream out, err;
  ASSERT_EQ(ReachTool::run(r, out, err), 0) << err.str();
  EXPECT_GT(fs::file_size(r.pngFile), 10000u);
  EXPECT_NE(out.str().find("player_0 (#FF6B6BFF): "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("star not reached"), std::string::npos) << out.str();

  struct Case {
    int scene;
    bool placed;
    const char* error;
  } cases[] = {
      {1, true, "--stickers placed: no replay for build index 1 in "},
      {0, false, "not a level"},
      {5, false, "no level scene at build index 5"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.error);
    r.scene = k.scene;
    r.placed = k.placed;
    r.pngFile.clear();
    std::ostringstream o, e;
    EXPECT_EQ(ReachTool::run(r, o, e), 1);
    EXPECT_NE(e.str().find(k.error), std::string::npos) << e.str();
  }
}

// The level check over the pit level, clean as it is, then with one fault planted at a time.
TEST(CheckLevels, CleanLevelPassesAndEachPlantedFaultIsReported) {
  struct Case {
    const char* fault;  // empty: the check passes
    std::function<void(json&)> plant;
    bool replay = true;
  } cases[] = {
      {"", [](json&) {}},
      {"every star can be reached without a sticker",
       [](json& l) { object(l, "right")["position"][0] = 5.5; }},
      {"", [](json& l) {
         // The same, marked as meant to be.
         object(l, "right")["position"][0] = 5.5;
         l["objects"][0]["overrides"]["ScriptHolder"]["components"].push_back(
             {{"type", "scGameController"}, {"breather", true}});
       }},
      {"scGameController.numberOfStars is 2, but the scene has 1 stars",
       [](json& l) {
         l["objects"][0]["overrides"]["ScriptHolder"]["components"].push_back(
             {{"type", "scGameController"}, {"numberOfStars", 2}});
       }},
      {"star star_0 lies outside what every screen shows",
       [](json& l) { object(l, "star_0")["position"] = {9.0, -0.55}; }},
      {"player_0's colour #123456FF is not a character colour",
       [](json& l) { object(l, "player_0")["components"][0]["color"] = "#123456FF"; }},
      {"sticker plank is #4D96FFFF, a colour no character has",
       [](json& l) {
         object(l, "plank")["components"] = {{{"type", "SpriteRenderer"}, {"sprite", "sprites/stickers/plank_blue.svg"}}};
       }},
      {"6 stickers, but the drawer has 5 slots",
       [](json& l) {
         for (int i = 0; i < 5; ++i)
           l["objects"].push_back({{"template", "templates/sticker.json"}, {"parent", "drawer"},
                                   {"name", "spare" + std::to_string(i)}, {"position", {0, 0}}});
       }},
      {"player_0 does not stand on its own colour after its first second",
       [](json& l) { object(l, "player_0")["position"] = {0.0, 3.0}; }},
      {"no replay proves it", [](json&) {}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.fault);
    json scene = pitLevel();
    k.plant(scene);
    LevelFolder level(scene, k.replay ? kPlankReplay : "");
    CheckLevelsTool::Request r{level.assets().string(), level.replays().string()};
    std::ostringstream out, err;
    const int status = CheckLevelsTool::run(r, out, err);
    if (std::string(k.fault).empty()) {
      EXPECT_EQ(status, 0) << out.str();
      EXPECT_EQ(out.str(), "check-levels: 1 level, 0 faults\n");
      continue;
    }
    EXPECT_EQ(status, 1);
    const std::string line = (level.assets() / "scenes/levels/level01.json").string() + ": " + k.fault;
    EXPECT_NE(out.str().find(line), std::string::npos) << out.str();
  }
}

// Levels not made yet may be missing from the end of the build list, not from its middle: a
// gap would end the game before the levels after it.
TEST(CheckLevels, AMissingLevelBeforeAMadeOneIsAFault) {
  for (bool laterLevel : {false, true}) {
    SCOPED_TRACE(laterLevel ? "level 3 made" : "nothing after the gap");
    LevelFolder level(pitLevel(), kPlankReplay);
    std::ifstream in(level.assets() / "build.json");
    json build = json::parse(in);
    build["scenes"] = {"scenes/menu.json", "scenes/levels/level01.json", "scenes/levels/level02.json",
                       "scenes/levels/level03.json"};
    std::ofstream(level.assets() / "build.json") << build.dump();
    if (laterLevel) {
      std::ofstream(level.assets() / "scenes/levels/level03.json") << pitLevel().dump(1);
      std::ofstream(level.replays() / "level03.txt") << kPlankReplay;
    }
    CheckLevelsTool::Request r{level.assets().string(), level.replays().string()};
    std::ostringstream out, err;
    const int status = CheckLevelsTool::run(r, out, err);
    const std::string gap = (level.assets() / "scenes/levels/level02.json").string() +
                            ": missing, but level 3 comes after it (the game would end after level 1)";
    if (laterLevel) {
      EXPECT_EQ(status, 1);
      EXPECT_NE(out.str().find(gap), std::string::npos) << out.str();
    } else {
      EXPECT_EQ(status, 0) << out.str();
      EXPECT_EQ(out.str(), "check-levels: 1 level, 0 faults\n");
    }
  }
}

// A level's own replay is levelNN.txt; until every level has one, the older names of the first
// levels' replays stand in: levelNN_<how>.txt, then levelsNN_<...>.txt that plays on from NN.
TEST(LevelReplayLookup, TakesTheLevelsOwnNameFirstThenTheOlderOnes) {
  struct Case {
    std::vector<const char*> files;
    int level;
    const char* found;  // empty: none
  } cases[] = {
      {{"level02.txt", "level02_mouse.txt"}, 2, "level02.txt"},
      {{"level03_touch.txt", "level03_keys.txt"}, 3, "level03_keys.txt"},
      {{"levels01_02_touch.txt"}, 1, "levels01_02_touch.txt"},
      {{"levels01_02_touch.txt"}, 2, ""},
      {{"level12.txt", "level2.txt", "level02.json"}, 2, ""},
      {{"level07.txt"}, 7, "level07.txt"},
  };
  for (const Case& k : cases) {
    TempDir dir;
    for (const char* f : k.files) dir.write(f, "1 key down d\n");
    const std::string found = findLevelReplay(dir.path().string(), k.level);
    SCOPED_TRACE(k.level);
    EXPECT_EQ(found, std::string(k.found).empty() ? "" : (dir.path() / k.found).string());
  }
  EXPECT_EQ(findLevelReplay("/no/such/folder", 1), "");
}

}  // namespace
}  // namespace hs::test
