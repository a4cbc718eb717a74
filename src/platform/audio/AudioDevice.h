#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace hs {

/// The sound output: clips, voices that play them, and one streamed music track, on
/// SDL_mixer at 44100 Hz, stereo, 16-bit.
///
/// A device either plays through the mixer or runs silently (asked for, no audio device on
/// the machine, or another device already owns the mixer). Silent devices accept every call
/// and keep the same playing state: a sound plays for its clip's duration at its pitch,
/// measured on the times given to update(). Audible devices read the state from the mixer.
/// No call ever fails because there is no sound output.
///
/// All calls come from the game's one thread. At most one device drives the mixer at a time.
class AudioDevice {
 public:
  /// Identifies a voice; 0 is never a voice. Ids are not reused, so a stale id is ignored.
  using VoiceId = int;

  /// Opens the audio output, or a silent device when `silent` is true or opening fails.
  /// Appends one line saying which to `*log` (may be null). Never returns null.
  static std::unique_ptr<AudioDevice> create(bool silent, std::string* log);
  /// Stops every sound and closes the mixer. Clips stay valid.
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// True when nothing is sent to a speaker.
  bool silent() const;
  /// Sample frames per second and channels of the clips this device loads.
  int rate() const;
  int channels() const;

  /// Decodes a WAV or OGG file (path as given) into a clip, or returns the clip already
  /// loaded from the same path. Null on failure, with `*error` (may be null) naming the file.
  std::shared_ptr<AudioClip> loadClip(const std::string& file, std::string* error);

  /// A new voice: a sound source with one main sound plus any number of overlapping
  /// one-shots. Starts at pitch 1, volume 1, stopped.
  VoiceId createVoice();
  /// Stops the voice's sounds and forgets it.
  void destroyVoice(VoiceId voice);

  /// Replaces the voice's main sound with `clip` at `pitch` (playback speed, clamped to
  /// [AudioClip::kMinPitch, kMaxPitch]) and `volume` (0..1), looping if asked. A null clip
  /// just stops the main sound. Pitch and volume stay the voice's values.
  void play(VoiceId voice, std::shared_ptr<AudioClip> clip, float pitch, float volume, bool loop);
  /// Plays `clip` once beside the main sound at `pitch`, at the voice's volume times
  /// `volumeScale` (>= 0; products above 1 amplify with saturation, up to AudioClip::kMaxGain).
  void playOneShot(VoiceId voice, std::shared_ptr<AudioClip> clip, float pitch, float volumeScale);
  /// Holds the voice's sounds (main and one-shots) where they are.
  void pause(VoiceId voice);
  /// Continues sounds held by pause(); nothing otherwise.
  void resume(VoiceId voice);
  /// Ends the voice's sounds (main and one-shots).
  void stop(VoiceId voice);
  /// True while the main sound plays and is not paused.
  bool isPlaying(VoiceId voice) const;
  /// True while the main sound is held by pause().
  bool isPaused(VoiceId voice) const;
  /// Volume (0..1) of the main sound, at once, and of one-shots started later.
  void setVolume(VoiceId voice, float volume);
  /// Records the voice's pitch for the next play (read back by pitch()); a sound already
  /// playing keeps its speed, since its samples were resampled for the old one.
  void setPitch(VoiceId voice, float pitch);
  float volume(VoiceId voice) const;
  float pitch(VoiceId voice) const;
  /// One-shots of the voice not yet finished (paused ones included).
  int oneShotCount(VoiceId voice) const;

  /// Streams a music file (WAV, OGG) from disk, replacing the current track, at `volume`
  /// (0..1). On failure the current track keeps playing and `*error` names the file.
  /// `owner` tags the new track with the voice that asked for it (0: nobody), so sources
  /// sharing the one stream can tell whose track is on.
  bool playMusic(const std::string& file, bool loop, float volume, std::string* error,
                 VoiceId owner = 0);
  void pauseMusic();
  void resumeMusic();
  void stopMusic();
  void setMusicVolume(float volume);
  /// True while a track plays and is not paused.
  bool musicPlaying() const;
  /// True while a track is held by pauseMusic().
  bool musicPaused() const;
  /// The `owner` given to playMusic for the current track; 0 once no track is on (stopped,
  /// ended, or none started).
  VoiceId musicOwner() const;

  /// Once a frame, with `now` in seconds on the game clock (the device's clock starts at 0;
  /// a time earlier than the last one only moves the clock back). Ends finished sounds in
  /// silent bookkeeping and frees the mixer channels of finished one-shots.
  void update(double now);
  /// Silences (or restores) all output without changing any playing state.
  void muteAll(bool muted);
  bool muted() const;

  /// Mixer channels allocated so far (grows with the sounds playing at once).
  int mixerChannels() const;

 private:
  struct Impl;
  explicit AudioDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace hs
