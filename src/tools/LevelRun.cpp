/*
 * Runs one level in a headless engine with a fixed step, so that a replay can be played and the
 * characters explored from a known moment. open() keeps the settings and start() builds the
 * engine, loads the scene and checks that it is a level; the other methods rely on that having
 * succeeded. playToLastDrop() may call start() again, which replaces the engine and ends every
 * pointer into the old scene. explore() works from where the characters then stand, and picture()
 * draws its results in the same order.
 */
#include "tools/LevelRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <exception>
#include <filesystem>
#include <set>

#include "characters/scPlayer.h"
#include "characters/scPlayerController.h"
#include "flow/filmGrain.h"
#include "level/scGameController.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "stickers/StickerScript.h"
#include "stickers/scInputScript.h"
#include "tools/ReachOverlay.h"

namespace hs {

namespace fs = std::filesystem;

namespace {

// A replay that never ends (or never drops) is not played for ever: ten minutes of frames.
constexpr long long kLongestPlay = 36000;

// The counter keeps two runs of one process apart even when both read the same clock value.
std::string scratchFolder() {
  static std::atomic<int> counter{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path dir = fs::temp_directory_path() /
                 ("huestick-level-run-" + std::to_string(now) + "-" + std::to_string(counter++));
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir.string();
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// Defined here, like the destructor, because the header only declares Engine and unique_ptr needs
// the whole type to delete it.
LevelRun::LevelRun() = default;

LevelRun::~LevelRun() {
  // The engine goes first, since it was given the folder that is deleted next.
  engine_.reset();
  if (!dataDir_.empty()) {
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }
}

bool LevelRun::open(const Config& config, int buildIndex, const std::string& replayFile,
                    std::string* error) {
  // Kept so that playToLastDrop can start the same level again.
  config_ = config;
  buildIndex_ = buildIndex;
  return start(buildIndex, replayFile, error);
}

bool LevelRun::start(int buildIndex, const std::string& replayFile, std::string* error) {
  engine_.reset();
  // Made once and used again by every later start; the destructor removes it.
  if (dataDir_.empty()) dataDir_ = scratchFolder();
  EngineConfig cfg;
  cfg.assetsDir = config_.assetsDir;
  cfg.dataDir = dataDir_;
  cfg.headless = true;
  cfg.width = config_.width;
  cfg.height = config_.height;
  // Makes frame counts a measure of time: 60 frames are one second of play, however long they take
  // to run.
  cfg.fixedDt = 1.0 / 60.0;
  cfg.keepFrames = config_.picture;
  // Without a picture nobody sees the screen: the logic and the map capture only.
  cfg.drawScreen = config_.picture;
  // The sink is set before init, so lines logged during init are filtered too.
  engine_ = std::make_unique<Engine>(cfg);
  // The game's own lines ("Drop", "Hit: ...") are not the tool's output; faults still show.
  engine_->log().setSink([](Log::Level level, const std::string& line) {
    if (level != Log::Level::Info) std::fprintf(stderr, "huestick: engine: %s\n", line.c_str());
  });
  if (!engine_->init(error)) return false;
  if (!engine_->sceneExists(buildIndex)) {
    *error = "no level scene at build index " + std::to_string(buildIndex) +
             (engine_->scenePath(buildIndex).empty() ? "" : " (" + engine_->scenePath(buildIndex) + " is missing)");
    return false;
  }
  if (!replayFile.empty() && !engine_->inputSystem().loadReplay(replayFile, error)) return false;
  if (!engine_->loadSceneNow(buildIndex, error)) return false;
  // level() and control() dereference these without a test, so a scene lacking either must be
  // refused here.
  GameObject* holder = engine_->scene().find("ScriptHolder");
  if (!holder || !holder->getComponent<scGameController>() || !holder->getComponent<scPlayerController>()) {
    *error = engine_->scenePath(buildIndex) +
             ": not a level (no scGameController and scPlayerController on \"ScriptHolder\")";
    return false;
  }
  // Counted before any frame runs; playToLastDrop compares the drops with this number to know when
  // all are placed.
  stickers_ = stickersInDrawer();
  drawLightly(true);
  return true;
}

int LevelRun::stickersInDrawer() const {
  int n = 0;
  for (GameObject* s : engine_->findAllWithTag("sticker"))
    if (s->getComponent<StickerScript>()) ++n;
  return n;
}

void LevelRun::drawLightly(bool light) {
  // A mask of 0 draws no layer and -1 has every bit set. The camera's own mask is not remembered,
  // so turning the light mode off shows all layers.
  if (Camera* view = engine_->renderer().mainCamera()) view->cullingMask = light ? 0 : -1;
  if (GameObject* grain = engine_->scene().findByPath("Canvas/grain"))
    if (auto* g = grain->getComponent<filmGrain>())
      if (g->grain) g->grain->setEnabled(!light);
}

void LevelRun::runFrames(int n) {
  // Runs fewer than n frames when the game asks to quit.
  for (int i = 0; i < n && !engine_->quitRequested(); ++i) engine_->runFrame();
}

// Needs a successful open and the level scene still loaded, as nothing here is tested for null.
scGameController& LevelRun::level() const {
  return *engine_->scene().find("ScriptHolder")->getComponent<scGameController>();
}

scPlayerController& LevelRun::control() const {
  return *engine_->scene().find("ScriptHolder")->getComponent<scPlayerController>();
}

scInputScript* LevelRun::input() const {
  GameObject* holder = engine_->scene().find("ScriptHolder");
  return holder ? holder->getComponent<scInputScript>() : nullptr;
}

// Empty slots are skipped, so an index here need not be the slot's number. The order is kept, and
// picture() relies on it.
std::vector<scPlayer*> LevelRun::characters() const {
  std::vector<scPlayer*> out;
  for (const Ref<scPlayer>& p : control().player)
    if (p) out.push_back(p.get());
  return out;
}

ReachExplorer::Star LevelRun::starOf(const scPlayer& character) const {
  ReachExplorer::Star star;
  GameObject* obj = character.starName.empty() ? nullptr : engine_->find(character.starName);
  auto* circle = obj ? obj->getComponent<CircleCollider>() : nullptr;
  if (!circle) return star;
  const Vec3 s = obj->lossyScale();
  // A mirrored object has a negative scale, so only its size is passed on.
  const Collider::Shape shape = circle->scaledShape({std::fabs(s.x), std::fabs(s.y)});
  star.centre = obj->position().xy() + shape.offset;
  star.radius = shape.radius;
  return star;
}

ReachButtons LevelRun::buttons() const {
  // A button that is missing or has no UiRect gives (0, 0).
  auto centre = [&](const char* path) {
    GameObject* obj = engine_->scene().findByPath(path);
    auto* rect = obj ? obj->getComponent<UiRect>() : nullptr;
    return rect ? rect->screenRect().center() : Vec2{0, 0};
  };
  return {centre("Canvas/walkLeft"), centre("Canvas/walkRight"), centre("Canvas/jump")};
}

// Plays forward, noting the frame on which each drop settles, until one of the stop cases holds.
// Unless that is AllPlaced, the characters may have moved on since the last drop, so a fresh
// engine plays the same input up to that frame.
bool LevelRun::playToLastDrop(const std::string& replayFile, Played* played, std::string* error) {
  Played p;
  // Held as Refs because the replay may leave the scene; both are tested after every frame, before
  // anything else of the scene is read.
  Ref<scGameController> state = &level();
  Ref<scInputScript> sticks = input();
  GameObject* mapObj = engine_->scene().find("Camera_map");
  Camera* mapCamera = mapObj ? mapObj->getComponent<Camera>() : nullptr;
  int placed = 0;
  for (;;) {
    if (engine_->quitRequested() || engine_->clock().frameCount() >= kLongestPlay) {
      p.stop = Stop::ReplayOver;
      break;
    }
    engine_->runFrame();
    // The count has already gone up for the frame just run, hence the 1 taken off.
    p.frame = engine_->clock().frameCount() - 1;
    if (!state || !sticks) {
      p.stop = Stop::SceneLeft;
      break;
    }
    // A drop counts once it is terrain: its animation over and the map captured again.
    const bool settled = !sticks->doDrop && !sticks->doBgSize && !(mapCamera && mapCamera->enabled());
    const int inPlace = static_cast<int>(sticks->stickersHistory.size());
    // The number may also fall; that updates the count but leaves lastDrop alone.
    if (settled && inPlace != placed) {
      if (inPlace > placed) p.lastDrop = p.frame;
      placed = inPlace;
    }
    if (state->levelFinished) {
      p.stop = Stop::LevelFinished;
      break;
    }
    // Without the test for stickers, a level with none would stop on its first settled frame, as 0
    // equals 0. No second play is needed here: the last drop has only just settled.
    if (settled && stickers_ > 0 && placed == stickers_) {
      p.stop = Stop::AllPlaced;
      break;
    }
    // Waits for a drop still under way when the input ends, so that it is counted.
    if (engine_->inputSystem().replayFinished() && settled) {
      p.stop = Stop::ReplayOver;
      break;
    }
  }
  p.drops = placed;
  if (p.stop != Stop::AllPlaced) {
    // Back to the moment the last drop became terrain (or the first second, without one).
    const long long until = p.lastDrop >= 0 ? p.lastDrop + 1 : 60;
    // From here on state, sticks and mapCamera belong to the engine that is gone; input() has to
    // be asked again.
    if (!start(buildIndex_, replayFile, error)) return false;
    // Up to the same frame count as the first run (a fresh engine's count does not start
    // where the first run's did), so the drop's map capture is in.
    while (engine_->clock().frameCount() < until && !engine_->quitRequested()) engine_->runFrame();
    // Counted afresh in the second run, while p.stop still tells why the first one ended.
    const scInputScript* in = input();
    p.drops = in ? static_cast<int>(in->stickersHistory.size()) : 0;
    p.frame = until - 1;
  }
  *played = p;
  return true;
}

// Gives one entry per character, in the order of characters(). A character whose exploring throws
// gets an error text and the others are still explored.
std::vector<LevelRun::Reach> LevelRun::explore(const ReachExplorer::Settings& settings) {
  std::vector<Reach> out;
  for (scPlayer* c : characters()) {
    Reach r;
    r.name = c->gameObject().name();
    r.colour = c->playerColor;
    r.caughtBefore = c->caughtStar;
    if (!c->caughtStar) {
      // Silent while exploring: every jump would ask for its sound.
      const int32_t sound = c->soundOn;
      c->soundOn = 0;
      try {
        r.result = ReachExplorer(*c, starOf(*c), settings).explore();
      } catch (const std::exception& e) {
        // The game logs such a fault and goes on; so does the tool, naming it.
        r.error = std::string("its frame step fails: ") + e.what();
      }
      // Stands after the catch, so the sound setting comes back even when exploring failed.
      c->soundOn = sound;
    } else {
      r.result.starReached = true;
    }
    out.push_back(std::move(r));
  }
  return out;
}

// Needs a run opened with Config::picture set, since otherwise the screen is not drawn and no
// frame is kept.
bool LevelRun::picture(const std::vector<Reach>& reach, const std::string& pngFile, std::string* error) {
  drawLightly(false);
  scPlayerController& ctl = control();
  if (ctl.fader) ctl.fader->gameObject().setActive(false);
  if (ctl.levelName) ctl.levelName->gameObject().setActive(false);
  if (ctl.titleText) ctl.titleText->gameObject().setActive(false);
  Camera* view = engine_->renderer().mainCamera();
  if (!view) {
    *error = "the level has no main camera to draw with";
    return false;
  }
  std::vector<ReachOverlay::Character> drawn;
  for (std::size_t i = 0; i < reach.size(); ++i) {
    const std::vector<scPlayer*> cs = characters();
    ReachOverlay::Character d;
    d.colour = reach[i].colour;
    // Matched by index, so reach should come from explore() on this same run; an entry beyond the
    // characters gets a default star.
    d.star = i < cs.size() ? starOf(*cs[i]) : ReachExplorer::Star{};
    d.starReached = reach[i].result.starReached;
    // The widest jumps from one place in each unit square say enough; from every place
    // they would only fill the sky.
    std::set<std::pair<int, int>> flown;
    for (const ReachExplorer::Place& place : reach[i].result.places) {
      d.places.push_back(place.position);
      if (!place.path.empty()) d.paths.push_back(place.path);
      // Floor keeps squares whole across zero: x = -0.4 falls in square -1, where cutting off the
      // decimals would put it together with 0.4.
      const std::pair<int, int> square{toPixel(std::floor(place.position.x)),
                                       toPixel(std::floor(place.position.y))};
      // True only for the first place in a square; later ones still add their position and path
      // above.
      if (flown.insert(square).second)
        d.flights.insert(d.flights.end(), place.jumps.begin(), place.jumps.end());
    }
    if (!reach[i].result.starPath.empty()) d.paths.push_back(reach[i].result.starPath);
    drawn.push_back(std::move(d));
  }
  // Added before the frame below, which is the one that gets saved.
  auto* overlay = view->gameObject().addComponent<ReachOverlay>();
  overlay->characters = std::move(drawn);
  // The characters stand where the exploring started; one frame moves them by at most a hair.
  engine_->runFrame();
  return engine_->graphics().saveScreenshot(pngFile, error);
}

// A folder that is missing or cannot be read gives an empty result, not an exception, because the
// file calls report through ec.
std::string findLevelReplay(const std::string& dir, int buildIndex) {
  const std::string nn = twoDigits(buildIndex);
  std::error_code ec;
  const fs::path exact = fs::path(dir) / ("level" + nn + ".txt");
  if (fs::is_regular_file(exact, ec)) return exact.string();
  // The underscore ends the number, so "level07_" does not match "level071.txt". The second prefix
  // is tried only when the first finds nothing.
  for (const std::string& prefix : {"level" + nn + "_", "levels" + nn + "_"}) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
      const std::string name = e.path().filename().string();
      if (e.is_regular_file(ec) && name.rfind(prefix, 0) == 0 && e.path().extension() == ".txt")
        names.push_back(e.path().string());
    }
    // Directory order is unspecified; sorting makes the choice the same everywhere, level07_a.txt
    // before level07_b.txt.
    std::sort(names.begin(), names.end());
    if (!names.empty()) return names.front();
  }
  return {};
}

}  // namespace hs
