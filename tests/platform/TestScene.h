#pragma once
// A real engine, headless and fixed-step, over a throw-away assets and data folder.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace hs::test {

/// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& relative, const std::string& text) const;
  std::string read(const std::string& relative) const;

 private:
  std::filesystem::path path_;
};

/// The game's own built assets, its stored data in `data` under `dir`, fixed 1/60 s steps and
/// seed 1: what the tests that play shipped scenes start from.
EngineConfig shippedGameConfig(const TempDir& dir);

class TestGame {
 public:
  /// `files` go under the assets folder (relative path -> text). Without a "build.json" among
  /// them, the build lists every "scenes/*.json" file given, in name order.
  /// `drawScreen` false makes a logic-only engine (see EngineConfig::drawScreen).
  explicit TestGame(std::map<std::string, std::string> files = {}, double fixedDt = 1.0 / 60.0,
                    bool drawScreen = true);
  Engine& engine() { return *engine_; }
  /// Loads a scene from JSON text at once; fails the test on a load error.
  void load(const std::string& sceneJson);
  /// Loads a scene at once; returns the error (empty on success).
  std::string tryLoad(const std::string& sceneJson);
  void run(int frames = 1);
  GameObject* obj(const std::string& path) const;
  template <class T>
  T* get(const std::string& path) const {
    GameObject* o = obj(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace hs::test
