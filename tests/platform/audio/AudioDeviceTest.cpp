#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace hs {
namespace {

namespace fs = std::filesystem;

void putU32(std::ofstream& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void putU16(std::ofstream& out, uint16_t v) {
  out.put(static_cast<char>(v & 0xFF));
  out.put(static_cast<char>(v >> 8));
}

// A 16-bit PCM WAV of `seconds` of a quiet sine, or of the constant `level` when given.
void writeWav(const fs::path& path, int rate, int channels, double seconds, int level = 0) {
  const auto frames = static_cast<uint32_t>(std::lround(seconds * rate));
  const uint32_t bytes = frames * static_cast<uint32_t>(channels) * 2;
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  putU32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  putU32(out, 16);
  putU16(out, 1);
  putU16(out, static_cast<uint16_t>(channels));
  putU32(out, static_cast<uint32_t>(rate));
  putU32(out, static_cast<uint32_t>(rate * channels * 2));
  putU16(out, static_cast<uint16_t>(channels * 2));
  putU16(out, 16);
  out.write("data", 4);
  putU32(out, bytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const double v = level ? level : 3000.0 * std::sin(2 * 3.14159265358979 * 440.0 * i / rate);
    for (int c = 0; c < channels; ++c) putU16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
}

// ---- AudioClip: resampling, saturation, the copy cache -------------------------------

TEST(AudioClipTest, ScaleSampleRoundsAndSaturates) {
  struct Case { int16_t in; float gain; int16_t out; };
  const Case cases[] = {
      {1000, 1.5f, 1500},     {-1000, 1.5f, -1500},   {21845, 1.5f, 32767},
      {30000, 1.5f, 32767},   {-30000, 1.5f, -32768}, {-32768, 1.0f, -32768},
      {32767, 2.0f, 32767},   {3, 0.5f, 2},           {-3, 0.5f, -2},
      {12000, 0.0f, 0},       {0, 16.0f, 0},          {2047, 16.0f, 32752},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AudioClip::scaleSample(c.in, c.gain), c.out) << c.in << " x " << c.gain;
  }
}

TEST(AudioClipTest, ResampleKeepsEndsAndInterpolates) {
  // Stereo ramp: left counts up by 100, right down by 100, so the channels must not mix.
  std::vector<int16_t> ramp;
  for (int i = 0; i < 11; ++i) {
    ramp.push_back(static_cast<int16_t>(100 * i));
    ramp.push_back(static_cast<int16_t>(-100 * i));
  }
  struct Case { double speed; std::size_t frames; int16_t left1; int16_t lastLeft; };
  const Case cases[] = {
      {1.0, 11, 100, 1000},  // as recorded
      {2.0, 6, 200, 1000},   // an octave up: every other frame
      {0.5, 21, 50, 1000},   // an octave down: midpoints in between
      {3.0, 4, 300, 900},    // 0, 3, 6, 9: the last position inside the clip
      {0.4, 26, 40, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    auto out = AudioClip::resample(ramp, 2, c.speed);
    ASSERT_EQ(out.size(), c.frames * 2);
    EXPECT_EQ(AudioClip::resampledFrames(11, c.speed), c.frames);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], c.left1);
    EXPECT_EQ(out[3], -c.left1);
    EXPECT_EQ(out[out.size() - 2], c.lastLeft);
    EXPECT_EQ(out[out.size() - 1], -c.lastLeft);
  }
  EXPECT_TRUE(AudioClip::resample({}, 2, 2.0).empty());
  EXPECT_EQ(AudioClip::resample({7, 8}, 2, 0.5), (std::vector<int16_t>{7, 8}));
}

TEST(AudioClipTest, VariantsAreCachedPerRoundedPitchAndGain) {
  AudioClip clip(std::vector<int16_t>(44100 * 2, 30000), 2, 44100);
  EXPECT_DOUBLE_EQ(clip.length(), 1.0);

  // Pitch 1 at gain <= 1 is the recorded buffer itself; no copy is made.
  EXPECT_EQ(clip.variant(1.0f, 1.0f), clip.samples());
  EXPECT_EQ(clip.variant(1.004f, 0.3f), clip.samples());
  EXPECT_EQ(clip.cachedVariants(), 0u);

  auto up = clip.variant(2.0f);
  EXPECT_EQ(clip.variant(2.004f), up);  // same hundredth, same copy
  EXPECT_NE(clip.variant(2.01f), up);
  EXPECT_EQ(up->size(), AudioClip::resampledFrames(44100, 2.0) * 2);
  EXPECT_EQ(clip.cachedVariants(), 2u);

  auto loud = clip.variant(1.0f, 1.5f);
  EXPECT_EQ(clip.variant(1.0f, 1.503f), loud);
  EXPECT_EQ(loud->size(), clip.samples()->size());
  EXPECT_EQ(loud->front(), 32767);  // 30000 x 1.5 saturates
  EXPECT_EQ(clip.samples()->front(), 30000);  // the recording is untouched

  auto loudUp = clip.variant(2.0f, 1.5f);
  EXPECT_EQ(loudUp->size(), up->size());
  EXPECT_EQ(loudUp->front(), 32767);
  EXPECT_EQ(clip.cachedVariants(), 4u);

  // Out-of-range pitches clamp rather than making empty or enormous copies.
  EXPECT_EQ(AudioClip::pitchKey(0.0f), 5);
  EXPECT_EQ(AudioClip::pitchKey(-3.0f), 5);
  EXPECT_EQ(AudioClip::pitchKey(1000.0f), 2000);
  EXPECT_EQ(AudioClip::pitchKey(std::nanf("")), 100);
  EXPECT_EQ(AudioClip::gainKey(0.2f), 100);
  EXPECT_EQ(AudioClip::gainKey(100.0f), 1600);
}

TEST(AudioClipTest, DurationFollowsPitch) {
  AudioClip clip(std::vector<int16_t>(22050 * 2), 2, 44100);
  EXPECT_NEAR(clip.duration(1.0f), 0.5, 1e-9);
  EXPECT_NEAR(clip.duration(2.0f), 0.25, 1.0 / 44100);
  EXPECT_NEAR(clip.duration(0.5f), 1.0, 2.0 / 44100);
  EXPECT_EQ(AudioClip(std::vector<int16_t>{1, 2, 3}, 2, 44100).frames(), 1u);  // partial frame
  EXPECT_EQ(AudioClip({}, 2, 44100).duration(1.0f), 0.0);
}

// ---- AudioDevice ----------------------------------------------------------------------

class AudioDeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Whatever machine runs the suite, nothing reaches a speaker.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("hs_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    writeWav(dir_ / "half.wav", 44100, 2, 0.5);
    writeWav(dir_ / "mono22k.wav", 22050, 1, 0.5);
    writeWav(dir_ / "short.wav", 44100, 2, 0.05);
    writeWav(dir_ / "loud.wav", 44100, 1, 0.1, 30000);
    std::ofstream(dir_ / "garbage.wav") << "this is not a sound file at all";
  }
  void TearDown() override {
    device_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string file(const char* name) const { return (dir_ / name).string(); }

  std::shared_ptr<AudioClip> load(const char* name) {
    std::string error;
    auto clip = device_->loadClip(file(name), &error);
    EXPECT_TRUE(clip) << error;
    return clip;
  }

  // Steps the device clock from `from` to `to` in frames of `dt` seconds.
  void run(double from, double to, double dt = 1.0 / 60) {
    for (double t = from; t < to - 1e-9; t += dt) device_->update(std::min(t + dt, to));
  }

  fs::path dir_;
  std::unique_ptr<AudioDevice> device_;
};

TEST_F(AudioDeviceTest, SilentDeviceLoadsClipsInTheDeviceFormat) {
  std::string log;
  device_ = AudioDevice::create(true, &log);
  ASSERT_TRUE(device_);
  EXPECT_TRUE(device_->silent());
  EXPECT_NE(log.find("silently"), std::string::npos) << log;

  auto half = load("half.wav");
  auto mono = load("mono22k.wav");
  ASSERT_TRUE(half && mono);
  for (const auto& clip : {half, mono}) {
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->rate(), 44100);
    EXPECT_NEAR(clip->length(), 0.5, 0.01);
  }
  EXPECT_EQ(half->path(), file("half.wav"));
  EXPECT_EQ(device_->loadClip(file("half.wav"), nullptr), half);  // cached by path

