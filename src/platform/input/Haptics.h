#pragma once

namespace hs {

/// Short vibrations of the device the game runs on. The browser's vibration call is used where
/// the page offers one; elsewhere a pulse is only counted, so tests can see it was asked for.
class Haptics {
 public:
  /// Vibrates for `ms` milliseconds (ignored unless > 0).
  void pulse(int ms);
  /// Pulses asked for since start.
  int pulses() const { return pulses_; }
  /// Length of the latest pulse asked for, ms (0 before the first).
  int lastMs() const { return lastMs_; }

 private:
  int pulses_ = 0;
  int lastMs_ = 0;
};

}  // namespace hs
