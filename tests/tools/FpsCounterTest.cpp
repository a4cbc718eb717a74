// The frame-rate counter: its measurement on the engine's clock, its label on screen, and the
// command line's --fps.
//
// Deterministic timing: in fixed-step mode the engine's real time is frame count x step
// (Clock::realTime), not the wall clock, so an interval of fixed frames spans an exact time.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "platform/Engine.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/TestScene.h"
#include "platform/scene/TypeRegistry.h"
#include "tools/fpscounter.h"

namespace hs::test {

/// Moves the run on from build index 0 to build index 1 when it starts.
class FpsSceneHop : public Behaviour {
  HS_COMPONENT(FpsSceneHop)
 public:
  void start() override {
    if (engine().activeBuildIndex() == 0) engine().loadScene(1);
  }
};
HS_REGISTER(FpsSceneHop)

namespace {

constexpr const char* kCounterScene =
    R"({"objects": [{"name": "Counter", "components": [{"type": "fpscounter"}]}]})";
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Bounds of the pure green pixels of a PNG, in pixels from the top-left; empty: none.
struct GreenBox {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  bool empty() const { return maxX < 0; }
};

GreenBox greenIn(const std::string& png) {
  GreenBox b;
  SDL_Surface* loaded = IMG_Load(png.c_str());
  EXPECT_NE(loaded, nullptr) << IMG_GetError();
  if (!loaded) return b;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
      if (p[1] > 128 && p[0] < 64 && p[2] < 64) {
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
      }
    }
  SDL_FreeSurface(s);
  return b;
}

fpscounter& counterOf(TestGame& g) { return *g.get<fpscounter>("Counter"); }

TEST(fpscounter, EmptyUntilTheFirstIntervalEndsThenTheRateOnRealTime) {
  struct Case {
    const char* what;
    double dt;
    float timeScale;
    int framesToFirstLabel;  // the interval ends in this frame (counted from 1)
    const char* label;
  } cases[] = {
      {"steady 30 frames a second", 1.0 / 30, 1, 31, "FPS: 30"},
      {"steady 60 frames a second", 1.0 / 60, 1, 61, "FPS: 60"},
      // The wait is one second of game time, two of real time: 60 frames in 2 s.
      {"30 frames a second, game at half speed", 1.0 / 30, 0.5f, 61, "FPS: 30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame g({}, c.dt);
    g.engine().clock().timeScale = c.timeScale;
    g.load(kCounterScene);
    g.run(c.framesToFirstLabel - 1);
    EXPECT_EQ(counterOf(g).fps, "") << "before the first interval has ended";
    g.run(1);
    EXPECT_EQ(counterOf(g).fps, c.label);
    counterOf(g).fps.clear();
    g.run(c.framesToFirstLabel - 1);
    EXPECT_EQ(counterOf(g).fps, c.label) << "the next interval measures again";
  }
}

TEST(fpscounter, RoundsHalvesToTheEvenNeighbour) {
  struct Case {
    double rate;
    const char* label;
  } cases[] = {
      {29.5, "FPS: 30"}, {30.5, "FPS: 30"}, {28.5, "FPS: 28"}, {0.5, "FPS: 0"},
      {1.5, "FPS: 2"},   {29.49, "FPS: 29"}, {30.51, "FPS: 31"}, {59.94, "FPS: 60"},
  };
  for (const Case& c : cases) EXPECT_EQ(fpscounter::label(c.rate), c.label) << c.rate;
}

TEST(fpscounter, LabelIsGreenWithItsLeftEdge100PixelsFromTheRightAndItsTop10FromTheTop) {
  for (int width : {1280, 800}) {
    SCOPED_TRACE("screen width " + std::to_string(width));
    TempDir dir;
    dir.write("assets/build.json", R"({"scenes": []})");
    dir.write("assets/fonts/DejaVuSans.ttf", readFile(kFontFile));
    EngineConfig cfg;
    cfg.assetsDir = (dir.path() / "assets").string();
    cfg.dataDir = (dir.path() / "data").string();
    cfg.width = width;
    cfg.height = 600;
    cfg.fixedDt = 1.0 / 30;
    cfg.keepFrames = true;
    Engine e(cfg);
    e.log().setSink([](Log::Level, const std::string&) {});
    std::string err;
    ASSERT_TRUE(e.init(&err)) << err;
    ASSERT_TRUE(e.loadSceneTextNow(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
      {"name": "Counter", "components": [{"type": "fpscounter"}]}]})",
                                   "fps.json", &err))
        << err;
    const std::string shot = (dir.path() / "shot.png").string();
    for (int i = 0; i < 30; ++i) e.runFrame();
    ASSERT_TRUE(e.graphics().saveScreenshot(shot, &err)) << err;
    EXPECT_TRUE(greenIn(shot).empty()) << "nothing shown before the first interval";
    // The interval ends in the routines of the 31st frame, after that frame's label was
    // queued; the 32nd frame shows the rate.
    for (int i = 0; i < 2; ++i) e.runFrame();
    ASSERT_TRUE(e.graphics().saveScreenshot(shot, &err)) << err;
    const GreenBox ink = greenIn(shot);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.minX, width - 100);
    EXPECT_LE(ink.minX, width - 100 + 3) << "the text starts at the rectangle's left edge";
    EXPECT_LT(ink.maxX, width - 100 + 150);
    EXPECT_GE(ink.minY, 10);
    EXPECT_LE(ink.minY, 10 + 6) << "the text hangs from the rectangle's top edge";
    EXPECT_LT(ink.maxY, 10 + 20);
  }
}

// `huestick --fps` on a run that starts at build index 0 and moves to build index 1 at once.
TEST(fpscounter, TheFpsOptionPutsOneCounterOnWhateverSceneRuns) {
  for (bool fps : {true, false}) {
    SCOPED_TRACE(fps ? "with --fps" : "without");
    TempDir dir;
    dir.write("assets/build.json", R"({"scenes": ["scenes/first.json", "scenes/second.json"]})");
    dir.write("assets/fonts/DejaVuSans.ttf", readFile(kFontFile));
    dir.write("assets/scenes/first.json",
              R"({"objects": [{"name": "Hop", "components": [{"type": "FpsSceneHop"}]}]})");
    dir.write("assets/scenes/second.json", R"({"objects": [{"name": "Main Camera",
      "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": "#000000"}]}]})");
    const std::string dump = (dir.path() / "dump.json").string();
    const std::string shot = (dir.path() / "shot.png").string();
    std::vector<std::string> args{"--assets", (dir.path() / "assets").string(), "--data-dir",
                                  (dir.path() / "data").string(), "--headless", "--frames", "70",
                                  "--dump-state", dump, "--screenshot", shot};
    if (fps) args.push_back("--fps");
    testing::internal::CaptureStdout();
    const int status = runApp(args, "");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0);
    const nlohmann::json d = nlohmann::json::parse(readFile(dump));
    EXPECT_EQ(d["buildIndex"], 1);
    int counters = 0;
    for (const auto& o : d["objects"])
      if (o["behaviours"].contains("fpscounter")) ++counters;
    EXPECT_EQ(counters, fps ? 1 : 0);
    // 70 frames at the headless 1/60 s: the first second has been measured after the load.
    const GreenBox ink = greenIn(shot);
    EXPECT_EQ(ink.empty(), !fps);
    if (fps) {
      EXPECT_GE(ink.minX, 1280 - 100);
    }
  }
}

}  // namespace
}  // namespace hs::test
