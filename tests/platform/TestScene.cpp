/*
 * Runs a real engine over a temporary folder so tests can load scenes from text and step frames by
 * hand. The constructor writes the given files to disk before it starts a seeded engine on them. A
 * separate helper points a config at the built assets and keeps only the stored data in the
 * temporary folder.
 */
#include "platform/TestScene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace hs::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The random part separates test processes, the counter separates folders within one process.
  path_ = std::filesystem::temp_directory_path() /
          ("huestick-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

EngineConfig shippedGameConfig(const TempDir& dir) {
  EngineConfig cfg;
  cfg.assetsDir = HUESTICK_BUILD_ASSETS;
  cfg.dataDir = (dir.path() / "data").string();
  cfg.fixedDt = 1.0 / 60.0;
  cfg.seeded = true;
  cfg.seed = 1;
  return cfg;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which would end the process from a
  // destructor.
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& text) const {
  auto p = path_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string TempDir::read(const std::string& relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TestGame::TestGame(std::map<std::string, std::string> files, double fixedDt, bool drawScreen) {
  if (!files.count("build.json")) {
    std::string list;
    for (auto& [name, text] : files)
      if (name.rfind("scenes/", 0) == 0) list += (list.empty() ? "\"" : ", \"") + name + "\"";
    // With scenes/a.json and scenes/b.json this gives {"scenes": ["scenes/a.json",
    // "scenes/b.json"]}.
    files["build.json"] = "{\"scenes\": [" + list + "]}";
  }
  for (auto& [name, text] : files) dir_.write("assets/" + name, text);
  EngineConfig cfg;
  cfg.assetsDir = (dir_.path() / "assets").string();
  cfg.dataDir = (dir_.path() / "data").string();
  cfg.fixedDt = fixedDt;
  cfg.seeded = true;
  cfg.seed = 1;
  cfg.drawScreen = drawScreen;
  engine_ = std::make_unique<Engine>(cfg);
  engine_->log().setSink([](Log::Level, const std::string&) {});
  std::string err;
  // ASSERT_TRUE returns on failure, which a constructor does not allow, so this only records it.
  EXPECT_TRUE(engine_->init(&err)) << err;
}

void TestGame::load(const std::string& sceneJson) {
  std::string err = tryLoad(sceneJson);
  ASSERT_TRUE(err.empty()) << err;
}

std::string TestGame::tryLoad(const std::string& sceneJson) {
  std::string err;
  // An empty string means success to load(), so a failure without a message becomes "?".
  if (!engine_->loadSceneTextNow(sceneJson, "test.json", &err)) return err.empty() ? "?" : err;
  return {};
}

void TestGame::run(int frames) {
  for (int i = 0; i < frames; ++i) engine_->runFrame();
}

GameObject* TestGame::obj(const std::string& path) const { return engine_->scene().findByPath(path); }

}  // namespace hs::test
