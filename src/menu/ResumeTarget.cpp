/*
 * Vets a stored build index against the build list before the menu fades out towards it.
 */
#include "menu/ResumeTarget.h"

#include <string>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Settings.h"

namespace hs {

namespace {
constexpr int32_t kFirstLevel = 1;  // build index of level 1
}  // namespace

int32_t resumeTarget(Engine& engine, const char* key, int32_t fallback) {
  const int32_t stored = engine.settings().getInt(key, fallback);
  // The fallback is checked too. With 61 scenes, 0 to 60 pass and 61 becomes 1.
  if (stored >= 0 && stored < engine.sceneCount()) return stored;
  engine.log().warning(std::string("stored \"") + key + "\" is " + std::to_string(stored) +
                       ", which no scene of the build has: resuming level 1");
  return kFirstLevel;
}

}  // namespace hs
