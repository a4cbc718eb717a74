/*
 * Plays the end-of-level vignette in a reduced scene and checks its start, its close on the caught
 * star and the load that follows. The scene's player and game controllers are disabled, so the
 * tests themselves supply what those would report: the caught star on loading and the finished
 * flag through finish(). Each test then runs frames and reads back the scale, timers, camera,
 * masks and active build index. The flag has to be set before the frame that should see it.
 */
#include <gtest/gtest.h>

#include "characters/scPlayer.h"
#include "characters/scPlayerController.h"
#include "flow/vignetteScale.h"
#include "level/scGameController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/TestScene.h"

namespace hs::test {
namespace {

// A level frame reduced to what the vignette reads: the level state, the chosen character
// with its caught star, the view, the mask and the buttons it fades.
constexpr const char* kScene = R"({"objects": [
  {"name": "view", "tag": "MainCamera", "position": [3, 3, -10], "components": [{"type": "Camera"}]},
  {"name": "levelHolder", "children": [
    {"name": "ground", "components": [{"type": "SpriteRenderer"}]},
    {"name": "wall", "components": [{"type": "SpriteRenderer"}]},
    {"name": "sticker", "components": [{"type": "SpriteRenderer"}],
     "children": [{"name": "border", "components": [{"type": "SpriteRenderer"}]}]}]},
  {"name": "star_0", "position": [4, -2]},
  {"name": "player_0", "components": [{"type": "scPlayer", "enabled": false}]},
  {"name": "vig", "active": false, "components": [{"type": "SpriteMask"}],
   "children": [{"name": "maskInside"}]},
  {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
    {"name": "jump", "components": [{"type": "UiRect"}, {"type": "UiImage"}]},
    {"name": "menu", "components": [{"type": "UiRect"}, {"type": "UiImage"}]},
    {"name": "grain", "components": [{"type": "UiRect"}, {"type": "UiRawImage", "color": [1, 1, 1, 0.5]}]}]},
  {"name": "ScriptHolder", "components": [
    {"type": "scGameController", "enabled": false, "numberOfStars": 1},
    {"type": "scPlayerController", "enabled": false, "player": ["player_0"], "numberOfPlayers": 1},
    {"type": "nextLevel"},
    {"type": "vignetteScale", "jump": "Canvas/jump", "toMenu": "Canvas/menu", "grain": "Canvas/grain",
     "view": "view", "playerController": "ScriptHolder", "gameController": "ScriptHolder",
     "nextLevelLoader": "ScriptHolder", "vig": "vig", "maskInside": "vig/maskInside", "scale": 8}]}
]})";

// The build list names the same scene three times: the level loads as index 1, so the load after
// it shows as a change to index 2 though the content is equal.
struct Level {
  TestGame game;
  explicit Level(double dt = 1.0 / 60.0)
      : game({{"build.json", R"({"scenes": ["scenes/a.json", "scenes/a.json", "scenes/a.json"]})"},
              {"scenes/a.json", kScene}},
             dt) {
    std::string err;
    EXPECT_TRUE(game.engine().loadSceneNow(1, &err)) << err;
    game.get<scPlayer>("player_0")->colStar = game.obj("star_0");
  }
  vignetteScale& vignette() { return *game.get<vignetteScale>("ScriptHolder"); }
  void finish() { game.get<scGameController>("ScriptHolder")->levelFinished = true; }
};

TEST(Vignette, WaitsForTheLevelToFinish) {
  Level l;
  // 120 frames are 2 s, longer than the 1.4 s the whole closing takes, so a vignette that began
  // too early would also have changed the build index.
  l.game.run(120);
  EXPECT_FALSE(l.vignette().start_);
  EXPECT_FALSE(l.game.obj("vig")->activeSelf());
  // The scene marks only vig inactive, not its child, so this checks that the child's own flag was
  // switched off.
  EXPECT_FALSE(l.game.obj("vig/maskInside")->activeSelf());
  EXPECT_EQ(l.game.engine().activeBuildIndex(), 1);
}

