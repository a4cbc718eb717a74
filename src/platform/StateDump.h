#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace hs {

class Engine;

/// The engine's state as JSON: "buildIndex", "frame", "screenSize" (pixels), "soundMuted"
/// (all output silenced, as while the window is hidden), "musicPlaying" (the music stream
/// plays, not paused), "settings"
/// (key -> int) and "objects", each with "path", "name", "tag", "layer", "active",
/// "position", "localPosition", "rotation" (z degrees), "localScale", "screen" (where it
/// shows: pixels from the bottom-left, a UI rectangle's centre or the position through the
/// main camera; null with neither) and "behaviours" (class name -> declared fields).
/// Objects of the active scene come first, then the objects kept across loads.
nlohmann::json dumpState(const Engine& engine);

/// Writes the dump to a file; false with a reason in `error`.
bool writeStateDump(const Engine& engine, const std::string& file, std::string* error);

}  // namespace hs
