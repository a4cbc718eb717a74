#include "common/ProgressKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/TestScene.h"
#include "platform/storage/Settings.h"

namespace hs {
namespace {

TEST(ProgressKeys, NamesTheCompletionFlagsAndTheCurrentLevel) {
  const struct {
    const char* key;
    bool progress;
  } cases[] = {{"lvl0", true},   {"lvl59", true},       {"currentLevel", true}, {"lvl", false},
               {"lvlx", false},  {"lvl1a", false},      {"Sound", false},       {"firstLaunch", false},
               {"lastPlayedLevel", false}, {"xlvl1", false}};
  for (const auto& c : cases) EXPECT_EQ(isProgressKey(c.key), c.progress) << c.key;
  EXPECT_TRUE(Settings::isProgressKey("lvl7")) << "the game hands the rule to the store";
}

// Two copies of the game on one data folder, each finishing a different level, one of them
// started before the other's progress existed: no completed level is lost and the current
// level never falls.
TEST(ProgressKeys, TwoCopiesFinishingDifferentLevelsKeepBoth) {
  test::TempDir dir;
  const std::string file = (dir.path() / "settings.json").string();
  Settings early(file), late(file);
  early.setErrorSink({});
  late.setErrorSink({});
  early.load(nullptr);
  late.load(nullptr);

  late.setInt("lvl3", 1);  // completes level 4
  late.setInt("currentLevel", 5);
  {
    // The first launch of the early copy still sees no keys and creates them all as 0.
    Settings::Batch batch(early);
    for (int i = 0; i < 6; ++i)
      if (!early.hasKey("lvl" + std::to_string(i))) early.setInt("lvl" + std::to_string(i), 0);
  }
  early.setInt("lvl0", 1);  // completes level 1
  early.setInt("currentLevel", 2);

  Settings after(file);
  after.load(nullptr);
  EXPECT_EQ(after.getInt("lvl0", 0), 1);
  EXPECT_EQ(after.getInt("lvl3", 0), 1);
  EXPECT_EQ(after.getInt("lvl4", -1), 0);
  EXPECT_EQ(after.getInt("currentLevel", 0), 5);
  EXPECT_EQ(early.getInt("lvl3", 0), 1) << "the early copy now knows it too";
}

}  // namespace
}  // namespace hs