TEST(Vignette, FirstFinishedFrameAlreadyAnimatesFromTheStart) {
  Level l;
  l.game.run(1);
  l.finish();
  l.game.run(1);
  vignetteScale& v = l.vignette();
  EXPECT_TRUE(v.start_);
  EXPECT_EQ(v.t, 0.0f);
  EXPECT_EQ(v.scale, 8.0f);
  EXPECT_EQ(v.vigPos, Vec2(4, -2));
  EXPECT_EQ(l.game.obj("vig")->position(), Vec3(4, -2, 0));
  EXPECT_EQ(l.game.obj("vig")->localScale(), Vec3(8, 8, 8));
  EXPECT_EQ(l.game.get<Camera>("view")->orthographicSize, 5.0f);
  // The scene puts the camera at (3, 3, -10), so x and y must have been set by the vignette while
  // the depth of -10 is kept.
  EXPECT_EQ(l.game.obj("view")->position(), Vec3(0, 0, -10));  // the pan starts at the origin
  EXPECT_EQ(l.game.get<UiImage>("Canvas/jump")->color, Color(1, 1, 1, 1));
  // Both buttons have the same scene entry without a colour, yet this one is expected at half
  // alpha from the first frame.
  EXPECT_EQ(l.game.get<UiImage>("Canvas/menu")->color, Color(1, 1, 1, 0.5f));
  EXPECT_EQ(l.game.get<UiRawImage>("Canvas/grain")->color, Color(1, 1, 1, 0.5f));
  EXPECT_TRUE(l.game.obj("vig/maskInside")->activeSelf());
  // Every level piece, and what hangs under it (a placed sticker's border), is masked.
  for (const char* piece : {"levelHolder/ground", "levelHolder/wall", "levelHolder/sticker",
                            "levelHolder/sticker/border"})
    EXPECT_EQ(l.game.get<SpriteRenderer>(piece)->maskInteraction(), MaskInteraction::VisibleInsideMask)
        << piece;
  // The count takes in only the direct children of levelHolder: ground, wall and sticker make 3,
  // while the border is masked along with its sticker.
  EXPECT_TRUE(l.game.engine().log().contains("vignette: 3 level pieces drawn inside it"));
}

TEST(Vignette, ClosesOnTheStarAndLoadsOnTheFirstFrameAfterOnePointFourSeconds) {
  Level l;
  l.game.run(1);
  l.finish();
  int frames = 0;
  // The cap of 200 frames ends the loop if the timer never advances; the frame count below then
  // fails.
  while (l.vignette().timerAdd <= 1.4f && frames < 200) {
    EXPECT_EQ(l.game.engine().activeBuildIndex(), 1) << "no load before 1.4 s";
    l.game.run(1);
    ++frames;
  }
  EXPECT_EQ(frames, 85);  // 85 frames of 1/60 s is the first sum above 1.4
  EXPECT_LE(l.vignette().scale, 0.01f);
  EXPECT_EQ(l.game.get<Camera>("view")->orthographicSize, 4.0f);
  EXPECT_EQ(l.game.obj("view")->position(), Vec3(4, -2, -10));
  // The timer has passed 1.4 but level 1 is still active here; the load shows only after one more
  // frame.
  l.game.run(1);
  EXPECT_EQ(l.game.engine().activeBuildIndex(), 2);
}

TEST(Vignette, ASlowFrameCannotOpenItAgain) {
  Level l(0.045);  // frames step over the short span in which the scale is at most 0.01
  l.game.run(1);
  l.finish();
  float smallest = 8;
  // 27 frames of 0.045 s make 1.215 s, which stays below 1.4, so no newly loaded scene brings back
  // a scale of 8 during the loop.
  for (int i = 0; i < 27; ++i) {
    l.game.run(1);
    float s = l.vignette().scale;
    EXPECT_LE(s, smallest + 1e-6f) << "frame " << i << ": the vignette opened again";
    smallest = std::min(smallest, s);
  }
  EXPECT_LE(l.vignette().scale, 0.01f);
}

}  // namespace
}  // namespace hs::test
