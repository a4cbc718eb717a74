/*
 * Drives an animator through a small test game and checks which sprite path its object's
 * SpriteRenderer ends up holding. Each test loads a JSON scene over in-memory SVG pictures,
 * changes flags through the setters, runs a set number of frames, then reads the result. A flag
 * change shows only after a frame has run, and the frame that enters a state counts as time zero
 * for its pictures, which the frame counts below rely on.
 */
#include "platform/render/Animator.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/SpriteRenderer.h"
#include "platform/TestScene.h"

namespace hs::test {
namespace {

std::string dot(const char* fill) {
  return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10' fill='") +
         fill + "'/></svg>";
}

std::map<std::string, std::string> sprites() {
  return {{"sprites/a.svg", dot("#ff0000")},   {"sprites/b.svg", dot("#00ff00")},
          {"sprites/c.svg", dot("#0000ff")},   {"sprites/jump.svg", dot("#ffff00")},
          {"sprites/idle.svg", dot("#ffffff")}};
}

// State order matters, since tests check indices: 0 is jumping, 1 walks left in a loop, 2 plays
// once, 3 is the fallback. The renderer starts on c.svg, which no state shows first, so any other
// picture proves the animator acted. walkFps is pasted in unquoted and must be a valid JSON
// number; it affects state 1 only.
std::string heroScene(const std::string& walkFps = "10") {
  return R"({"objects": [{"name": "Hero", "components": [
    {"type": "SpriteRenderer", "sprite": "sprites/c.svg"},
    {"type": "Animator", "bools": [{"name": "jumping", "value": false}], "ints": [{"name": "walking", "value": 0}],
     "states": [
       {"when": "jumping", "frames": ["sprites/jump.svg"]},
       {"when": "walking=-1 jumping=false", "frames": ["sprites/a.svg", "sprites/b.svg", "sprites/c.svg"],
        "fps": )" + walkFps + R"(},
       {"when": "walking=1", "frames": ["sprites/a.svg", "sprites/b.svg"], "fps": 10, "loop": false},
       {"frames": ["sprites/idle.svg"]}]}]}]})";
}

// Compares by path, so no pixels are read; a renderer without a sprite gives "(none)" rather than
// a null dereference.
std::string shown(TestGame& g) {
  Sprite* s = g.get<SpriteRenderer>("Hero")->sprite();
  return s ? s->path() : "(none)";
}

}  // namespace

TEST(Animator, FlagsPickTheFirstStateThatHoldsAndItsFramesAdvanceByFps) {
  TestGame g(sprites());
  g.load(heroScene());
  auto* anim = g.get<Animator>("Hero");
  g.run(1);
  EXPECT_EQ(shown(g), "sprites/idle.svg");  // the state without conditions, in the first frame
  EXPECT_EQ(anim->currentState(), 3);

  anim->setInteger("walking", -1);
  g.run(1);
  EXPECT_EQ(shown(g), "sprites/a.svg");  // a new state starts at its first frame
  g.run(5);
  EXPECT_EQ(shown(g), "sprites/a.svg");
  g.run(1);  // 6 frames of 1/60 s at 10 fps
  EXPECT_EQ(shown(g), "sprites/b.svg");
  g.run(6);
  EXPECT_EQ(shown(g), "sprites/c.svg");
  EXPECT_EQ(anim->currentFrame(), 2);
  g.run(6);
  EXPECT_EQ(shown(g), "sprites/a.svg");  // looping

  anim->setBool("jumping", true);
  g.run(3);
  EXPECT_EQ(shown(g), "sprites/jump.svg");
  anim->setBool("jumping", false);
  g.run(1);
  EXPECT_EQ(shown(g), "sprites/a.svg");  // back to walking: restarted, not resumed

  anim->setInteger("walking", 1);
  // One entry frame plus 29 more is 0.483 s, or 4 whole steps at 10 fps. A looping pair would be
  // back at a.svg (4 % 2 = 0), so b.svg shows that the state stopped at its end.
  g.run(30);
  EXPECT_EQ(shown(g), "sprites/b.svg");  // not looping: the last frame stays
  EXPECT_EQ(anim->currentFrame(), 1);
}

