// The main menu as it ships: build index 0 of the built assets (so the level thumbnails the
// build makes are there), driven by presses at the screen points where its buttons, slots and
// drawer toggle are drawn. Small screens keep the software rendering quick; the layout
// scales with the screen height, so only the shape matters.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "menu/allMenu.h"
#include "menu/drawerMenu.h"
#include "menu/holderScript.h"
#include "menu/music.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/Engine.h"
#include "platform/input/InputCollector.h"
#include "platform/input/InputSystem.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Settings.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/TestScene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace hs::test {
namespace {

// The menu's fade from black is over after 42 frames; a page change takes 21.
constexpr int kStartFrames = 45;
constexpr int kPageChange = 25;

// Stored progress with the levels of build indices 1 to `last` completed.
std::map<std::string, int> completedUpTo(int last) {
  std::map<std::string, int> stored{{"firstLaunch", 1}};
  for (int i = 0; i < last; ++i) stored["lvl" + std::to_string(i)] = 1;
  return stored;
}

class MenuScene : public ::testing::Test {
 protected:
  void start(int width = 640, int height = 360, const std::map<std::string, int>& stored = {}) {
    engine_.reset();
    data_ = std::make_unique<TempDir>();
    complaints_.clear();
    EngineConfig cfg = shippedGameConfig(*data_);
    cfg.width = width;
    cfg.height = height;
    engine_ = std::make_unique<Engine>(cfg);
    engine_->log().setSink([this](Log::Level level, const std::string& line) {
      if (level != Log::Level::Info) complaints_.push_back(line);
    });
    std::string err;
    ASSERT_TRUE(engine_->init(&err)) << err;
    for (const auto& [key, value] : stored) engine_->settings().setInt(key, value);
    ASSERT_TRUE(engine_->loadSceneNow(0, &err)) << err;
    run(kStartFrames);
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine_->runFrame();
  }
  GameObject* obj(const std::string& path) const { return engine_->scene().findByPath(path); }
  allMenu& menu() const { return *obj("ScriptHolder")->getComponent<allMenu>(); }
  drawerMenu& drawer() const { return *obj("ScriptHolder")->getComponent<drawerMenu>(); }

