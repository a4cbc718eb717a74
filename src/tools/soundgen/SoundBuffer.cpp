/*
 * Builds sounds by adding partials into one float buffer, then shaping the mix. Each addTone() or
 * addNoise() call runs sample by sample, multiplying an oscillator or filtered noise by the
 * envelope and summing the result, so partials overlap freely and may exceed 1 until normalize()
 * scales them. fade() lowers samples at the edges and can remove the peak, so it belongs before
 * normalize(); toPcm16() comes last and leaves the floats unchanged.
 */
#include "tools/soundgen/SoundBuffer.h"

#include <algorithm>
#include <cmath>

namespace hs::soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRelease = 0.003;

// The release multiplies whichever stage is running: with length 0.07 it starts at 0.067 s and
// reaches zero at 0.07. An attack of 0 skips the division, as t is never below it.
double envelopeAt(const Envelope& env, double t, double length) {
  double a;
  if (t < env.attack) a = t / env.attack;
  else if (t < env.attack + env.hold) a = 1.0;
  else a = std::exp(-(t - env.attack - env.hold) / std::max(env.decay, 1e-4));
  return a * std::clamp((length - t) / kRelease, 0.0, 1.0);
}

// Frequency glide that sounds even: equal ratios in equal times.
double glide(double f0, double f1, double u) {
  // A ratio needs two positive ends, so other values glide linearly. From 140 to 48 Hz, halfway is
  // about 82 Hz, not the linear 94.
  if (f0 <= 0 || f1 <= 0) return f0 + (f1 - f0) * u;
  return f0 * std::pow(f1 / f0, u);
}

double oscillator(Wave wave, double phase) {
  const double x = 2 * kPi * phase;
  switch (wave) {
    case Wave::Sine:
      return std::sin(x);
    case Wave::Triangle: {
      const double p = phase - std::floor(phase);
      return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    }
    case Wave::Buzz:
      // Odd harmonics at 1/n, scaled so the sum's peak stays near 1.
      return (std::sin(x) + std::sin(3 * x) / 3 + std::sin(5 * x) / 5 + std::sin(7 * x) / 7) *
             0.85;
  }
  return 0;
}

// xorshift32: the same noise on every platform and library, unlike std distributions.
class Noise {
 public:
  // Xorshift never leaves state zero, so seed 0 is replaced by a fixed non-zero one.
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

}  // namespace

SoundBuffer::SoundBuffer(double seconds, int rate)
    : rate_(rate), samples_(static_cast<std::size_t>(std::max(0.0, seconds) * rate + 0.5), 0.0f) {}

void SoundBuffer::addTone(Wave wave, double start, double length, double f0, double f1,
                          float amp, Envelope env) {
  // A negative start moves the whole partial to 0 instead of cutting its beginning.
  const auto first = static_cast<std::size_t>(std::max(0.0, start) * rate_);
  const auto count = static_cast<std::size_t>(length * rate_);
  double phase = 0;
  for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    const double t = static_cast<double>(i) / rate_;
    samples_[first + i] += static_cast<float>(amp * envelopeAt(env, t, length) * oscillator(wave, phase));
    // Accumulate phase so a gliding frequency stays continuous.
    phase += glide(f0, f1, t / length) / rate_;
    // Dropping whole cycles leaves the waveform unchanged and keeps the phase small, so precision
    // holds over long tones.
    phase -= std::floor(phase);
  }
}

void SoundBuffer::addNoise(NoiseFilter filter, double start, double length, double c0, double c1,
                           float amp, Envelope env, uint32_t seed) {
  const auto first = static_cast<std::size_t>(std::max(0.0, start) * rate_);
  const auto count = static_cast<std::size_t>(length * rate_);
  Noise noise(seed);
  // Chamberlin state-variable filter: low-pass and band-pass from one stable loop while
  // the cutoff stays well below a sixth of the rate.
  double low = 0, band = 0;
  const double damping = filter == NoiseFilter::BandPass ? 0.5 : 1.2;
  const double gain = filter == NoiseFilter::BandPass ? 1.6 : 1.0;
  for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    const double t = static_cast<double>(i) / rate_;
    const double cutoff = std::min(glide(c0, c1, t / length), rate_ / 7.0);
    const double f = 2 * std::sin(kPi * cutoff / rate_);
    // Uses the previous sample's low and band; band must then be updated before low, which reads
    // the new value.
    const double high = noise.next() - low - damping * band;
    band += f * high;
    low += f * band;
    const double out = filter == NoiseFilter::BandPass ? band : low;
    samples_[first + i] += static_cast<float>(amp * gain * envelopeAt(env, t, length) * out);
  }
}

void SoundBuffer::normalize(double peakDb) {
  float peak = 0;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  // Silence has no peak to divide by.
  if (peak <= 0) return;
  const auto k = static_cast<float>(std::pow(10.0, std::min(peakDb, 0.0) / 20.0) / peak);
  for (float& s : samples_) s *= k;
}

void SoundBuffer::fade(double seconds) {
  // Capped at half the buffer so the two ramps never overlap. The outermost samples become exactly
  // 0.
  const auto n = std::min(static_cast<std::size_t>(seconds * rate_), samples_.size() / 2);
  for (std::size_t i = 0; i < n; ++i) {
    const auto g = static_cast<float>(i) / static_cast<float>(n);
    samples_[i] *= g;
    samples_[samples_.size() - 1 - i] *= g;
  }
}

std::vector<int16_t> SoundBuffer::toPcm16() const {
  std::vector<int16_t> out(samples_.size());
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    const long v = std::lround(static_cast<double>(samples_[i]) * 32767.0);
    out[i] = static_cast<int16_t>(std::clamp<long>(v, -32768, 32767));
  }
  return out;
}

}  // namespace hs::soundgen
