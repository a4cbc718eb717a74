// The gesture hints on the shipped level template: the turning hint from the first level that
// needs a turn, shown while a sticker is held until the player has turned one; the switch hint
// in a level of two characters until the switch has been used. Each stays away once done.
#include <gtest/gtest.h>

#include <string>

#include "characters/scPlayerController.h"
#include "flow/gestureHint.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UiRect.h"
#include "stickers/TemplateLevel.h"

namespace hs::test {
namespace {

gestureHint& hint(TemplateLevel& lv, const char* path) { return *lv.obj(path).getComponent<gestureHint>(); }

// The plank lifted to (0, 1), a second finger circling it, then both let go.
const char* const kLiftAndTurn =
    "0 touch down 0 world 0 -3.92\n2 touch up 0 world 0 -3.92\n"
    "30 touch down 0 world 0 -2.9\n35 touch move 0 world 0 1\n"
    "40 touch down 1 world 2 1\n45 touch move 1 world 0 3\n50 touch up 1 world 0 3\n"
    "55 touch up 0 world 0 1\n";

TEST(GestureHint, TheTurningHintShowsWhileHoldingUntilATurn) {
  struct Case {
    const char* what;
    int buildIndex;
    const char* settings;
    bool wanted;
  } cases[] = {{"level 1 teaches the drawer", 1, "", false},
               {"level 2 needs a turn", 2, "", true},
               {"turned once before", 2, R"({"hintTurn": 1})", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemplateLevelExtras x;
    x.buildIndex = c.buildIndex;
    x.settingsJson = c.settings;
    TemplateLevel lv({6, 3}, x);
    gestureHint& h = hint(lv, "turnHint");
    EXPECT_EQ(h.wanted, c.wanted);
    EXPECT_FALSE(lv.obj("turnHint/finger1").activeSelf()) << "shown before a sticker is held";
    lv.play(kLiftAndTurn);
    lv.run(38);
    ASSERT_TRUE(lv.input().HoldingSticker);
    EXPECT_EQ(h.shown, c.wanted);
    EXPECT_EQ(lv.obj("turnHint/finger1").activeSelf(), c.wanted);
    if (c.wanted) {
      const Vec3 st = lv.plank().gameObject().position();
      EXPECT_NEAR(lv.obj("turnHint/finger1").position().x, st.x, 1e-3);
      const Vec3 f2 = lv.obj("turnHint/finger2").position();
      EXPECT_NEAR(std::hypot(f2.x - st.x, f2.y - st.y), h.turnRadius, 1e-3);
    }
    lv.run(10);
    ASSERT_GT(lv.input().turns, 0);
    EXPECT_FALSE(h.shown);
    EXPECT_FALSE(lv.obj("turnHint/finger1").activeSelf());
    EXPECT_EQ(lv.engine().settings().getInt("hintTurn", 0), c.wanted || c.settings[0] ? 1 : 0);
  }
}

// A turning hint left undone comes back in the next level; one done does not.
TEST(GestureHint, TheTurningHintIsRememberedOnceDone) {
  TemplateLevelExtras x;
  x.buildIndex = 2;
  TemplateLevel lv({6, 3}, x);
  lv.play("0 touch down 0 world 0 -3.92\n2 touch up 0 world 0 -3.92\n"
          "30 touch down 0 world 0 -2.9\n35 touch move 0 world 0 1\n40 touch up 0 world 0 1\n");
  lv.run(45);
  EXPECT_TRUE(hint(lv, "turnHint").wanted) << "a drop without a turn is not a turn";
  EXPECT_EQ(lv.engine().settings().getInt("hintTurn", 0), 0);
}

// Two characters: a finger taps at the switch button until the switch is used (the key here;
// the button calls the same switch), then the hint is gone and stored.
TEST(GestureHint, TheSwitchHintPointsAtTheButtonUntilUsed) {
  TemplateLevelExtras x;
  x.scriptHolder = R"({"type": "scGameController", "numberOfPlayers": 2, "numberOfStars": 2},
        {"type": "scPlayerController", "numberOfPlayers": 2, "player": ["hero", "mate"]})";
  x.objects = R"(
    {"template": "templates/character.json", "name": "mate", "position": [3, -1.9],
     "components": [{"type": "SpriteRenderer", "color": "#FF6B6BFF"}, {"type": "scPlayer", "starName": "mateStar"}]},
    {"template": "templates/star.json", "name": "mateStar", "position": [-2, 3],
     "components": [{"type": "SpriteRenderer", "color": "#FF6B6BFF"}]})";
  TemplateLevel lv({6, 3}, x);
  gestureHint& h = hint(lv, "switchHint");
  ASSERT_TRUE(h.wanted);
  EXPECT_TRUE(h.shown);
  const Vec2 button = lv.obj("Canvas/switch").getComponent<UiRect>()->screenRect().center();
  const Vec3 finger = lv.obj("switchHint/finger").position();
  const Vec3 w = lv.engine().renderer().mainCamera()->screenToWorldPoint({button.x, button.y, 0});
  EXPECT_NEAR(finger.x, w.x, 1e-3);
  EXPECT_GE(finger.y, w.y - 1e-3);
  EXPECT_LE(finger.y, w.y + 0.3f);
  // The drawer open, the switch button fades out and the finger goes with it.
  lv.play("0 touch down 0 world 0 -3.92\n2 touch up 0 world 0 -3.92\n");
  lv.run(40);
  EXPECT_FALSE(h.shown) << "pointing at a button that is not there";
  ASSERT_FALSE(lv.drawer().hidden);
  const Vec3 open = lv.obj("drawerButton").position();
  lv.play("0 touch down 0 world 0 " + std::to_string(open.y) + "\n2 touch up 0 world 0 " +
          std::to_string(open.y) + "\n");
  lv.run(40);
  ASSERT_TRUE(lv.drawer().hidden);
  EXPECT_TRUE(h.shown) << "the drawer closed, the button is back";
  lv.play("0 key down s\n2 key up s\n");
  lv.run(4);
  EXPECT_EQ(lv.obj("ScriptHolder").getComponent<scPlayerController>()->switches, 1);
  EXPECT_TRUE(h.done);
  EXPECT_FALSE(lv.obj("switchHint/finger").activeSelf());
  EXPECT_EQ(lv.engine().settings().getInt("hintSwitch", 0), 1);

  // One character: no switch to point at.
  TemplateLevel one;
  EXPECT_FALSE(hint(one, "switchHint").wanted);
  EXPECT_FALSE(one.obj("switchHint/finger").activeSelf());
}

}  // namespace
}  // namespace hs::test
