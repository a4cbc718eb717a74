// A small level on the shipped level template (build/assets): one red character on a red floor,
// its star, one plank in the drawer. Played by replayed touches and keys, as a player would:
// refused stickers, the hidden control buttons, the shadow of a held sticker, the map capture
// during the closing vignette and the selection marker under the open drawer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "characters/scPlayer.h"
#include "characters/scPlayerController.h"
#include "common/ColorMath.h"
#include "level/scGameController.h"
#include "platform/Engine.h"
#include "platform/TestScene.h"
#include "stickers/TemplateLevel.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"
#include "stickers/StickerScript.h"
#include "stickers/scDrawerController.h"
#include "stickers/scInputScript.h"

namespace hs::test {
namespace {

const Color kRed = kTemplateRed;

// Refused on the hero, the plank is picked up again (whether the hero still stands under it or
// has walked off with the keys), dropped clear and placed, and the drawer button works again.
TEST(TemplateLevel, ARefusedStickerCanAlwaysBePickedUpAgain) {
  struct Case {
    const char* what;
    bool walkAway;
  } cases[] = {{"the hero still under it", false}, {"the hero walked away", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemplateLevel lv;
    std::string lines = kRefuseOnHero;
    if (c.walkAway) lines += "60 key down d\n70 key up d\n";  // letting go leaves it walking
    lv.play(lines);
    lv.run(50);
    ASSERT_TRUE(lv.plank().refused);
    ASSERT_EQ(lv.plank().gameObject().parent(), &lv.obj("levelHolder"));
    lv.run(70);
    EXPECT_EQ(lv.plank().touchingPlayer, !c.walkAway);
    const Vec2 lying = lv.plank().gameObject().position().xy();

    // Taken near its end, off the hero, which a touch on the centre would find first.
    lv.play("0 touch down 0 world " + std::to_string(lying.x + 1.5f) + " " + std::to_string(lying.y) +
            "\n5 touch move 0 world 3 1\n10 touch up 0 world 3 1\n");
    lv.run(1);
    ASSERT_TRUE(lv.input().HoldingSticker) << "the refused plank was not picked up";
    // Its shadow stays where it was taken from, below the risen plank; not at the drawer.
    EXPECT_NEAR(lv.shadow().position().x, lying.x, 1e-3);
    EXPECT_NEAR(lv.shadow().position().y, lying.y, 1e-3);
    EXPECT_NEAR(lv.plank().gameObject().position().y - lv.shadow().position().y, 0.8f, 1e-3);
    lv.run(70);
    EXPECT_TRUE(lv.plank().isPlaced);
    EXPECT_FALSE(lv.plank().refused);

    lv.play("0 touch down 0 world 0 -3.92\n2 touch up 0 world 0 -3.92\n");
    lv.run(30);
    EXPECT_FALSE(lv.drawer().hidden) << "the drawer button stayed dead";
  }
}

// Opening the drawer fades the walk, jump and switch buttons out. A press where the walk button
// sits does nothing while it fades or is gone; after an accepted drop it walks again.
TEST(TemplateLevel, HiddenControlButtonsDoNotAct) {
  struct Case {
    const char* what;
    int pressAt;  // frames after the drawer button
  } cases[] = {{"while fading out", 3}, {"once hidden", 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemplateLevel lv;
    const std::string at = std::to_string(c.pressAt);
    lv.play("0 touch down 0 world 0 -3.92\n1 touch up 0 world 0 -3.92\n" + at + " touch down 1 " +
            kWalkRight + "\n" + std::to_string(c.pressAt + 20) + " touch up 1 " + kWalkRight + "\n");
    for (int f = 0; f < c.pressAt + 25; ++f) {
      lv.run(1);
      ASSERT_EQ(lv.hero().direction, 0) << "frame " << f;
      ASSERT_FALSE(lv.obj("ScriptHolder").getComponent<scPlayerController>()->walkRight);
    }
  }
  TemplateLevel lv;
  lv.play("0 touch down 0 world 0 -3.92\n1 touch up 0 world 0 -3.92\n"
          "30 touch down 0 world 0 -2.9\n35 touch move 0 world 2 1\n40 touch up 0 world 2 1\n"
          "90 touch down 1 " + std::string(kWalkRight) + "\n");
  lv.run(92);
  EXPECT_TRUE(lv.plank().isPlaced);
  EXPECT_EQ(lv.hero().direction, 1) << "the shown walk button does not walk";
}

// Let go inside the drawer area the plank flies home, and its shadow fades and is put away,
// also when the plank touched the hero (the hero stands low enough to reach the open drawer).
TEST(TemplateLevel, AStickerSentHomeTakesNoShadowWithIt) {
  struct Case {
    const char* what;
    const char* releaseAt;  // world point of the finger, inside the drawer area
    bool touchesHero;
  } cases[] = {{"touching the hero", "-5 -2.8", true}, {"touching nothing", "3 -2.8", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemplateLevel lv;
    lv.play(std::string("0 touch down 0 world 0 -3.92\n2 touch up 0 world 0 -3.92\n"
                        "30 touch down 0 world 0 -2.9\n35 touch move 0 world ") +
            c.releaseAt + "\n40 touch up 0 world " + c.releaseAt + "\n");
    lv.run(40);
    EXPECT_EQ(lv.plank().touchingPlayer, c.touchesHero);
    lv.run(40);
    EXPECT_EQ(lv.plank().gameObject().parent(), &lv.obj("drawer"));
    EXPECT_FALSE(lv.plank().isReturning);
    EXPECT_FALSE(lv.shadow().activeSelf()) << "the shadow stayed";
    EXPECT_EQ(lv.shadow().parent(), nullptr);
  }
}

// A finger the platform cancels (the window lost its focus, the browser took the touch)
// finished nothing: wherever it held the plank, the plank goes home untinted into the drawer,
// which opens for it, and the next touch takes it up and places it.
TEST(TemplateLevel, ACancelledFingerSendsTheHeldStickerHome) {
  struct Case {
    const char* what;
    const char* path;  // replay lines from frame 35 on, ending where the finger is cancelled
    bool touchesHero;
  } cases[] = {
      {"out on the level", "35 touch move 0 world 0 1\n40 touch move 0 world 3 1\n", false},
      {"over the hero", "35 touch move 0 world 0 1\n40 touch move 0 world -5 -2.8\n", true},
      {"still over the drawer", "35 touch move 0 world 3 -2.8\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemplateLevel lv;
    lv.play(std::string("0 touch down 0 world 0 -3.92\n2 touch up 0 world 0 -3.92\n"
                        "30 touch down 0 world 0 -2.9\n") +
            c.path + "45 touch cancel 0 world 3 1\n");
    lv.run(45);
    ASSERT_TRUE(lv.input().HoldingSticker);
    EXPECT_EQ(lv.plank().touchingPlayer, c.touchesHero);
    lv.run(1);
    EXPECT_FALSE(lv.input().HoldingSticker) << "the plank hangs on a finger that is gone";
    EXPECT_FALSE(lv.input().doDrop) << "placed by a touch that never lifted";
    EXPECT_FALSE(lv.plank().refused);
    lv.run(40);
    EXPECT_EQ(lv.plank().gameObject().parent(), &lv.obj("drawer"));
    EXPECT_FALSE(lv.plank().isPlaced);
    EXPECT_FALSE(lv.drawer().hidden) << "the drawer is shut on the plank sent home";
    const Color tint = lv.plank().gameObject().getComponent<SpriteRenderer>()->color();
    EXPECT_EQ(tint.g, 1.0f) << "still tinted as over a character";
    EXPECT_EQ(tint.a, 1.0f);

    lv.play("0 touch down 0 world 0 -2.9\n5 touch move 0 world 3 1\n10 touch up 0 world 3 1\n");
    lv.run(60);
    EXPECT_TRUE(lv.plank().isPlaced) << "the next touch did not work";
  }
}

// Taken while the drawer still slides open, the plank is found where the player saw it (the
// panel has moved on since that frame), goes with the finger from there, and pulled out at once
// it lets the drawer slide back from where it is: neither the panel nor the plank jumps.
TEST(TemplateLevel, AStickerTakenFromTheSlidingDrawerFollowsTheFingerAndNothingJumps) {
  TemplateLevel lv;
  lv.play("0 touch down 0 world 0 -3.92\n2 touch up 0 world 0 -3.92\n");
  lv.run(7);
  ASSERT_FALSE(lv.drawer().transitionFinished);
  ASSERT_FALSE(lv.drawer().hidden);
  const Vec2 seen = lv.plank().gameObject().position().xy();
  // Near the plank's lower edge as drawn (it is 0.45 high; the panel moves 0.31 a frame).
  struct Finger {
    int frame;
    Vec2 at;
  } path[] = {{0, {seen.x + 1, seen.y - 0.18f}}, {2, {1, -1}}, {4, {1.5f, 1}}, {6, {2, 2}}};
  std::string lines = "0 touch down 0 world " + std::to_string(path[0].at.x) + " " +
                      std::to_string(path[0].at.y) + "\n";
  for (const Finger& f : path)
    if (f.frame) lines += std::to_string(f.frame) + " touch move 0 world " + std::to_string(f.at.x) + " " +
                          std::to_string(f.at.y) + "\n";
  lines += "30 touch up 0 world 2 2\n";
  lv.play(lines);
  GameObject& panel = lv.obj("drawer");
  float lastPanel = panel.position().y;
  Vec2 finger = path[0].at;
  for (int f = 0; f < 30; ++f) {
    for (const Finger& p : path)
      if (p.frame == f) finger = p.at;
    lv.run(1);
    ASSERT_TRUE(lv.input().HoldingSticker) << "frame " << f;
    const Vec3 st = lv.plank().gameObject().position();
    EXPECT_NEAR(st.x, finger.x, 1e-3) << "frame " << f;
    EXPECT_NEAR(st.y, finger.y + 0.8f, 1e-3) << "frame " << f;
    const float y = panel.position().y;
    EXPECT_LE(std::fabs(y - lastPanel), 5.6f / 18 + 1e-3f) << "the panel jumped in frame " << f;
    lastPanel = y;
  }
  EXPECT_TRUE(lv.drawer().hidden) << "pulled out, the plank closes the drawer";
  EXPECT_TRUE(lv.drawer().transitionFinished);
}

// The held plank's shadow lies where it was taken from, 0.8 below the plank (taken at its
// centre), and is carried at that offset wherever the finger goes.
TEST(TemplateLevel, TheShadowOfAHeldStickerLiesAtThePickUpPoint) {
  TemplateLevel lv;
  lv.play("0 touch down 0 world 0 -3.92\n2 touch up 0 world 0 -3.92\n"
          "30 touch down 0 world 0 -2.9\n35 touch move 0 world 3 1\n");
  lv.run(31);
  ASSERT_TRUE(lv.input().HoldingSticker);
  struct Case {
    const char* when;
    int frames;
    Vec2 plank;
  } cases[] = {{"on the touch-down frame", 0, {0, -2.1f}}, {"carried", 5, {3, 1.8f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    lv.run(c.frames);
    EXPECT_NEAR(lv.plank().gameObject().position().x, c.plank.x, 1e-3);
    EXPECT_NEAR(lv.plank().gameObject().position().y, c.plank.y, 1e-3);
    EXPECT_NEAR(lv.shadow().position().x, c.plank.x, 1e-3);
    EXPECT_NEAR(lv.shadow().position().y, c.plank.y - 0.8f, 1e-3);
  }
}

// The plank placed, the hero walks into its star and the vignette closes on it; an undo while
// it closes recaptures the map. The capture draws the whole floor, not just what the vignette
// leaves visible, so the hero given back its star stands on it.
TEST(TemplateLevel, AnUndoDuringTheClosingVignetteCapturesTheWholeTerrain) {
  TemplateLevel lv({-3, -2.0f});
  lv.play("0 touch down 0 world 0 -3.92\n2 touch up 0 world 0 -3.92\n"
          "30 touch down 0 world 0 -2.9\n35 touch move 0 world 3 1\n40 touch up 0 world 3 1\n"
          "100 key down d\n101 key up d\n");
  auto& state = *lv.obj("ScriptHolder").getComponent<scGameController>();
  int frames = 0;
  while (!state.levelFinished && frames < 200) lv.run(1), ++frames;
  ASSERT_TRUE(state.levelFinished) << "the hero did not reach its star";
  ASSERT_TRUE(lv.input().undoActive);
  lv.run(40);  // the vignette has closed in around the star
  lv.play(std::string("0 touch down 2 ") + kUndo + "\n2 touch up 2 " + kUndo + "\n");
  lv.run(6);
  ASSERT_FALSE(lv.plank().isPlaced) << "the undo did not run";
  EXPECT_TRUE(colorsEqual(lv.mapAt({8, -2.5f}), kRed)) << "the capture saw the vignette";
  EXPECT_TRUE(colorsEqual(lv.mapAt({-8, -2.5f}), kRed));
  lv.run(20);
  EXPECT_TRUE(lv.hero().isGrounded);
  EXPECT_NEAR(lv.hero().position.y, -2.0f, 0.05f) << "the hero fell through the floor";
}

// The selection marker over the hero draws under the open drawer: where the panel covers it,
// the screen shows the panel.
TEST(TemplateLevel, TheSelectionMarkerDrawsBelowTheOpenDrawer) {
  TemplateLevel lv;
  lv.run(30);  // the marker has grown to full size
  const Vec3 m = lv.obj("selectionMarker").position();
  ASSERT_LT(m.y, -0.8f) << "the marker must lie where the open panel covers it";
  lv.probe().at = lv.screenOf({m.x, m.y});
  lv.run(1);
  const Color markerShown = lv.probe().seen;
  lv.play("0 touch down 0 world 0 -3.92\n2 touch up 0 world 0 -3.92\n");
  lv.run(40);
  ASSERT_FALSE(lv.drawer().hidden);
  const Color overMarker = lv.probe().seen;
  lv.probe().at = lv.screenOf({m.x + 1.5f, m.y});
  lv.run(1);
  const Color panelBeside = lv.probe().seen;
  EXPECT_FALSE(colorsEqual(markerShown, panelBeside));
  EXPECT_TRUE(colorsEqual(overMarker, panelBeside)) << "the marker shows over the drawer";
}

}  // namespace
}  // namespace hs::test
