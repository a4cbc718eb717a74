#pragma once
#include <cstdint>

namespace hs {

class Engine;

/// The build index a resume launch of the menu loads: the one stored under `key` (`fallback`
/// when nothing is stored). A stored index that has no scene in the build list (a settings
/// file from another build, or edited by hand) would fade to black for ever; it resumes level
/// 1 instead, with a log line naming the key and the value.
int32_t resumeTarget(Engine& engine, const char* key, int32_t fallback);

}  // namespace hs
