#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/BuildList.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Haptics.h"

namespace hs {

class AssetSource;
class AudioDevice;
class Behaviour;
class GraphicsDevice;
class Input;
class InputSystem;
class PhysicsSystem;
class Renderer;
class Resources;
class UiSystem;
class GameObject;
class Scene;
class Settings;

/// How an engine is set up; the command line fills it for the game, tests fill it directly.
struct EngineConfig {
  std::string assetsDir;       ///< the data folder: build.json, scenes, sprites, ...
  std::string dataDir;         ///< where the stored settings live; empty: the per-user folder
  bool headless = true;        ///< no window and no audio device
  int width = 1280;            ///< screen size in pixels
  int height = 720;
  double fixedDt = 0;          ///< > 0: every frame lasts this many seconds
  uint64_t seed = 0;           ///< random seed (used when `seeded`)
  bool seeded = false;
  bool keepFrames = false;     ///< keep each presented frame for a screenshot
  /// false: a logic-only run. Cameras drawing to the screen and the UI are skipped and
  /// nothing is presented; cameras with a render target (the map capture) still render and
  /// get their after-render calls, animations still step. Only headless runs may do it.
  bool drawScreen = true;
  /// false: the screen shows the cameras only, without the user interface (the menu's level
  /// pictures are taken so).
  bool drawUi = true;
  std::string title = "Huestick";
};

/// The engine: one active scene plus the objects kept across loads, the frame loop, and the
/// services behaviours use. Frame order (runFrame):
///   1. apply a pending scene load (old scene destroyed, new objects created and woken)
///   2. start calls of behaviours that have not started
///   3. physics: collider poses from objects, step, contact events
///   4. input snapshot and pointer events
///   5. frame steps (update) in scene order
///   6. timed routines whose wait is over, in scene order
///   7. cameras render in depth order, each followed by its after-render calls
///   8. user interface and immediate labels, 9. present
///  10. end-of-frame destruction
class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// Opens the screen (a window, or an off-screen surface when headless) and the sound, reads
  /// the build list and the stored settings; false with a one-line error on failure.
  bool init(std::string* error);

  // --- scenes ---
  const BuildList& buildList() const { return build_; }
  int sceneCount() const { return build_.count(); }
  /// The scene file of a build index (relative to the assets folder), or empty.
  std::string scenePath(int buildIndex) const { return build_.path(buildIndex); }
  /// True when the build list has the index and its scene file exists.
  bool sceneExists(int buildIndex) const;
  int activeBuildIndex() const;
  /// Asks for a scene load at the next frame boundary (the latest request wins).
  void loadScene(int buildIndex);
  /// Loads at once (start-up, tests). On failure the current scene stays and `error` says why.
  bool loadSceneNow(int buildIndex, std::string* error);
  /// Loads a scene from a file path under the assets folder (tests, tools).
  bool loadSceneFileNow(const std::string& path, int buildIndex, std::string* error);
  /// Loads a scene given as JSON text (tests), as if it stood at `buildIndex` in the build.
  bool loadSceneTextNow(const std::string& json, const std::string& name, std::string* error,
                        int buildIndex = 0);

  Scene& scene() const { return *scene_; }
  Scene& keptScene() const { return *kept_; }
  /// Keeps `obj`'s root and everything under it alive across scene loads.
  void keepAcrossLoads(GameObject* obj);
  void destroy(GameObject* obj);
  /// First active object of that name: the active scene first, then the kept objects.
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);

  // --- frames ---
  /// Runs one whole frame (see the class comment for its order).
  void runFrame();
  bool quitRequested() const { return quit_; }
  /// Keeps the next presented frame for a screenshot (as `keepFrames` does for every frame);
  /// a frame in which a quit is asked for is kept too, so it can be the run's last picture.
  void keepNextFrame() { keepNext_ = true; }
  /// The window is hidden or minimised (a page in a background tab): silent until it shows.
  /// Set as the window system reports it (also between frames); tests may set it themselves.
  void setWindowHidden(bool hidden);
  bool windowHidden() const { return hidden_; }
  /// Times the window went hidden since start: a page hidden and shown again between two
  /// frames (a browser runs none while hidden) still counts.
  int windowHides() const { return hides_; }
  void requestQuit() { quit_ = true; }

  // --- services ---
  const EngineConfig& config() const { return config_; }
  /// Whether frames are drawn on the screen (always with a window; see EngineConfig).
  bool drawsScreen() const;
  const std::string& assetsDir() const { return config_.assetsDir; }
  Settings& settings() const { return *settings_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Random& random() { return random_; }
  Log& log() const { return log_; }
  /// Screen size in pixels (follows window resizes).
  int screenWidth() const;
  int screenHeight() const;
  GraphicsDevice& graphics() const { return *graphics_; }
  Renderer& renderer() const { return *renderer_; }
  PhysicsSystem& physics() const { return *physics_; }
  InputSystem& inputSystem() const { return *input_; }
  /// This frame's input snapshot.
  const Input& input() const;
  AudioDevice& audio() const { return *audio_; }
  /// Short device vibrations (the browser's, where it offers them).
  Haptics& haptics() { return haptics_; }
  UiSystem& ui() const { return *ui_; }
  Resources& resources() const { return *resources_; }
  AssetSource* assetSource() const { return assets_; }

 private:
  void applyPendingLoad();
  void replaceScene(std::unique_ptr<Scene> next);
  void startBehaviours();
  void updateBehaviours();
  void resumeRoutines();
  void collectBehaviours();

  EngineConfig config_;
  bool keepNext_ = false;
  BuildList build_;
  Clock clock_;
  Random random_;
  mutable Log log_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> kept_;
  std::vector<Behaviour*> frameBehaviours_;  // reused each phase
  std::vector<GameObject*> frameObjects_;
  int pendingLoad_ = -1;
  AssetSource* assets_ = nullptr;
  // Facilities; the scenes above are destroyed before them (see ~Engine).
  std::unique_ptr<GraphicsDevice> graphics_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<PhysicsSystem> physics_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<Resources> resources_;
  Haptics haptics_;
  bool quit_ = false;
  bool hidden_ = false;
  int hides_ = 0;

 public:
  /// Runs `fn` for behaviour `b`: a game fault (an empty reference, an exception) is logged
  /// with the behaviour and the phase, and the frame goes on.
  template <class Fn>
  void guarded(Behaviour& b, const char* phase, Fn&& fn);
};

}  // namespace hs

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace hs {
template <class Fn>
void Engine::guarded(Behaviour& b, const char* phase, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    log_.error(std::string(b.typeName()) + "." + phase + " on \"" + b.gameObject().path() +
               "\": " + e.what());
  } catch (...) {
    log_.error(std::string(b.typeName()) + "." + phase + " on \"" + b.gameObject().path() +
               "\": unknown fault");
  }
}
}  // namespace hs
