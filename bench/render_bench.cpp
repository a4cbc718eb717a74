// The issue-16 figures as Google Benchmark pairs on SDL's software renderer: each engine figure
// beside the baseline a plain SDL program would be, in one process, repetitions interleaved in
// random order. After the runs a table gives the median of each and the ratio engine / baseline.
//
//   huestick_bench [google benchmark flags]   (defaults: 5 repetitions, interleaved, aggregates)
//
// level frame      level 3 drawn at 1280x720 / 1920x1080  vs one full-screen opaque copy
// placed stickers  level 3 with 40 placed stickers         vs level 3 as it loads
// logic frame      level 3 with nothing drawn on screen     (frames per second)
// map capture      render into a target and read it back   vs a bare SDL_RenderReadPixels
// 30 sprites       background and 30 turning, tinted tiles vs the same draws in plain SDL
// scene load       scene file to first frame, headless     (milliseconds)
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace {

constexpr int kSprites = 30;
constexpr int kStickers = 40;
constexpr const char* kSourceAssets = HUESTICK_SOURCE_ASSETS;
constexpr const char* kGameAssets = HUESTICK_BUILD_ASSETS;

std::unique_ptr<hs::Engine> makeEngine(const char* assets, int w, int h, bool drawScreen) {
  hs::EngineConfig cfg;
  cfg.assetsDir = assets;
  const char* tmp = std::getenv("TMPDIR");
  cfg.dataDir = std::string(tmp ? tmp : "/tmp") + "/huestick-bench";
  cfg.width = w;
  cfg.height = h;
  cfg.fixedDt = 1.0 / 60.0;
  cfg.drawScreen = drawScreen;
  auto engine = std::make_unique<hs::Engine>(cfg);
  engine->log().setSink([](hs::Log::Level, const std::string&) {});
  std::string err;
  if (!engine->init(&err)) {
    std::fprintf(stderr, "bench: %s\n", err.c_str());
    std::exit(1);
  }
  return engine;
}

void loadOrDie(hs::Engine& engine, int buildIndex) {
  std::string err;
  if (!engine.loadSceneNow(buildIndex, &err)) {
    std::fprintf(stderr, "bench: scene %d: %s\n", buildIndex, err.c_str());
    std::exit(1);
  }
}

// ---- level frames and their baseline

// Stickers as the drop leaves them: terrain pieces of both colours, turned, under the level.
void placeStickers(hs::Engine& engine, int count) {
  hs::GameObject* holder = engine.find("levelHolder");
  // Copies of the level's own terrain pieces, whatever the level calls them.
  std::vector<hs::GameObject*> pieces;
  for (std::size_t i = 0; holder && i < holder->childCount() && pieces.size() < 5; ++i)
    if (holder->child(i)->getComponent<hs::SpriteRenderer>()) pieces.push_back(holder->child(i));
  if (!holder || pieces.empty()) {
    std::fprintf(stderr, "bench: level 3 has no levelHolder or terrain pieces\n");
    std::exit(1);
  }
  for (int i = 0; i < count; ++i) {
    hs::GameObject* s = engine.instantiate(*pieces[i % pieces.size()], holder);
    s->setPosition({-7.5f + static_cast<float>(i % 8) * 2.0f, -3.5f + static_cast<float>(i / 8) * 1.6f, 0});
    s->setRotationZ(static_cast<float>(i * 37 % 360));
  }
}

void levelFrame(benchmark::State& state, int stickers) {
  auto engine = makeEngine(kGameAssets, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
  loadOrDie(*engine, 3);
  placeStickers(*engine, stickers);
  for (int i = 0; i < 30; ++i) engine->runFrame();  // the load, the first captures, steady copies
  for (auto _ : state) engine->runFrame();
}

void BM_LevelFrame(benchmark::State& state) { levelFrame(state, 0); }
void BM_LevelFrameWithStickers(benchmark::State& state) { levelFrame(state, kStickers); }

// What a screen of opaque pixels costs at the least: one full-screen copy, then present.
void BM_OpaqueCopy(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
  SDL_Texture* picture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<Uint32>(i * 2654435761u >> 8);
  SDL_UpdateTexture(picture, nullptr, pixels.data(), w * 4);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
  for (auto _ : state) {
    SDL_RenderCopy(r, picture, nullptr, nullptr);
    SDL_RenderPresent(r);
  }
  SDL_DestroyTexture(picture);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(screen);
}

void BM_LogicFrame(benchmark::State& state) {
  auto engine = makeEngine(kGameAssets, 1280, 720, false);
  loadOrDie(*engine, static_cast<int>(state.range(0)));
  for (int i = 0; i < 30; ++i) engine->runFrame();
  for (auto _ : state) engine->runFrame();
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Scene file to first frame, every picture decoded afresh as on a cold start.
void BM_SceneLoad(benchmark::State& state) {
  auto engine = makeEngine(kGameAssets, 1280, 720, true);
  const int scene = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    loadOrDie(*engine, scene == 0 ? 3 : 0);  // something else first, then forget every asset
    engine->runFrame();
    engine->resources().clearCache();
    engine->graphics().clearTextureCache();
    state.ResumeTiming();
    loadOrDie(*engine, scene);
    engine->runFrame();
  }
}

// ---- the renderer's own figures: sprites and the capture against plain SDL

// Reads the target back after its camera rendered, as the game's map capture does.
class BenchCapture : public hs::Behaviour {
  HS_COMPONENT(BenchCapture)
 public:
  std::unique_ptr<hs::RenderTarget> target;
  std::shared_ptr<hs::Image> image;
  void awake() override {
    const int w = engine().screenWidth(), h = engine().screenHeight();
    std::string err;
    target = hs::RenderTarget::create(engine().graphics(), w, h, 24, &err);
    image = hs::Image::create(w, h);
    gameObject().getComponent<hs::Camera>()->setTargetTexture(target.get());
  }
  void onPostRender(hs::Camera&) override { image->capture(engine().graphics()); }
};
HS_REGISTER(BenchCapture)

std::string spritesScene(bool capture) {
  std::string s = R"({"objects": [)";
  if (capture)
    s += R"({"name": "Camera_map", "components": [{"type": "Camera", "orthographicSize": 5,
            "backgroundColor": "#00000000"}, {"type": "BenchCapture"}]},)";
  else
    s += R"({"name": "view", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 5}]},)";
  s += R"({"name": "background", "components": [{"type": "SpriteRenderer",
          "sprite": "sprites/demo/background.svg", "sortingOrder": -1}]})";
  for (int i = 0; !capture && i < kSprites; ++i) {
    const float x = -8.0f + static_cast<float>(i % 10) * 1.75f, y = -3.0f + static_cast<float>(i / 10) * 3.0f;
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  R"(,{"name": "s%d", "position": [%.2f, %.2f], "rotation": %d, "components": [
                  {"type": "SpriteRenderer", "sprite": "sprites/demo/tile.svg", "color": [%.2f, 0.5, %.2f, 1]}]})",
                  i, x, y, i * 12, (i % 3) / 2.0, (i % 5) / 4.0);
    s += buf;
  }
  return s + "]}";
}

