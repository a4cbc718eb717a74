/*
 * Turns one recording into the altered copies that playback asks for. variant() reduces pitch and
 * gain to whole hundredths, looks the pair up in a cache and, on a miss, resamples first and
 * scales second. duration() uses the same rounded pitch and frame formula without making samples,
 * so a length is known before a copy exists.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace hs {

AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int rate)
    : channels_(std::max(channels, 1)), rate_(std::max(rate, 1)) {
  // With two channels, seven samples become six. channels_ is already at least 1 here, so the
  // remainder is defined.
  samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels_));
  original_ = std::make_shared<const std::vector<int16_t>>(std::move(samples));
}

double AudioClip::duration(float pitch) const {
  // Same quantised speed as variant(), so silent bookkeeping matches what the mixer plays.
  const double speed = pitchKey(pitch) / 100.0;
  return static_cast<double>(resampledFrames(frames(), speed)) / rate_;
}

AudioClip::Samples AudioClip::variant(float pitch, float gain) {
  const int pk = pitchKey(pitch);
  const int gk = gainKey(gain);
  if (pk == 100 && gk == 100) return original_;
  auto key = std::make_pair(pk, gk);
  auto it = variants_.find(key);
  if (it != variants_.end()) return it->second;

  std::vector<int16_t> copy;
  if (pk == 100) {
    // A real copy, because scaling in place must not touch the shared recording.
    copy = *original_;
  } else {
    // Reuse the unscaled pitched copy when it exists: resampling is the costly part.
    auto pitched = variants_.find(std::make_pair(pk, 100));
    copy = pitched != variants_.end() ? *pitched->second
                                      : resample(*original_, channels_, pk / 100.0);
  }
  if (gk != 100) scale(copy, gk / 100.0f);
  auto made = std::make_shared<const std::vector<int16_t>>(std::move(copy));
  variants_.emplace(key, made);
  return made;
}

int AudioClip::pitchKey(float pitch) {
  if (!(pitch == pitch)) pitch = 1.0f;  // NaN plays as recorded
  const float p = std::clamp(pitch, kMinPitch, kMaxPitch);
  return static_cast<int>(std::lround(p * 100.0f));
}

int AudioClip::gainKey(float gain) {
  // NaN would pass through clamp unchanged and give lround no defined result.
  if (!(gain == gain)) gain = 1.0f;
  const float g = std::clamp(gain, 1.0f, kMaxGain);
  return static_cast<int>(std::lround(g * 100.0f));
}

// Five frames at speed 2 give floor(4 / 2) + 1 = 3, read from positions 0, 2 and 4. The small
// addend keeps a quotient that lands just under a whole number from losing the last frame.
std::size_t AudioClip::resampledFrames(std::size_t frames, double speed) {
  if (frames == 0 || speed <= 0) return 0;
  // Output frame i reads source position i * speed; keep every i whose position lies
  // within the recorded frames, so the last frame is always reached.
  return static_cast<std::size_t>(std::floor(static_cast<double>(frames - 1) / speed + 1e-9)) + 1;
}

std::vector<int16_t> AudioClip::resample(const std::vector<int16_t>& samples, int channels,
                                         double speed) {
  const std::size_t ch = static_cast<std::size_t>(std::max(channels, 1));
  const std::size_t inFrames = samples.size() / ch;
  const std::size_t outFrames = resampledFrames(inFrames, speed);
  std::vector<int16_t> out(outFrames * ch);
  for (std::size_t i = 0; i < outFrames; ++i) {
    const double pos = static_cast<double>(i) * speed;
    // With no input frames the loop never runs, so inFrames - 1 cannot wrap. At speed 1.5, output
    // frame 1 reads position 1.5, halfway between frames 1 and 2.
    const std::size_t i0 = std::min(static_cast<std::size_t>(pos), inFrames - 1);
    const std::size_t i1 = std::min(i0 + 1, inFrames - 1);
    const double t = pos - static_cast<double>(i0);
    for (std::size_t c = 0; c < ch; ++c) {
      const double a = samples[i0 * ch + c];
      const double b = samples[i1 * ch + c];
      out[i * ch + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
    }
  }
  return out;
}

int16_t AudioClip::scaleSample(int16_t sample, float gain) {
  // 30000 at gain 1.5 rounds to 45000 and is held at 32767 instead of wrapping negative.
  const long v = std::lround(static_cast<double>(sample) * gain);
  return static_cast<int16_t>(std::clamp<long>(v, -32768, 32767));
}

void AudioClip::scale(std::vector<int16_t>& samples, float gain) {
  for (int16_t& s : samples) s = scaleSample(s, gain);
}

}  // namespace hs
