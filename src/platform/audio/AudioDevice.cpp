/*
 * Plays clips and one music track through SDL_mixer, or imitates that playing on a clock when
 * there is no output. create() settles the mode once; after that start(), end() and advance()
 * carry each Sound from taking a mixer channel to giving it back. The mixer reads chunks and
 * samples in place, so a channel must be halted before its Sound or buffer goes away. update()
 * moves the silent clock and is also what notices finished sounds and music and releases them, so
 * it has to run regularly in both modes.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace hs {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr int kFirstMixerChannels = 16;

// Only one device may drive SDL_mixer's global channels; a second one runs silently.
bool gMixerTaken = false;

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64; NaN counts as full volume.
int mixVolume(float volume) {
  if (!(volume == volume)) return MIX_MAX_VOLUME;
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

float clamp01(float v) { return v == v ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

void appendLine(std::string* log, const std::string& line) {
  if (!log) return;
  // Closes an unfinished last line first, so the new one does not run on from it.
  if (!log->empty() && log->back() != '\n') *log += '\n';
  *log += line;
  *log += '\n';
}

// On a machine without a sound card ALSA's library prints a screenful of its own lines while
// SDL looks for a device; the engine's one "no audio device" line says what matters, so the
// standard error stream points nowhere for that look.
class QuietStderr {
 public:
  QuietStderr() {
#ifndef __EMSCRIPTEN__
    // Text buffered so far belongs to the real stream, so it goes out before the switch.
    std::fflush(stderr);
    // Keeps a second descriptor for the real stream. If that fails, nothing is redirected, since
    // it could not be put back.
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
#endif
  }
  ~QuietStderr() {
#ifndef __EMSCRIPTEN__
    // Flushes while still redirected; text held in the buffer would otherwise appear after the
    // restore.
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
#endif
  }
  // A copy would restore and close the same saved descriptor twice.
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};


void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Opens SDL audio and the mixer, on `driver` when given (else SDL's choice, which honours
// SDL_AUDIODRIVER). Leaves nothing open on failure.
bool openMixer(const char* driver, std::string* why) {
  std::string oldHint;
  const char* old = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  const bool hadHint = old != nullptr;
  // Copied because setting the hint below can free the string that SDL returned.
  if (hadHint) oldHint = old;
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  const int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
  // The driver choice matters only during initialisation, so the hint is put back whether or not
  // that worked, and a later attempt is not tied to this driver.
  if (driver) {
    if (hadHint) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, oldHint.c_str(), SDL_HINT_OVERRIDE);
    else SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  if (init != 0) {
    *why = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kChunkFrames) != 0) {
    *why = Mix_GetError();
    // Undoes the successful initialisation; the error text is taken first, before another SDL call
    // can replace it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // OGG decoding is loaded on demand; a build without it still plays WAV.
  Mix_Init(MIX_INIT_OGG);
  return true;
}

bool openRealMixer(std::string* why) {
  // Lives until the function returns, so it covers the whole attempt and its cleanup.
  QuietStderr quiet;
  return openMixer(nullptr, why);
}

void closeMixer() {
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// One sound of a voice, on a mixer channel when audible. Its chunk points into `buffer`,
// which (with the clip) stays alive as long as the channel may read it.
struct Sound {
  std::shared_ptr<AudioClip> clip;
  AudioClip::Samples buffer;
  // The mixer keeps the address of this chunk while the channel plays, so a started Sound must
  // stay where it is.
  Mix_Chunk chunk{};
  int channel = -1;
  double elapsed = 0, duration = 0;
  // A paused sound is still active; active ends only in end().
  bool active = false, paused = false, loop = false;
};

struct Voice {
  float pitch = 1.0f, volume = 1.0f;
  // Can sit directly in the Voice because std::map does not move its entries when others are added
  // or erased.
  Sound main;
  std::vector<std::unique_ptr<Sound>> oneShots;  // pointers: chunks must not move
};

}  // namespace

// Two flags give three modes: audible (silent false, mixerOpen true), silent with a dummy mixer
// for decoding (both true), and silent with no mixer (silent true, mixerOpen false). The defaults
// describe the last one.
struct AudioDevice::Impl {
  bool silent = true;
  bool mixerOpen = false;  // open for decoding even when silent (on the dummy driver)
  int rate = kRate, channels = kChannels;
  bool muted = false;
  double now = 0;

  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
  std::map<VoiceId, Voice> voices;
  VoiceId nextVoice = 1;
  // Entry i is true while a Sound holds mixer channel i. It stays true after the channel runs out,
  // until end() clears it, and the list is empty on a silent device.
  std::vector<bool> channelBusy;

  Mix_Music* music = nullptr;
  bool musicActive = false, musicPausedFlag = false, musicLoop = false;
  VoiceId musicOwner = 0;
  float musicVolume = 1.0f;
  double musicElapsed = 0, musicDuration = 0;  // silent bookkeeping; duration <= 0: unknown

  Voice* voice(VoiceId id) {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
  }
  const Voice* voice(VoiceId id) const {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
  }

  // Takes the lowest free channel. When all 16 are busy the pool doubles to 32 and channel 16 is
  // returned, so a new sound never cuts off an older one.
  int acquireChannel() {
    for (std::size_t i = 0; i < channelBusy.size(); ++i) {
      if (!channelBusy[i]) {
        channelBusy[i] = true;
        return static_cast<int>(i);
      }
    }
    // Growing keeps the existing channels playing.
    const std::size_t old = channelBusy.size();
    // The lower bound also covers an empty pool, where doubling would stay at 0.
    const std::size_t grown = std::max<std::size_t>(old * 2, kFirstMixerChannels);
    Mix_AllocateChannels(static_cast<int>(grown));
    channelBusy.resize(grown, false);
    channelBusy[old] = true;
    return static_cast<int>(old);
  }

  // Can be called on a sound that never started or has already ended. The channel is halted before
  // the buffer reference is dropped, because the mixer may be reading those samples until then.
  void end(Sound& s) {
    if (s.channel >= 0) {
      Mix_HaltChannel(s.channel);
      channelBusy[static_cast<std::size_t>(s.channel)] = false;
      s.channel = -1;
    }
    s.active = false;
    s.paused = false;
    s.clip.reset();
    s.buffer.reset();
  }

  // Starts `s` (already ended). Silent sounds need only their duration; audible ones play
  // the clip's copy for their pitch and gain.
  void start(Sound& s, std::shared_ptr<AudioClip> clip, float pitch, float volume, bool loop) {
    // Computed before the clip is moved into the sound further down.
    s.duration = clip->duration(pitch);
    s.elapsed = 0;
    s.loop = loop;
    s.paused = false;
    s.active = clip->frames() > 0;  // an empty clip has nothing to play, looped or not
    if (s.active && !silent) {
      // Volume 1.5 plays a copy scaled by 1.5 on a channel at full volume; volume 0.5 plays the
      // unscaled copy on a channel at 64.
      s.buffer = clip->variant(pitch, volume > 1.0f ? volume : 1.0f);
      // Zero tells SDL_mixer that it does not own the samples; the shared buffer does.
      s.chunk.allocated = 0;
      // The cast only satisfies the field's type. The samples are shared with the clip's cache and
      // other channels, so nothing may write through it.
      s.chunk.abuf = reinterpret_cast<Uint8*>(const_cast<int16_t*>(s.buffer->data()));
      // Length in bytes: 1000 stereo frames are 2000 samples, or 4000 bytes.
      s.chunk.alen = static_cast<Uint32>(s.buffer->size() * sizeof(int16_t));
      s.chunk.volume = MIX_MAX_VOLUME;
      s.channel = acquireChannel();
      // Gains above 1 are already in the samples, so the channel plays them at full volume.
      Mix_Volume(s.channel, volume > 1.0f ? MIX_MAX_VOLUME : mixVolume(volume));
    }
    s.clip = std::move(clip);
    // If the mixer refuses, end() returns the channel and leaves the sound inactive, which
    // playOneShot() checks before keeping it.
    if (s.channel >= 0 && Mix_PlayChannel(s.channel, &s.chunk, loop ? -1 : 0) < 0) end(s);
  }

  bool playing(const Sound& s) const {
    // The paused flag is tested first because Mix_Playing still reports a paused channel as
    // playing.
    if (!s.active || s.paused) return false;
    if (s.channel >= 0) return Mix_Playing(s.channel) != 0;
    return s.loop || s.elapsed < s.duration;
  }

  void setPaused(Sound& s, bool paused) {
    if (!s.active || s.paused == paused) return;
    s.paused = paused;
    // A silent sound needs only the flag, since advance() stops counting its time.
    if (s.channel < 0) return;
    if (paused) Mix_Pause(s.channel);
    else Mix_Resume(s.channel);
  }

  // Silent sounds run on the update clock; audible ones end when their channel does.
  void advance(Sound& s, double dt) {
    if (!s.active) return;
    if (!s.paused) s.elapsed += dt;
    // A paused channel still counts as playing for the mixer, so pausing does not end the sound
    // here. In silence, a sound lasting 1 second with steps of 0.25 ends on the fourth update.
    const bool finished = s.channel >= 0 ? Mix_Playing(s.channel) == 0
                                         : !s.loop && s.elapsed >= s.duration;
    if (finished) end(s);
  }

  // Without a mixer, music is null and only the flags are cleared. Resetting the owner stops the
  // voice that started the track from being taken for the owner of a later one.
  void releaseMusic() {
    if (music) {
      Mix_HaltMusic();
      Mix_FreeMusic(music);
      music = nullptr;
    }
    musicActive = false;
    musicPausedFlag = false;
    musicOwner = 0;
  }

  void applyMusicVolume() {
    // The wanted volume stays in musicVolume while muted, so unmuting can restore it.
    if (!silent) Mix_VolumeMusic(muted ? 0 : mixVolume(musicVolume));
  }

  std::shared_ptr<AudioClip> decode(const std::string& file, std::string* error);
};

std::unique_ptr<AudioDevice> AudioDevice::create(bool silent, std::string* log) {
  auto impl = std::make_unique<Impl>();
  // The new Impl already describes a silent device with no mixer, so it is returned untouched and
  // its destructor leaves the owner's mixer alone.
  if (gMixerTaken) {
    appendLine(log, "audio: another audio device owns the mixer; running silently");
    // The constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
  }
  std::string why;
  if (!silent && openRealMixer(&why)) {
    impl->silent = false;
    impl->mixerOpen = true;
    Uint16 format = 0;
    // The opened rate and channel count can differ from those requested, and decoded clips are
    // labelled with these values.
    Mix_QuerySpec(&impl->rate, &format, &impl->channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    appendLine(log, "audio: " + std::to_string(impl->rate) + " Hz, " +
                        std::to_string(impl->channels) + " channels on driver '" +
                        (driver ? driver : "?") + "'");
  } else {
    if (silent) appendLine(log, "audio: running silently as asked");
    else appendLine(log, "audio: no audio device (" + why + "); running silently");
    // The dummy driver plays to nowhere but lets SDL_mixer decode clips and music.
    std::string dummyWhy;
    impl->mixerOpen = openMixer("dummy", &dummyWhy);
    if (impl->mixerOpen) {
      Uint16 format = 0;
      Mix_QuerySpec(&impl->rate, &format, &impl->channels);
    } else {
      appendLine(log, "audio: no decoder for OGG (" + dummyWhy + "); only WAV clips load");
    }
  }
  // A silent device on the dummy driver claims the mixer too, since it has opened the same global
  // state.
  gMixerTaken = impl->mixerOpen;
  if (!impl->silent) {
    Mix_MasterVolume(MIX_MAX_VOLUME);  // the mixer keeps it across devices
    Mix_AllocateChannels(kFirstMixerChannels);
    // Must match the number of channels the mixer has, as acquireChannel() uses the index as the
    // channel number.
    impl->channelBusy.assign(kFirstMixerChannels, false);
  }
  return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
}

AudioDevice::AudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AudioDevice::~AudioDevice() {
  // Halt before the voices let go of the buffers the channels read.
  if (impl_->mixerOpen) {
    if (!impl_->silent) Mix_HaltChannel(-1);
    // Music is freed while the mixer is still open. The voices and their buffers are members,
    // destroyed only after this body ends.
    impl_->releaseMusic();
    closeMixer();
    // Lets the next device open the mixer. A device that never opened it skips this, because the
    // flag then belongs to another.
    gMixerTaken = false;
  }
}

bool AudioDevice::silent() const { return impl_->silent; }
int AudioDevice::rate() const { return impl_->rate; }
int AudioDevice::channels() const { return impl_->channels; }

std::shared_ptr<AudioClip> AudioDevice::Impl::decode(const std::string& file,
                                                     std::string* error) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) {
    setError(error, "cannot open sound file '" + file + "': " + SDL_GetError());
    return nullptr;
  }
  std::vector<int16_t> samples;
  if (mixerOpen) {
    // The chunk comes out in the mixer's format: S16 (asked and not allowed to change) at
    // the device's rate and channel count, which is what the clip keeps.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    // The argument 1 makes the loader close rw, on failure as well, so nothing here closes it.
    if (!chunk) {
      setError(error, "cannot decode sound file '" + file + "': " + Mix_GetError());
      return nullptr;
    }
    // alen counts bytes, while the vector counts 16-bit samples.
    samples.resize(chunk->alen / sizeof(int16_t));
    std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(int16_t));
    Mix_FreeChunk(chunk);
  } else {
    // No mixer at all: SDL itself still reads WAV, converted to the usual format.
    SDL_AudioSpec wavFormat;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &buf, &len)) {
      setError(error, "cannot decode sound file '" + file + "': " + SDL_GetError());
      return nullptr;
    }
    SDL_AudioCVT cvt;
    // A negative result is a failure; zero means the data already has the wanted format, which
    // cvt.needed reports below.
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(channels), rate) < 0) {
      SDL_FreeWAV(buf);
      setError(error, "cannot convert sound file '" + file + "': " + SDL_GetError());
      return nullptr;
    }
    // SDL converts in place and may need up to len_mult times the input size while it works.
    std::vector<Uint8> work(static_cast<std::size_t>(len) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
      setError(error, "cannot convert sound file '" + file + "': " + SDL_GetError());
      return nullptr;
    }
    // len_cvt holds a result only after a conversion; otherwise the input length stands.
    const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : len;
    samples.resize(bytes / sizeof(int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
  }
  auto clip = std::make_shared<AudioClip>(std::move(samples), channels, rate);
  clip->setPath(file);
  return clip;
}

std::shared_ptr<AudioClip> AudioDevice::loadClip(const std::string& file, std::string* error) {
  auto it = impl_->clips.find(file);
  if (it != impl_->clips.end()) return it->second;
  auto clip = impl_->decode(file, error);
  // Failures are not remembered, so a later call tries the file again. A loaded clip stays here
  // for the device's lifetime.
  if (clip) impl_->clips.emplace(file, clip);
  return clip;
}

AudioDevice::VoiceId AudioDevice::createVoice() {
  const VoiceId id = impl_->nextVoice++;
  impl_->voices.emplace(id, Voice{});
  return id;
}

void AudioDevice::destroyVoice(VoiceId id) {
  if (!impl_->voice(id)) return;
  // Halts the channels first, since erasing the voice frees the chunks they read.
  stop(id);
  impl_->voices.erase(id);
}

void AudioDevice::play(VoiceId id, std::shared_ptr<AudioClip> clip, float pitch, float volume,
                       bool loop) {
  Voice* v = impl_->voice(id);
  if (!v) return;
  // Stores the rounded value, so a pitch of 1.234 plays and reads back as 1.23.
  v->pitch = AudioClip::pitchKey(pitch) / 100.0f;
  v->volume = clamp01(volume);
  // start() expects an ended sound; otherwise the old channel number would be overwritten and that
  // channel would stay marked busy.
  impl_->end(v->main);
  if (clip) impl_->start(v->main, std::move(clip), v->pitch, v->volume, loop);
}

void AudioDevice::playOneShot(VoiceId id, std::shared_ptr<AudioClip> clip, float pitch,
                              float volumeScale) {
  Voice* v = impl_->voice(id);
  if (!v || !clip) return;
  // Negative scales become 0 and NaN becomes 1. There is no upper limit here: voice volume 0.5
  // with scale 3 gives 1.5, which start() turns into an amplified copy.
  const float scale = volumeScale == volumeScale ? std::max(volumeScale, 0.0f) : 1.0f;
  auto shot = std::make_unique<Sound>();
  impl_->start(*shot, std::move(clip), pitch, v->volume * scale, false);
  // Moving the pointer leaves the Sound in place, so the chunk address given to the mixer stays
  // valid. Empty clips and refused plays are inactive and are dropped here.
  if (shot->active) v->oneShots.push_back(std::move(shot));
}

void AudioDevice::pause(VoiceId id) {
  Voice* v = impl_->voice(id);
  if (!v) return;
  impl_->setPaused(v->main, true);
  for (auto& s : v->oneShots) impl_->setPaused(*s, true);
}

void AudioDevice::resume(VoiceId id) {
  Voice* v = impl_->voice(id);
  if (!v) return;
  impl_->setPaused(v->main, false);
  for (auto& s : v->oneShots) impl_->setPaused(*s, false);
}

void AudioDevice::stop(VoiceId id) {
  Voice* v = impl_->voice(id);
  if (!v) return;
  impl_->end(v->main);
  for (auto& s : v->oneShots) impl_->end(*s);
  v->oneShots.clear();
}

bool AudioDevice::isPlaying(VoiceId id) const {
  const Voice* v = impl_->voice(id);
  return v && impl_->playing(v->main);
}

bool AudioDevice::isPaused(VoiceId id) const {
  const Voice* v = impl_->voice(id);
  return v && v->main.active && v->main.paused;
}

void AudioDevice::setVolume(VoiceId id, float volume) {
  Voice* v = impl_->voice(id);
  if (!v) return;
  v->volume = clamp01(volume);
  // The stored volume is at most 1, so the channel volume alone can express it and the samples
  // need no new copy.
  if (v->main.channel >= 0) Mix_Volume(v->main.channel, mixVolume(v->volume));
}

void AudioDevice::setPitch(VoiceId id, float pitch) {
  if (Voice* v = impl_->voice(id)) v->pitch = AudioClip::pitchKey(pitch) / 100.0f;
}

float AudioDevice::volume(VoiceId id) const {
  const Voice* v = impl_->voice(id);
  return v ? v->volume : 0.0f;
}

float AudioDevice::pitch(VoiceId id) const {
  const Voice* v = impl_->voice(id);
  return v ? v->pitch : 1.0f;
}

int AudioDevice::oneShotCount(VoiceId id) const {
  const Voice* v = impl_->voice(id);
  if (!v) return 0;
  int n = 0;
  // A one-shot whose channel has run out still counts until update() ends it.
  for (const auto& s : v->oneShots) n += s->active ? 1 : 0;
  return n;
}

bool AudioDevice::playMusic(const std::string& file, bool loop, float volume,
                            std::string* error, VoiceId owner) {
  Impl& d = *impl_;
  Mix_Music* next = nullptr;
  double length = 0;
  if (d.mixerOpen) {
    // Mix_Music streams from the file as it plays; only its header is read here.
    next = Mix_LoadMUS(file.c_str());
    // The new file is loaded before the current track is released, so a file that cannot be loaded
    // leaves the old track alone.
    if (!next) {
      setError(error, "cannot load music file '" + file + "': " + Mix_GetError());
      return false;
    }
    length = Mix_MusicDuration(next);
  } else {
    // Without a mixer nothing can be decoded; opening the file only finds out whether it can be
    // read, and the length stays 0 for unknown.
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
      setError(error, "cannot open music file '" + file + "': " + SDL_GetError());
      return false;
    }
    SDL_RWclose(rw);
  }
  d.releaseMusic();
  d.music = next;
  d.musicActive = true;
  d.musicLoop = loop;
  d.musicVolume = clamp01(volume);
  d.musicElapsed = 0;
  d.musicDuration = length;
  d.musicOwner = owner;
  if (!d.silent) {
    d.applyMusicVolume();
    if (Mix_PlayMusic(d.music, loop ? -1 : 0) != 0) {
      setError(error, "cannot play music file '" + file + "': " + Mix_GetError());
      d.releaseMusic();
      return false;
    }
  }
  return true;
}

void AudioDevice::pauseMusic() {
  if (!impl_->musicActive || impl_->musicPausedFlag) return;
  impl_->musicPausedFlag = true;
  if (!impl_->silent) Mix_PauseMusic();
}

void AudioDevice::resumeMusic() {
  if (!impl_->musicActive || !impl_->musicPausedFlag) return;
  impl_->musicPausedFlag = false;
  if (!impl_->silent) Mix_ResumeMusic();
}

void AudioDevice::stopMusic() { impl_->releaseMusic(); }

void AudioDevice::setMusicVolume(float volume) {
  impl_->musicVolume = clamp01(volume);
  impl_->applyMusicVolume();
}

bool AudioDevice::musicPlaying() const {
  const Impl& d = *impl_;
  if (!d.musicActive || d.musicPausedFlag) return false;
  if (!d.silent) return Mix_PlayingMusic() != 0;
  // A track of unknown length counts as playing until it is stopped or replaced, because there is
  // no end to compare with.
  return d.musicLoop || d.musicDuration <= 0 || d.musicElapsed < d.musicDuration;
}

bool AudioDevice::musicPaused() const { return impl_->musicActive && impl_->musicPausedFlag; }

AudioDevice::VoiceId AudioDevice::musicOwner() const {
  return impl_->musicActive ? impl_->musicOwner : 0;
}

void AudioDevice::update(double now) {
  Impl& d = *impl_;
  // Going from 8 back to 5 seconds gives a step of 0, and the next call at 5.5 gives 0.5. Sounds
  // never run backwards.
  const double dt = std::max(0.0, now - d.now);
  d.now = now;
  for (auto& entry : d.voices) {
    Voice& v = entry.second;
    d.advance(v.main, dt);
    for (auto& s : v.oneShots) d.advance(*s, dt);
    // Runs after advance() has ended the finished shots, so no channel still reads a chunk freed
    // here.
    v.oneShots.erase(std::remove_if(v.oneShots.begin(), v.oneShots.end(),
                                    [](const std::unique_ptr<Sound>& s) { return !s->active; }),
                     v.oneShots.end());
  }
  if (d.musicActive && !d.musicPausedFlag) {
    d.musicElapsed += dt;
    // Releasing an ended track also makes musicOwner() return 0.
    if (!musicPlaying()) d.releaseMusic();
  }
}

void AudioDevice::muteAll(bool muted) {
  // Recorded before the silent check, so muted() answers the same in both modes.
  impl_->muted = muted;
  if (impl_->silent) return;
  Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);  // chunks only; music has its own volume
  impl_->applyMusicVolume();
}

bool AudioDevice::muted() const { return impl_->muted; }

int AudioDevice::mixerChannels() const { return static_cast<int>(impl_->channelBusy.size()); }

}  // namespace hs
