#include <gtest/gtest.h>

#include <string>

#include "platform/TestScene.h"
#include "platform/ui/UiImage.h"
#include "stickers/scDrawerController.h"

namespace hs::test {
namespace {

// A drawer panel authored off-centre, its button with the arrow as first child (a second child
// after it must not be taken for the arrow), and three control buttons.
std::string drawerScene(const std::string& extraFields) {
  return R"({"objects": [
    {"name": "panel", "position": [2, -8.5, 0]},
    {"name": "button", "position": [1.5, -3.92, 0], "children": [
      {"name": "arrow"}, {"name": "glow"}]},
    {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "l", "components": [{"type": "UiRect"}, {"type": "UiImage", "color": [1, 0, 0, 1]}]},
      {"name": "r", "components": [{"type": "UiRect"}, {"type": "UiImage", "color": [0, 1, 0, 1]}]},
      {"name": "d", "components": [{"type": "UiRect"}, {"type": "UiImage", "color": [0, 0, 1, 1]}]}]},
    {"name": "drawer", "components": [{"type": "scDrawerController", "drawer": "panel",
      "drawerButton": "button", "buttonPosition": [1.5, 0], "l": "Canvas/l", "r": "Canvas/r",
      "d": "Canvas/d")" + extraFields + R"(}]}
  ]})";
}

struct Drawer {
  TestGame game;
  explicit Drawer(const std::string& extraFields = "") { game.load(drawerScene(extraFields)); }
  scDrawerController& ctl() { return *game.get<scDrawerController>("drawer"); }
  float panelY() { return game.obj("panel")->position().y; }
  float buttonY() { return game.obj("button")->position().y; }
  float arrowAngle() { return game.obj("button/arrow")->rotationZ(); }
  Vec3 buttonScale() { return game.obj("button")->localScale(); }
};

struct SlideCase {
  const char* name;
  bool closing;
  int frames;  // at 1/60 s
  float panelY, buttonY, arrow, scale;
};

// Opening waits 0.3 / 2.7 = 0.111 s before the arrow turns and the button grows; closing turns
// and shrinks over the first 0.2 s. The button follows the panel (2.3 above it) only while the
// panel is above -6.1.
const SlideCase kSlides[] = {
    {"opening 0.05 s: button held", false, 3, -7.566667f, -3.92f, 0, 0.9f},
    {"opening 0.1 s: arrow still waits", false, 6, -6.633333f, -3.92f, 0, 0.9f},
    {"opening 0.15 s", false, 9, -5.7f, -3.4f, 37.0588f, 1.002941f},
    {"opening 0.25 s", false, 15, -3.833333f, -1.533333f, 132.3529f, 1.267647f},
    {"opening 0.3 s: shown", false, 18, -2.9f, -0.6f, 180, 1.4f},
    {"closing 0.05 s", true, 3, -3.833333f, -1.533333f, 135, 1.275f},
    {"closing 0.15 s", true, 9, -5.7f, -3.4f, 45, 1.025f},
    {"closing 0.2 s: arrow done, button held", true, 12, -6.633333f, -3.92f, 0, 0.9f},
    {"closing 0.3 s: hidden", true, 18, -8.5f, -3.92f, 0, 0.9f},
};

TEST(Drawer, SlidePosesAtChosenTimes) {
  for (const SlideCase& c : kSlides) {
    SCOPED_TRACE(c.name);
    Drawer dr(c.closing ? R"(, "hidden": true)" : "");
    dr.game.run(c.frames);
    EXPECT_NEAR(dr.panelY(), c.panelY, 1e-4f);
    EXPECT_NEAR(dr.buttonY(), c.buttonY, 1e-4f);
    EXPECT_NEAR(dr.ctl().buttonPosition.y, c.buttonY, 1e-4f);
    EXPECT_NEAR(dr.arrowAngle(), c.arrow, 1e-2f);
    EXPECT_NEAR(dr.buttonScale().x, c.scale, 1e-4f);
    EXPECT_NEAR(dr.buttonScale().y, c.scale, 1e-4f);
    EXPECT_EQ(dr.buttonScale().z, 0.0f);
    // Panel x is the controller's own 0, the button's x comes from buttonPosition.
    EXPECT_EQ(dr.game.obj("panel")->position().x, 0.0f);
    EXPECT_EQ(dr.game.obj("panel")->position().z, 0.0f);
    EXPECT_EQ(dr.game.obj("button")->position().x, 1.5f);
  }
}

