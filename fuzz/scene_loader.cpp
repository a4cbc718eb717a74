// Scene text through the loader of a live headless engine: objects, templates, fields.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzFiles.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and reused for the rest, since setting up an engine for each would be
  // slow; state can therefore carry over between inputs.
  static hs::Engine* engine = [] {
    hs::EngineConfig cfg;
    cfg.assetsDir = hs::fuzz::assetsFolder();
    cfg.dataDir = hs::fuzz::scratchFolder() + "/data";
    cfg.fixedDt = 1.0 / 60.0;
    auto* e = new hs::Engine(cfg);
    e->log().setSink([](hs::Log::Level, const std::string&) {});
    std::string error;
    if (!e->init(&error)) __builtin_trap();
    return e;
  }();
  std::string error;
  // The result is ignored because rejected scene text is an ordinary outcome here.
  engine->loadSceneTextNow(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", &error);
  return 0;
}
