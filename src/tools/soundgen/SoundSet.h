#pragma once
#include <string>
#include <vector>

#include "tools/soundgen/SoundBuffer.h"

namespace hs::soundgen {

/// Sample rate of every generated sound, Hz.
constexpr int kSoundRate = 44100;
/// Loudest peak of any generated sound, dBFS; quieter sounds sit lower.
constexpr double kMaxPeakDb = -6.0;
/// Fade at both ends of every sound, seconds.
constexpr double kEdgeFade = 0.005;

/// File names (with ".wav") of the game's sound effects, in writing order.
const std::vector<std::string>& soundFileNames();

/// Synthesises one sound by file name, normalised and faded, ready to write. Throws
/// std::invalid_argument for a name not in soundFileNames().
SoundBuffer makeSound(const std::string& fileName);

/// Writes every sound into `outDir` (created if missing). Same bytes on every run. False with
/// `*error` (may be null) naming the folder or file that could not be written.
bool writeSoundSet(const std::string& outDir, std::string* error);

}  // namespace hs::soundgen
