#include "app/App.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/Options.h"
#include "app/PageBridge.h"
#include "platform/Engine.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Scene.h"
#include "platform/StateDump.h"
#include "prototype/PlayerController.h"
#include "tools/PlaceStickersTool.h"
#include "tools/fpscounter.h"

namespace hs {

namespace {

int fail(int status, const std::string& line) {
  std::fprintf(stderr, "huestick: %s\n", line.c_str());
  return status;
}

constexpr const char* kPrototypeScene = "scenes/prototype.json";

bool isAssetsDir(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p / "build.json", ec);
}

// --level N: the prototype scene, unless --scene names another.
int sceneToStart(const Options& opt, const BuildList& build) {
  if (opt.level <= 0 || opt.sceneGiven) return opt.scene;
  for (int i = 0; i < build.count(); ++i)
    if (build.path(i) == kPrototypeScene) return i;
  return -1;
}

// The level is built when the scene's PlayerController starts (the first frame), so its
// levelTolLoad can still be replaced here.
bool chooseLevel(Engine& engine, int level, std::string* error) {
  GameObject* holder = engine.scene().find("ScriptHolder");
  auto* control = holder ? holder->getComponent<PlayerController>() : nullptr;
  if (!control) {
    *error = "--level: the scene at build index " + std::to_string(engine.activeBuildIndex()) +
             " builds no prototype level (no PlayerController on \"ScriptHolder\")";
    return false;
  }
  control->levelTolLoad = level;
  return true;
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
  if (opt.tool == "place-stickers")
    return PlaceStickersTool::run({opt.toolArgs.front(), opt.assetsDir, opt.dryRun}, std::cout, std::cerr);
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
  // Headless without a screenshot nobody sees the screen: play the logic only.
  config.drawScreen = !opt.headless || !opt.screenshot.empty();

  Engine engine(config);
  if (!engine.init(&error)) {
    if (!opt.headless && error.rfind("no display", 0) == 0)
      return fail(1, error + "; to run without a window, use --headless");
    return fail(1, error);
  }
  if (!opt.replay.empty() && !engine.inputSystem().loadReplay(opt.replay, &error)) return fail(1, error);
  if (!opt.record.empty() && !engine.inputSystem().startRecording(opt.record, &error)) return fail(1, error);
  const int scene = sceneToStart(opt, engine.buildList());
  if (scene < 0) return fail(1, std::string("--level: the build lists no ") + kPrototypeScene);
  if (!engine.loadSceneNow(scene, &error)) return fail(1, error);
  if (opt.level > 0 && !chooseLevel(engine, opt.level, &error)) return fail(1, error);
  // Kept across scene loads, so every scene the run reaches shows the counter.
  if (opt.fps) engine.keptScene().createObject("FPS")->addComponent<fpscounter>();

  PageBridge::attach(&engine);
  for (int64_t n = 0; !engine.quitRequested() && (opt.frames < 0 || n < opt.frames); ++n) {
    engine.runFrame();
    PageBridge::frameShown(n);
  }
  PageBridge::attach(nullptr);

  int status = 0;
  if (!engine.inputSystem().replayError().empty()) status = fail(1, engine.inputSystem().replayError());
  if (!opt.record.empty()) engine.inputSystem().finishRecording();
  if (!opt.screenshot.empty() && !engine.graphics().saveScreenshot(opt.screenshot, &error))
    status = fail(1, error);
  if (!opt.dumpState.empty() && !writeStateDump(engine, opt.dumpState, &error)) status = fail(1, error);
  return status;
}

}  // namespace hs
