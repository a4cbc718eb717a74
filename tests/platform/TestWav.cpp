/*
 * Builds complete WAV files as byte strings: the silence and tone makers turn seconds into a
 * sample count and hand 16-bit samples to one header writer.
 */
#include "platform/TestWav.h"

#include <cmath>

namespace hs::test {
namespace {

// Low byte first, whatever the host's order: 44100 in two bytes comes out as 0x44, 0xAC.
void putLE(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

constexpr int kRate = 44100;

uint32_t framesOf(double seconds) { return static_cast<uint32_t>(std::lround(seconds * kRate)); }

}  // namespace

std::string wavBytes(int rate, int channels, const std::vector<int16_t>& samples) {
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // The RIFF size leaves out the first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36.
  putLE(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  putLE(out, 16, 4);
  putLE(out, 1, 2);  // PCM
  putLE(out, static_cast<uint32_t>(channels), 2);
  putLE(out, static_cast<uint32_t>(rate), 4);
  putLE(out, static_cast<uint32_t>(rate * channels * 2), 4);
  putLE(out, static_cast<uint32_t>(channels * 2), 2);
  putLE(out, 16, 2);
  out += "data";
  putLE(out, dataBytes, 4);
  for (int16_t s : samples) putLE(out, static_cast<uint16_t>(s), 2);
  return out;
}

std::string silentWav(double seconds) {
  return wavBytes(kRate, 1, std::vector<int16_t>(framesOf(seconds), 0));
}

std::string toneWav(double seconds) {
  std::vector<int16_t> samples(framesOf(seconds));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(3000.0 * std::sin(2 * 3.14159265358979 * 440.0 * static_cast<double>(i) / kRate));
  return wavBytes(kRate, 1, samples);
}

}  // namespace hs::test
