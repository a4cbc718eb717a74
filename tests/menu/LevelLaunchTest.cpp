#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/ColorMath.h"
#include "platform/core/Log.h"
#include "menu/LevelPagesFixture.h"
#include "menu/levelsSelectInput.h"
#include "platform/ui/UiImage.h"

namespace hs::test {
namespace {

std::map<std::string, int> completedUpTo(int last) {
  std::map<std::string, int> s{{"firstLaunch", 1}};
  for (int i = 0; i <= last; ++i) s["lvl" + std::to_string(i)] = 1;
  return s;
}

TEST(levelLoader, SlotTaggedFiveOnPageTwoLoadsBuildIndex21OnTheEleventhFrameAfterThePause) {
  MenuSetup s;
  s.stored = completedUpTo(19);  // level 20 (build index 21) is open
  MenuGame m(s);
  m.run(45);
  m.openLevelsPage();
  m.turnPages(1);
  ASSERT_EQ(m.menu->page, 2);
  GameObject* slot = m.slot(4);
  ASSERT_EQ(slot->tag(), "5");

  m.input().touchDown(0, m.slotPixel(4));
  m.run(1);
  EXPECT_FLOAT_EQ(slot->localScale().x, 0.145f);
  m.input().touchUp(0, m.slotPixel(4));
  m.run(1);  // released: the launch starts in this frame
  EXPECT_FLOAT_EQ(slot->localScale().x, 0.15f);
  EXPECT_EQ(m.loader->levelToLoad, 21);
  UiImage* fader = m.game.get<UiImage>("Canvas/Fader");
  EXPECT_TRUE(fader->gameObject().activeSelf());
  EXPECT_TRUE(fader->enabled());
  // The levels page closed the menu drawer already: it stays down (no pop open and shut).
  EXPECT_TRUE(m.drawer()->hidden);
  EXPECT_TRUE(m.drawer()->transitionFinished);
  EXPECT_TRUE(m.drawer()->startLevel);

  for (int frame = 1; frame <= 12; ++frame) {  // the 0.2 s pause, then the fade's first frame
    m.run(1);
    EXPECT_TRUE(colorsEqual(fader->color, {0, 0, 0, 0})) << "frame " << frame;
    EXPECT_FLOAT_EQ(m.game.obj("DrawerPanel")->position().y, -8.5f) << "frame " << frame;
  }
  float i = 0;
  for (int frame = 2; frame <= 10; ++frame) {
    i += 0.1f;
    m.run(1);
    EXPECT_TRUE(colorsEqual(fader->color, {0, 0, 0, i})) << "fade frame " << frame;
  }
  m.run(1);  // the eleventh: opaque, and the load is asked for
  EXPECT_TRUE(colorsEqual(fader->color, {0, 0, 0, 1}));
  EXPECT_EQ(m.engine().activeBuildIndex(), 0);
  EXPECT_TRUE(m.loader);
  m.run(1);
  EXPECT_EQ(m.engine().activeBuildIndex(), 21);
  EXPECT_FALSE(m.loader);
}

TEST(holderScript, OnlyAPressReleasedOnAnOpenBuiltSlotLaunches) {
  enum class Act { Down, Move, Up };
  constexpr float kIn = 0.145f, kOut = 0.15f;
  struct Step {
    Act act;
    int slot;     // -1: off every slot
    float scale;  // of the pressed slot after this frame
  };
  struct Case {
    const char* what;
    bool ignoreStoredProgress;
    std::set<int> missing;
    int slot;                 // the slot pressed (page 1, nothing completed)
    std::vector<Step> steps;  // one a frame
    int loads;                // build index loaded, -1 for none
  } cases[] = {
      {"pressed and released on it", false, {}, 1, {{Act::Down, 1, kIn}, {Act::Up, 1, kOut}}, 2},
      {"moved off and released", false, {}, 1,
       {{Act::Down, 1, kIn}, {Act::Move, -1, kOut}, {Act::Up, -1, kOut}}, -1},
      {"moved off and back before the release", false, {}, 1,
       {{Act::Down, 1, kIn}, {Act::Move, -1, kOut}, {Act::Move, 1, kOut}, {Act::Up, 1, kOut}}, -1},
      {"released over another open slot", false, {}, 1, {{Act::Down, 1, kIn}, {Act::Up, 2, kOut}}, -1},
      {"a locked slot still shrinks", false, {}, 5, {{Act::Down, 5, kIn}, {Act::Up, 5, kOut}}, -1},
      {"an unbuilt level among the open ones", false, {3}, 2,
       {{Act::Down, 2, kIn}, {Act::Up, 2, kOut}}, -1},
      {"an unbuilt level with ignoreStoredProgress", true, {10}, 9,
       {{Act::Down, 9, kIn}, {Act::Up, 9, kOut}}, -1},
      {"ignoreStoredProgress opens the others", true, {10}, 8,
       {{Act::Down, 8, kIn}, {Act::Up, 8, kOut}}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuSetup s;
    s.ignoreStoredProgress = c.ignoreStoredProgress;
    s.missing = c.missing;
    MenuGame m(s);
    m.run(45);
    m.openLevelsPage();
    GameObject* pressed = m.slot(c.slot);
    for (const Step& st : c.steps) {
      const Vec2 p = st.slot < 0 ? MenuGame::px({0, -4.5f}) : m.slotPixel(st.slot);
      switch (st.act) {
        case Act::Down: m.input().touchDown(0, p); break;
        case Act::Move: m.input().touchMove(0, p); break;
        case Act::Up: m.input().touchUp(0, p); break;
      }
      m.run(1);
      EXPECT_FLOAT_EQ(pressed->localScale().x, st.scale);
      EXPECT_FLOAT_EQ(pressed->localScale().y, st.scale);
    }
    m.run(30);
    if (c.loads < 0) {
      EXPECT_TRUE(m.menu);  // still the same menu scene
      EXPECT_EQ(m.loader->routineCount(), 0u);
      EXPECT_FALSE(m.drawer()->startLevel);
    } else {
      EXPECT_FALSE(m.menu);
      EXPECT_EQ(m.engine().activeBuildIndex(), c.loads);
    }
  }
}

// A tap on a thumbnail while the page fades to the next one launches the level the slot still
// shows, with that level's lock; a press held while the pictures change launches nothing.
TEST(holderScript, ATapDuringAPageChangeLaunchesTheLevelTheSlotShows) {
  struct Case {
    const char* what;
    bool next;       // nextPage, else prevPage, from page 2
    int slot;
    int pressAt, releaseAt;  // frames after the page button (the pictures change at 10)
    int loads;               // -1: nothing
  } cases[] = {
      // Page 2 shows levels 16 to 23 open in slots 0 to 7; page 3 is locked throughout.
      {"open on page 2, locked on page 3", true, 0, 2, 3, 17},
      // Slot 8 of page 2 is level 24, locked; on page 1 it would be level 8, open.
      {"locked on page 2, open on page 1", false, 8, 2, 3, -1},
      {"held across the change", false, 0, 3, 14, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuSetup s;
    s.stored = completedUpTo(19);
    MenuGame m(s);
    m.run(45);
    m.openLevelsPage();
    m.turnPages(1);
    ASSERT_EQ(m.menu->page, 2);
    c.next ? m.menu->nextPage() : m.menu->prevPage();
    m.run(c.pressAt);
    m.input().touchDown(0, m.slotPixel(c.slot));
    m.run(c.releaseAt - c.pressAt);
    m.input().touchUp(0, m.slotPixel(c.slot));
    m.run(40);
    if (c.loads < 0) {
      EXPECT_TRUE(m.menu) << "a level was launched";
    } else {
      ASSERT_FALSE(m.menu);
      EXPECT_EQ(m.engine().activeBuildIndex(), c.loads);
    }
  }
}

TEST(levelLoader, ResumeLaunchesReadTheirKeysWithTheirDefaults) {
  enum class Launch { LoaderLastPlayed, MenuLastPlayed, MenuCurrentLevel };
  struct Case {
    const char* what;
    Launch launch;
    const char* key;  // stored before the launch, or null
    int value;
    int loads;
    int frames;       // from the call's frame to the first frame of the new scene
  } cases[] = {
      {"levelLoader.loadLastPlayed, nothing stored", Launch::LoaderLastPlayed, nullptr, 0, 1, 23},
      {"levelLoader.loadLastPlayed", Launch::LoaderLastPlayed, "lastPlayedLevel", 7, 7, 23},
      {"allMenu.loadLastPlayed, nothing stored", Launch::MenuLastPlayed, nullptr, 0, 0, 6},
      {"allMenu.loadLastPlayed", Launch::MenuLastPlayed, "lastPlayedLevel", 7, 7, 6},
      {"allMenu.loadCurrentLevel, nothing stored", Launch::MenuCurrentLevel, nullptr, 0, 0, 6},
      {"allMenu.loadCurrentLevel", Launch::MenuCurrentLevel, "currentLevel", 9, 9, 6},
      // An index that no scene of the build has resumes level 1, with a warning.
      {"levelLoader.loadLastPlayed, 99 stored", Launch::LoaderLastPlayed, "lastPlayedLevel", 99, 1, 23},
      {"levelLoader.loadLastPlayed, -1 stored", Launch::LoaderLastPlayed, "lastPlayedLevel", -1, 1, 23},
      {"allMenu.loadLastPlayed, 61 stored", Launch::MenuLastPlayed, "lastPlayedLevel", 61, 1, 6},
      {"allMenu.loadCurrentLevel, 99 stored", Launch::MenuCurrentLevel, "currentLevel", 99, 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuGame m;
    m.run(45);  // the start fade put the overlay away
    UiImage* fader = m.game.get<UiImage>("Canvas/Fader");
    ASSERT_FALSE(fader->gameObject().activeSelf());
    fader->setEnabled(false);
    if (c.key) m.settings().setInt(c.key, c.value);
    std::vector<std::string> warnings;
    m.engine().log().setSink([&](Log::Level level, const std::string& line) {
      if (level == Log::Level::Warning) warnings.push_back(line);
    });
    const bool outside = c.key && (c.value < 0 || c.value >= m.engine().sceneCount());
    switch (c.launch) {
      case Launch::LoaderLastPlayed: m.loader->loadLastPlayed(); break;
      case Launch::MenuLastPlayed: m.menu->loadLastPlayed(); break;
      case Launch::MenuCurrentLevel: m.menu->loadCurrentLevel(); break;
    }
    EXPECT_TRUE(fader->gameObject().activeSelf());
    EXPECT_TRUE(fader->enabled());
    EXPECT_TRUE(colorsEqual(fader->color, {0, 0, 0, 0}));
    ASSERT_EQ(warnings.size(), outside ? 1u : 0u);
    if (outside) EXPECT_NE(warnings[0].find(c.key), std::string::npos) << warnings[0];
    // Only the level launcher closes the drawer.
    const bool byLoader = c.launch == Launch::LoaderLastPlayed;
    EXPECT_EQ(m.drawer()->hidden, byLoader);
    EXPECT_EQ(m.drawer()->startLevel, byLoader);
    if (!byLoader) {  // the menu's own fade: 0.2 a frame
      float i = 0;
      for (int frame = 1; frame <= 4; ++frame) {
        i += 0.2f;
        m.run(1);
        EXPECT_TRUE(colorsEqual(fader->color, {0, 0, 0, i})) << "frame " << frame;
      }
      m.run(c.frames - 1 - 4);
    } else {
      m.run(c.frames - 1);
    }
    EXPECT_TRUE(colorsEqual(fader->color, {0, 0, 0, 1}));
    ASSERT_TRUE(m.menu);  // the load waits for the frame boundary
    m.run(1);
    EXPECT_FALSE(m.menu);
    EXPECT_EQ(m.engine().activeBuildIndex(), c.loads);
  }
}

TEST(levelsSelectInput, AMousePressLaunchesTheLevelTheTouchedSlotShows) {
  struct Case {
    const char* what;
    int page;
    int lastCompleted;  // levels 0 to this one are completed
    int slot;           // -1: empty space
    int loads;          // -1 for none
  } cases[] = {
      {"page 1", 1, 59, 0, 1},
      {"page 2", 2, 59, 15, 32},
      // The thumbnail in slot 1 of page 3 is build index 34.
      {"page 3", 3, 59, 1, 34},
      {"page 4", 4, 59, 11, 60},
      {"a locked slot", 4, 40, 11, -1},  // level 45 is the fifth not completed
      {"empty space", 1, 59, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuSetup s;
    s.page = c.page;
    s.selectInput = true;
    s.stored = completedUpTo(c.lastCompleted);
    MenuGame m(s);
    m.run(45);
    m.openLevelsPage();
    auto* select = m.game.get<levelsSelectInput>("Menu");
    const Vec2 p = c.slot < 0 ? MenuGame::px({0, -4.5f}) : m.slotPixel(c.slot);
    m.input().mouseDown(p);  // held: the slot's own release path stays out of it
    m.run(1);
    if (c.slot < 0) EXPECT_FALSE(select->objectTouched);
    else EXPECT_EQ(select->objectTouched.get(), m.slot(c.slot));
    m.run(23);
    if (c.loads < 0) {
      EXPECT_TRUE(m.menu);
      EXPECT_FALSE(m.drawer()->startLevel);
    } else {
      EXPECT_FALSE(m.menu);
      EXPECT_EQ(m.engine().activeBuildIndex(), c.loads);
    }
  }
}

TEST(holderScript, TagsReadAsDecimalIntegers) {
  struct Case {
    const char* tag;
    bool ok;
    int32_t value;
  } cases[] = {
      {"5", true, 5},     {"16", true, 16},   {"+3", true, 3},  {"-2", true, -2},
      {"007", true, 7},   {"Untagged", false, 0}, {"", false, 0}, {"3a", false, 0},
      {" 3", false, 0},   {"+", false, 0},    {"+-1", false, 0}, {"99999999999", false, 0},
  };
  for (const Case& c : cases) {
    int32_t v = 42;
    EXPECT_EQ(holderScript::parseTag(c.tag, &v), c.ok) << '"' << c.tag << '"';
    EXPECT_EQ(v, c.value) << '"' << c.tag << '"';
  }
}

}  // namespace
}  // namespace hs::test
