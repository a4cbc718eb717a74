#pragma once

namespace hs {

class Engine;

/// The small answers the game gives the player's hand: a shake of what was refused and a short
/// vibration where the device has one. Vibrations follow the sound switch ("Sound").
class Feedback {
 public:
  /// Seconds a shake lasts.
  static constexpr float kShakeSeconds = 0.36f;
  /// Sideways offset `t` seconds into a shake of `amplitude` (world units or pixels): a
  /// wobble of four swings that dies away, exactly 0 before 0 and from kShakeSeconds on.
  static float shakeOffset(float t, float amplitude);

  /// Vibration lengths, ms: a drop taps, a star pulses, a refusal buzzes.
  static constexpr int kDropMs = 15;
  static constexpr int kStarMs = 35;
  static constexpr int kRefusedMs = 70;
  /// Vibrates for `ms` unless the stored sound switch is off.
  static void buzz(Engine& engine, int ms);
};

}  // namespace hs
