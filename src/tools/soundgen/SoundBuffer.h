#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hs::soundgen {

/// Oscillator shapes. Buzz is a soft square: the first four odd harmonics at 1/n.
enum class Wave { Sine, Triangle, Buzz };

/// Noise colours: low-passed (thuds, slides, steps) or band-passed (whooshes).
enum class NoiseFilter { LowPass, BandPass };

/// Loudness over one partial, seconds: a linear rise over `attack`, flat for `hold`, then an
/// exponential fall with time constant `decay`. Every partial also ends with a 3 ms release,
/// so none stops on a click.
struct Envelope {
  double attack = 0.002;
  double hold = 0.0;
  double decay = 0.1;
};

/// A mono sound being synthesised, as floats in -1..1 at `rate` Hz. Partials are added into
/// it; then normalize() and fade() shape it for writing as 16-bit PCM.
class SoundBuffer {
 public:
  /// `seconds` (> 0) of silence at `rate` Hz.
  explicit SoundBuffer(double seconds, int rate = 44100);

  int rate() const { return rate_; }
  double seconds() const { return static_cast<double>(samples_.size()) / rate_; }
  const std::vector<float>& samples() const { return samples_; }

  /// Adds an oscillator from `start` for `length` seconds whose frequency glides
  /// exponentially from `f0` to `f1` Hz, at peak amplitude `amp` (linear, 1 = full scale).
  /// Parts past the buffer's end are dropped.
  void addTone(Wave wave, double start, double length, double f0, double f1, float amp,
               Envelope env);
  /// Adds white noise through a filter whose cutoff (low-pass) or centre (band-pass) glides
  /// from `c0` to `c1` Hz. `seed` fixes the noise, so equal calls give equal samples.
  void addNoise(NoiseFilter filter, double start, double length, double c0, double c1,
                float amp, Envelope env, uint32_t seed);

  /// Scales the whole buffer so its largest sample is `peakDb` dBFS (<= 0). A silent buffer
  /// stays silent.
  void normalize(double peakDb);
  /// Linear fades over `seconds` at both ends.
  void fade(double seconds);
  /// The samples as 16-bit PCM (rounded, saturated).
  std::vector<int16_t> toPcm16() const;

 private:
  int rate_;
  std::vector<float> samples_;
};

}  // namespace hs::soundgen
