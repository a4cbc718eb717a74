#pragma once
// Small WAV files for tests, made in memory.
#include <cstdint>
#include <string>
#include <vector>

namespace hs::test {

/// The bytes of a 16-bit PCM WAV holding `samples` (interleaved when `channels` > 1).
std::string wavBytes(int rate, int channels, const std::vector<int16_t>& samples);

/// `seconds` of silence: mono, 16-bit, 44100 Hz (the device's own rate).
std::string silentWav(double seconds);

/// `seconds` of a quiet 440 Hz tone: mono, 16-bit, 44100 Hz, so its length survives decoding
/// to the frame.
std::string toneWav(double seconds);

}  // namespace hs::test
