#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/ColorMath.h"
#include "flow/nextLevel.h"
#include "platform/Engine.h"
#include "platform/storage/Settings.h"
#include "platform/TestScene.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiImage.h"

namespace hs::test {

/// Presses the level's restart or menu button from its frame step on chosen frames, as a UI
/// button would, and notes the overlay right after each press.
class FlowTrigger : public Behaviour {
  HS_COMPONENT(FlowTrigger)
 public:
  std::vector<std::pair<int64_t, bool>> presses;  // frame, true = restart / false = menu
  std::vector<Color> afterPress;

  void update() override {
    auto* nl = gameObject().getComponent<nextLevel>();
    for (auto [frame, restart] : presses)
      if (frame == engine().clock().frameCount()) {
        restart ? nl->restart() : nl->goToMenu();
        afterPress.push_back(nl->fader->color);
      }
  }
};
HS_REGISTER(FlowTrigger)

namespace {

constexpr const char* kLevel = R"({"objects": [
  {"name": "ScriptHolder", "components": [{"type": "nextLevel", "fader": "Canvas/Fader"}, {"type": "FlowTrigger"}]},
  {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
    {"name": "Fader", "active": false, "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "UiImage", "color": "#000000"}]}]}]})";

// The menu and the 60 levels, all the same small scene.
std::string buildOf(int scenes, const std::string& extra = "") {
  std::string list;
  for (int i = 0; i < scenes; ++i) list += std::string(i ? ", " : "") + "\"scenes/level.json\"";
  return "{\"scenes\": [" + list + extra + "]}";
}

struct Flow {
  TestGame game;
  Ref<nextLevel> nl;

  Flow(int buildIndex, const std::string& build = buildOf(61))
      : game({{"build.json", build}, {"scenes/level.json", kLevel}}) {
    std::string err;
    EXPECT_TRUE(game.engine().loadSceneNow(buildIndex, &err)) << err;
    nl = game.get<nextLevel>("ScriptHolder");
  }
  Settings& settings() { return game.engine().settings(); }
  int current() { return settings().getInt("currentLevel", -1); }
  std::vector<std::string> fallbackLines() {
    std::vector<std::string> found;
    for (const std::string& line : game.engine().log().lines())
      if (line.rfind("No scene at build index", 0) == 0) found.push_back(line);
    return found;
  }
};

TEST(nextLevel, LoadGoesToTheNextBuildIndexAndOnlyRaisesCurrentLevel) {
  struct Case {
    const char* what;
    int from;
    int stored;  // "currentLevel" before, -1 for none
    int loaded;
    int after;   // "currentLevel" after, -1 for none
  } cases[] = {
      {"next to last reaches the last", 59, -1, 60, 60},
      {"a lower value grows", 59, 12, 60, 60},
      {"the last level returns to the menu", 60, -1, 0, -1},
      {"the last level keeps what is stored", 60, 60, 0, 60},
      {"a replay below the furthest level", 5, 30, 6, 30},
      {"an equal value stays", 5, 6, 6, 6},
      {"the first level with nothing stored", 1, -1, 2, 2},
  };
  for (const Case& c : cases) {
    Flow f(c.from);
    if (c.stored >= 0) f.settings().setInt("currentLevel", c.stored);
    f.game.run(1);
    f.nl->load();
    EXPECT_EQ(f.current(), c.after) << c.what;
    EXPECT_EQ(f.game.engine().activeBuildIndex(), c.from) << c.what;  // at the frame boundary
    f.game.run(1);
    EXPECT_EQ(f.game.engine().activeBuildIndex(), c.loaded) << c.what;
    EXPECT_FALSE(f.nl) << c.what;  // the old scene is gone
    EXPECT_TRUE(f.fallbackLines().empty()) << c.what;
  }
}

TEST(nextLevel, LoadPastTheLastBuiltSceneGoesToTheMenu) {
  struct Case {
    const char* what;
    std::string build;
  } cases[] = {
      {"no build entry", buildOf(3)},
      {"an entry without its file", buildOf(3, ", \"scenes/level03.json\"")},
  };
  for (const Case& c : cases) {
    Flow f(2, c.build);
    f.game.run(1);
    f.nl->load();
    f.game.run(1);
    EXPECT_EQ(f.game.engine().activeBuildIndex(), 0) << c.what;
    EXPECT_EQ(f.fallbackLines(), (std::vector<std::string>{"No scene at build index 3, loading the menu"}))
        << c.what;
    EXPECT_EQ(f.current(), 3) << c.what;
  }
}

TEST(nextLevel, RestartAndMenuFadeOverFiveFramesThenLoadOnTheSixth) {
  struct Case {
    bool restart;
    int loaded;
  } cases[] = {{true, 7}, {false, 0}};
  for (const Case& c : cases) {
    const char* what = c.restart ? "restart" : "goToMenu";
    Flow f(7);
    Ref<UiImage> fader = f.nl->fader;
    f.game.get<FlowTrigger>("ScriptHolder")->presses = {{2, c.restart}};
    f.game.run(2);
    ASSERT_FALSE(fader->gameObject().activeSelf()) << what;
    float expected = 0;
    for (int k = 0; k < 5; ++k) {
      f.game.run(1);
      EXPECT_TRUE(fader->gameObject().activeSelf()) << what;
      EXPECT_TRUE(colorsEqual(fader->color, {0, 0, 0, expected})) << what << " frame " << k;
      expected += 0.2f;
    }
    f.game.run(1);  // the sixth: opaque, and the load is asked for
    ASSERT_TRUE(f.nl) << what;
    EXPECT_TRUE(colorsEqual(fader->color, {0, 0, 0, 1})) << what;
    EXPECT_EQ(f.nl->routineCount(), 0u) << what;
    EXPECT_EQ(f.game.engine().activeBuildIndex(), 7) << what;
    f.game.run(1);
    EXPECT_FALSE(f.nl) << what;
    EXPECT_EQ(f.game.engine().activeBuildIndex(), c.loaded) << what;
    // The loaded scene starts with its overlay put away again.
    EXPECT_FALSE(f.game.obj("Canvas/Fader")->activeSelf()) << what;
  }
}

TEST(nextLevel, ASecondRestartDuringTheFadeRunsBesideTheFirstWhichLoads) {
  Flow f(4);
  Ref<UiImage> fader = f.nl->fader;
  auto* trigger = f.game.get<FlowTrigger>("ScriptHolder");
  trigger->presses = {{1, true}, {3, true}};
  f.game.run(3);
  ASSERT_EQ(trigger->afterPress.size(), 1u);
  f.game.run(1);  // frame 3: the second press resets the overlay, then the first fade writes 0.4
  ASSERT_EQ(trigger->afterPress.size(), 2u);
  EXPECT_TRUE(colorsEqual(trigger->afterPress[1], {0, 0, 0, 0}));
  EXPECT_EQ(f.nl->routineCount(), 2u);
  EXPECT_TRUE(colorsEqual(fader->color, {0, 0, 0, 0.4f}));
  // Both write every frame, the second one last: 0.6 then 0.2, 0.8 then 0.4.
  f.game.run(1);
  EXPECT_TRUE(colorsEqual(fader->color, {0, 0, 0, 0.2f}));
  f.game.run(1);
  EXPECT_TRUE(colorsEqual(fader->color, {0, 0, 0, 0.4f}));
  // Frame 6: the first reaches 1 and asks for the reload; the second still writes its 0.6.
  f.game.run(1);
  ASSERT_TRUE(f.nl);
  EXPECT_EQ(f.nl->routineCount(), 1u);
  EXPECT_TRUE(colorsEqual(fader->color, {0, 0, 0, 0.6f}));
  f.game.run(1);
  EXPECT_FALSE(f.nl);
  EXPECT_EQ(f.game.engine().activeBuildIndex(), 4);
}

}  // namespace
}  // namespace hs::test
