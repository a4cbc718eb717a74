#pragma once
#include <cstdint>

namespace hs {

class Settings;

/// The stored sound-effects switch ("Sound") as every reader takes it: 0 is off and any other
/// value on, so a stored value that is neither 0 nor 1 cannot show the switch on while the
/// effects stay silent. Readers compare with 1, so the value read is 0 or 1.
class SoundSwitch {
 public:
  static constexpr int32_t kOff = 0;
  static constexpr int32_t kOn = 1;
  /// 0 or 1 for the stored value (the default while none is stored is on).
  static int32_t read(const Settings& settings);
  /// The value a press stores: off for anything that read as on.
  static int32_t flipped(const Settings& settings) { return read(settings) == kOn ? kOff : kOn; }
};

}  // namespace hs
