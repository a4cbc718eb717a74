/*
 * Runs the whole program in-process through runApp and checks what comes out of it: the state
 * dump, the exit status and the text on stderr. A fixture writes a small asset tree into a
 * temporary folder, and each run points --assets and --data-dir into that folder, so a test brings
 * its own scenes and settings. The last test goes round runApp and reads the state of an engine it
 * attaches to the page bridge itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/PageBridge.h"
#include "platform/TestScene.h"

namespace hs::test {
namespace {

// Scene 0 loads; scene 1 gives a number field a string, so loading it must fail. The order in
// build.json sets the indices that --scene takes.
struct AppRun {
  TempDir dir;
  AppRun() {
    dir.write("assets/build.json", R"({"scenes": ["scenes/menu.json", "scenes/broken.json"]})");
    dir.write("assets/scenes/menu.json", R"({"objects": [{"name": "Root", "position": [1, 2],
      "children": [{"name": "Zoo", "components": [{"type": "FieldZoo", "count": 5}]}]}]})");
    dir.write("assets/scenes/broken.json", R"({"objects": [{"name": "Holder",
      "components": [{"type": "FieldZoo", "speed": "fast"}]}]})");
  }
  int run(const std::vector<std::string>& extra) {
    std::vector<std::string> args{"--assets", (dir.path() / "assets").string(), "--data-dir",
                                  (dir.path() / "data").string()};
    // The extra arguments come last, so an option left without its value at the end of `extra`
    // also ends the whole command line.
    args.insert(args.end(), extra.begin(), extra.end());
    return runApp(args, "");
  }
};

TEST(App, HeadlessRunWritesTheStateDump) {
  AppRun app;
  app.dir.write("data/settings.json", R"({"lvl0": 1, "Sound": 0})");
  std::string dump = (app.dir.path() / "out.json").string();
  ASSERT_EQ(app.run({"--headless", "--frames", "30", "--dump-state", dump}), 0);
  nlohmann::json d = nlohmann::json::parse(app.dir.read("out.json"));
  EXPECT_EQ(d["buildIndex"], 0);
  EXPECT_EQ(d["framesRun"], 30);
  EXPECT_EQ(d["settings"], nlohmann::json({{"Sound", 0}, {"lvl0", 1}}));
  ASSERT_EQ(d["objects"].size(), 2u);
  const auto& zoo = d["objects"][1];
  EXPECT_EQ(zoo["path"], "Root/Zoo");
  // Zoo has no position of its own: its world position is Root's (1, 2) and its local one stays 0.
  EXPECT_EQ(zoo["position"], nlohmann::json({1.0, 2.0, 0.0}));
  EXPECT_EQ(zoo["localPosition"], nlohmann::json({0.0, 0.0, 0.0}));
  EXPECT_EQ(zoo["behaviours"]["FieldZoo"]["count"], 5);
}

TEST(App, FailuresGiveTheirExitStatus) {
  AppRun app;
  testing::internal::CaptureStderr();
  EXPECT_EQ(app.run({"--headless", "--frames", "1", "--scene", "1"}), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("scenes/broken.json: object \"Holder\": FieldZoo.speed: expected a number, got \"fast\""),
            std::string::npos)
      << err;
  testing::internal::CaptureStderr();
  EXPECT_EQ(app.run({"--headless", "--frames", "1", "--scene", "4"}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no scene with build index 4"), std::string::npos);
  testing::internal::CaptureStderr();
  // A bad command line ends with status 2, a scene that cannot be loaded with 1.
  EXPECT_EQ(app.run({"--headless", "--frames"}), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "huestick: --frames needs a value (see --help)\n");
}

TEST(App, WithoutADisplayAWindowedRunSaysSoAndNamesHeadless) {
  AppRun app;
  const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  // Holds copies, since a pointer from getenv may not outlive the unsetenv calls. Unset variables
  // are left out, so the restore does not create them.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* n : names)
    if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
  for (const char* n : names) unsetenv(n);
  testing::internal::CaptureStderr();
  int status = app.run({"--frames", "1"});
  std::string err = testing::internal::GetCapturedStderr();
  for (auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
  EXPECT_NE(status, 0);
  EXPECT_EQ(err, "huestick: no display to open a window on; to run without a window, use --headless\n");
}

TEST(App, ThePageReadsTheStateOfTheAttachedEngineOnly) {
  EXPECT_STREQ(huestick_state(), "null");
  TestGame g;
  g.load(R"({"objects": [{"name": "Root", "position": [1, 2]}]})");
  g.run(3);
  PageBridge::attach(&g.engine());
  nlohmann::json state = nlohmann::json::parse(huestick_state());
  // Detached before `g` is destroyed, so the bridge keeps no pointer to a dead engine; `state` is
  // already a parsed copy.
  PageBridge::attach(nullptr);
  EXPECT_EQ(state["framesRun"], 3);
  ASSERT_EQ(state["objects"].size(), 1u);
  EXPECT_EQ(state["objects"][0]["path"], "Root");
  EXPECT_STREQ(huestick_state(), "null");
}

}  // namespace
}  // namespace hs::test