TEST(Animator, FrameTimesFollowTheScaledGameClock) {
  struct Case {
    double dt;
    float timeScale;
    const char* fps;
    int framesToSecond;  // frames after entering the state until the second picture shows
  } cases[] = {
      {1.0 / 60.0, 1.0f, "10", 6},
      {1.0 / 30.0, 1.0f, "10", 3},
      {1.0 / 60.0, 0.5f, "10", 12},
      {1.0 / 60.0, 1.0f, "8", 8},  // 7.5 frames a picture: the first frame at or past it
  };
  // A fresh game per case keeps clock scale and animation time from carrying over. At half scale,
  // each 1/60 s frame adds 1/120 s, so 0.1 s takes 12 frames.
  for (const auto& c : cases) {
    TestGame g(sprites(), c.dt);
    g.load(heroScene(c.fps));
    g.engine().clock().timeScale = c.timeScale;
    g.get<Animator>("Hero")->setInteger("walking", -1);
    g.run(1);
    // Stops one frame short of the switch, so that a picture changing too early fails as well as
    // one changing too late.
    g.run(c.framesToSecond - 1);
    EXPECT_EQ(shown(g), "sprites/a.svg") << "dt " << c.dt << " fps " << c.fps;
    g.run(1);
    EXPECT_EQ(shown(g), "sprites/b.svg") << "dt " << c.dt << " fps " << c.fps;
  }
}

TEST(Animator, FlagsStartFromSceneDataAndUnknownNamesAreCreatedWhenSet) {
  TestGame g(sprites());
  g.load(R"({"objects": [{"name": "Hero", "components": [
    {"type": "SpriteRenderer"},
    {"type": "Animator", "bools": [{"name": "open", "value": true}], "ints": [{"name": "count", "value": 3}],
     "states": [{"when": "count=3 open", "frames": ["sprites/a.svg"]},
                {"when": "!open", "frames": ["sprites/b.svg"]},
                {"when": "lit=1", "frames": ["sprites/c.svg"]}]}]}]})");
  auto* anim = g.get<Animator>("Hero");
  EXPECT_TRUE(anim->getBool("open"));
  EXPECT_EQ(anim->getInteger("count"), 3);
  EXPECT_FALSE(anim->getBool("never set"));
  EXPECT_EQ(anim->getInteger("never set"), 0);
  g.run(1);
  EXPECT_EQ(shown(g), "sprites/a.svg");
  anim->setBool("open", false);
  g.run(1);
  EXPECT_EQ(shown(g), "sprites/b.svg");
  anim->setBool("open", true);
  // With open true and count 4, state 0 fails on count, state 1 on open, and state 2 because lit
  // does not exist yet.
  anim->setInteger("count", 4);
  g.run(1);
  EXPECT_EQ(anim->currentState(), -1);     // nothing holds: the picture stays
  EXPECT_EQ(shown(g), "sprites/b.svg");
  anim->setBool("lit", true);               // a bool tested as an integer counts as 1
  g.run(1);
  EXPECT_EQ(shown(g), "sprites/c.svg");
  // Only "open" and the newly set "lit" are present: the earlier getBool of an unknown name
  // returned false without adding an entry.
  EXPECT_EQ(anim->bools.size(), 2u);
  EXPECT_EQ(anim->bools[1].name, "lit");
}

TEST(Animator, AnUnreadableConditionIsReportedAndNeverHolds) {
  TestGame g(sprites());
  g.load(R"({"objects": [{"name": "Hero", "components": [
    {"type": "SpriteRenderer"},
    {"type": "Animator", "states": [{"when": "walking=left", "frames": ["sprites/a.svg"]},
                                    {"frames": ["sprites/b.svg"]}]}]}]})");
  // Checked before any frame runs, so the message must come from loading the scene, not from the
  // first evaluation.
  EXPECT_TRUE(g.engine().log().contains(
      "Animator on \"Hero\": state 0: cannot read condition \"walking=left\" in \"walking=left\" (expected name, "
      "!name, name=true|false or name=<integer>); the state never holds"));
  g.run(1);
  EXPECT_EQ(shown(g), "sprites/b.svg");
}

TEST(Animator, RestartsWhenItsObjectBecomesActiveAgain) {
  TestGame g(sprites());
  g.load(heroScene());
  auto* anim = g.get<Animator>("Hero");
  anim->setInteger("walking", -1);
  g.run(8);
  EXPECT_EQ(shown(g), "sprites/b.svg");
  g.obj("Hero")->setActive(false);
  // Seven frames had elapsed after entry. Resuming would give 8 and counting the inactive time 28,
  // and both land on b.svg (8 / 6 = 1; 28 / 6 = 4, 4 % 3 = 1). Only a restart shows a.svg.
  g.run(20);
  g.obj("Hero")->setActive(true);
  g.run(1);
  EXPECT_EQ(shown(g), "sprites/a.svg");
}

}  // namespace hs::test
