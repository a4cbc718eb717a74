// Every level's own replay, tests/replays/levelNN.txt, played from the level's start through
// the game's command line: it finishes the level and ends the run itself (`quit`). Played
// again without its lines marked "# drop" (taking out and laying the sticker the level is
// about), it must leave the level unfinished: the level needs what it teaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/TestScene.h"

namespace hs::test {
namespace {

const std::filesystem::path kReplays = std::filesystem::path(HUESTICK_TEST_FIXTURES) / ".." / "replays";
constexpr int kFrameCap = 3000;  // a replay that never quits stops here, and fails

struct LevelReplay {
  int buildIndex;
  std::string file;
};

std::vector<LevelReplay> levelReplays() {
  std::vector<LevelReplay> out;
  const std::regex name("level(\\d\\d)\\.txt");
  for (const auto& e : std::filesystem::directory_iterator(kReplays)) {
    std::smatch m;
    const std::string f = e.path().filename().string();
    if (std::regex_match(f, m, name)) out.push_back({std::stoi(m[1].str()), e.path().string()});
  }
  std::sort(out.begin(), out.end(), [](const LevelReplay& a, const LevelReplay& b) { return a.buildIndex < b.buildIndex; });
  return out;
}

struct GameRun {
  int status;
  nlohmann::json dump;
};

GameRun play(const TempDir& dir, int scene, const std::string& replay) {
  const std::string dump = (dir.path() / "dump.json").string();
  std::filesystem::remove_all(dir.path() / "data");
  std::filesystem::remove(dump);
  GameRun r;
  r.status = runApp({"--headless", "--scene", std::to_string(scene), "--frames", std::to_string(kFrameCap),
                     "--replay", replay, "--data-dir", (dir.path() / "data").string(), "--assets",
                     HUESTICK_BUILD_ASSETS, "--dump-state", dump},
                    "");
  std::ifstream in(dump);
  r.dump = nlohmann::json::parse(in, nullptr, false);
  return r;
}

class LevelReplays : public ::testing::TestWithParam<LevelReplay> {};

TEST_P(LevelReplays, FinishTheLevelAndNeedTheSticker) {
  const LevelReplay& level = GetParam();
  const std::string key = "lvl" + std::to_string(level.buildIndex - 1);
  TempDir dir;
  GameRun whole = play(dir, level.buildIndex, level.file);
  ASSERT_TRUE(whole.dump.is_object()) << "no state dump";
  EXPECT_EQ(whole.status, 0) << "the replay stopped with an error (see the log above)";
  EXPECT_EQ(whole.dump["settings"].value(key, 0), 1) << "the level was not finished";
  EXPECT_LT(whole.dump["framesRun"].get<int>(), kFrameCap) << "the replay did not end the run with quit";

  std::ifstream in(level.file);
  std::string without;
  int dropped = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find("# drop") != std::string::npos) {
      ++dropped;
      continue;
    }
    without += line + "\n";
  }
  if (dropped == 0) return;  // a breather: nothing to lay
  dir.write("without.txt", without);
  GameRun bare = play(dir, level.buildIndex, (dir.path() / "without.txt").string());
  ASSERT_TRUE(bare.dump.is_object()) << "no state dump";
  EXPECT_EQ(bare.dump["settings"].value(key, 0), 0) << "finished without its sticker";
}

std::string nameOf(const ::testing::TestParamInfo<LevelReplay>& info) {
  return "level" + std::string(info.param.buildIndex < 10 ? "0" : "") + std::to_string(info.param.buildIndex);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelReplays, ::testing::ValuesIn(levelReplays()), nameOf);

}  // namespace
}  // namespace hs::test
