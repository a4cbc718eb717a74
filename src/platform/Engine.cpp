/*
 * Runs the game frame by frame and owns everything behaviours reach through the engine: the active
 * scene, a second scene for objects kept across loads, and the services. The constructor builds
 * what needs no screen; `init` must succeed before a scene loads or a frame runs, as it creates
 * the graphics, sound and settings. `runFrame` then applies a requested load, walks the behaviours
 * of both scenes phase by phase, draws, and removes destroyed objects last. The phases share one
 * pair of scratch lists, refilled before each walk.
 */
#include "platform/Engine.h"

#include <chrono>

#include "platform/scene/AssetSource.h"
#include "platform/audio/AudioDevice.h"
#include "platform/storage/DataFolder.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/input/Input.h"
#include "platform/input/InputCollector.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Renderer.h"
#include "platform/Resources.h"
#include "platform/ui/UiSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/Settings.h"

namespace hs {

namespace {
double wallSeconds() {
  using namespace std::chrono;
  // Set on the first call, so times count from there; the steady clock keeps a change of the
  // system time from moving them backwards.
  static const auto start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  if (config_.seeded) random_.reseed(config_.seed);
  clock_.setFixedStep(config_.fixedDt);
  renderer_ = std::make_unique<Renderer>(*this);
  physics_ = std::make_unique<PhysicsSystem>(*this);
  input_ = std::make_unique<InputSystem>(*this);
  ui_ = std::make_unique<UiSystem>(*this);
  resources_ = std::make_unique<Resources>(*this);
  assets_ = resources_.get();
  // An empty scene with index -1 stands in until the first load, so lookups and the behaviour
  // walks have a scene to work on.
  scene_ = std::make_unique<Scene>(this, -1, "");
  kept_ = std::make_unique<Scene>(this, -1, "(kept across loads)");
  scene_->goLive();
  kept_->goLive();
}

Engine::~Engine() {
  // Scenes go first: their components leave the facilities, which are still alive.
  scene_.reset();
  // These resets must stay explicit: the scenes are declared before the services, so default
  // member destruction would end them after the services their components still use.
  kept_.reset();
  resources_.reset();
  ui_.reset();
  input_.reset();
  physics_.reset();
  renderer_.reset();
  audio_.reset();
  graphics_.reset();
}

bool Engine::drawsScreen() const { return config_.drawScreen || !config_.headless; }

int Engine::screenWidth() const { return graphics_ ? graphics_->width() : config_.width; }
int Engine::screenHeight() const { return graphics_ ? graphics_->height() : config_.height; }

const Input& Engine::input() const { return input_->input(); }

// Only a bad build list or a missing screen fails the start. Trouble with the settings folder is
// logged, and the settings object is still created, because `settings()` dereferences it
// unconditionally.
bool Engine::init(std::string* error) {
  std::string buildFile = config_.assetsDir + "/build.json";
  if (!build_.load(buildFile, error)) return false;
  renderer_->setDrawingLayers(build_.drawingLayers());
  graphics_ = config_.headless
                  ? GraphicsDevice::createHeadless(config_.width, config_.height, error)
                  : GraphicsDevice::createWindow(config_.width, config_.height, config_.title, error);
  if (!graphics_) return false;
  std::string audioLog;
  audio_ = AudioDevice::create(config_.headless, &audioLog);
  while (!audioLog.empty() && audioLog.back() == '\n') audioLog.pop_back();  // the log ends lines itself
  if (!audioLog.empty()) log_.info(audioLog);
  // Hidden is silent until it shows again; what plays keeps going and keeps its place.
  if (!config_.headless) input_->watchVisibility([this](bool hidden) { setWindowHidden(hidden); });
  std::string dir = config_.dataDir.empty() ? defaultDataFolder() : config_.dataDir;
  std::string why;
  if (!ensureFolder(dir, &why)) {
    // Progress cannot be kept, but the game can still be played.
    log_.error("stored settings unavailable: " + why);
  }
  settings_ = std::make_unique<Settings>(dir + "/settings.json");
  settings_->setErrorSink([this](const std::string& line) { log_.error(line); });
  settings_->load(nullptr);  // what it finds wrong goes to the log through the sink
  return true;
}

// Opens the file to find out, so each call for a listed index touches the disk.
bool Engine::sceneExists(int buildIndex) const {
  std::string p = build_.path(buildIndex);
  if (p.empty()) return false;
  std::FILE* f = std::fopen((config_.assetsDir + "/" + p).c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

int Engine::activeBuildIndex() const { return scene_->buildIndex(); }

// Only records the request, so the calling behaviour's scene lives on until the next frame starts.
// Asking for 3 and then 5 in one frame loads 5.
void Engine::loadScene(int buildIndex) { pendingLoad_ = buildIndex; }

bool Engine::loadSceneNow(int buildIndex, std::string* error) {
  std::string p = build_.path(buildIndex);
  if (p.empty()) {
    if (error)
      *error = "no scene with build index " + std::to_string(buildIndex) + " (the build has " +
               std::to_string(build_.count()) + ")";
    return false;
  }
  return loadSceneFileNow(p, buildIndex, error);
}

bool Engine::loadSceneFileNow(const std::string& path, int buildIndex, std::string* error) {
  if (!graphics_) {
    if (error) *error = "the engine is not initialised";
    return false;
  }
  // The new scene is filled apart from the active one; if loading fails it is dropped here and the
  // active scene has not been touched.
  auto next = std::make_unique<Scene>(this, buildIndex, path);
  SceneLoader loader(config_.assetsDir, assets_);
  loader.onWarning([this](const std::string& line) { log_.warning(line); });
  if (!loader.loadFile(path, *next, error)) return false;
  replaceScene(std::move(next));
  return true;
}

bool Engine::loadSceneTextNow(const std::string& json, const std::string& name, std::string* error,
                              int buildIndex) {
  if (!graphics_) {
    if (error) *error = "the engine is not initialised";
    return false;
  }
  auto next = std::make_unique<Scene>(this, buildIndex, name);
  SceneLoader loader(config_.assetsDir, assets_);
  loader.onWarning([this](const std::string& line) { log_.warning(line); });
  if (!loader.loadText(json, name, *next, error)) return false;
  replaceScene(std::move(next));
  return true;
}

void Engine::replaceScene(std::unique_ptr<Scene> next) {
  // Cleared before the new scene goes live, so an older request is dropped while one made during
  // `goLive` still counts for the next frame.
  pendingLoad_ = -1;
  scene_.reset();  // the old scene's routines and behaviours end here
  scene_ = std::move(next);
  // A key held through the load does not steer the new scene.
  if (input_) input_->collector().forgetHeldKeys();
  scene_->goLive();
}

void Engine::applyPendingLoad() {
  if (pendingLoad_ < 0) return;
  int index = pendingLoad_;
  // Cleared before the attempt, so a load that fails is logged once instead of being retried every
  // frame.
  pendingLoad_ = -1;
  // With 10 scenes listed, index 7 without a file becomes 0, but index 12 is left as it is: its
  // load fails, is logged, and the current scene stays.
  if (index > 0 && index < build_.count() && !sceneExists(index)) {
    // The build lists every level; those not made yet send the player to the menu.
    log_.info("no scene at build index " + std::to_string(index) + " yet: loading build index 0");
    index = 0;
  }
  std::string err;
  if (!loadSceneNow(index, &err)) log_.error("scene load failed: " + err);
  // The load's own time is not played: the next frame steps from here.
  clock_.discountUntil(wallSeconds());
}

void Engine::keepAcrossLoads(GameObject* obj) {
  if (!obj) return;
  GameObject* root = obj;
  while (root->parent()) root = root->parent();
  // The whole tree moves, since a child cannot outlive its root. An object already kept is in the
  // other scene and is left alone.
  if (root->scene() == scene_.get()) scene_->moveRootTo(root, *kept_);
}

void Engine::destroy(GameObject* obj) {
  if (obj && obj->scene()) obj->scene()->destroy(obj);
}

GameObject* Engine::find(std::string_view name) const {
  if (GameObject* o = scene_->find(name)) return o;
  return kept_->find(name);
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  if (GameObject* o = scene_->findWithTag(tag)) return o;
  return kept_->findWithTag(tag);
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  scene_->findAllWithTag(tag, out);
  kept_->findAllWithTag(tag, out);
  return out;
}

GameObject* Engine::instantiate(const GameObject& original, GameObject* parent) {
  // The clone joins its parent's scene, so one made under a kept parent survives loads; without a
  // parent it joins the active scene, even when the original is a kept object.
  Scene& target = parent && parent->scene() ? *parent->scene() : *scene_;
  return target.clone(original, parent);
}

// Takes a snapshot, so behaviours may add objects during a phase without disturbing the loop; the
// additions are seen from the next collection on. The raw pointers rely on destroyed objects
// staying in memory until the flush at the end of the frame.
void Engine::collectBehaviours() {
  frameBehaviours_.clear();
  frameObjects_.clear();
  scene_->collectObjects(frameObjects_);
  kept_->collectObjects(frameObjects_);
  for (GameObject* o : frameObjects_) {
    if (o->isDestroyPending()) continue;
    for (auto& c : o->components())
      if (c->isBehaviour()) frameBehaviours_.push_back(static_cast<Behaviour*>(c.get()));
  }
}

void Engine::startBehaviours() {
  collectBehaviours();
  for (Behaviour* b : frameBehaviours_) {
    if (b->started_ || !b->awoken_ || !b->isActiveAndEnabled()) continue;
    // Set before the call, so a `start` that throws is logged once and not run again; `update`
    // still follows.
    b->started_ = true;
    guarded(*b, "start", [b] { b->start(); });
  }
}

void Engine::updateBehaviours() {
  collectBehaviours();
  for (Behaviour* b : frameBehaviours_) {
    // Checked as each turn comes, because an earlier behaviour may have switched this one off. One
    // created during this phase is not started yet and gets its first update next frame.
    if (!b->started_ || !b->isActiveAndEnabled()) continue;
    guarded(*b, "update", [b] { b->update(); });
  }
}

void Engine::resumeRoutines() {
  collectBehaviours();
  for (Behaviour* b : frameBehaviours_) {
    // Routines keep running while their behaviour is disabled, but not on inactive objects.
    if (!b->gameObject().activeInHierarchy()) continue;
    b->resumeRoutines();
  }
}

void Engine::setWindowHidden(bool hidden) {
  // Counts only the change from shown to hidden: the reports hidden, hidden, shown, hidden add 2.
  if (hidden && !hidden_) ++hides_;
  hidden_ = hidden;
  audio_->muteAll(hidden);
}

void Engine::runFrame() {
  clock_.beginFrame(wallSeconds());
  applyPendingLoad();
  startBehaviours();
  physics_->step();
  // Window events are polled before the input snapshot is taken, so behaviours see them in this
  // frame.
  if (!config_.headless) input_->pollWindowEvents();
  input_->beginFrame();
  updateBehaviours();
  resumeRoutines();
  renderer_->render();
  if (drawsScreen()) {
    if (config_.drawUi) ui_->draw();
    else ui_->skipDraw();
    // Evaluated after the updates, which is how a quit requested during this frame still keeps its
    // picture.
    graphics_->present(config_.keepFrames || keepNext_ || quit_);
    keepNext_ = false;
  } else {
    ui_->skipDraw();
  }
  audio_->update(clock_.realTime());
  // Must stay after the last walk over the behaviours, whose lists hold plain pointers into both
  // scenes.
  scene_->flushDestroyed();
  kept_->flushDestroyed();
}

}  // namespace hs
