// The pause on the shipped level template: the key 'p', Escape, the window going hidden or
// the pause button open the panel; the level's clock stands still and the level takes no
// input while it shows; the panel's buttons resume, switch the sound and leave for the menu.
#include <gtest/gtest.h>

#include <string>

#include "flow/pauseMenu.h"
#include "platform/storage/Settings.h"
#include "stickers/TemplateLevel.h"

namespace hs::test {
namespace {

pauseMenu& pauser(TemplateLevel& lv) { return *lv.obj("ScriptHolder").getComponent<pauseMenu>(); }

// Screen pixels of the panel's buttons and of the pause button (1280 x 720).
const char* const kResume = "340 340";
const char* const kSound = "790 340";
const char* const kMenu = "640 340";
const char* const kPauseButton = "1098 646";

TEST(PauseMenu, PausingStopsTheLevelsClockAndResumingGoesOn) {
  struct Case {
    const char* what;
    std::string how;  // replay lines that pause, from frame 10
    bool hide;
  } cases[] = {{"the key p", "10 key down p\n11 key up p\n", false},
               {"Escape", "10 key down escape\n11 key up escape\n", false},
               {"the pause button", std::string("10 touch down 3 ") + kPauseButton + "\n12 touch up 3 " + kPauseButton + "\n", false},
               {"the window hidden", "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemplateLevel lv;
    lv.play("0 key down d\n" + c.how);
    lv.run(10);
    if (c.hide) lv.engine().setWindowHidden(true);
    lv.run(4);
    ASSERT_TRUE(pauser(lv).paused);
    EXPECT_TRUE(lv.obj("Canvas/pausePanel").activeSelf());
    const float x = lv.hero().position.x;
    const float t = lv.engine().clock().time();
    lv.run(30);
    EXPECT_FLOAT_EQ(lv.hero().position.x, x) << "the hero walked on";
    EXPECT_FLOAT_EQ(lv.engine().clock().time(), t) << "the clock ran on";
    // Touches behind the panel reach nothing: the drawer stays shut.
    lv.play("0 touch down 0 world 0 -3.92\n2 touch up 0 world 0 -3.92\n");
    lv.run(30);
    EXPECT_TRUE(lv.drawer().hidden) << "the drawer opened behind the panel";
    if (c.hide) lv.engine().setWindowHidden(false);
    lv.play(std::string("0 touch down 3 ") + kResume + "\n2 touch up 3 " + kResume + "\n4 key down d\n");
    lv.run(20);
    EXPECT_FALSE(pauser(lv).paused);
    EXPECT_FALSE(lv.obj("Canvas/pausePanel").activeSelf());
    EXPECT_GT(lv.hero().position.x, x + 0.1f) << "the hero did not walk again";
    EXPECT_GT(lv.engine().clock().time(), t);
  }
}

// The panel's sound switch turns the level's sounds off at once (and stores it); its menu
// button leaves for the menu with the clock running again.
TEST(PauseMenu, ThePanelSwitchesSoundAndLeavesForTheMenu) {
  TemplateLevel lv;
  lv.play(std::string("0 key down p\n1 key up p\n5 touch down 3 ") + kSound + "\n7 touch up 3 " + kSound +
          "\n");
  lv.run(10);
  EXPECT_EQ(lv.engine().settings().getInt("Sound", 1), 0);
  EXPECT_EQ(lv.input().soundOn, 0);
  EXPECT_EQ(lv.hero().soundOn, 0);
  EXPECT_FALSE(lv.obj("footsteps").activeSelf());
  lv.play(std::string("0 touch down 3 ") + kMenu + "\n2 touch up 3 " + kMenu + "\n");
  lv.run(20);
  EXPECT_EQ(lv.engine().activeBuildIndex(), 0);
  EXPECT_FLOAT_EQ(lv.engine().clock().timeScale, 1.0f);
}

// Paused while a sticker is held, the sticker is let go there and then (here over the hero: it
// is refused, as it would be when lifted), so no sticker hangs on a finger the level no longer
// follows.
TEST(PauseMenu, PausingLetsAHeldStickerGo) {
  TemplateLevel lv;
  lv.play("0 touch down 0 world 0 -3.92\n2 touch up 0 world 0 -3.92\n"
          "30 touch down 0 world 0 -2.9\n35 touch move 0 world 0 1\n40 touch move 0 world -5 -2.8\n"
          "44 key down p\n45 key up p\n");
  lv.run(44);
  ASSERT_TRUE(lv.input().HoldingSticker);
  lv.run(2);
  ASSERT_TRUE(pauser(lv).paused);
  EXPECT_FALSE(lv.input().HoldingSticker);
  EXPECT_TRUE(lv.plank().refused);
}

}  // namespace
}  // namespace hs::test
