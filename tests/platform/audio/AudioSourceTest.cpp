#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/TestScene.h"
#include "platform/TestWav.h"

namespace hs::test {
namespace {

constexpr double kDt = 1.0 / 60.0;


// A headless game over two clips: "beep" lasts 0.5 s, "tick" 0.1 s.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest()
      : game_({{"sounds/beep.wav", toneWav(0.5)}, {"sounds/tick.wav", toneWav(0.1)}}) {}

  AudioDevice& audio() { return game_.engine().audio(); }

  std::shared_ptr<AudioClip> clip(const char* name) {
    std::string error;
    auto c = audio().loadClip(game_.engine().assetsDir() + "/sounds/" + name, &error);
    EXPECT_TRUE(c) << error;
    return c;
  }

  // A source on a new object of the active scene (or under `parent`), holding the beep.
  AudioSource* makeSource(const char* name, GameObject* parent = nullptr) {
    GameObject* o = game_.engine().scene().createObject(name, parent);
    auto* s = o->addComponent<AudioSource>();
    s->setClip(clip("beep.wav"));
    return s;
  }

  bool logged(const std::string& part) {
    for (const std::string& line : game_.engine().log().lines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  TestGame game_;
};

TEST_F(AudioSourceTest, PlayPauseUnPauseAndStop) {
  game_.load(R"({"objects": []})");
  AudioSource* s = makeSource("Speaker");
  ASSERT_NE(s->voice(), 0);
  EXPECT_FALSE(s->isPlaying());

  s->play();
  EXPECT_TRUE(s->isPlaying());
  game_.run(10);
  s->pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  game_.run(60);  // a second held in pause, longer than the clip
  EXPECT_TRUE(s->isPaused());
  s->unPause();
  EXPECT_TRUE(s->isPlaying());

  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(s->isPaused());
  s->resume();  // nothing held: nothing to resume
  EXPECT_FALSE(s->isPlaying());

  s->play();
  s->play();  // a second play restarts rather than stacking
  EXPECT_TRUE(s->isPlaying());
  s->setClip({});
  s->play();  // no clip: just stops
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, MainSoundLastsTheClipLengthAtItsPitchOnTheEngineClock) {
  game_.load(R"({"objects": []})");
  struct Case {
    float pitch;
    bool loop;
    double seconds;  // how long it plays; < 0: still playing after 3 s
  };
  const Case cases[] = {{1.0f, false, 0.5}, {2.0f, false, 0.25}, {0.5f, false, 1.0},
                        {2.0f, true, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop);
    AudioSource* s = makeSource("Speaker");
    s->setPitch(c.pitch);
    s->setLoop(c.loop);
    game_.run(1);
    const double start = game_.engine().clock().realTime();
    s->play();
    double stoppedAt = -1;
    for (int frame = 0; frame < 180 && stoppedAt < 0; ++frame) {
      game_.run(1);
      if (!s->isPlaying()) stoppedAt = game_.engine().clock().realTime();
    }
    if (c.seconds < 0) {
      EXPECT_LT(stoppedAt, 0) << "a looped sound ended";
    } else {
      ASSERT_GE(stoppedAt, 0) << "never ended";
      // Ends on the first frame at or past its length.
      EXPECT_GE(stoppedAt - start, c.seconds - 1e-6);
      EXPECT_LT(stoppedAt - start, c.seconds + kDt + 1e-6);
    }
    game_.engine().destroy(&s->gameObject());
  }
}

TEST_F(AudioSourceTest, SettingsReachTheVoice) {
  game_.load(R"({"objects": []})");
  AudioSource* s = makeSource("Speaker");
  s->setLoop(true);
  s->setVolume(0.4f);
  s->play();
  EXPECT_FLOAT_EQ(audio().volume(s->voice()), 0.4f);
  s->setMute(true);  // silences without stopping
  EXPECT_FLOAT_EQ(audio().volume(s->voice()), 0.0f);
  EXPECT_TRUE(s->isPlaying());
  s->setVolume(3.0f);  // clamped, and still muted
  EXPECT_FLOAT_EQ(s->volume(), 1.0f);
  EXPECT_FLOAT_EQ(audio().volume(s->voice()), 0.0f);
  s->setMute(false);
  EXPECT_FLOAT_EQ(audio().volume(s->voice()), 1.0f);

  s->setPitch(1.5f);  // the next play and later one-shots use it
  EXPECT_FLOAT_EQ(audio().pitch(s->voice()), 1.5f);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAboveUnityGain) {
  game_.load(R"({"objects": []})");
  AudioSource* s = makeSource("Speaker");
  auto tick = clip("tick.wav");
  s->play();
  s->playOneShot(tick, 1.5f);
  s->playOneShot(tick, 1.5f);
  s->playOneShot(nullptr, 1.0f);  // ignored
  EXPECT_EQ(audio().oneShotCount(s->voice()), 2);
  EXPECT_TRUE(s->isPlaying());  // the main sound plays on beside them
  game_.run(8);                 // past the 0.1 s tick
  EXPECT_EQ(audio().oneShotCount(s->voice()), 0);
  EXPECT_TRUE(s->isPlaying());

  // At pitch 2 the tick lasts half as long; a one-shot alone is no main sound.
  s->stop();
  s->setPitch(2.0f);
  s->playOneShot(tick);
  EXPECT_FALSE(s->isPlaying());
  game_.run(4);  // 0.05 s
  EXPECT_EQ(audio().oneShotCount(s->voice()), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheFirstTimeTheSourceIsActive) {
  game_.load(R"({"objects": [
    {"name": "Awake", "components": [
      {"type": "AudioSource", "clip": "sounds/beep.wav", "playOnAwake": true, "loop": true}]},
    {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "sounds/beep.wav"}]},
    {"name": "Later", "active": false, "components": [
      {"type": "AudioSource", "clip": "sounds/beep.wav", "playOnAwake": true, "loop": true}]},
    {"name": "Off", "components": [{"type": "AudioSource", "enabled": false,
      "clip": "sounds/beep.wav", "playOnAwake": true, "loop": true}]}
  ]})");
  auto* awake = game_.get<AudioSource>("Awake");
  auto* later = game_.get<AudioSource>("Later");
  auto* off = game_.get<AudioSource>("Off");
  ASSERT_TRUE(awake && later && off);
  EXPECT_TRUE(awake->isPlaying());
  EXPECT_FALSE(game_.get<AudioSource>("Quiet")->isPlaying());
  EXPECT_FALSE(later->isPlaying());
  EXPECT_FALSE(off->isPlaying());

