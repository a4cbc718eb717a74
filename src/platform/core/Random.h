#pragma once
#include <cstdint>

namespace hs {

/// The game's random source. The generator and the mapping to ranges are our own, so a seed
/// gives the same numbers on every platform and standard library.
class Random {
 public:
  explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { reseed(seed); }
  void reseed(uint64_t seed);
  /// Uniform in [0, 1).
  float value();
  /// Uniform float in [min, max].
  float range(float min, float max);
  /// Uniform integer in [min, maxExclusive); min when the range is empty.
  int range(int min, int maxExclusive);
  uint64_t nextU64();

 private:
  uint64_t s_[2];
};

}  // namespace hs
