/*
 * Loads a level scene by build index, writes star counts straight into its scGameController, runs
 * single frames and reads back the two flags and the stored settings. Level holds the running game
 * and a pointer to the controller inside the loaded scene. Loading runs no frame, so a test can
 * change fields before the component starts. Completion is expected in the frame step after the
 * caught count matches the star count, and it is stored under a key one below the build index.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/scGameController.h"
#include "level/scMapUpdate.h"
#include "platform/Engine.h"
#include "platform/storage/Settings.h"
#include "platform/TestScene.h"

namespace hs::test {
namespace {

// One level scene repeated, so the build indices 1 to 5 are real levels.
constexpr const char* kLevel = R"({"objects": [
  {"name": "ScriptHolder", "components": [
    {"type": "scGameController", "numberOfPlayers": 2, "numberOfStars": 2}]},
  {"name": "Camera_map", "position": [0, 0, -10], "components": [
    {"type": "Camera", "enabled": false, "backgroundColor": "#102030"},
    {"type": "scMapUpdate"}]}]})";

// No "Camera_map" object here, so the controller has no capture to find and keeps the map image it
// made itself.
constexpr const char* kLevelWithoutMap = R"({"objects": [
  {"name": "ScriptHolder", "components": [{"type": "scGameController", "numberOfStars": 1}]}]})";

// Indices 0 to 5 repeat the same level and index 6 is the bare scene, which is why Level(6) gets a
// scene without a map camera.
constexpr const char* kBuild = R"({"scenes": ["scenes/level.json", "scenes/level.json",
  "scenes/level.json", "scenes/level.json", "scenes/level.json", "scenes/level.json",
  "scenes/bare.json"]})";

struct Level {
  TestGame game{{{"build.json", kBuild}, {"scenes/level.json", kLevel},
                 {"scenes/bare.json", kLevelWithoutMap}}};
  // Points into the loaded scene and owns nothing, so it is valid only while that scene stays
  // loaded.
  scGameController* state = nullptr;

  explicit Level(int buildIndex) {
    std::string err;
    // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(game.engine().loadSceneNow(buildIndex, &err)) << err;
    state = game.get<scGameController>("ScriptHolder");
  }
  Settings& settings() { return game.engine().settings(); }
  bool has(const std::string& key) { return settings().hasKey(key); }
};

// The case {2, 5} starts at build index 2 with 5 stored: the lower 2 still replaces it, and
// completion goes under "lvl1".
TEST(scGameController, FirstFrameStoresLastPlayedAndAZeroStarLevelCompletesByItsLevelIndex) {
  struct Case {
    int buildIndex;
    int storedBefore;  // an older "lastPlayedLevel", -1 for none
  } cases[] = {{1, -1}, {2, 5}, {5, 1}};
  for (const Case& c : cases) {
    Level lv(c.buildIndex);
    if (c.storedBefore >= 0) lv.settings().setInt("lastPlayedLevel", c.storedBefore);
    // Set before the first frame: 0 caught already equals 0 stars, so that one frame both starts
    // and completes the level.
    lv.state->numberOfStars = 0;
    lv.game.run(1);
    const std::string key = "lvl" + std::to_string(c.buildIndex - 1);
    EXPECT_EQ(lv.settings().getInt("lastPlayedLevel", -1), c.buildIndex) << c.buildIndex;
    EXPECT_EQ(lv.settings().getInt(key, 0), 1) << key;
    // The level key counts from 0, the build index from 1: nothing under the build index.
    EXPECT_FALSE(lv.has("lvl" + std::to_string(c.buildIndex))) << c.buildIndex;
    EXPECT_TRUE(lv.state->levelFinished);
    EXPECT_TRUE(lv.state->finished);
  }
}

TEST(scGameController, CompletesOnlyWhenTheCaughtCountEqualsTheStarCount) {
  struct Case {
    int stars;
    int caught;
    // Equality decides, not "at least": 3 caught of 2 leaves the level open.
    bool completes;
  } cases[] = {{1, 1, true}, {2, 1, false}, {2, 2, true}, {2, 3, false}, {3, 3, true}};
  for (const Case& c : cases) {
    Level lv(3);
    lv.state->numberOfStars = c.stars;
    // The start resets the caught count, so this frame must pass before a count is written, or the
    // value would be lost.
    lv.game.run(1);
    ASSERT_FALSE(lv.state->levelFinished) << c.stars;
    lv.state->starsCaught = c.caught;
    lv.game.run(1);
    const std::string what = std::to_string(c.caught) + " of " + std::to_string(c.stars);
    EXPECT_EQ(lv.state->levelFinished, c.completes) << what;
    EXPECT_EQ(lv.state->finished, c.completes) << what;
    // Build index 3 stores under "lvl2".
    EXPECT_EQ(lv.has("lvl2"), c.completes) << what;
  }
}

TEST(scGameController, TwoStarsCompleteOnceAndAnUndoAfterwardsChangesNothing) {
  Level lv(4);
  lv.state->starsCaught = 7;  // whatever the scene held, start begins from none caught
  lv.game.run(1);
  EXPECT_EQ(lv.state->starsCaught, 0);
  EXPECT_EQ(lv.settings().getInt("lastPlayedLevel", -1), 4);
  EXPECT_FALSE(lv.has("lvl3"));

  lv.state->starsCaught = 1;
  lv.game.run(2);
  EXPECT_FALSE(lv.state->levelFinished);
  EXPECT_FALSE(lv.state->finished);
  EXPECT_FALSE(lv.has("lvl3"));

  lv.state->starsCaught = 2;
  lv.game.run(1);
  EXPECT_TRUE(lv.state->levelFinished);
  EXPECT_TRUE(lv.state->finished);
  EXPECT_EQ(lv.settings().getInt("lvl3", 0), 1);

  // Take the key away: a second completion would write it again.
  lv.settings().deleteKey("lvl3");
  lv.state->starsCaught = 1;  // an undo gives a star back
  lv.game.run(2);
  lv.state->starsCaught = 2;
  lv.game.run(2);
  EXPECT_TRUE(lv.state->levelFinished);
  EXPECT_TRUE(lv.state->finished);
  EXPECT_FALSE(lv.has("lvl3"));
}

TEST(scGameController, FinishLevelSetsTheFlagOnly) {
  Level lv(2);
  lv.game.run(1);
  // Two stars and none caught, so the count check cannot fire in the three frames that follow and
  // set the other flag or the key.
  lv.state->FinishLevel();
  lv.game.run(3);
  EXPECT_TRUE(lv.state->levelFinished);
  EXPECT_FALSE(lv.state->finished);
  EXPECT_FALSE(lv.has("lvl1"));
}

TEST(scGameController, FindsTheMapCaptureAndHoldsATransparentScreenSizedPlaceholder) {
  {
    Level lv(1);
    lv.game.run(1);
    EXPECT_EQ(lv.state->mapUpdate.get(), lv.game.get<scMapUpdate>("Camera_map"));
  }
  // Without "Camera_map" nothing replaces the placeholder, so it can be inspected.
  Level lv(6);
  // Drops what loading logged, so the check at the end sees only lines from the two frames.
  lv.game.engine().log().clear();
  lv.game.run(2);
  EXPECT_FALSE(lv.state->mapUpdate);
  ASSERT_TRUE(lv.state->mapTexture);
  const Image& im = *lv.state->mapTexture.get();
  EXPECT_EQ(im.width(), lv.game.engine().screenWidth());
  EXPECT_EQ(im.height(), lv.game.engine().screenHeight());
  // The first and last pixels and the middle of a 1280 x 720 image.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{640, 360}, std::pair{1279, 719}}) {
    const std::uint8_t* p = im.pixelAt(x, y);
    // The four bytes combined by OR give 0 only if each of them is 0.
    EXPECT_EQ(p[0] | p[1] | p[2] | p[3], 0) << x << ", " << y;
  }
  const auto& lines = lv.game.engine().log().lines();
  // The message is evaluated only on failure, so front() is never called on an empty list.
  EXPECT_TRUE(lines.empty()) << lines.front();  // no fault from the missing capture
}

}  // namespace
}  // namespace hs::test