  game_.run(2);
  game_.obj("Later")->setActive(true);
  off->setEnabled(true);
  EXPECT_TRUE(later->isPlaying());
  EXPECT_TRUE(off->isPlaying());

  // Only the first time: coming back does not start it again.
  game_.obj("Later")->setActive(false);
  game_.obj("Later")->setActive(true);
  EXPECT_FALSE(later->isPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingStopsIt) {
  enum class How { DisableSource, DeactivateObject, DeactivateParent };
  for (How how : {How::DisableSource, How::DeactivateObject, How::DeactivateParent}) {
    SCOPED_TRACE(static_cast<int>(how));
    game_.load(R"({"objects": [{"name": "Top"}]})");
    AudioSource* s = makeSource("Speaker", game_.obj("Top"));
    s->setLoop(true);
    s->play();
    s->playOneShot(clip("tick.wav"));
    game_.run(2);
    ASSERT_TRUE(s->isPlaying());

    auto setOn = [&](bool on) {
      switch (how) {
        case How::DisableSource: s->setEnabled(on); break;
        case How::DeactivateObject: s->gameObject().setActive(on); break;
        case How::DeactivateParent: game_.obj("Top")->setActive(on); break;
      }
    };
    setOn(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio().oneShotCount(s->voice()), 0);

    game_.engine().log().clear();
    s->play();  // refused while off, and said so
    s->playOneShot(clip("tick.wav"));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio().oneShotCount(s->voice()), 0);
    EXPECT_TRUE(logged("cannot play while disabled or inactive"));

    setOn(true);  // back on: silent until asked
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_TRUE(s->isPlaying());
  }
}

TEST_F(AudioSourceTest, KeptSourcePlaysOnAcrossASceneLoad) {
  game_.load(R"({"objects": []})");
  AudioSource* kept = makeSource("Music");
  AudioSource* left = makeSource("Effect");
  kept->setLoop(true);
  left->setLoop(true);
  kept->play();
  left->play();
  const auto leftVoice = left->voice();
  game_.engine().keepAcrossLoads(&kept->gameObject());
  game_.run(2);

  game_.load(R"({"objects": [{"name": "Other"}]})");
  game_.run(2);
  EXPECT_TRUE(kept->isPlaying());
  EXPECT_EQ(game_.engine().find("Music"), &kept->gameObject());
  EXPECT_FALSE(audio().isPlaying(leftVoice));  // the unloaded scene's source went with it
  game_.run(60);
  EXPECT_TRUE(kept->isPlaying());
}

TEST_F(AudioSourceTest, StreamBelongsToTheLastSourceToPlayIt) {
  game_.load(R"({"objects": []})");
  AudioSource* a = makeSource("A");
  AudioSource* b = makeSource("B");
  for (AudioSource* s : {a, b}) {
    s->setStream(true);
    s->setStreamFile("sounds/beep.wav");
    s->setLoop(true);
  }
  a->setVolume(0.5f);
  a->play();
  EXPECT_TRUE(a->isPlaying());
  EXPECT_TRUE(a->ownsStream());
  EXPECT_FALSE(audio().isPlaying(a->voice()));  // the clip is not used
  EXPECT_TRUE(audio().musicPlaying());

  b->play();  // takes the one stream over
  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(b->isPlaying());
  a->stop();  // no longer a's to stop
  a->pause();
  EXPECT_TRUE(b->isPlaying());
  b->pause();
  EXPECT_TRUE(b->isPaused());
  EXPECT_TRUE(audio().musicPaused());
  b->unPause();
  EXPECT_TRUE(b->isPlaying());

  // It survives a load with its kept source, and ends with its source.
  game_.engine().keepAcrossLoads(&b->gameObject());
  game_.load(R"({"objects": []})");
  game_.run(60);
  EXPECT_TRUE(b->isPlaying());
  game_.engine().destroy(&b->gameObject());
  game_.run(1);
  EXPECT_FALSE(audio().musicPlaying());
}

TEST_F(AudioSourceTest, MissingFilesAreNamed) {
  std::string error = game_.tryLoad(R"({"objects": [
    {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "sounds/missing.wav"}]}
  ]})");
  EXPECT_NE(error.find("sounds/missing.wav"), std::string::npos) << error;
  EXPECT_EQ(game_.obj("Speaker"), nullptr);  // nothing of the failed load is left

  // A stream file that cannot be opened is logged, and nothing plays.
  game_.load(R"({"objects": [{"name": "Radio", "components": [
    {"type": "AudioSource", "stream": true, "streamFile": "music/missing.ogg"}]}]})");
  auto* radio = game_.get<AudioSource>("Radio");
  radio->play();
  EXPECT_FALSE(radio->isPlaying());
  EXPECT_TRUE(logged("music/missing.ogg"));
}

}  // namespace
}  // namespace hs::test
