#pragma once
#include <memory>
#include <string>

#include "platform/scene/Asset.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"

namespace hs {

/// A sound source on a scene object: one main sound (its clip, or the music stream) plus any
/// number of overlapping one-shots, on one voice of engine().audio().
///
/// The voice exists from attach to detach. Sound plays only while the component is enabled on
/// an active object: disabling it or deactivating its object stops it, and play() is refused
/// (with a log warning) meanwhile. With `playOnAwake` the main sound starts the first time
/// the source is active and enabled: when it attaches on an active object, or later when it
/// first becomes so. A source on an object kept across scene loads plays on through them.
///
/// With `stream` set, the main sound is the device's one music stream, read from `streamFile`
/// (a path under the assets folder) while it plays; `clip` is then ignored. The last source to
/// start the stream owns it: stop, pause, volume and isPlaying reach the stream only while
/// this source owns it. Pitch does not apply to the stream.
///
/// Headless engines (a silent device) keep the same playing state without any output.
class AudioSource : public Component {
  HS_COMPONENT(AudioSource)
 public:
  void describe(Describer& d) override;
  void onAttached() override;
  void onDetaching() override;
  void onActiveChanged() override;

  // --- playing ---
  /// Restarts the main sound: the current clip (or the stream) with the current pitch,
  /// volume and loop flag. No clip (or no stream file) just stops the main sound; a stream
  /// file that cannot be opened is logged and the stream playing before keeps on.
  void play();
  /// Ends the main sound and the one-shots (and the stream, if this source owns it).
  void stop();
  /// Holds the main sound and the one-shots (and the owned stream) where they are.
  void pause();
  /// Continues what pause() held; nothing otherwise.
  void unPause();
  /// Same as unPause().
  void resume() { unPause(); }
  /// Plays `clip` once beside the main sound, at this source's pitch and at gain
  /// volume x `volumeScale` (>= 0; above 1 amplifies, with saturation). Null: nothing.
  void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  /// True while the main sound plays and is not paused (one-shots do not count).
  bool isPlaying() const;
  /// True while pause() holds the main sound.
  bool isPaused() const;

  // --- settings (each may be changed at any time) ---
  const AssetRef<AudioClip>& clip() const { return clip_; }
  /// The clip of the next play(); a sound already playing keeps its clip.
  void setClip(AssetRef<AudioClip> clip) { clip_ = std::move(clip); }
  /// 0..1 (clamped); applies at once to the main sound and the stream, and to one-shots
  /// started later.
  float volume() const { return volume_; }
  void setVolume(float volume);
  /// Playback speed, 1 = as recorded, clamped by the device to
  /// [AudioClip::kMinPitch, AudioClip::kMaxPitch]. Applies to one-shots started later and to
  /// the next play(): the main sound already playing keeps its speed, since the device
  /// resamples a clip once per play and cannot change the speed of a sound under way.
  float pitch() const { return pitch_; }
  void setPitch(float pitch);
  /// Whether the main sound repeats; applies from the next play().
  bool loop() const { return loop_; }
  void setLoop(bool on) { loop_ = on; }
  /// Silences the source (main sound, stream, later one-shots) without stopping anything.
  bool mute() const { return mute_; }
  void setMute(bool on);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }
  /// Stream mode and its file (under the assets folder); both apply from the next play().
  bool stream() const { return stream_; }
  void setStream(bool on) { stream_ = on; }
  const std::string& streamFile() const { return streamFile_; }
  void setStreamFile(std::string path) { streamFile_ = std::move(path); }

  /// The device voice (0 while not attached), for tests and tools.
  AudioDevice::VoiceId voice() const { return voice_; }
  /// True while the device's music stream is the one this source started.
  bool ownsStream() const;

 private:
  /// Volume as the device should hear it.
  float gain() const { return mute_ ? 0.0f : volume_; }
  /// Plays on awake the first time the source is active and enabled.
  void wakeIfFirstActive();

  AssetRef<AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  bool mute_ = false;
  bool stream_ = false;
  std::string streamFile_;

  AudioDevice* device_ = nullptr;  // from attach to detach
  AudioDevice::VoiceId voice_ = 0;
  bool woken_ = false;
};

}  // namespace hs
