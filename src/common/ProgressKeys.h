#pragma once
#include <string>

namespace hs {

/// True for the stored keys that only ever grow while the game is played: "currentLevel" and
/// the completion flags "lvl0", "lvl1", ... When two copies of the game write the settings
/// file, these keep the higher value, so a level completed in either stays completed.
/// The game hands this rule to the settings store when it starts (see ProgressKeys.cpp).
bool isProgressKey(const std::string& key);

}  // namespace hs
