#pragma once
// A shipped level (the built assets) running in this process, headless and fixed-step, on a
// screen of a given size.
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/TestScene.h"

namespace hs::test {

class ShippedLevel {
 public:
  ShippedLevel(int buildIndex, int width = 1280, int height = 720);
  Engine& engine() { return *engine_; }
  void run(int frames = 1);
  GameObject* obj(const std::string& path) const { return engine_->scene().findByPath(path); }
  template <class T>
  T* get(const std::string& path) const {
    GameObject* o = obj(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  /// The scene's main camera (the view).
  Camera& view() const;

 private:
  TempDir dir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace hs::test