void engineScene(benchmark::State& state, bool capture) {
  auto engine = makeEngine(kSourceAssets, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
  std::string err;
  if (!engine->loadSceneTextNow(spritesScene(capture), "bench.json", &err)) {
    std::fprintf(stderr, "bench: %s\n", err.c_str());
    std::exit(1);
  }
  // The tiles turn a little every frame, so each frame draws them all again.
  std::vector<hs::GameObject*> tiles;
  for (int i = 0; !capture && i < kSprites; ++i) tiles.push_back(engine->find("s" + std::to_string(i)));
  int frame = 0;
  auto step = [&] {
    ++frame;
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i) tiles[i]->setRotationZ(static_cast<float>(i * 12 + frame % 360));
    engine->runFrame();
  };
  for (int i = 0; i < 10; ++i) step();
  for (auto _ : state) step();
}

SDL_Texture* loadSvg(SDL_Renderer* r, const char* file, float scale) {
  SDL_RWops* rw = SDL_RWFromFile((std::string(kSourceAssets) + "/" + file).c_str(), "rb");
  SDL_Surface* natural = IMG_LoadSVG_RW(rw);
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, static_cast<int>(natural->w * scale), static_cast<int>(natural->h * scale));
  SDL_FreeSurface(natural);
  SDL_RWclose(rw);
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_FreeSurface(s);
  return t;
}

void quad(SDL_Renderer* r, SDL_Texture* t, float cx, float cy, float hw, float hh, float deg, SDL_Color c) {
  const float rad = deg * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
  const float lx[4] = {-hw, hw, hw, -hw}, ly[4] = {-hh, -hh, hh, hh};
  const float u[4] = {0, 1, 1, 0}, v[4] = {1, 1, 0, 0};
  SDL_Vertex vs[4];
  for (int i = 0; i < 4; ++i) vs[i] = {{cx + lx[i] * cs - ly[i] * sn, cy - (lx[i] * sn + ly[i] * cs)}, c, {u[i], v[i]}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, t, vs, 4, idx, 6);
}