  Vec2 screenOf(Vec3 world) const {
    Vec3 s = engine_->renderer().mainCamera()->worldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Where a press lands on an object: the centre of its UI rectangle, or of its collider.
  Vec2 pointOf(const std::string& path) const {
    GameObject* o = obj(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return {-1, -1};
    if (auto* r = o->getComponent<UiRect>()) return r->screenRect().center();
    return screenOf(o->position());
  }
  void tap(Vec2 p) {
    InputCollector& in = engine_->inputSystem().collector();
    in.touchDown(0, p);
    run(1);
    in.touchUp(0, p);
    run(1);
  }
  void tap(const std::string& path) { tap(pointOf(path)); }

  bool onScreen(Vec2 p) const {
    return p.x >= 0 && p.y >= 0 && p.x <= engine_->screenWidth() && p.y <= engine_->screenHeight();
  }
  bool onScreen(const Rect& r) const { return onScreen(r.min()) && onScreen(r.max()); }

  // Every active object under `root`, parents first.
  static void visit(GameObject* root, const std::function<void(GameObject&)>& fn) {
    if (!root || !root->activeInHierarchy()) return;
    fn(*root);
    for (GameObject* c : root->children()) visit(c, fn);
  }

  std::unique_ptr<TempDir> data_;
  std::unique_ptr<Engine> engine_;
  std::vector<std::string> complaints_;
};

// The scene loads and runs through every page without a warning (an unresolved button
// binding, an unknown drawing layer, a missing thumbnail all log one), and its slots keep the
// contract the level pages rely on.
TEST_F(MenuScene, LoadsCleanAndItsSlotsKeepTheirContract) {
  start();
  allMenu& m = menu();
  EXPECT_EQ(m.numOfLevels, 60);
  EXPECT_EQ(m.page, 1);
  ASSERT_EQ(m.sprites.size(), 60u);
  for (std::size_t i = 0; i < m.sprites.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(m.sprites[i].get(), nullptr);
    const std::string nn = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
    EXPECT_EQ(m.sprites[i].get()->path(), "sprites/thumbs/level" + nn + ".png");
  }

  ASSERT_EQ(m.thumbHolders.size(), 16u);
  for (std::size_t k = 0; k < 16; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k + 1));
    GameObject* slot = m.thumbHolders[k].get();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->tag(), std::to_string(k + 1));
    EXPECT_FLOAT_EQ(slot->localScale().x, 0.15f);
    EXPECT_FLOAT_EQ(slot->localScale().y, 0.15f);
    EXPECT_NE(slot->getComponent<holderScript>(), nullptr);
    auto* picture = slot->getComponent<SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->sortingOrder(), 0);
    EXPECT_LT(picture->sortingOrder(), 7);
    ASSERT_NE(slot->child(1), nullptr);
    auto* lock = slot->child(1)->getComponent<SpriteRenderer>();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->sortingLayer(), picture->sortingLayer()) << "the lock's order would not compare";
    // The collider takes presses over the whole picture and no further.
    auto* box = slot->getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(picture->sprite(), nullptr);
    EXPECT_NEAR(box->size().x, picture->sprite()->worldSize().x, 0.05f);
    EXPECT_NEAR(box->size().y, picture->sprite()->worldSize().y, 0.05f);
  }

  GameObject* player = engine_->findWithTag("Music");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(music::Instance(), player->getComponent<music>());

  // Every page once, through its own buttons.
  tap("mainObjects/mainUI/levels");
  run(kPageChange);
  EXPECT_TRUE(obj("levelsObjects")->activeInHierarchy());
  for (int page = 2; page <= 4; ++page) {
    tap("levelsUI/next");
    run(kPageChange);
    EXPECT_EQ(m.page, page);
  }
  EXPECT_FALSE(obj("levelsUI/next")->activeInHierarchy()) << "page 4 is the last";
  EXPECT_FALSE(obj("levelsObjects/slot13")->activeInHierarchy()) << "page 4 shows levels 49 to 60";
  tap("levelsUI/back");
  run(kPageChange);
  tap("mainObjects/mainUI/about");
  run(kPageChange);
  EXPECT_TRUE(obj("aboutObjects")->activeInHierarchy());
  tap("aboutObjects/aboutUI/card/studio");
  tap("aboutObjects/aboutUI/back");
  run(kPageChange);
  EXPECT_TRUE(obj("mainObjects")->activeInHierarchy());
  EXPECT_EQ(engine_->activeBuildIndex(), 0);
  EXPECT_TRUE(complaints_.empty()) << complaints_.front();
}

