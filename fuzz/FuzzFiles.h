#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace hs::fuzz {

/// A scratch folder for one fuzz process (removed at exit), for targets that read files.
const std::string& scratchFolder();

/// Writes the input as `name` in the scratch folder; returns its path.
std::string writeInput(const std::string& name, const uint8_t* data, std::size_t size);

/// The game's assets (the build's copy, which holds generated sounds and fonts too).
const char* assetsFolder();

}  // namespace hs::fuzz
