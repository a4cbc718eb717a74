/*
 * Spreads one seed over two words of state; each number drawn from them takes one nextU64 step, so
 * the order of calls fixes the sequence.
 */
#include "platform/core/Random.h"

namespace hs {

namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::reseed(uint64_t seed) {
  s_[0] = splitmix(seed);
  // The first call advanced seed, so this word differs from the first.
  s_[1] = splitmix(seed);
}

// xoroshiro128+
uint64_t Random::nextU64() {
  uint64_t s0 = s_[0], s1 = s_[1];
  uint64_t result = s0 + s1;
  s1 ^= s0;
  s_[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
  s_[1] = (s1 << 37) | (s1 >> 27);
  return result;
}

// 24 bits fit a float exactly, so the largest result, 16777215/16777216, stays below 1.
float Random::value() { return static_cast<float>(nextU64() >> 40) / 16777216.0f; }

float Random::range(float min, float max) {
  // 24 bits over [0, 1] inclusive, so max itself can come out.
  float u = static_cast<float>(nextU64() >> 40) / 16777215.0f;
  return min + (max - min) * u;
}

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened before subtracting, since the distance between two ints can overflow an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(nextU64() % span));
}

}  // namespace hs