  std::string error;
  auto ogg = device_->loadClip(HUESTICK_TEST_FIXTURES "/sound/tone.ogg", &error);
  ASSERT_TRUE(ogg) << error;
  EXPECT_NEAR(ogg->length(), 0.4, 0.01);
  EXPECT_EQ(ogg->channels(), 2);
}

TEST_F(AudioDeviceTest, LoadErrorsNameTheFile) {
  for (bool silent : {true, false}) {
    SCOPED_TRACE(silent);
    device_ = AudioDevice::create(silent, nullptr);
    for (const char* name : {"missing.wav", "garbage.wav"}) {
      std::string error;
      EXPECT_FALSE(device_->loadClip(file(name), &error));
      EXPECT_NE(error.find(file(name)), std::string::npos) << error;
      EXPECT_FALSE(device_->loadClip(file(name), nullptr));  // a failure is not cached
    }
    std::string error;
    EXPECT_FALSE(device_->playMusic(file("missing.ogg"), true, 1.0f, &error));
    EXPECT_NE(error.find(file("missing.ogg")), std::string::npos) << error;
    EXPECT_FALSE(device_->musicPlaying());
    device_.reset();
  }
}

TEST_F(AudioDeviceTest, SilentPlayLastsTheClipDurationAtItsPitch) {
  device_ = AudioDevice::create(true, nullptr);
  auto clip = load("half.wav");
  ASSERT_TRUE(clip);
  struct Case { float pitch; bool loop; double endsAt; };  // endsAt < 0: never
  const Case cases[] = {{1.0f, false, 0.5}, {2.0f, false, 0.25}, {0.5f, false, 1.0},
                        {1.0f, true, -1}, {2.0f, true, -1}};
  double t = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop);
    auto voice = device_->createVoice();
    device_->play(voice, clip, c.pitch, 0.8f, c.loop);
    EXPECT_TRUE(device_->isPlaying(voice));
    if (c.endsAt > 0) {
      EXPECT_NEAR(clip->duration(c.pitch), c.endsAt, 1e-3);
      run(t, t + c.endsAt - 0.02);
      EXPECT_TRUE(device_->isPlaying(voice));
      run(t + c.endsAt - 0.02, t + c.endsAt + 0.02);
      EXPECT_FALSE(device_->isPlaying(voice));
    } else {
      run(t, t + 3.0);
      EXPECT_TRUE(device_->isPlaying(voice));
    }
    t += 3.0;
    device_->update(t);
    device_->destroyVoice(voice);
  }
}

