// What a level says back to the player, through the real engine on the shipped level template:
// a refused drop shakes the sticker and blinks the character under it, with the error sound and
// a buzz; a drop taps; a caught star bursts in its catcher's colour; a finished level holds its
// name on screen for a beat, then goes on, or after the last level there is shows a screen
// that says so. Vibrations follow the sound switch.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "characters/starBurst.h"
#include "common/Feedback.h"
#include "flow/levelComplete.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UiText.h"
#include "stickers/TemplateLevel.h"

namespace hs::test {
namespace {

int oneShotsOn(TemplateLevel& lv, const std::string& path) {
  auto* source = lv.obj(path).getComponent<AudioSource>();
  return lv.engine().audio().oneShotCount(source->voice());
}

// The build index of the last level there is: the first whose next one is not made (or past
// the sixtieth).
int lastBuiltLevel() {
  const auto build = nlohmann::json::parse(std::ifstream(std::string(HUESTICK_BUILD_ASSETS) + "/build.json"));
  const auto& scenes = build.at("scenes");
  for (std::size_t i = 1; i < scenes.size(); ++i) {
    const bool nextMade = i + 1 < scenes.size() && i + 1 <= 60 &&
                          std::filesystem::exists(std::string(HUESTICK_BUILD_ASSETS) + "/" +
                                                  scenes[i + 1].get<std::string>());
    if (!nextMade) return static_cast<int>(i);
  }
  return 1;
}

Color heroTint(TemplateLevel& lv) { return lv.obj("hero").getComponent<SpriteRenderer>()->color(); }

TEST(Feedback, AShakeSwingsBothWaysAndEndsAtRest) {
  float lo = 0, hi = 0;
  for (float t = 0; t < Feedback::kShakeSeconds; t += 1 / 240.0f) {
    const float x = Feedback::shakeOffset(t, 1);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    ASSERT_LE(std::fabs(x), 1.0f);
  }
  EXPECT_GT(hi, 0.5f);
  EXPECT_LT(lo, -0.4f);
  for (float t : {-1.0f, 0.0f, Feedback::kShakeSeconds, 10.0f}) EXPECT_EQ(Feedback::shakeOffset(t, 1), 0) << t;
}

// Refused on the hero: the plank wobbles about where it fell and comes to rest exactly there,
// the hero blinks toward white and gets its own colour back, the error sound plays, and the
// device buzzes unless the sound switch is off.
TEST(LevelFeedback, ARefusedDropShakesTheStickerAndFlashesTheCharacter) {
  struct Case {
    const char* what;
    const char* settings;
    int pulses;
  } cases[] = {{"sound on", "", 1},
               {"sound off", R"({"Sound": 0})", 0},
               // A hand-edited or old value: the switches show it as on, so it sounds.
               {"stored 2", R"({"Sound": 2})", 1},
               {"stored -1", R"({"Sound": -1})", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemplateLevel lv({6, 3}, {"", "", c.settings});
    const Color own = lv.hero().playerColor;
    lv.play(kRefuseOnHero);
    lv.run(46);
    ASSERT_TRUE(lv.plank().refused);
    EXPECT_EQ(lv.engine().haptics().pulses(), c.pulses);
    if (c.pulses) {
      EXPECT_EQ(lv.engine().haptics().lastMs(), Feedback::kRefusedMs);
    }
    EXPECT_EQ(oneShotsOn(lv, "ScriptHolder") > 0, c.pulses > 0) << "the error sound";
    const float rest = lv.plank().gameObject().position().x;
    float swing = 0;
    bool flashed = false;
    for (int f = 0; f < 30; ++f) {
      lv.run(1);
      swing = std::max(swing, std::fabs(lv.plank().gameObject().position().x - rest));
      flashed = flashed || !colorsEqual(heroTint(lv), own);
    }
    EXPECT_GT(swing, 0.05f) << "the sticker did not shake";
    EXPECT_TRUE(flashed) << "the hero did not flash";
    EXPECT_FLOAT_EQ(lv.plank().gameObject().position().x, rest);
    EXPECT_TRUE(colorsEqual(heroTint(lv), own));
    EXPECT_TRUE(colorsEqual(lv.hero().playerColor, own)) << "the colour it stands on changed";
  }
}

// Picked up again while it shakes, the plank goes with the finger, not back to where it shook.
TEST(LevelFeedback, ARefusedStickerTakenMidShakeFollowsTheFinger) {
  TemplateLevel lv;
  lv.play(kRefuseOnHero);
  lv.run(48);
  const Vec2 lying = lv.plank().gameObject().position().xy();
  lv.play("0 touch down 0 world " + std::to_string(lying.x + 1.5f) + " " + std::to_string(lying.y) +
          "\n5 touch move 0 world 3 1\n");
  lv.run(30);
  ASSERT_TRUE(lv.input().HoldingSticker);
  EXPECT_NEAR(lv.plank().gameObject().position().x, 3, 1e-3);
}

TEST(LevelFeedback, AnAcceptedDropTaps) {
  TemplateLevel lv;
  lv.play(kPlaceClear);
  lv.run(45);
  EXPECT_EQ(lv.engine().haptics().pulses(), 1);
  EXPECT_EQ(lv.engine().haptics().lastMs(), Feedback::kDropMs);
}

// The hero walks into its star (the plank placed first, as the level needs a drop): the star
// bursts into pieces of the hero's colour that fly apart, fade and are gone, and the device
// pulses.
TEST(LevelFeedback, ACaughtStarBurstsInTheCatchersColour) {
  TemplateLevel lv({-3, -2.0f});
  lv.play(std::string(kPlaceClear) + "100 key down d\n101 key up d\n");
  int frames = 0;
  while (!lv.hero().caughtStar && frames < 200) lv.run(1), ++frames;
  ASSERT_TRUE(lv.hero().caughtStar);
  auto& burst = *lv.obj("ScriptHolder").getComponent<starBurst>();
  EXPECT_EQ(burst.bursts, 1);
  EXPECT_EQ(lv.engine().haptics().lastMs(), Feedback::kStarMs);
  GameObject& pieces = lv.obj(starBurst::kHolderName);
  ASSERT_EQ(pieces.childCount(), static_cast<std::size_t>(burst.count));
  lv.run(10);
  for (std::size_t i = 0; i < pieces.childCount(); ++i) {
    GameObject& p = *pieces.child(i);
    const Color c = p.getComponent<SpriteRenderer>()->color();
    EXPECT_TRUE(colorsEqual({c.r, c.g, c.b, 1}, kTemplateRed)) << "piece " << i;
    EXPECT_LT(c.a, 1.0f);
    EXPECT_GT(p.localPosition().xy().length(), 0.2f) << "piece " << i << " did not fly out";
  }
  lv.run(static_cast<int>(burst.seconds * 60) + 2);
  EXPECT_EQ(lv.engine().find(starBurst::kHolderName), nullptr) << "the pieces stayed";
}

// From the catch to the next level: the vignette closes, then the level's name (or "Level
// complete") shows with the chime for a beat before the next level loads. After the last level
// there is, a screen says so and its button leads to the menu.
TEST(LevelFeedback, AFinishedLevelHoldsABeatThenGoesOn) {
  struct Case {
    const char* what;
    const char* name;
    int buildIndex;
    const char* message;
    bool atEnd;
  } cases[] = {
      {"no name", "", 0, levelComplete::kDefaultMessage, false},
      {"its name", "The Gap", 2, "The Gap", false},
      {"the last level there is", "", lastBuiltLevel(), levelComplete::kDefaultMessage, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemplateLevelExtras x;
    x.name = c.name;
    x.buildIndex = c.buildIndex;
    TemplateLevel lv({-3, -2.0f}, x);
    lv.play(std::string(kPlaceClear) + "100 key down d\n101 key up d\n");
    auto& done = *lv.obj("ScriptHolder").getComponent<levelComplete>();
    auto& state = *lv.obj("ScriptHolder").getComponent<scGameController>();
    int frames = 0;
    while (!state.levelFinished && frames < 200) lv.run(1), ++frames;
    ASSERT_TRUE(state.levelFinished);
    EXPECT_FALSE(lv.obj("Canvas/completeMessage").activeSelf()) << "shown before the vignette";
    lv.run(1);
    EXPECT_FALSE(lv.obj("Canvas/pause").activeSelf()) << "the pause button stayed over the vignette";
    while (!done.running && frames < 400) lv.run(1), ++frames;
    ASSERT_TRUE(done.running);
    lv.run(1);
    GameObject& message = lv.obj("Canvas/completeMessage");
    EXPECT_TRUE(message.activeSelf());
    EXPECT_EQ(message.getComponent<UiText>()->text, c.message);
    EXPECT_GT(oneShotsOn(lv, "ScriptHolder"), 0) << "no chime";
    lv.run(static_cast<int>(done.beatSeconds * 60) - 5);
    EXPECT_EQ(lv.engine().activeBuildIndex(), c.buildIndex) << "the beat was cut short";
    EXPECT_FALSE(done.atEnd);
    lv.run(10);
    EXPECT_EQ(lv.engine().settings().getInt("currentLevel", 0), c.buildIndex + 1);
    if (!c.atEnd) {
      // The level's objects are gone with it.
      EXPECT_EQ(lv.engine().activeBuildIndex(), c.buildIndex + 1);
      continue;
    }
    EXPECT_EQ(lv.engine().activeBuildIndex(), c.buildIndex) << "went on past the last level";
    EXPECT_TRUE(done.atEnd);
    EXPECT_TRUE(lv.obj("Canvas/endScreen").activeSelf());
    EXPECT_FALSE(message.activeSelf());
    lv.play("0 touch down 0 640 230\n2 touch up 0 640 230\n");
    lv.run(20);
    EXPECT_EQ(lv.engine().activeBuildIndex(), 0) << "the end screen's button did not lead to the menu";
  }
}

}  // namespace
}  // namespace hs::test