// Launching from the menu with real presses: Play starts level 1 on a first launch and later
// resumes the level played last, an open
// slot opens its level, and a slot of a locked level, or of an open one whose scene is not
// made yet, opens nothing (the menu stays on its levels page).
TEST_F(MenuScene, PressesLaunchOnlyPlayableLevels) {
  struct Case {
    const char* what;
    std::map<std::string, int> stored;
    std::vector<std::string> taps;
    int buildIndex;  // after the launch; 0: the menu, still on the page it was on
  } cases[] = {
      {"Play on a first launch", {}, {"mainObjects/mainUI/play"}, 1},
      {"Play resumes", {{"lastPlayedLevel", 2}, {"lvl0", 1}}, {"mainObjects/mainUI/play"}, 2},
      {"the first slot", {}, {"mainObjects/mainUI/levels", "levelsObjects/slot01"}, 1},
      {"a locked level", {}, {"mainObjects/mainUI/levels", "levelsObjects/slot05"}, 0},
      // Levels 1 to 15 completed, so 16 is open by progress; it launches once its scene exists.
      {"the sixteenth level", completedUpTo(15), {"mainObjects/mainUI/levels", "levelsObjects/slot16"}, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(640, 360, c.stored);
    const bool levelsPage = c.taps.size() > 1;
    for (const std::string& t : c.taps) {
      tap(t);
      run(kPageChange);
    }
    run(40);  // a slot's launch: 0.2 seconds, then ten frames of fade
    const int expected = engine_->sceneExists(c.buildIndex) ? c.buildIndex : 0;
    EXPECT_EQ(engine_->activeBuildIndex(), expected);
    if (expected == 0) {
      ASSERT_NE(obj("levelsObjects"), nullptr);
      EXPECT_EQ(obj("levelsObjects")->activeInHierarchy(), levelsPage) << "the menu was left or reloaded";
    }
  }
}

// At 16:9 and at 4:3 every control of every page lies on the screen, no UI button covers the
// drawer toggle or a thumbnail (it would take their presses), and the toggle and switches
// answer where they are drawn, in both drawer states.
TEST_F(MenuScene, ControlsFitTheScreenAndAnswerWhereTheyAreDrawn) {
  struct Shape {
    int width, height;
  } shapes[] = {{640, 360}, {512, 384}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    start(s.width, s.height);
    UiSystem& ui = engine_->ui();
    auto buttonsOnScreen = [&](const std::string& root) {
      visit(obj(root), [&](GameObject& o) {
        if (o.getComponent<UiButton>()) {
          EXPECT_TRUE(onScreen(o.getComponent<UiRect>()->screenRect())) << o.path();
        }
      });
    };

    // The drawer closed, then open: the toggle is reachable where it is drawn.
    for (bool open : {true, false}) {
      Vec2 toggle = pointOf("mainObjects/drawerButton");
      EXPECT_TRUE(onScreen(toggle));
      EXPECT_EQ(ui.buttonAt(toggle), nullptr) << "a button covers the drawer toggle";
      buttonsOnScreen("mainObjects");
      tap(toggle);
      run(30);
      EXPECT_EQ(drawer().hidden, !open);
    }
    // The switches flip their stored settings.
    tap("mainObjects/mainUI/sound");
    tap("mainObjects/mainUI/music");
    EXPECT_EQ(engine_->settings().getInt("Sound", 1), 0);
    EXPECT_EQ(engine_->settings().getInt("Music", 1), 0);

    tap("mainObjects/mainUI/levels");
    run(kPageChange);
    tap("levelsUI/next");  // page 2 shows both page buttons
    run(kPageChange);
    buttonsOnScreen("levelsUI");
    for (const Ref<GameObject>& slot : menu().thumbHolders) {
      SCOPED_TRACE(slot->path());
      Vec2 corners[4];
      ASSERT_TRUE(slot->getComponent<SpriteRenderer>()->worldCorners(corners));
      for (Vec2 c : corners) {
        Vec2 p = screenOf({c.x, c.y, 0});
        EXPECT_TRUE(onScreen(p));
        EXPECT_EQ(ui.buttonAt(p), nullptr) << "a button covers the thumbnail";
      }
    }
    tap("levelsUI/back");
    run(kPageChange);
    tap("mainObjects/mainUI/about");
    run(kPageChange);
    buttonsOnScreen("aboutObjects");
    EXPECT_TRUE(complaints_.empty()) << complaints_.front();
  }
}

}  // namespace
}  // namespace hs::test

