/*
 * Encodes the whole WAV file in memory, header first and samples after, then writes it in one go.
 * The header's sizes come from the sample count, so nothing has to be patched afterwards.
 */
#include "tools/soundgen/WavFile.h"

#include <fstream>

namespace hs::soundgen {

namespace {

// WAV is little-endian whatever the host is, so bytes are written one by one.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> encodeWavMono16(const std::vector<int16_t>& samples, int rate) {
  // Sizes are 32-bit fields, so the sample data must stay below 4 GiB.
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  const auto r = static_cast<uint32_t>(rate);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // Counts everything after these first 8 bytes: 11025 samples give 22050 data bytes and 22086
  // here.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);      // fmt chunk size
  put16(out, 1);       // PCM
  put16(out, 1);       // channels
  put32(out, r);       // sample rate
  put32(out, r * 2);   // bytes per second
  put16(out, 2);       // bytes per frame
  put16(out, 16);      // bits per sample
  putTag(out, "data");
  put32(out, dataBytes);
  for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
  return out;
}

bool writeWavMono16(const std::string& path, const std::vector<int16_t>& samples, int rate,
                    std::string* error) {
  const std::vector<uint8_t> bytes = encodeWavMono16(samples, rate);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes buffered bytes, so a late failure such as a full disk still reaches the check
  // below.
  if (out) out.close();
  if (!out) {
    if (error) *error = "cannot write '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace hs::soundgen