// The same drawing as a plain SDL program writes it: SDL_RenderCopyF for the upright
// background, geometry only for the turned tiles, textures of the engine's sizes.
void bareScene(benchmark::State& state, bool capture) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
  SDL_Texture* bg = loadSvg(r, "sprites/demo/background.svg", 1);
  SDL_Texture* tile = loadSvg(r, "sprites/demo/tile.svg", 2);
  SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  const float ppu = h / 10.0f;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    if (capture) {
      SDL_SetRenderTarget(r, target);
      SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    } else {
      SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    }
    SDL_RenderClear(r);
    const SDL_FRect bgRect{w / 2.0f - 8.9f * ppu, h / 2.0f - 5.0f * ppu, 17.8f * ppu, 10.0f * ppu};
    SDL_RenderCopyF(r, bg, nullptr, &bgRect);
    for (int i = 0; !capture && i < kSprites; ++i) {
      const float x = -8.0f + static_cast<float>(i % 10) * 1.75f, y = -3.0f + static_cast<float>(i / 10) * 3.0f;
      quad(r, tile, w / 2.0f + x * ppu, h / 2.0f - y * ppu, 0.5f * ppu, 0.5f * ppu, static_cast<float>(i * 12 + frame % 360),
           {static_cast<Uint8>((i % 3) * 127), 128, static_cast<Uint8>((i % 5) * 63), 255});
    }
    if (capture) {
      SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), w * 4);
      SDL_SetRenderTarget(r, nullptr);
    }
    SDL_RenderPresent(r);
  }
  SDL_DestroyTexture(target);
  SDL_DestroyTexture(tile);
  SDL_DestroyTexture(bg);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(screen);
}

void BM_Sprites(benchmark::State& state) { engineScene(state, false); }
void BM_BareSprites(benchmark::State& state) { bareScene(state, false); }
void BM_MapCapture(benchmark::State& state) { engineScene(state, true); }
void BM_BareRead(benchmark::State& state) { bareScene(state, true); }

void screenSizes(benchmark::internal::Benchmark* b) { b->Args({1280, 720})->Args({1920, 1080}); }

BENCHMARK(BM_LevelFrame)->Apply(screenSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpaqueCopy)->Apply(screenSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrameWithStickers)->Args({1280, 720})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogicFrame)->Arg(3)->Arg(38)->Unit(benchmark::kMicrosecond);  // two and four characters
BENCHMARK(BM_MapCapture)->Apply(screenSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRead)->Apply(screenSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites)->Apply(screenSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSprites)->Apply(screenSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoad)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps the median of every benchmark for the ratio table.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> medianMs;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medianMs[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
            run.real_accumulated_time / static_cast<double>(run.iterations) * 1e3;
    ConsoleReporter::ReportRuns(runs);
  }
};

void printTable(const MedianReporter& rep) {
  auto at = [&](const std::string& name) {
    auto it = rep.medianMs.find(name);
    return it == rep.medianMs.end() ? -1.0 : it->second;
  };
  struct Pair {
    const char* figure;
    std::string engine, baseline;
    const char* goal;
  };
  const Pair pairs[] = {
      {"level 3 frame 1280x720 / opaque copy", "BM_LevelFrame/1280/720", "BM_OpaqueCopy/1280/720", "<= 3"},
      {"level 3 frame 1920x1080 / opaque copy", "BM_LevelFrame/1920/1080", "BM_OpaqueCopy/1920/1080", "<= 3"},
      {"40 placed stickers / none, 1280x720", "BM_LevelFrameWithStickers/1280/720", "BM_LevelFrame/1280/720", "1 (flat)"},
      {"map capture / bare read, 1280x720", "BM_MapCapture/1280/720", "BM_BareRead/1280/720", "<= 1.2"},
      {"map capture / bare read, 1920x1080", "BM_MapCapture/1920/1080", "BM_BareRead/1920/1080", "<= 1.2"},
      {"30 sprites / bare SDL, 1280x720", "BM_Sprites/1280/720", "BM_BareSprites/1280/720", "<= 1.2"},
      {"30 sprites / bare SDL, 1920x1080", "BM_Sprites/1920/1080", "BM_BareSprites/1920/1080", "<= 1.2"},
  };
  std::printf("\n%-40s %10s %10s %7s  %s\n", "figure (medians)", "engine ms", "base ms", "ratio", "goal");
  for (const Pair& p : pairs) {
    const double e = at(p.engine), b = at(p.baseline);
    if (e < 0 || b <= 0) continue;  // filtered out
    std::printf("%-40s %10.3f %10.3f %7.2f  %s\n", p.figure, e, b, e / b, p.goal);
  }
  for (int level : {3, 38})
    if (const double logic = at("BM_LogicFrame/" + std::to_string(level)); logic > 0)
      std::printf("%-40s %10.4f %10s %7.0f  >= 20000 frames/s\n",
                  ("logic-only frame, level " + std::to_string(level)).c_str(), logic, "", 1e3 / logic);
  for (int s = 0; s < 4; ++s)
    if (const double ms = at("BM_SceneLoad/" + std::to_string(s)); ms > 0)
      std::printf("%-40s %10.1f %10s %7s  <= 50 ms\n", (std::string("load to first frame, scene ") + std::to_string(s)).c_str(),
                  ms, "", "");
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=5", shuffle = "--benchmark_enable_random_interleaving=true",
              only = "--benchmark_report_aggregates_only=true";
  // Our defaults first: flags given on the command line come later and win.
  args.insert(args.begin() + 1, {reps.data(), shuffle.data(), only.data()});
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printTable(reporter);
  benchmark::Shutdown();
  return 0;
}