TEST_F(AudioDeviceTest, SilentPauseHoldsTheRemainingTime) {
  device_ = AudioDevice::create(true, nullptr);
  auto clip = load("half.wav");
  auto voice = device_->createVoice();
  device_->play(voice, clip, 1.0f, 1.0f, false);
  device_->update(0.2);
  device_->pause(voice);
  EXPECT_FALSE(device_->isPlaying(voice));
  EXPECT_TRUE(device_->isPaused(voice));
  device_->update(10.0);  // time held in pause does not count
  EXPECT_TRUE(device_->isPaused(voice));
  device_->resume(voice);
  EXPECT_TRUE(device_->isPlaying(voice));
  device_->update(10.25);
  EXPECT_TRUE(device_->isPlaying(voice));
  device_->update(10.35);
  EXPECT_FALSE(device_->isPlaying(voice));
  EXPECT_FALSE(device_->isPaused(voice));
  device_->resume(voice);  // nothing to resume
  EXPECT_FALSE(device_->isPlaying(voice));
}

TEST_F(AudioDeviceTest, VoiceControlsInBothModes) {
  for (bool silent : {true, false}) {
    SCOPED_TRACE(silent);
    device_ = AudioDevice::create(silent, nullptr);
    auto clip = load("half.wav");
    auto voice = device_->createVoice();
    EXPECT_NE(voice, 0);
    EXPECT_FALSE(device_->isPlaying(voice));
    EXPECT_FLOAT_EQ(device_->pitch(voice), 1.0f);
    EXPECT_FLOAT_EQ(device_->volume(voice), 1.0f);

    device_->play(voice, clip, 1.5f, 2.0f, true);
    EXPECT_TRUE(device_->isPlaying(voice));
    EXPECT_FLOAT_EQ(device_->pitch(voice), 1.5f);
    EXPECT_FLOAT_EQ(device_->volume(voice), 1.0f);  // main volume stays in 0..1
    device_->pause(voice);
    EXPECT_FALSE(device_->isPlaying(voice));
    device_->resume(voice);
    EXPECT_TRUE(device_->isPlaying(voice));
    device_->muteAll(true);
    EXPECT_TRUE(device_->muted());
    EXPECT_TRUE(device_->isPlaying(voice));  // muting changes no state
    device_->muteAll(false);

    device_->setVolume(voice, 0.25f);
    device_->setPitch(voice, 0.75f);
    EXPECT_FLOAT_EQ(device_->volume(voice), 0.25f);
    EXPECT_FLOAT_EQ(device_->pitch(voice), 0.75f);
    EXPECT_TRUE(device_->isPlaying(voice));

    device_->play(voice, nullptr, 1.0f, 1.0f, false);  // no clip: just stops
    EXPECT_FALSE(device_->isPlaying(voice));
    device_->play(voice, clip, 1.0f, 1.0f, false);
    device_->stop(voice);
    EXPECT_FALSE(device_->isPlaying(voice));

    // Stale and unknown ids are ignored.
    device_->destroyVoice(voice);
    device_->play(voice, clip, 1.0f, 1.0f, true);
    device_->playOneShot(voice, clip, 1.0f, 1.0f);
    device_->pause(voice);
    device_->setVolume(voice, 0.5f);
    EXPECT_FALSE(device_->isPlaying(voice));
    EXPECT_FALSE(device_->isPlaying(0));
    EXPECT_EQ(device_->oneShotCount(voice), 0);
    EXPECT_NE(device_->createVoice(), voice);  // ids are not reused
    device_.reset();
  }
}

