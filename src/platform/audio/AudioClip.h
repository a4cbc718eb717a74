#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/Asset.h"

namespace hs {

/// A decoded sound: interleaved signed 16-bit samples at the rate and channel count of the
/// audio device that loaded it (AudioDevice::loadClip makes clips; tests may build them from
/// samples). Knows nothing of the mixer, so it outlives any device.
///
/// Playing a clip faster or slower (pitch) or louder than recorded (gain above 1) uses a
/// copy of the samples made once and kept: resampled by linear interpolation for the pitch,
/// then scaled with saturation for the gain. Copies are keyed by pitch and gain rounded to
/// 0.01, so a game that uses a handful of values keeps a handful of copies.
class AudioClip : public Asset {
 public:
  static constexpr AssetKind kAssetKind = AssetKind::AudioClip;
  /// Shared so a playing channel keeps its buffer alive while it plays.
  using Samples = std::shared_ptr<const std::vector<int16_t>>;

  /// Smallest and largest pitch (playback speed, 1 = as recorded); others are clamped.
  static constexpr float kMinPitch = 0.05f;
  static constexpr float kMaxPitch = 20.0f;
  /// Largest gain a copy is scaled by; more only saturates further.
  static constexpr float kMaxGain = 16.0f;

  /// `samples` are interleaved frames of `channels` (>= 1) samples at `rate` Hz (> 0).
  /// A trailing partial frame is dropped.
  AudioClip(std::vector<int16_t> samples, int channels, int rate);

  int channels() const { return channels_; }
  /// Sample frames per second, Hz.
  int rate() const { return rate_; }
  /// Number of sample frames as recorded.
  std::size_t frames() const { return original_->size() / static_cast<std::size_t>(channels_); }
  /// Length as recorded, seconds.
  double length() const { return static_cast<double>(frames()) / rate_; }
  /// How long one play at `pitch` lasts, seconds (the frames of the pitched copy / rate).
  double duration(float pitch) const;
  /// The samples as recorded.
  const Samples& samples() const { return original_; }

  /// The samples resampled for `pitch` and scaled by `gain` (>= 0; values <= 1 give the
  /// unscaled copy: quieter plays use the mixer's channel volume instead). Made on first use
  /// and cached; pitch 1 with gain <= 1 is the recorded samples themselves.
  Samples variant(float pitch, float gain = 1.0f);
  /// Number of cached copies besides the recorded samples.
  std::size_t cachedVariants() const { return variants_.size(); }

  /// Pitch clamped to [kMinPitch, kMaxPitch] and rounded to 0.01, in hundredths.
  static int pitchKey(float pitch);
  /// Gain clamped to [1, kMaxGain] and rounded to 0.01, in hundredths (100 = unscaled).
  static int gainKey(float gain);
  /// Frames produced by resampling `frames` frames for playback at `speed` (> 0).
  static std::size_t resampledFrames(std::size_t frames, double speed);
  /// Linear-interpolation resampling of interleaved `channels`-wide frames for playback at
  /// `speed` times the recorded rate (2 = half as many frames, an octave up).
  static std::vector<int16_t> resample(const std::vector<int16_t>& samples, int channels,
                                       double speed);
  /// One sample times `gain`, rounded and saturated to the int16 range.
  static int16_t scaleSample(int16_t sample, float gain);
  /// Every sample of `samples` through scaleSample.
  static void scale(std::vector<int16_t>& samples, float gain);

 private:
  int channels_;
  int rate_;
  Samples original_;
  std::map<std::pair<int, int>, Samples> variants_;  // (pitchKey, gainKey) -> copy
};

}  // namespace hs
