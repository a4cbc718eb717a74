/*
 * Runs the menu scene frame by frame and checks level locking, first-launch storage, the fades,
 * paging and the thumbnails. A MenuSetup describes stored settings, files and options, a MenuGame
 * starts the menu from it, and the tests then call button methods directly and compare state after
 * single frames. Progress is kept under level indices 0 to 59, while scenes and thumbnail files
 * count from 1, so level i belongs to build index i + 1. Most page checks first run 45 frames to
 * get past the start fade.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "common/ColorMath.h"
#include "menu/LevelPagesFixture.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace hs::test {
namespace {

// A 0 in b marks an open level. The result is in ascending order, so it compares directly with
// range().
std::vector<int32_t> openLevels(const allMenu& m) {
  std::vector<int32_t> open;
  for (std::size_t i = 0; i < m.b.size(); ++i)
    if (m.b[i] == 0) open.push_back(static_cast<int32_t>(i));
  return open;
}

// Gives an empty list when to is below from.
std::vector<int32_t> range(int32_t from, int32_t to) {  // from..to inclusive
  std::vector<int32_t> r;
  for (int32_t i = from; i <= to; ++i) r.push_back(i);
  return r;
}

// Includes "firstLaunch" so that the menu takes the store as already set up and adds no keys.
// Levels not listed get no key at all and must count as not completed.
std::map<std::string, int> completed(std::vector<int32_t> levels) {
  std::map<std::string, int> s{{"firstLaunch", 1}};
  for (int32_t i : levels) s["lvl" + std::to_string(i)] = 1;
  return s;
}

TEST(allMenu, UnlocksTheFirstFourLevelsNotCompletedAndLocksFromTheFifth) {
  struct Case {
    const char* what;
    std::vector<int32_t> done;
    bool ignore;
    // One above the level index: 3 here takes away level 2. That level still uses up one of the
    // four places, so 0, 1 and 3 are open and 4 is the fifth.
    std::set<int> missing;  // build indices
    std::vector<int32_t> open;
  } cases[] = {
      {"nothing completed", {}, false, {}, range(0, 3)},
      {"levels 0 to 9 completed", range(0, 9), false, {}, range(0, 13)},
      // 3, 4, 5 and 6 are the first four not completed; 7 is the fifth and locks 9 behind it.
      {"levels 0, 1, 2 and 9 completed", {0, 1, 2, 9}, false, {}, range(0, 6)},
      {"every level completed", range(0, 59), false, {}, range(0, 59)},
      {"ignoreStoredProgress", {}, true, {}, range(0, 59)},
      // A level not built yet counts as not completed and stays locked.
      {"an unbuilt level among the open ones", {}, false, {3}, {0, 1, 3}},
      {"ignoreStoredProgress with unbuilt levels", {}, true, {2, 41, 60}, [] {
         // Build indices 2, 41 and 60 are levels 1, 40 and 59, which stay locked even when stored
         // progress is ignored.
         std::vector<int32_t> r;
         for (int32_t i = 0; i < 60; ++i)
           if (i != 1 && i != 40 && i != 59) r.push_back(i);
         return r;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuSetup s;
    s.ignoreStoredProgress = c.ignore;
    s.missing = c.missing;
    s.stored = completed(c.done);
    MenuGame m(s);
    // Taken before the first frame, because the menu reads and could write the settings there.
    const auto before = m.settings().all();
    m.run(1);
    EXPECT_EQ(openLevels(*m.menu), c.open);
    ASSERT_EQ(m.menu->n.size(), 60u);
    for (int32_t i = 0; i < 60; ++i) {
      // Ignoring stored progress marks each level completed in n, including unbuilt ones that b
      // keeps locked.
      const bool isDone = c.ignore || std::count(c.done.begin(), c.done.end(), i) > 0;
      EXPECT_EQ(m.menu->n[i], isDone ? 1 : 0) << "level " << i;
    }
    EXPECT_EQ(m.settings().all(), before);  // showing progress never stores any
    EXPECT_TRUE(m.menu->finishLoad);
  }
}

// The settings file is replaced by a rename on every write, so an unchanged inode means the
// file was not written.
ino_t settingsInode(MenuGame& m) {
  // The struct keyword is needed because stat also names the function called below.
  struct stat st {};
  EXPECT_EQ(::stat(m.settings().filePath().c_str(), &st), 0);
  return st.st_ino;
}

TEST(allMenu, FirstLaunchCreatesTheProgressKeysOnceAndKeepsAnyStoredValue) {
  MenuGame m;
  // Setting up the game may write too, so only the difference over the first frame is counted.
  const int writesBefore = m.settings().fileWrites();
  m.run(1);
  std::map<std::string, int32_t> expected{{"firstLaunch", 1}};
  for (int i = 0; i < 60; ++i) expected["lvl" + std::to_string(i)] = 0;
  EXPECT_EQ(m.settings().all(), expected);
  // The 61 keys are "firstLaunch" and the 60 levels.
  EXPECT_EQ(m.settings().fileWrites() - writesBefore, 1) << "61 keys, one write";

  // A later launch, after a level was completed, rewrites nothing.
  m.settings().setInt("lvl0", 1);
  // Read after the setInt above, whose own write replaces the file and would otherwise look like
  // one made by the menu.
  const ino_t written = settingsInode(m);
  m.reload();
  m.run(3);
  EXPECT_EQ(settingsInode(m), written);
  EXPECT_EQ(m.settings().getInt("lvl0", -1), 1);
  EXPECT_EQ(m.menu->n[0], 1);

  // A level completed before the menu ever ran (the game started at a level) stays completed.
  MenuSetup early;
  // Without "firstLaunch" the key creation does run, and has to fill in the other 59 levels while
  // leaving "lvl4" at 1.
  early.stored = {{"lvl4", 1}, {"Sound", 0}};
  MenuGame first(early);
  first.run(1);
  EXPECT_EQ(first.settings().getInt("lvl4", -1), 1);
  EXPECT_EQ(first.settings().getInt("lvl5", -1), 0);
  EXPECT_EQ(first.settings().getInt("Sound", -1), 0);
  EXPECT_EQ(first.settings().getInt("firstLaunch", -1), 1);
  // 60 level keys, "firstLaunch" and "Sound"; "lvl4" is one of the 60 and is not counted twice.
  EXPECT_EQ(first.settings().all().size(), 62u);
}

TEST(allMenu, DeletePrefsClearsEverySettingOnEveryStart) {
  MenuSetup s;
  s.deletePrefs = true;
  s.stored = completed(range(0, 9));
  // Adds settings unrelated to level progress, to show that the clearing is not limited to the
  // "lvl" keys.
  s.stored.insert({{"Sound", 0}, {"Music", 0}, {"currentLevel", 11}, {"lastPlayedLevel", 11}});
  MenuGame m(s);
  // The second pass begins with "lvl0" at 1 and "Sound" at 0, written at the end of the first, and
  // expects the same fresh store again.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit == 0 ? "first start" : "back from a level");
    m.run(1);
    std::map<std::string, int32_t> expected{{"firstLaunch", 1}};
    for (int i = 0; i < 60; ++i) expected["lvl" + std::to_string(i)] = 0;
    // Clearing also removes "firstLaunch", so the keys are created anew in the same frame.
    EXPECT_EQ(m.settings().all(), expected);
    EXPECT_EQ(openLevels(*m.menu), range(0, 3));
    // The level completes the first level and the player returns.
    m.settings().setInt("lvl0", 1);
    m.settings().setInt("Sound", 0);
    m.reload();
  }
}

// Alpha falls from 1 in steps of 0.025. Reaching 0 takes 40 steps and so 41 shown values; the
// overlay is switched off one frame later.
TEST(allMenu, StartFadeShowsFortyOneFramesThenPutsTheOverlayAway) {
  MenuGame m;
  UiImage* fader = m.game.get<UiImage>("Canvas/Fader");
  float expected = 1;
  for (int frame = 0; frame < 41; ++frame) {
    m.run(1);
    ASSERT_TRUE(fader->gameObject().activeSelf()) << "frame " << frame;
    EXPECT_TRUE(colorsEqual(fader->color, {0, 0, 0, expected})) << "frame " << frame;
    // Subtracted step by step, as a fade would do it, so that rounding builds up alike on both
    // sides.
    expected -= 0.025f;
  }
  // The repeated float steps need not end at exactly 0, hence a bound instead of equality.
  EXPECT_LT(fader->color.a, 0.001f);
  m.run(1);
  EXPECT_FALSE(fader->gameObject().activeSelf());
  EXPECT_EQ(m.menu->routineCount(), 0u);
}

TEST(allMenu, GlowPulsesOnlyWhileTheDrawerIsClosed) {
  MenuGame m;
  auto* glow = m.game.get<SpriteRenderer>("Glow");
  const float dt = static_cast<float>(1.0 / 60.0);
  // The pulse formula at timer 0: 2 * 0.479 - 1 is about -0.04, so the glow rests just below zero
  // alpha.
  const float restAlpha = 2 * std::sin(0.5f) - 1;
  m.run(3);
  EXPECT_EQ(m.menu->timer, 0.0f);
  EXPECT_FLOAT_EQ(glow->color().a, restAlpha);
  EXPECT_LT(glow->color().a, 0.0f);  // draws nothing

  // Both flags are set by hand, which puts the drawer in its closed state at once without playing
  // its movement.
  m.drawer()->hidden = true;
  m.drawer()->transitionFinished = true;
  // Summed in float one frame at a time to match the menu's timer; a product of frame count and dt
  // could round differently.
  float t = 0;
  float peak = -1;
  for (int frame = 0; frame < 120; ++frame) {
    m.run(1);
    t += dt;
    EXPECT_FLOAT_EQ(m.menu->timer, t);
    EXPECT_NEAR(glow->color().a, 2 * std::fabs(std::sin(t + 0.5f)) - 1, 1e-6f);
    peak = std::max(peak, glow->color().a);
  }
  // The peak comes at t = pi / 2 - 0.5, about 1.07 s or frame 64 of the 120.
  EXPECT_GT(peak, 0.99f);  // sin(t + 0.5) passes pi / 2 within two seconds

  // A single frame with the drawer open again must put the timer back to 0, so the next pulse
  // starts from the rest value.
  m.drawer()->hidden = false;
  m.run(1);
  EXPECT_EQ(m.menu->timer, 0.0f);
  EXPECT_FLOAT_EQ(glow->color().a, restAlpha);
}

// --- page changes ---

float alpha(MenuGame& m) { return m.menu->pageFader->color.a; }

// The call itself shows the first frame at alpha 0. Ten values from 0 to 0.9 darken, ten from 1 to
// 0.1 lighten, and the last frame sets 0. The roots change where alpha is 1, when the overlay
// hides the swap.
TEST(allMenu, PageChangesTakeTwentyOneFramesAndSwitchRootsHalfway) {
  const char* roots[] = {"Main", "LevelsUI", "LevelsObjects", "About"};
  struct Case {
    const char* what;
    // A member pointer, so the table can name the button and one loop can press all four.
    void (allMenu::*button)();
    bool before[4], after[4];  // active roots, in the order of `roots`
    bool drawerHidden;
    // True where finishLoad has to stay false for the whole change; the other three buttons leave
    // it true.
    bool gatesPageButtons;
  } cases[] = {
      {"goToLevels", &allMenu::goToLevels, {1, 0, 0, 0}, {0, 1, 1, 0}, true, true},
      {"goToMainMenu", &allMenu::goToMainMenu, {0, 1, 1, 0}, {1, 0, 0, 0}, false, false},
      {"goToAbout", &allMenu::goToAbout, {1, 0, 0, 0}, {0, 0, 0, 1}, true, false},
      {"goToMainMenuFromAbout", &allMenu::goToMainMenuFromAbout, {0, 0, 0, 1}, {1, 0, 0, 0}, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuGame m;
    m.run(45);  // past the start fade
    // Puts the starting page on screen directly, since running an earlier page change to get there
    // would leave its own effects behind.
    for (int r = 0; r < 4; ++r) m.game.obj(roots[r])->setActive(c.before[r]);
    // Taking the array by reference keeps its length of 4 in the type, so a list of another size
    // does not compile.
    const auto expectRoots = [&](const bool (&active)[4]) {
      for (int r = 0; r < 4; ++r) EXPECT_EQ(m.game.obj(roots[r])->activeSelf(), active[r]) << roots[r];
    };

    (m.menu.get()->*c.button)();
    // The drawer is told to move in the call itself, before any frame of the fade has run.
    EXPECT_EQ(m.drawer()->hidden, c.drawerHidden);
    float f = 0;
    for (int frame = 0; frame < 10; ++frame) {  // the call's frame and nine more
      EXPECT_NEAR(alpha(m), f, 1e-6f) << "darkening frame " << frame;
      EXPECT_EQ(m.menu->finishLoad, !c.gatesPageButtons);
      expectRoots(c.before);
      f += 0.1f;
      m.run(1);
    }
    // The switch frame opens the lightening.
    EXPECT_TRUE(colorsEqual(m.menu->pageFader->color, {0.1803922f, 0.1803922f, 0.1803922f, 1}));
    expectRoots(c.after);
    // No frame runs between the switch checks and the first pass, so alpha 1 is checked on the
    // switch frame itself.
    float g = 1;
    for (int frame = 0; frame < 10; ++frame) {
      EXPECT_NEAR(alpha(m), g, 1e-6f) << "lightening frame " << frame;
      EXPECT_EQ(m.menu->finishLoad, !c.gatesPageButtons);
      g -= 0.1f;
      m.run(1);
    }
    // The 21st frame clears the overlay.
    EXPECT_TRUE(colorsEqual(m.menu->pageFader->color, {0.1803922f, 0.1803922f, 0.1803922f, 0}));
    EXPECT_TRUE(m.menu->finishLoad);
    EXPECT_EQ(m.menu->routineCount(), 0u);
    expectRoots(c.after);
  }
}

TEST(allMenu, PageButtonsAreIgnoredWhileAPageChangeRuns) {
  MenuGame m;
  m.run(45);
  m.menu->goToLevels();
  GameObject* prev = m.game.obj("LevelsUI/BtnPrev");
  GameObject* next = m.game.obj("LevelsUI/BtnNext");
  // The goToLevels call showed frame 1, so these 20 runs lead exactly to frame 21, where the gate
  // opens.
  for (int frame = 0; frame < 20; ++frame) {
    EXPECT_FALSE(m.menu->finishLoad) << frame;
    m.menu->nextPage();
    m.menu->prevPage();
    m.run(1);
  }
  // Had one nextPage call got through, the page would have moved on and the previous button would
  // be showing.
  EXPECT_EQ(m.menu->page, 1);
  EXPECT_FALSE(prev->activeSelf());
  EXPECT_TRUE(m.menu->finishLoad);

  // Now the next button works, and gates both buttons for its own 21 frames.
  m.menu->nextPage();
  // The page number and the previous button change inside the call, but the shown text keeps "1"
  // until the fade has covered the old page.
  EXPECT_EQ(m.menu->page, 2);
  EXPECT_TRUE(prev->activeSelf());
  EXPECT_EQ(m.game.get<UiText>("Canvas/PageNum")->text, "1");
  for (int frame = 0; frame < 20; ++frame) {
    EXPECT_FALSE(m.menu->finishLoad) << frame;
    m.menu->nextPage();
    m.menu->prevPage();
    m.run(1);
  }
  EXPECT_EQ(m.menu->page, 2);
  EXPECT_TRUE(m.menu->finishLoad);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_EQ(m.game.get<UiText>("Canvas/PageNum")->text, "2");
}

// 60 levels at 16 to a page make four pages: going from 3 to 4 hides the next button, and from 2
// to 1 the previous one.
TEST(allMenu, PagingHidesTheButtonAtEitherEnd) {
  struct Case {
    int from;
    bool next;
    int to;
    bool prevShown, nextShown;
  } cases[] = {
      {1, true, 2, true, true},
      {2, true, 3, true, true},
      {3, true, 4, true, false},
      {4, false, 3, true, true},
      {3, false, 2, true, true},
      {2, false, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + (c.next ? " next" : " prev"));
    MenuSetup s;
    // Starts on the given page, so each step is tested without the page changes that would lead
    // there.
    s.page = c.from;
    MenuGame m(s);
    m.run(45);
    m.openLevelsPage();
    c.next ? m.menu->nextPage() : m.menu->prevPage();
    // One full page change, after which both buttons and the number have settled.
    m.run(21);
    EXPECT_EQ(m.menu->page, c.to);
    EXPECT_EQ(m.game.obj("LevelsUI/BtnPrev")->activeSelf(), c.prevShown);
    EXPECT_EQ(m.game.obj("LevelsUI/BtnNext")->activeSelf(), c.nextShown);
    EXPECT_EQ(m.game.get<UiText>("Canvas/PageNum")->text, std::to_string(c.to));
  }
}

// --- thumbnails ---

std::string svg(int shade) {
  // The shade goes into the red channel, so pictures made with different shades have different
  // contents.
  return "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4' fill='rgb(" +
         std::to_string(shade) + ",0,0)'/></svg>";
}

std::string thumbFile(int buildIndex) {
  char buf[40];
  // Two digits with a leading zero: 1 gives level01.svg and 60 gives level60.svg. The longest int
  // still fits the 40 bytes.
  std::snprintf(buf, sizeof buf, "sprites/thumbs/level%02d.svg", buildIndex);
  return buf;
}

std::string spritePath(const SpriteRenderer* r) {
  // A missing renderer and a renderer without a sprite both read as "(none)", so callers can
  // compare without testing for null.
  return r && r->sprite() ? r->sprite()->path() : std::string("(none)");
}

TEST(allMenu, UpdateThumbsShowsSixteenLevelsAPageAndHidesSlotsPastTheLast) {
  MenuSetup s;
  // Leaving out build index 50 makes level 49, the second slot of page 4, show the "empty" card.
  for (int i = 1; i <= 60; ++i)
    if (i != 50) s.files[thumbFile(i)] = svg(i);  // level index 49 has no picture
  s.files["sprites/thumbs/empty.svg"] = svg(255);
  for (int page : {1, 4}) {
    SCOPED_TRACE("page " + std::to_string(page));
    s.page = page;
    MenuGame m(s);
    m.run(1);
    // The sprite list has to be filled before the levels page opens, as the slots take their
    // pictures from it.
    m.menu->addThumbnails();
    ASSERT_EQ(m.menu->sprites.size(), 60u);
    m.openLevelsPage();
    for (int k = 0; k < 16; ++k) {
      // Page 4 starts at level 48, so slots 0 to 11 hold levels 48 to 59 and slots 12 to 15 have
      // none.
      const int level = 16 * (page - 1) + k;
      auto* drawing = m.slot(k)->getComponent<SpriteRenderer>();
      if (level < 60) {
        EXPECT_TRUE(m.slot(k)->activeSelf()) << k;
        EXPECT_EQ(spritePath(drawing), level == 49 ? "sprites/thumbs/empty.svg" : thumbFile(level + 1))
            << k;
      } else {
        EXPECT_FALSE(m.slot(k)->activeSelf()) << k;
        EXPECT_EQ(spritePath(drawing), "(none)") << k;
      }
    }
    EXPECT_EQ(m.game.get<UiText>("Canvas/PageNum")->text, std::to_string(page));
  }
}

// The expected names show the rule: "level01" is used whole, "7_level02" gives "level02" and
// "x_desert_night" gives "desert", the part after the first underscore up to the next.
TEST(allMenu, ThumbnailsFromTheSceneNamesFallBackToEmpty) {
  MenuSetup s;
  // Four levels but only build indices 1 to 3 after the menu, so the fourth entry has no scene
  // name to work from.
  s.numOfLevels = 4;
  s.files["build.json"] = R"({"scenes": ["scenes/menu.json", "scenes/levels/level01.json",
      "scenes/7_level02.json", "scenes/x_desert_night.json"]})";
  s.files["sprites/thumbs/level01.svg"] = svg(1);
  s.files["sprites/thumbs/level02.svg"] = svg(2);
  s.files["sprites/thumbs/desert.svg"] = svg(3);
  s.files["sprites/thumbs/empty.svg"] = svg(255);
  MenuGame m(s);
  m.run(1);
  m.menu->addThumbsSorted();
  std::vector<std::string> paths;
  for (auto& sprite : m.menu->sprites) paths.push_back(sprite ? sprite->path() : "(none)");
  EXPECT_EQ(paths, (std::vector<std::string>{"sprites/thumbs/level01.svg", "sprites/thumbs/level02.svg",
                                             "sprites/thumbs/desert.svg",
                                             "sprites/thumbs/empty.svg"}));  // no build index 4
}

// The thumbnails named in the scene data are pictures the build takes: one that is missing or
// unreadable shows the "empty" card with a warning, and the menu still loads. Only when the
// card itself cannot be read does the load fail, naming both.
TEST(allMenu, AMissingOrBrokenThumbnailShowsTheEmptyCard) {
  struct Case {
    const char* what;
    const char* named;
    bool emptyCardThere;
    const char* shows;  // nullptr: the load fails
  } cases[] = {
      {"present", "sprites/thumbs/level01.svg", true, "sprites/thumbs/level01.svg"},
      {"missing", "sprites/thumbs/level02.png", true, "sprites/thumbs/empty.svg"},
      {"unreadable", "sprites/thumbs/broken.png", true, "sprites/thumbs/empty.svg"},
      {"missing, and no card either", "sprites/thumbs/level02.png", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> files{{"sprites/thumbs/level01.svg", svg(1)},
                                             {"sprites/thumbs/broken.png", "not a picture"}};
    if (c.emptyCardThere) files["sprites/thumbs/empty.svg"] = svg(255);
    TestGame g(files);
    std::vector<std::string> warnings;
    // Installed before the load, because the warnings are raised while the scene data is read.
    g.engine().log().setSink([&](Log::Level level, const std::string& line) {
      if (level == Log::Level::Warning) warnings.push_back(line);
    });
    const std::string err = g.tryLoad(std::string(R"({"objects": [{"name": "Menu", "components": [
        {"type": "allMenu", "sprites": [")") + c.named + R"("]}]}]})");
    // tryLoad returns the error text; in the failing case it must name the wanted picture as well
    // as the card.
    if (!c.shows) {
      EXPECT_NE(err.find(c.named), std::string::npos) << err;
      EXPECT_NE(err.find("empty.svg"), std::string::npos) << err;
      continue;
    }
    ASSERT_EQ(err, "");
    const auto& sprites = g.get<allMenu>("Menu")->sprites;
    ASSERT_EQ(sprites.size(), 1u);
    ASSERT_TRUE(sprites[0]);
    EXPECT_EQ(sprites[0]->path(), c.shows);
    // Compared as strings, since two equal literals need not share an address. Only a replaced
    // picture may give a warning, and exactly one.
    const bool stoodIn = std::string(c.shows) != c.named;
    ASSERT_EQ(warnings.size(), stoodIn ? 1u : 0u);
    if (stoodIn) {
      EXPECT_NE(warnings[0].find(c.named), std::string::npos) << warnings[0];
      // Naming the field as well as the file tells a scene author where the bad entry is.
      EXPECT_NE(warnings[0].find("allMenu.sprites"), std::string::npos) << warnings[0];
    }
  }
}

// A page change ignores the page buttons until it has finished: Levels then About pressed
// quickly leaves the levels page alone on screen, and so on.
TEST(allMenu, APageChangeIgnoresPageButtonsUntilItEnds) {
  const char* roots[] = {"Main", "LevelsUI", "LevelsObjects", "About"};
  struct Case {
    const char* what;
    void (allMenu::*first)();
    // Three frames in, the first change is still darkening and has not switched the roots.
    void (allMenu::*second)();  // pressed 3 frames later
    bool before[4], after[4];
    int page;  // after both
  } cases[] = {
      {"Levels then About", &allMenu::goToLevels, &allMenu::goToAbout, {1, 0, 0, 0}, {0, 1, 1, 0}, 1},
      {"Levels then Back", &allMenu::goToLevels, &allMenu::goToMainMenu, {1, 0, 0, 0}, {0, 1, 1, 0}, 1},
      {"About then Levels", &allMenu::goToAbout, &allMenu::goToLevels, {1, 0, 0, 0}, {0, 0, 0, 1}, 1},
      {"Back then Next", &allMenu::goToMainMenu, &allMenu::nextPage, {0, 1, 1, 0}, {1, 0, 0, 0}, 1},
      {"Next then Back", &allMenu::nextPage, &allMenu::goToMainMenu, {0, 1, 1, 0}, {0, 1, 1, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuGame m;
    m.run(45);
    for (int r = 0; r < 4; ++r) m.game.obj(roots[r])->setActive(c.before[r]);
    (m.menu.get()->*c.first)();
    // Read after the first press, which may move the drawer itself; only a change caused by the
    // second press counts as a failure.
    const bool drawerHidden = m.drawer()->hidden;
    m.run(3);
    (m.menu.get()->*c.second)();
    EXPECT_EQ(m.drawer()->hidden, drawerHidden) << "the ignored press moved the drawer";
    // With the three frames before, this outlasts the 21 of one change, so a wrongly accepted
    // second press would have switched the roots by now.
    m.run(30);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(m.game.obj(roots[r])->activeSelf(), c.after[r]) << roots[r];
    EXPECT_EQ(m.menu->page, c.page);
    EXPECT_EQ(m.menu->routineCount(), 0u);
    // Once it has ended, the buttons work again.
    (m.menu.get()->*c.second)();
    // A running routine is enough to show that the same button, ignored before, is now accepted.
    EXPECT_GT(m.menu->routineCount(), 0u);
  }
}

TEST(allMenu, SlotsAreTintedAndLockedByProgress) {
  // Completed 0, 2 and 9; build index 4 (level 3) is not built. Not completed in order: 1, 3,
  // 4, 5 open, 6 the fifth, so 6 and everything after it (9 too) is locked.
  MenuSetup s;
  s.stored = completed({0, 2, 9});
  // Build index 4 is level 3, which has no scene but still counts as one of the first four not
  // completed.
  s.missing = {4};
  MenuGame m(s);
  m.run(1);
  m.openLevelsPage();
  const Color white{1, 1, 1, 1}, grey{0.3f, 0.3f, 0.3f, 1};
  struct Case {
    int level;
    const char* what;
    // Grey marks only levels that are open and not completed. Locked ones stay white like
    // completed ones, so the lock and not the tint tells those apart.
    Color tint;
    // Sorting order of the slot's lock child: 7 while the level is locked, 0 while it is open.
    int lockOrder;
  } cases[] = {
      {0, "completed", white, 0},       {1, "open", grey, 0},
      {2, "completed", white, 0},       {3, "not built", white, 7},
      {4, "open", grey, 0},             {5, "open", grey, 0},
      {6, "locked", white, 7},          {9, "completed behind the lock", white, 7},
      {15, "locked", white, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + c.what);
    GameObject* slot = m.slot(c.level);
    EXPECT_TRUE(colorsEqual(slot->getComponent<SpriteRenderer>()->color(), c.tint));
    EXPECT_EQ(slot->child(1)->getComponent<SpriteRenderer>()->sortingOrder(), c.lockOrder);
    // The drawn lock and the blocked flag have to agree, or a slot would look different from how
    // it is marked.
    EXPECT_EQ(slot->getComponent<holderScript>()->blocked, c.lockOrder == 7);
  }

  // The next page redraws the same slots for levels 16 to 31, all locked.
  m.turnPages(1);
  // Slots 0 to 5, apart from 3, were open on the first page, so finding them locked now proves
  // that the page change reset them.
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(m.slot(k)->child(1)->getComponent<SpriteRenderer>()->sortingOrder(), 7) << k;
    EXPECT_TRUE(m.slot(k)->getComponent<holderScript>()->blocked) << k;
  }
}

}  // namespace
}  // namespace hs::test