TEST_F(AudioDeviceTest, SilentOneShotsOverlapAndEnd) {
  device_ = AudioDevice::create(true, nullptr);
  auto main = load("half.wav");
  auto loud = load("loud.wav");
  auto voice = device_->createVoice();
  device_->play(voice, main, 1.0f, 1.0f, true);
  device_->playOneShot(voice, loud, 1.0f, 1.5f);
  device_->playOneShot(voice, loud, 2.0f, 0.5f);
  EXPECT_EQ(device_->oneShotCount(voice), 2);
  EXPECT_TRUE(device_->isPlaying(voice));  // one-shots leave the main sound alone

  // What an audible device plays for it: 30000 x 1.5 saturates at full scale.
  auto copy = loud->variant(1.0f, 1.5f);
  EXPECT_EQ(*std::max_element(copy->begin(), copy->end()), 32767);

  device_->update(0.07);  // past the pitch-2 shot (0.05 s), not the other (0.1 s)
  EXPECT_EQ(device_->oneShotCount(voice), 1);
  device_->update(0.12);
  EXPECT_EQ(device_->oneShotCount(voice), 0);
  EXPECT_TRUE(device_->isPlaying(voice));

  device_->playOneShot(voice, loud, 1.0f, 1.0f);
  device_->stop(voice);  // stops the one-shots too
  EXPECT_EQ(device_->oneShotCount(voice), 0);
  EXPECT_FALSE(device_->isPlaying(voice));

  auto idle = device_->createVoice();  // a one-shot does not need a main sound
  device_->playOneShot(idle, loud, 1.0f, 1.5f);
  EXPECT_FALSE(device_->isPlaying(idle));
  EXPECT_EQ(device_->oneShotCount(idle), 1);
}

