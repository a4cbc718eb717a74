#include "app/GameRun.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/PageBridge.h"
#include "app/StaleAssets.h"
#include "platform/Engine.h"
#include "platform/StateDump.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/scene/Scene.h"
#include "prototype/PlayerController.h"
#include "tools/CheckLevelsTool.h"
#include "tools/PlaceStickersTool.h"
#include "tools/ReachTool.h"
#include "tools/fpscounter.h"

namespace hs {

namespace {

// Prints the message and passes the status through, so callers can report and return in one
// statement.
int fail(int status, const std::string& line) {
  std::fprintf(stderr, "huestick: %s\n", line.c_str());
  return status;
}

constexpr const char* kPrototypeScene = "scenes/prototype.json";

bool isAssetsDir(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p / "build.json", ec);
}

// --assets, else $HUESTICK_ASSETS, else "assets" beside the executable, else the source
// tree's assets.
std::string findAssetsDir(const std::string& option, const std::string& exePath) {
  if (!option.empty()) return option;
  if (const char* env = std::getenv("HUESTICK_ASSETS"); env && *env) return env;
  if (!exePath.empty()) {
    std::filesystem::path beside = std::filesystem::path(exePath).parent_path() / "assets";
    if (isAssetsDir(beside)) {
      // The build's copy: an author who edited a level and forgot to build would otherwise
      // look at the old one without a word.
      const std::string warning = staleCopiesWarning(staleCopies(HUESTICK_SOURCE_ASSETS, beside),
                                                     HUESTICK_SOURCE_ASSETS, beside.string());
      if (!warning.empty()) std::cerr << warning << "\n";
      return beside.string();
    }
  }
  return HUESTICK_SOURCE_ASSETS;
}

// --level N: the prototype scene, unless --scene names another.
int sceneToStart(const Options& opt, const BuildList& build) {
  if (opt.level <= 0 || opt.sceneGiven) return opt.scene;
  for (int i = 0; i < build.count(); ++i)
    if (build.path(i) == kPrototypeScene) return i;
  // start() turns -1 into the failure that names the prototype scene.
  return -1;
}

// The level is built when the scene's PlayerController starts (the first frame), so its
// levelTolLoad can still be replaced here.
bool chooseLevel(Engine& engine, int level, std::string* error) {
  // The object name must match the scene file, because the controller is reached only through it.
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

GameRun::GameRun() = default;

GameRun::~GameRun() {
  // The page must never look at an engine that is gone.
  if (engine_ && PageBridge::engine() == engine_.get()) PageBridge::attach(nullptr);
}

int GameRun::start(const std::vector<std::string>& args, const std::string& exePath) {
  std::string error;
  if (!parseOptions(args, &opt_, &error)) return fail(2, error + " (see --help)");
  if (opt_.help) {
    std::fputs(optionsHelp().c_str(), stdout);
    return 0;
  }
  if (opt_.tool == "place-stickers")
    return PlaceStickersTool::run({opt_.toolArgs.front(), opt_.assetsDir, opt_.dryRun}, std::cout,
                                  std::cerr);
  if (opt_.tool == "reach") {
    ReachTool::Request r;
    r.scene = opt_.scene;
    r.placed = opt_.stickers == "placed";
    r.pngFile = opt_.out;
    r.jsonFile = opt_.json;
    r.replayFile = opt_.replay;
    r.replaysDir = opt_.replays.empty() ? HUESTICK_SOURCE_REPLAYS : opt_.replays;
    r.assetsDir = findAssetsDir(opt_.assetsDir, exePath);
    r.width = opt_.width;
    r.height = opt_.height;
    return ReachTool::run(r, std::cout, std::cerr);
  }
  if (opt_.tool == "check-levels") {
    CheckLevelsTool::Request r;
    r.assetsDir = findAssetsDir(opt_.assetsDir, exePath);
    r.replaysDir = opt_.replays.empty() ? HUESTICK_SOURCE_REPLAYS : opt_.replays;
    r.width = opt_.width;
    r.height = opt_.height;
    return CheckLevelsTool::run(r, std::cout, std::cerr);
  }
  EngineConfig config;
  config.assetsDir = findAssetsDir(opt_.assetsDir, exePath);
  config.dataDir = opt_.dataDir;
  config.headless = opt_.headless;
  config.width = opt_.width;
  config.height = opt_.height;
  config.fixedDt = opt_.fixedDt > 0 ? opt_.fixedDt : (opt_.headless ? 1.0 / 60.0 : 0.0);
  config.seeded = opt_.seeded;
  config.seed = opt_.seed;
  // A run of a known length reads back only its last frame for the screenshot.
  config.keepFrames = !opt_.screenshot.empty() && opt_.frames < 0;
  // Headless without a screenshot nobody sees the screen: play the logic only.
  config.drawScreen = !opt_.headless || !opt_.screenshot.empty();
  config.drawUi = !opt_.noUi;

  engine_ = std::make_unique<Engine>(config);
  Engine& engine = *engine_;
  if (!engine.init(&error)) {
    if (!opt_.headless && error.rfind("no display", 0) == 0)
      return fail(1, error + "; to run without a window, use --headless");
    return fail(1, error);
  }
  if (!opt_.replay.empty() && !engine.inputSystem().loadReplay(opt_.replay, &error)) return fail(1, error);
  if (!opt_.record.empty() && !engine.inputSystem().startRecording(opt_.record, &error))
    return fail(1, error);
  const int scene = sceneToStart(opt_, engine.buildList());
  if (scene < 0) return fail(1, std::string("--level: the build lists no ") + kPrototypeScene);
  if (!engine.loadSceneNow(scene, &error)) return fail(1, error);
  if (opt_.level > 0 && !chooseLevel(engine, opt_.level, &error)) return fail(1, error);
  // Kept across scene loads, so every scene the run reaches shows the counter.
  if (opt_.fps) engine.keptScene().createObject("FPS")->addComponent<fpscounter>();
  PageBridge::attach(&engine);
  return kRunFrames;
}

bool GameRun::frame() {
  // A negative frame count means no limit, while 0 ends the run before its first frame.
  if (!engine_ || engine_->quitRequested() || (opt_.frames >= 0 && framesRun_ >= opt_.frames))
    return false;
  // Must be asked for before runFrame(): with 60 frames requested, this fires when framesRun_ is
  // 59, just ahead of the last one. With no limit it never matches, and keepFrames covers the
  // screenshot instead.
  if (!opt_.screenshot.empty() && framesRun_ + 1 == opt_.frames) engine_->keepNextFrame();
  engine_->runFrame();
  // Reported before the increment, so the first frame is number 0.
  PageBridge::frameShown(framesRun_);
  ++framesRun_;
  return true;
}

int GameRun::finish() {
  if (!engine_) return 1;
  PageBridge::attach(nullptr);
  // A failure below sets the status to 1 but does not return, so a replay error or an unwritable
  // screenshot still leaves the later outputs their turn.
  int status = 0;
  std::string error;
  if (!engine_->inputSystem().replayError().empty())
    status = fail(1, engine_->inputSystem().replayError());
  if (!opt_.record.empty()) engine_->inputSystem().finishRecording();
  if (!opt_.screenshot.empty() && !engine_->graphics().saveScreenshot(opt_.screenshot, &error))
    status = fail(1, error);
  if (!opt_.dumpState.empty() && !writeStateDump(*engine_, opt_.dumpState, &error))
    status = fail(1, error);
  return status;
}

}  // namespace hs
