#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "menu/drawerButton.h"
#include "menu/drawerMenu.h"
#include "platform/audio/AudioDevice.h"
#include "platform/input/InputCollector.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/Settings.h"
#include "platform/TestScene.h"
#include "tools/soundgen/WavFile.h"

namespace hs::test {
namespace {

// A silent mono clip at the device's rate, so its length survives decoding to the frame.
std::string clipBytes(double seconds) {
  const std::vector<int16_t> silence(static_cast<std::size_t>(seconds * 44100), 0);
  const std::vector<uint8_t> b = soundgen::encodeWavMono16(silence, 44100);
  return std::string(b.begin(), b.end());
}

// The three clips last differently, so which one a voice plays shows in when it ends.
const std::map<std::string, std::string>& clipFiles() {
  static const std::map<std::string, std::string> files = {
      {"sounds/in.wav", clipBytes(0.5)},
      {"sounds/out.wav", clipBytes(0.1)},
      {"sounds/click.wav", clipBytes(0.3)}};
  return files;
}

// A menu drawer as the menu authors it: the panel, the toggle (collider, click source, icon as
// first child, a second child that must not turn), the logo off-centre, under a main camera
// at the origin (72 pixels a unit on 1280 x 720). `drawerFields` starts the drawer's state.
std::string drawerScene(const std::string& drawerFields, Vec2 togglePos = {6, -3.64f}) {
  return R"({"objects": [
    {"name": "View", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "panel", "position": [3, -8.5, 0]},
    {"name": "toggle", "position": [)" +
         std::to_string(togglePos.x) + ", " + std::to_string(togglePos.y) + R"(, 0],
     "components": [{"type": "BoxCollider", "size": [1, 1]}, {"type": "AudioSource"},
       {"type": "drawerButton", "drawerControl": "Menu", "audioSource": "toggle",
        "click": "sounds/click.wav"}],
     "children": [{"name": "icon"}, {"name": "badge"}]},
    {"name": "logo", "position": [-4, 0, 0]},
    {"name": "Menu", "components": [{"type": "AudioSource"}, {"type": "drawerMenu",
      "drawer": "panel", "drawerButton": "toggle", "logo": "logo", "buttonPosition": [6, 0],
      "logoPosition": [-4, 0], "audioSource": "Menu", "drawerOut": "sounds/out.wav",
      "drawerIn": "sounds/in.wav")" +
         drawerFields + R"(}]}
  ]})";
}

struct Menu {
  TestGame game{clipFiles()};
  /// `storedSound` < 0: no "Sound" stored.
  explicit Menu(const std::string& drawerFields = "", int storedSound = -1,
                Vec2 togglePos = {6, -3.64f}) {
    if (storedSound >= 0) game.engine().settings().setInt("Sound", storedSound);
    game.load(drawerScene(drawerFields, togglePos));
  }
  drawerMenu& drawer() { return *game.get<drawerMenu>("Menu"); }
  float panelY() { return game.obj("panel")->position().y; }
  Vec3 at(const char* path) { return game.obj(path)->position(); }
  float iconAngle() { return game.obj("toggle/icon")->rotationZ(); }
  Vec3 toggleScale() { return game.obj("toggle")->localScale(); }
  Vec3 logoScale() { return game.obj("logo")->localScale(); }
  int shots(const char* path) {
    return game.engine().audio().oneShotCount(game.get<AudioSource>(path)->voice());
  }
  void press(Vec3 world) {
    InputCollector& in = game.engine().inputSystem().collector();
    const Vec2 screen{640 + 72 * world.x, 360 + 72 * world.y};
    in.touchDown(0, screen);
    game.run(1);
    in.touchUp(0, screen);
  }
};

// The closing/opening start states as scene data sets them.
const char* const kClosing = R"(, "hidden": true)";
const char* const kOpening = R"(, "hidden": false)";

struct PoseCase {
  const char* name;
  const char* fields;
  int frames;  // at 1/60 s
  float panelY, buttonY, logoY, logoScale, iconAngle, buttonScale;
};

// Opening waits 0.3 / 2.7 s before the icon turns back; closing turns it over the first 0.2 s.
// The button rides 2.3 above the panel while the panel is above -6.1 and rests at -3.64 below;
// the logo stays at 0 until the panel passes -4.9 and shrinks from 1.2 (2 on a level launch)
// to 0.8 by (y + 8.5) / 5.6.
const PoseCase kPoses[] = {
    {"opening 0.05 s: button resting, icon waiting", kOpening, 3, -7.566667f, -3.64f, 0, 1.133333f,
     0, 1.1f},
    {"opening 0.15 s: button follows, logo still down", kOpening, 9, -5.7f, -3.4f, 0, 1.0f,
     37.05882f, 1.161765f},
    {"opening 0.2 s: logo rising", kOpening, 12, -4.766667f, -2.466667f, 0.16f, 0.933333f,
     84.70588f, 1.241176f},
    {"opening 0.25 s", kOpening, 15, -3.833333f, -1.533333f, 1.28f, 0.866667f, 132.3529f,
     1.320588f},
    {"closing 0.05 s", kClosing, 3, -3.833333f, -1.533333f, 1.28f, 0.866667f, 135, 1.325f},
    {"closing 0.15 s", kClosing, 9, -5.7f, -3.4f, 0, 1.0f, 45, 1.175f},
    {"closing 0.2 s: icon done, button resting", kClosing, 12, -6.633333f, -3.64f, 0, 1.066667f,
     0, 1.1f},
    {"closing on a launch 0.15 s: 0.7 times slower, larger logo",
     R"(, "hidden": true, "startLevel": true)", 9, -4.86f, -2.56f, 0.048f, 1.22f, 85.5f,
     1.2425f},
};

TEST(DrawerMenu, PosesAlongTheSlide) {
  for (const PoseCase& c : kPoses) {
    SCOPED_TRACE(c.name);
    Menu m(c.fields);
    m.game.run(c.frames);
    EXPECT_NEAR(m.panelY(), c.panelY, 1e-4f);
    EXPECT_NEAR(m.at("toggle").y, c.buttonY, 1e-4f);
    EXPECT_NEAR(m.drawer().buttonPosition.y, c.buttonY, 1e-4f);
    EXPECT_NEAR(m.at("logo").y, c.logoY, 1e-4f);
    EXPECT_NEAR(m.drawer().logoPosition.y, c.logoY, 1e-4f);
    EXPECT_NEAR(m.logoScale().x, c.logoScale, 1e-4f);
    EXPECT_NEAR(m.logoScale().y, c.logoScale, 1e-4f);
    EXPECT_EQ(m.logoScale().z, 1.0f);
    EXPECT_NEAR(m.iconAngle(), c.iconAngle, 1e-2f);
    EXPECT_NEAR(m.toggleScale().x, c.buttonScale, 1e-4f);
    EXPECT_NEAR(m.toggleScale().y, c.buttonScale, 1e-4f);
    EXPECT_EQ(m.toggleScale().z, 0.0f);
    // x: the panel's is the drawer's own 0, the button's and the logo's come from the fields.
    EXPECT_EQ(m.at("panel").x, 0.0f);
    EXPECT_EQ(m.at("toggle").x, 6.0f);
    EXPECT_EQ(m.at("logo").x, -4.0f);
    EXPECT_EQ(m.game.obj("toggle/badge")->rotationZ(), 0.0f);
  }
}

struct SlideCase {
  const char* name;
  const char* fields;
  int frames;  // the frame in which the slide ends, at 1/60 s
  float panelY, buttonY, logoY, logoScale, iconAngle, buttonScale;
};

// A slide lasts 0.3 s of timer; a launch's close counts 0.7 of the frame time (0.43 s) and its
// logo ends at 2; an open with the flag set would count 0.2 (1.5 s). The last float step of
// each just reaches the time.
const SlideCase kSlides[] = {
    {"open", kOpening, 18, -2.9f, -0.6f, 2.4f, 0.8f, 180, 1.4f},
    {"close", kClosing, 18, -8.5f, -3.64f, 0, 1.2f, 0, 1.1f},
    {"close on a level launch", R"(, "hidden": true, "startLevel": true)", 26, -8.5f, -3.64f, 0,
     2.0f, 0, 1.1f},
    {"open with the launch flag set", R"(, "hidden": false, "startLevel": true)", 91, -2.9f,
     -0.6f, 2.4f, 0.8f, 180, 1.4f},
};

TEST(DrawerMenu, SlideTimesAndEndPoses) {
  for (const SlideCase& c : kSlides) {
    SCOPED_TRACE(c.name);
    Menu m(c.fields);
    m.game.run(c.frames - 1);
    EXPECT_FALSE(m.drawer().transitionFinished);
    m.game.run(1);
    ASSERT_TRUE(m.drawer().transitionFinished);
    EXPECT_NEAR(m.panelY(), c.panelY, 1e-4f);
    EXPECT_NEAR(m.at("toggle").y, c.buttonY, 1e-4f);
    EXPECT_NEAR(m.at("logo").y, c.logoY, 1e-4f);
    EXPECT_NEAR(m.logoScale().x, c.logoScale, 1e-4f);
    EXPECT_NEAR(m.iconAngle(), c.iconAngle, 1e-2f);
    EXPECT_NEAR(m.toggleScale().x, c.buttonScale, 1e-4f);
    // At rest nothing is written: objects moved by hand stay where they were put.
    const float timer = m.drawer().transitionTimer;
    m.game.obj("logo")->setPosition(Vec3(1, 1, 0));
    m.game.obj("panel")->setPosition(Vec3(0, 1, 0));
    m.game.run(5);
    EXPECT_EQ(m.drawer().transitionTimer, timer);
    EXPECT_EQ(m.at("logo").y, 1.0f);
    EXPECT_EQ(m.panelY(), 1.0f);
  }
}

TEST(DrawerMenu, ReversingMidwayRestartsFromTheFarEnd) {
  for (bool closing : {false, true}) {
    SCOPED_TRACE(closing ? "Show while closing" : "Hide while opening");
    Menu m(closing ? kClosing : kOpening);
    m.game.run(9);
    EXPECT_NEAR(m.panelY(), -5.7f, 1e-4f);
    if (closing) m.drawer().Show();
    else m.drawer().Hide();
    EXPECT_EQ(m.drawer().hidden, !closing);
    EXPECT_FALSE(m.drawer().transitionFinished);
    EXPECT_EQ(m.drawer().transitionTimer, 0.0f);
    m.game.run(1);
    // One frame into the new slide, measured from its own start, not from -5.7.
    EXPECT_NEAR(m.panelY(), closing ? -8.5f + 5.6f / 18 : -2.9f - 5.6f / 18, 1e-4f);
  }
}

struct SoundCase {
  const char* name;
  int storedSound;  // < 0: none stored
  bool hide;
  bool plays;
};

const SoundCase kSounds[] = {
    {"hide, sound never stored: on", -1, true, true},
    {"show, sound on", 1, false, true},
    {"hide, sound off", 0, true, false},
    {"show, sound off", 0, false, false},
    {"hide, odd stored value: on, as the switch shows it", 2, true, true},
};

TEST(DrawerMenu, HideAndShowPlayTheirOwnClipOnlyWithSoundOn) {
  for (const SoundCase& c : kSounds) {
    SCOPED_TRACE(c.name);
    Menu m(R"(, "hidden": true, "transitionFinished": true)", c.storedSound);
    m.game.run(1);
    EXPECT_EQ(m.drawer().soundOn, c.plays ? 1 : 0);
    if (c.hide) m.drawer().Hide();
    else m.drawer().Show();
    EXPECT_EQ(m.drawer().hidden, c.hide);
    EXPECT_FALSE(m.drawer().transitionFinished);
    EXPECT_EQ(m.shots("Menu"), c.plays ? 1 : 0);
    // "in" lasts 0.5 s and "out" 0.1 s: at 0.2 s only a close's sound still plays.
    m.game.run(12);
    EXPECT_EQ(m.shots("Menu"), c.plays && c.hide ? 1 : 0);
  }
}

struct PressCase {
  const char* name;
  const char* fields;
  int storedSound;
  int framesBefore;  // frames run before the press
  Vec2 toggleAt;     // where the toggle is authored (and still rests at the press)
  bool toggles;
  bool click;
};

const PressCase kPresses[] = {
    {"closed: opens with a click", R"(, "hidden": true, "transitionFinished": true)", 1, 1,
     {6, -3.64f}, true, true},
    {"open: closes with a click", R"(, "hidden": false, "transitionFinished": true)", 1, 1,
     {6, -0.6f}, true, true},
    {"closed, sound off: opens silently", R"(, "hidden": true, "transitionFinished": true)", 0,
     1, {6, -3.64f}, true, false},
    {"opening: ignored", kOpening, 1, 6, {6, -3.64f}, false, false},
    {"closing, almost done: ignored", kClosing, 1, 17, {6, -3.64f}, false, false},
};

TEST(DrawerButton, PressTogglesOnlyAfterTheSlideAndClicksOnlyWithSoundOn) {
  for (const PressCase& c : kPresses) {
    SCOPED_TRACE(c.name);
    Menu m(c.fields, c.storedSound, c.toggleAt);
    m.game.run(c.framesBefore);
    const bool wasHidden = m.drawer().hidden;
    const float timerBefore = m.drawer().transitionTimer;
    const int drawerShots = m.shots("Menu");
    m.press(m.at("toggle"));
    EXPECT_EQ(m.shots("toggle"), c.click ? 1 : 0);
    if (c.toggles) {
      EXPECT_EQ(m.drawer().hidden, !wasHidden);
      EXPECT_FALSE(m.drawer().transitionFinished);
      EXPECT_NEAR(m.drawer().transitionTimer, 1.0f / 60, 1e-6f);  // restarted, one frame run
      EXPECT_EQ(m.shots("Menu"), drawerShots + (c.click ? 1 : 0));
    } else {
      EXPECT_EQ(m.drawer().hidden, wasHidden);
      EXPECT_GT(m.drawer().transitionTimer, timerBefore);  // the slide ran on
      EXPECT_EQ(m.shots("Menu"), drawerShots);
    }
  }
}

TEST(DrawerButton, PressesElsewhereDoNothing) {
  Menu m(R"(, "hidden": true, "transitionFinished": true)", 1);
  m.game.run(1);
  m.press(Vec3(0, 0, 0));
  m.press(m.at("logo"));
  EXPECT_TRUE(m.drawer().hidden);
  EXPECT_TRUE(m.drawer().transitionFinished);
  EXPECT_EQ(m.shots("toggle"), 0);
}

}  // namespace
}  // namespace hs::test
