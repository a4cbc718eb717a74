#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hs::soundgen {

/// The bytes of a canonical 44-byte-header WAV file: 16-bit little-endian PCM, one channel,
/// `rate` Hz.
std::vector<uint8_t> encodeWavMono16(const std::vector<int16_t>& samples, int rate);

/// Writes encodeWavMono16() to `path`. False with `*error` (may be null) naming the path if
/// the file cannot be written.
bool writeWavMono16(const std::string& path, const std::vector<int16_t>& samples, int rate,
                    std::string* error);

}  // namespace hs::soundgen
