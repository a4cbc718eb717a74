// A headless run without a screenshot plays the logic only (no screen cameras, no UI). Every
// level replay must end in exactly the state a run that draws every frame ends in.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/TestScene.h"

namespace hs::test {
namespace {

const std::string kReplays = std::string(HUESTICK_TEST_FIXTURES) + "/../replays/";

struct Replay {
  const char* file;
  std::vector<std::string> start;  // where the run begins
  int frames;
};

void PrintTo(const Replay& r, std::ostream* os) { *os << r.file; }

class LogicOnlyRun : public ::testing::TestWithParam<Replay> {};

// The state dump at exit of the replay, with the screen drawn every frame or not.
nlohmann::json play(const Replay& r, bool drawn) {
  TempDir dir;
  const std::string dump = (dir.path() / "dump.json").string();
  std::vector<std::string> args = {"--headless", "--frames", std::to_string(r.frames), "--replay", kReplays + r.file,
                                   "--data-dir", (dir.path() / "data").string(), "--assets",
                                   HUESTICK_BUILD_ASSETS, "--dump-state", dump, "--seed", "7"};
  args.insert(args.end(), r.start.begin(), r.start.end());
  // A screenshot needs the frames drawn, so asking for one turns the drawing on.
  if (drawn) args.insert(args.end(), {"--screenshot", (dir.path() / "shot.png").string()});
  EXPECT_EQ(runApp(args, ""), 0);
  std::ifstream in(dump);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST_P(LogicOnlyRun, EndsInTheSameStateAsADrawnRun) {
  const nlohmann::json drawn = play(GetParam(), true);
  const nlohmann::json logicOnly = play(GetParam(), false);
  ASSERT_TRUE(drawn.is_object() && logicOnly.is_object()) << "no state dump";
  ASSERT_EQ(drawn["framesRun"], GetParam().frames);
  // Compared object by object first, so a difference names its object.
  ASSERT_EQ(drawn["objects"].size(), logicOnly["objects"].size());
  for (std::size_t i = 0; i < drawn["objects"].size(); ++i)
    EXPECT_EQ(drawn["objects"][i], logicOnly["objects"][i]) << drawn["objects"][i]["path"];
  EXPECT_EQ(drawn, logicOnly);
}

INSTANTIATE_TEST_SUITE_P(
    EveryLevelReplay, LogicOnlyRun,
    ::testing::Values(Replay{"levels01_02_touch.txt", {"--scene", "1"}, 1700},
                      Replay{"level02_mouse.txt", {"--scene", "2"}, 1100},
                      Replay{"level03_keys.txt", {"--scene", "3"}, 800},
                      Replay{"level03_touch.txt", {"--scene", "3"}, 800},
                      Replay{"proto_level1.txt", {"--level", "1"}, 400},
                      Replay{"proto_level2.txt", {"--level", "2"}, 450},
                      Replay{"proto_level3.txt", {"--level", "3"}, 850}),
    [](const ::testing::TestParamInfo<Replay>& info) {
      std::string name = info.param.file;
      name = name.substr(0, name.find('.'));
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
}  // namespace hs::test
