/*
 * Connects a scene object to one voice of the audio device and to the device's single music
 * stream. onAttached() takes the voice, the playing calls use it while device_ is set, and
 * onDetaching() gives it back. A source plays either its clip or a streamed file as its main
 * sound. Because sources share the stream, stopping, pausing or changing its volume first asks
 * ownsStream() whether the current track is this source's.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(AudioSource)

void AudioSource::describe(Describer& d) {
  d.field("clip", clip_);
  d.field("volume", volume_);
  d.field("pitch", pitch_);
  d.field("loop", loop_);
  d.field("playOnAwake", playOnAwake_);
  d.field("mute", mute_);
  d.field("stream", stream_);
  d.field("streamFile", streamFile_);
}

void AudioSource::onAttached() {
  Scene* s = gameObject().scene();
  // A repeated attach keeps the existing voice. Without an engine the source stays voiceless, and
  // its playing calls do nothing.
  if (!s || !s->hasEngine() || device_) return;
  device_ = &engine().audio();
  voice_ = device_->createVoice();
  // Hands over the current settings before wakeIfFirstActive() may start a sound.
  device_->setVolume(voice_, gain());
  device_->setPitch(voice_, pitch_);
  wakeIfFirstActive();
}

void AudioSource::onDetaching() {
  // Keep the device from attach time: during a scene teardown the object's scene is half gone.
  if (!device_) return;
  // Ownership is judged by voice_, so it is checked before the voice is cleared.
  if (ownsStream()) device_->stopMusic();
  device_->destroyVoice(voice_);
  device_ = nullptr;
  voice_ = 0;
}

void AudioSource::onActiveChanged() {
  // An earlier component's attach call may toggle the object before this one has a voice.
  if (!device_) return;
  if (isActiveAndEnabled()) wakeIfFirstActive();
  else stop();
}

void AudioSource::wakeIfFirstActive() {
  // Runs its course once per component: switching the object off and on again does not replay the
  // sound.
  if (woken_ || !isActiveAndEnabled()) return;
  woken_ = true;
  if (playOnAwake_) play();
}

void AudioSource::play() {
  if (!device_) return;
  if (!isActiveAndEnabled()) {
    engine().log().warning("AudioSource on \"" + gameObject().path() +
                           "\": cannot play while disabled or inactive");
    return;
  }
  if (!stream_) {
    if (ownsStream()) device_->stopMusic();  // the stream was this source's main sound
    device_->play(voice_, clip_.shared(), pitch_, gain(), loop_);
    return;
  }
  device_->play(voice_, nullptr, pitch_, gain(), loop_);  // ends a clip from before
  if (streamFile_.empty()) {
    if (ownsStream()) device_->stopMusic();
    return;
  }
  std::string error;
  // Passing voice_ as owner takes the stream over from any other source, whose ownsStream() then
  // turns false.
  if (!device_->playMusic(engine().assetsDir() + "/" + streamFile_, loop_, gain(), &error,
                          voice_))
    engine().log().error("AudioSource on \"" + gameObject().path() + "\": " + error);
}

void AudioSource::stop() {
  if (!device_) return;
  device_->stop(voice_);
  if (ownsStream()) device_->stopMusic();
}

void AudioSource::pause() {
  if (!device_) return;
  device_->pause(voice_);
  if (ownsStream()) device_->pauseMusic();
}

void AudioSource::unPause() {
  if (!device_) return;
  device_->resume(voice_);
  if (ownsStream()) device_->resumeMusic();
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!device_ || !clip || !isActiveAndEnabled()) return;
  // Only the scale is passed, since the device multiplies it by the volume last set on the voice.
  device_->playOneShot(voice_, std::move(clip), pitch_, volumeScale);
}

bool AudioSource::isPlaying() const {
  if (!device_) return false;
  return device_->isPlaying(voice_) || (ownsStream() && device_->musicPlaying());
}

bool AudioSource::isPaused() const {
  if (!device_) return false;
  return device_->isPaused(voice_) || (ownsStream() && device_->musicPaused());
}

bool AudioSource::ownsStream() const {
  // Zero must be ruled out because musicOwner() returns 0 when no track is on, which would match a
  // source without a voice.
  return device_ && voice_ != 0 && device_->musicOwner() == voice_;
}

void AudioSource::setVolume(float volume) {
  // NaN fails the comparison with itself and becomes 1.
  volume_ = volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  if (!device_) return;
  device_->setVolume(voice_, gain());
  if (ownsStream()) device_->setMusicVolume(gain());
}

void AudioSource::setPitch(float pitch) {
  // Kept as given; the device clamps and rounds its own copy. A stream is unaffected, as
  // playMusic() takes no pitch.
  pitch_ = pitch;
  if (device_) device_->setPitch(voice_, pitch_);
}

void AudioSource::setMute(bool on) {
  mute_ = on;
  if (!device_) return;
  // Changes only the volume sent to the device, so the sound keeps its place while muted.
  device_->setVolume(voice_, gain());
  if (ownsStream()) device_->setMusicVolume(gain());
}

}  // namespace hs