namespace hs::test {
namespace {

// A tap on a locked thumbnail answers: the slot shakes about its place and comes back to it
// exactly, with the soft locked sound (not with the sound switch off). An open one does not.
TEST_F(MenuScene, ATapOnALockedThumbnailShakesIt) {
  struct Case {
    const char* what;
    std::map<std::string, int> stored;
    const char* slot;
    int taps;
    bool sound;
  } cases[] = {{"a locked level", {}, "levelsObjects/slot05", 1, true},
               {"a locked level, sound off", {{"Sound", 0}}, "levelsObjects/slot05", 1, false},
               {"an open level", {}, "levelsObjects/slot01", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(640, 360, c.stored);
    tap("mainObjects/mainUI/levels");
    run(kPageChange);
    GameObject& slot = *obj(c.slot);
    auto& holder = *slot.getComponent<holderScript>();
    const Vec3 rest = slot.localPosition();
    auto* source = obj("ScriptHolder")->getComponent<AudioSource>();
    const int before = engine_->audio().oneShotCount(source->voice());
    tap(c.slot);
    EXPECT_EQ(holder.lockedTaps, c.taps);
    EXPECT_EQ(engine_->audio().oneShotCount(source->voice()) > before, c.sound);
    if (c.taps == 0) continue;  // an open level launches: the menu goes
    float swing = 0;
    for (int f = 0; f < 30; ++f) {
      run(1);
      swing = std::max(swing, std::fabs(slot.localPosition().x - rest.x));
    }
    EXPECT_GT(swing, 0.05f);
    EXPECT_FLOAT_EQ(slot.localPosition().x, rest.x);
    // Tapped again mid-shake, it still comes to rest where it belongs.
    tap(c.slot);
    run(3);
    tap(c.slot);
    run(30);
    EXPECT_FLOAT_EQ(slot.localPosition().x, rest.x);
    EXPECT_EQ(engine_->activeBuildIndex(), 0);
  }
}

// A finger drawn sideways across the levels page turns it: to the left the next page, to the
// right the one before, never past the first or the last; a swipe that starts on an open
// thumbnail launches nothing, and a short or mostly upright drag turns nothing.
TEST_F(MenuScene, ASwipeTurnsTheLevelPages) {
  start(640, 360);
  tap("mainObjects/mainUI/levels");
  run(kPageChange);
  const Vec2 onSlot = pointOf("levelsObjects/slot01");
  auto swipe = [&](Vec2 from, Vec2 by) {
    InputCollector& in = engine_->inputSystem().collector();
    in.touchDown(0, from);
    run(1);
    for (int i = 1; i <= 4; ++i) {
      in.touchMove(0, from + by * (static_cast<float>(i) / 4));
      run(1);
    }
    in.touchUp(0, from + by);
    run(1);
    run(kPageChange);
  };
  struct Step {
    const char* what;
    Vec2 from, by;
    int page;
  } steps[] = {
      {"to the right on the first page", {200, 180}, {200, 0}, 1},
      {"to the left from a thumbnail", onSlot, {-200, 10}, 2},
      {"too short", {400, 180}, {-30, 0}, 2},
      {"mostly upright", {400, 300}, {-100, -200}, 2},
      {"to the left", {500, 180}, {-250, 0}, 3},
      {"to the left", {500, 180}, {-250, 0}, 4},
      {"to the left on the last page", {500, 180}, {-250, 0}, 4},
      {"to the right", {100, 180}, {250, 0}, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    swipe(s.from, s.by);
    EXPECT_EQ(menu().page, s.page);
    EXPECT_EQ(engine_->activeBuildIndex(), 0) << "a swipe launched a level";
  }
  run(40);
  EXPECT_EQ(engine_->activeBuildIndex(), 0) << "a swipe launched a level";
}

}  // namespace
}  // namespace hs::test

namespace hs::test {
namespace {

// The colour marks switch fills the open drawer's tray between sound and music, where the
// closed drawer's button rests: it shows only while the drawer is open, flips the stored
// "ColourMarks" (default on) and shows its state.
TEST_F(MenuScene, TheColourMarksSwitchSitsInTheOpenDrawer) {
  start(640, 360);
  GameObject& marks = *obj("mainObjects/mainUI/marks");
  EXPECT_FALSE(marks.activeSelf()) << "shown over the closed drawer's button";
  tap("mainObjects/drawerButton");
  run(30);
  ASSERT_FALSE(drawer().hidden);
  ASSERT_TRUE(marks.activeSelf());
  auto* image = marks.getComponent<UiImage>();
  const std::string onPicture = image->sprite.get()->path();
  EXPECT_NE(onPicture.find("marks_on"), std::string::npos) << onPicture;
  tap("mainObjects/mainUI/marks");
  EXPECT_EQ(engine_->settings().getInt("ColourMarks", 1), 0);
  EXPECT_NE(image->sprite.get()->path().find("marks_off"), std::string::npos);
  tap("mainObjects/mainUI/marks");
  EXPECT_EQ(engine_->settings().getInt("ColourMarks", 0), 1);
  EXPECT_EQ(image->sprite.get()->path(), onPicture);
}

}  // namespace
}  // namespace hs::test
