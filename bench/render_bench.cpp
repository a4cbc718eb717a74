// Engine frames against bare SDL doing the same drawing, on the software renderer:
//  (a) a full-screen background and 30 rotated, tinted sprites;
//  (b) a full-screen map capture: render into a target and read it back into a readable image.
// Prints the median time per frame of each and their ratio (engine / bare), at 1280x720 and
// 1920x1080. Usage: huestick_bench [frames]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"
#include "platform/scene/TypeRegistry.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSprites = 30;
constexpr const char* kAssets = HUESTICK_SOURCE_ASSETS;

double medianMs(int frames, const std::function<void()>& frame) {
  for (int i = 0; i < 10; ++i) frame();  // warm caches and textures
  std::vector<double> runs;
  for (int r = 0; r < 5; ++r) {
    auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) frame();
    runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

// The scene map capture reads back after its camera rendered, as the game's map capture does.
class BenchCapture : public hs::Behaviour {
  HS_COMPONENT(BenchCapture)
 public:
  std::unique_ptr<hs::RenderTarget> target;
  std::shared_ptr<hs::Image> image;
  void awake() override {
    int w = engine().screenWidth(), h = engine().screenHeight();
    std::string err;
    target = hs::RenderTarget::create(engine().graphics(), w, h, 24, &err);
    image = hs::Image::create(w, h);
    gameObject().getComponent<hs::Camera>()->setTargetTexture(target.get());
  }
  void onPostRender(hs::Camera&) override {
    image->readPixels(engine().graphics(), {0, 0, image->width(), image->height()}, 0, 0);
    image->apply();
  }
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
  if (!capture) {
    for (int i = 0; i < kSprites; ++i) {
      float x = -8.0f + static_cast<float>(i % 10) * 1.75f, y = -3.0f + static_cast<float>(i / 10) * 3.0f;
      char buf[400];
      std::snprintf(buf, sizeof buf,
                    R"(,{"name": "s%d", "position": [%.2f, %.2f], "rotation": %d, "components": [
                    {"type": "SpriteRenderer", "sprite": "sprites/demo/tile.svg", "color": [%.2f, 0.5, %.2f, 1]}]})",
                    i, x, y, i * 12, (i % 3) / 2.0, (i % 5) / 4.0);
      s += buf;
    }
  }
  return s + "]}";
}

double engineMs(int w, int h, bool capture, int frames) {
  hs::EngineConfig cfg;
  cfg.assetsDir = kAssets;
  cfg.dataDir = (std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp")) + "/huestick-bench";
  cfg.width = w;
  cfg.height = h;
  cfg.fixedDt = 1.0 / 60.0;
  hs::Engine engine(cfg);
  engine.log().setSink([](hs::Log::Level, const std::string&) {});
  std::string err;
  if (!engine.init(&err) || !engine.loadSceneTextNow(spritesScene(capture), "bench.json", &err)) {
    std::fprintf(stderr, "bench: %s\n", err.c_str());
    std::exit(1);
  }
  return medianMs(frames, [&] { engine.runFrame(); });
}

SDL_Texture* loadSvg(SDL_Renderer* r, const char* file, float scale) {
  SDL_RWops* rw = SDL_RWFromFile((std::string(kAssets) + "/" + file).c_str(), "rb");
  SDL_Surface* natural = IMG_LoadSVG_RW(rw);
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, static_cast<int>(natural->w * scale),
                                       static_cast<int>(natural->h * scale));
  SDL_FreeSurface(natural);
  SDL_RWclose(rw);
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_FreeSurface(s);
  return t;
}

void quad(SDL_Renderer* r, SDL_Texture* t, float cx, float cy, float hw, float hh, float deg, SDL_Color c) {
  float rad = deg * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
  const float lx[4] = {-hw, hw, hw, -hw}, ly[4] = {-hh, -hh, hh, hh};
  const float u[4] = {0, 1, 1, 0}, v[4] = {1, 1, 0, 0};
  SDL_Vertex vs[4];
  for (int i = 0; i < 4; ++i)
    vs[i] = {{cx + lx[i] * cs - ly[i] * sn, cy - (lx[i] * sn + ly[i] * cs)}, c, {u[i], v[i]}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, t, vs, 4, idx, 6);
}

double bareMs(int w, int h, bool capture, int frames) {
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
  SDL_Texture* bg = loadSvg(r, "sprites/demo/background.svg", 1);
  SDL_Texture* tile = loadSvg(r, "sprites/demo/tile.svg", 2);
  SDL_Texture* target =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  float ppu = h / 10.0f;
  double ms = medianMs(frames, [&] {
    if (capture) {
      SDL_SetRenderTarget(r, target);
      SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    } else {
      SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    }
    SDL_RenderClear(r);
    // Upright pictures go through SDL's own copy, as a plain SDL program draws them; only
    // the turned tiles need geometry.
    const SDL_FRect bgRect{w / 2.0f - 8.9f * ppu, h / 2.0f - 5.0f * ppu, 17.8f * ppu, 10.0f * ppu};
    SDL_RenderCopyF(r, bg, nullptr, &bgRect);
    for (int i = 0; !capture && i < kSprites; ++i) {
      float x = -8.0f + static_cast<float>(i % 10) * 1.75f, y = -3.0f + static_cast<float>(i / 10) * 3.0f;
      quad(r, tile, w / 2.0f + x * ppu, h / 2.0f - y * ppu, 0.5f * ppu, 0.5f * ppu, i * 12.0f,
           {static_cast<Uint8>((i % 3) * 127), 128, static_cast<Uint8>((i % 5) * 63), 255});
    }
    if (capture) {
      SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), w * 4);
      SDL_SetRenderTarget(r, nullptr);
    }
    SDL_RenderPresent(r);
  });
  SDL_DestroyTexture(target);
  SDL_DestroyTexture(tile);
  SDL_DestroyTexture(bg);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(screen);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::printf("%-22s %10s %10s %7s\n", "benchmark", "engine ms", "bare ms", "ratio");
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
    for (bool capture : {false, true}) {
      double e = engineMs(w, h, capture, frames);
      double b = bareMs(w, h, capture, frames);
      char name[64];
      std::snprintf(name, sizeof name, "%s %dx%d", capture ? "map capture" : "30 sprites", w, h);
      std::printf("%-22s %10.3f %10.3f %7.3f\n", name, e, b, e / b);
    }
  }
  return 0;
}
