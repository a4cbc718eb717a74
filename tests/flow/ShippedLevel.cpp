/*
 * Boots an engine on one built level without drawing the screen, then lets a test step it frame by
 * frame.
 */
#include "flow/ShippedLevel.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace hs::test {

ShippedLevel::ShippedLevel(int buildIndex, int width, int height) {
  EngineConfig cfg = shippedGameConfig(dir_);
  cfg.width = width;
  cfg.height = height;
  cfg.drawScreen = false;  // logic only: the map capture still renders
  engine_ = std::make_unique<Engine>(cfg);
  engine_->log().setSink([](Log::Level, const std::string&) {});
  std::string err;
  // gtest's ASSERT macros cannot be used in a constructor, so a failed init is recorded and the
  // load is still tried.
  EXPECT_TRUE(engine_->init(&err)) << err;
  EXPECT_TRUE(engine_->loadSceneNow(buildIndex, &err)) << err;
}

void ShippedLevel::run(int frames) {
  for (int i = 0; i < frames; ++i) engine_->runFrame();
}

Camera& ShippedLevel::view() const {
  Camera* c = engine_->renderer().mainCamera();
  // A reference cannot be null, so a missing camera ends the test here.
  if (!c) throw std::runtime_error("the level has no main camera");
  return *c;
}

}  // namespace hs::test