TEST(Drawer, SlideEndsOnceTheTimerReachesTheTimeAndThenHolds) {
  Drawer dr;
  dr.game.run(17);
  EXPECT_FALSE(dr.ctl().transitionFinished);
  dr.game.run(2);
  ASSERT_TRUE(dr.ctl().transitionFinished);
  const float timer = dr.ctl().transitionTimer;
  EXPECT_GE(timer, 0.3f);
  // At rest nothing is written: a panel moved by hand stays where it was put.
  dr.game.obj("panel")->setPosition(Vec3(0, 1, 0));
  dr.game.run(5);
  EXPECT_EQ(dr.ctl().transitionTimer, timer);
  EXPECT_EQ(dr.panelY(), 1.0f);
  EXPECT_NEAR(dr.buttonY(), -0.6f, 1e-4f);
}

TEST(Drawer, ArrowIsTheButtonsFirstChildAndTurnsInWorldTerms) {
  Drawer dr;
  // A turned button: the arrow's world angle is still the slide's angle.
  dr.game.obj("button")->setRotationZ(30);
  dr.game.run(18);
  EXPECT_EQ(dr.ctl().arrow.get(), dr.game.obj("button/arrow"));
  EXPECT_NEAR(dr.arrowAngle(), 180.0f, 1e-3f);
  EXPECT_NEAR(dr.game.obj("button/arrow")->localEulerAngles().z, 150.0f, 1e-3f);
  EXPECT_EQ(dr.game.obj("button/glow")->rotationZ(), 30.0f);
}

struct ReverseCase {
  const char* name;
  bool startClosing;
  bool byFields;      // the fields written as scene data would; else Hide / Show
  float firstPanelY;  // one frame after the reversal
};

// Hide and Show turn a slide back from where the panel is (no jump); the bare fields restart
// from the end position of the state being left, wherever the panel was.
const ReverseCase kReversals[] = {
    {"Hide while opening goes back down from midway", false, false, -5.7f - 5.6f / 18},
    {"Show while closing goes back up from midway", true, false, -5.7f + 5.6f / 18},
    {"closing by fields while opening starts fully shown", false, true, -2.9f - 5.6f / 18},
    {"opening by fields while closing starts fully hidden", true, true, -8.5f + 5.6f / 18},
};

TEST(Drawer, ReversingMidway) {
  for (const ReverseCase& c : kReversals) {
    SCOPED_TRACE(c.name);
    Drawer dr(c.startClosing ? R"(, "hidden": true)" : "");
    dr.game.run(9);
    EXPECT_NEAR(dr.panelY(), -5.7f, 1e-4f);
    scDrawerController& ctl = dr.ctl();
    if (c.byFields) {
      ctl.hidden = !c.startClosing;
      ctl.transitionFinished = false;
      ctl.transitionTimer = 0;
    } else if (c.startClosing) {
      ctl.Show();
    } else {
      ctl.Hide();
    }
    EXPECT_EQ(ctl.hidden, !c.startClosing);
    dr.game.run(1);
    EXPECT_NEAR(dr.panelY(), c.firstPanelY, 1e-4f);
    EXPECT_FALSE(ctl.transitionFinished);
    // The way back takes as long as the way there took.
    dr.game.run(9);
    EXPECT_EQ(ctl.transitionFinished, !c.byFields);
    if (!c.byFields) {
      EXPECT_NEAR(dr.panelY(), c.startClosing ? -2.9f : -8.5f, 1e-4f);
    }
  }
}

TEST(Drawer, HideButtonsClearsAndDeactivatesShowButtonsOnlyReactivates) {
  Drawer dr;
  dr.game.run(1);
  dr.ctl().hideButtons();
  for (const char* b : {"Canvas/l", "Canvas/r", "Canvas/d"}) {
    SCOPED_TRACE(b);
    EXPECT_FALSE(dr.game.obj(b)->activeSelf());
    EXPECT_EQ(dr.game.obj(b)->getComponent<UiImage>()->color, Color(1, 1, 1, 0));
  }
  dr.ctl().showButtons();
  for (const char* b : {"Canvas/l", "Canvas/r", "Canvas/d"}) {
    SCOPED_TRACE(b);
    EXPECT_TRUE(dr.game.obj(b)->activeSelf());
    EXPECT_EQ(dr.game.obj(b)->getComponent<UiImage>()->color, Color(1, 1, 1, 0));
  }
}

}  // namespace
}  // namespace hs::test