TEST_F(AudioDeviceTest, DummyDriverPlaysAndFreesChannels) {
  std::string log;
  device_ = AudioDevice::create(false, &log);
  ASSERT_FALSE(device_->silent()) << log;
  EXPECT_NE(log.find("dummy"), std::string::npos) << log;
  // The dummy driver plays in real time, so the setup below (a channel and a resampled copy
  // per one-shot) must not outlast the sounds, even under the sanitizers on a loaded machine:
  // one-second one-shots, and the voice's own sound started just before it is looked at.
  writeWav(dir_ / "loud_second.wav", 44100, 1, 1.0, 30000);
  auto shortClip = load("half.wav");
  auto loud = load("loud_second.wav");
  const int initialChannels = device_->mixerChannels();

  auto voice = device_->createVoice();
  const int shots = initialChannels + 8;  // more than the channels allocated so far
  for (int i = 0; i < shots; ++i) device_->playOneShot(voice, loud, 1.0f + 0.01f * i, 1.5f);
  EXPECT_EQ(device_->oneShotCount(voice), shots);
  EXPECT_GT(device_->mixerChannels(), shots);
  EXPECT_EQ(loud->cachedVariants(), static_cast<std::size_t>(shots));  // one per pitch at gain 1.5
  device_->play(voice, shortClip, 1.0f, 1.0f, false);
  EXPECT_TRUE(device_->isPlaying(voice));

  // The dummy driver consumes samples in real time; wait for the sounds to end.
  const auto start = std::chrono::steady_clock::now();
  double t = 0;
  while ((device_->isPlaying(voice) || device_->oneShotCount(voice) > 0) &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    device_->update(t += 0.01);
  }
  EXPECT_FALSE(device_->isPlaying(voice));
  EXPECT_EQ(device_->oneShotCount(voice), 0);

  // A looped sound keeps its channel playing.
  device_->play(voice, shortClip, 1.0f, 1.0f, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  device_->update(t += 0.6);
  EXPECT_TRUE(device_->isPlaying(voice));

  // Closing the device with sounds playing is clean, and clips outlive it.
  device_->playOneShot(voice, loud, 0.5f, 3.0f);
  device_.reset();
  EXPECT_NEAR(loud->length(), 1.0, 1e-3);
}

TEST_F(AudioDeviceTest, SecondDeviceRunsSilentlyBesideTheFirst) {
  device_ = AudioDevice::create(false, nullptr);
  std::string log;
  auto second = AudioDevice::create(false, &log);
  EXPECT_TRUE(second->silent());
  EXPECT_NE(log.find("another audio device"), std::string::npos) << log;

  // Without the mixer it still reads WAV, converted to the same format.
  std::string error;
  auto mine = second->loadClip(file("mono22k.wav"), &error);
  ASSERT_TRUE(mine) << error;
  auto theirs = load("mono22k.wav");
  EXPECT_EQ(mine->channels(), theirs->channels());
  EXPECT_EQ(mine->rate(), theirs->rate());
  EXPECT_NEAR(mine->length(), theirs->length(), 0.01);
  EXPECT_FALSE(second->loadClip(HUESTICK_TEST_FIXTURES "/sound/tone.ogg", &error));
  EXPECT_NE(error.find("tone.ogg"), std::string::npos);

  auto voice = second->createVoice();
  second->play(voice, mine, 2.0f, 1.0f, false);
  second->update(0.2);
  EXPECT_TRUE(second->isPlaying(voice));
  second->update(0.3);
  EXPECT_FALSE(second->isPlaying(voice));

  // Once both are gone the mixer is free again.
  second.reset();
  device_.reset();
  device_ = AudioDevice::create(false, nullptr);
  EXPECT_FALSE(device_->silent());
}

TEST_F(AudioDeviceTest, MusicStreamStates) {
  for (bool silent : {true, false}) {
    SCOPED_TRACE(silent);
    device_ = AudioDevice::create(silent, nullptr);
    std::string error;
    ASSERT_TRUE(device_->playMusic(file("half.wav"), true, 0.5f, &error)) << error;
    EXPECT_TRUE(device_->musicPlaying());
    EXPECT_FALSE(device_->musicPaused());
    device_->pauseMusic();
    EXPECT_FALSE(device_->musicPlaying());
    EXPECT_TRUE(device_->musicPaused());
    device_->resumeMusic();
    EXPECT_TRUE(device_->musicPlaying());

    // A failed switch keeps the current track.
    EXPECT_FALSE(device_->playMusic(file("garbage.wav"), true, 0.5f, &error));
    EXPECT_TRUE(device_->musicPlaying());

    device_->stopMusic();
    EXPECT_FALSE(device_->musicPlaying());
    EXPECT_FALSE(device_->musicPaused());
    device_->resumeMusic();
    EXPECT_FALSE(device_->musicPlaying());
    device_.reset();
  }

  // Silent bookkeeping ends a track that does not loop after its length.
  device_ = AudioDevice::create(true, nullptr);
  ASSERT_TRUE(device_->playMusic(file("half.wav"), false, 1.0f, nullptr));
  device_->update(0.4);
  EXPECT_TRUE(device_->musicPlaying());
  device_->update(0.6);
  EXPECT_FALSE(device_->musicPlaying());
  ASSERT_TRUE(device_->playMusic(file("half.wav"), true, 1.0f, nullptr));
  device_->update(5.0);
  EXPECT_TRUE(device_->musicPlaying());
}

}  // namespace
}  // namespace hs
