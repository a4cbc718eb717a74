#include "app/App.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/Options.h"
#include "platform/Engine.h"
#include "platform/GraphicsDevice.h"
#include "platform/InputSystem.h"
#include "platform/Scene.h"
#include "platform/StateDump.h"
#include "tools/fpscounter.h"

namespace hs {

namespace {

int fail(int status, const std::string& line) {
  std::fprintf(stderr, "huestick: %s\n", line.c_str());
  return status;
}

bool isAssetsDir(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p / "build.json", ec);
}

}  // namespace

std::string findAssetsDir(const std::string& option, const std::string& exePath) {
  if (!option.empty()) return option;
  if (const char* env = std::getenv("HUESTICK_ASSETS"); env && *env) return env;
  if (!exePath.empty()) {
    std::filesystem::path beside = std::filesystem::path(exePath).parent_path() / "assets";
    if (isAssetsDir(beside)) return beside.string();
  }
  return HUESTICK_SOURCE_ASSETS;
}

int runApp(const std::vector<std::string>& args, const std::string& exePath) {
  Options opt;
  std::string error;
  if (!parseOptions(args, &opt, &error)) return fail(2, error + " (see --help)");
  if (opt.help) {
    std::fputs(optionsHelp().c_str(), stdout);
    return 0;
  }
  EngineConfig config;
  config.assetsDir = findAssetsDir(opt.assetsDir, exePath);
  config.dataDir = opt.dataDir;
  config.headless = opt.headless;
  config.width = opt.width;
  config.height = opt.height;
  config.fixedDt = opt.fixedDt > 0 ? opt.fixedDt : (opt.headless ? 1.0 / 60.0 : 0.0);
  config.seeded = opt.seeded;
  config.seed = opt.seed;
  config.keepFrames = !opt.screenshot.empty();

  Engine engine(config);
  if (!engine.init(&error)) {
    if (!opt.headless && error.rfind("no display", 0) == 0)
      return fail(1, error + "; to run without a window, use --headless");
    return fail(1, error);
  }
  if (!opt.replay.empty() && !engine.inputSystem().loadReplay(opt.replay, &error)) return fail(1, error);
  if (!opt.record.empty() && !engine.inputSystem().startRecording(opt.record, &error)) return fail(1, error);
  if (!engine.loadSceneNow(opt.scene, &error)) return fail(1, error);
  // Kept across scene loads, so every scene the run reaches shows the counter.
  if (opt.fps) engine.keptScene().createObject("FPS")->addComponent<fpscounter>();

  for (int64_t n = 0; !engine.quitRequested() && (opt.frames < 0 || n < opt.frames); ++n)
    engine.runFrame();

  int status = 0;
  if (!opt.record.empty()) engine.inputSystem().finishRecording();
  if (!opt.screenshot.empty() && !engine.graphics().saveScreenshot(opt.screenshot, &error))
    status = fail(1, error);
  if (!opt.dumpState.empty() && !writeStateDump(engine, opt.dumpState, &error)) status = fail(1, error);
  return status;
}

}  // namespace hs
