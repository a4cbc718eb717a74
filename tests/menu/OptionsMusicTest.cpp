#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "menu/drawerMenu.h"
#include "menu/links.h"
#include "menu/music.h"
#include "menu/optionsPrefs.h"
#include "menu/settingsReset.h"
#include "platform/audio/AudioDevice.h"
#include "platform/storage/Settings.h"
#include "platform/TestScene.h"
#include "platform/ui/UiImage.h"
#include "tools/soundgen/WavFile.h"

namespace hs::test {
namespace {

constexpr double kDt = 1.0 / 60.0;

// A silent mono clip at the device's rate, so its length survives decoding to the frame.
std::string clipBytes(double seconds) {
  const std::vector<int16_t> silence(static_cast<std::size_t>(seconds * 44100), 0);
  const std::vector<uint8_t> b = soundgen::encodeWavMono16(silence, 44100);
  return std::string(b.begin(), b.end());
}

std::string svg(const char* fill) {
  return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)") +
         R"(<rect width="8" height="8" fill=")" + fill + R"("/></svg>)";
}

// The music player as the menu scene carries it. Its source is authored disabled (the player
// that survives switches it on); `source` adds the clip or stream settings.
std::string musicObject(const std::string& source) {
  return R"({"name": "Music", "tag": "Music", "components": [
      {"type": "AudioSource", "enabled": false, "playOnAwake": true)" + source + R"(},
      {"type": "music"}]})";
}
const char* const kLoopedStream = R"(, "loop": true, "stream": true, "streamFile": "music/theme.wav")";
// Not looping, so a restart would show in when it ends.
const char* const kThreeSecondClip = R"(, "clip": "music/three.wav")";
const char* const kOneSecondClip = R"(, "clip": "music/one.wav")";

// The menu's switches and drawer, next to a music player with `source` settings.
std::string optionsScene(const std::string& source) {
  return R"({"objects": [)" + musicObject(source) + R"(,
    {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "Sound", "components": [{"type": "UiRect"},
        {"type": "UiImage", "sprite": "sprites/authored.svg"}, {"type": "UiButton"}]},
      {"name": "Tune", "components": [{"type": "UiRect"},
        {"type": "UiImage", "sprite": "sprites/authored.svg"}, {"type": "UiButton"}]}]},
    {"name": "panel"}, {"name": "toggle", "children": [{"name": "icon"}]}, {"name": "logo"},
    {"name": "Menu", "components": [{"type": "AudioSource"}, {"type": "drawerMenu",
      "drawer": "panel", "drawerButton": "toggle", "logo": "logo", "hidden": true,
      "transitionFinished": true, "audioSource": "Menu", "drawerIn": "music/one.wav",
      "drawerOut": "music/one.wav"}]},
    {"name": "Options", "components": [{"type": "optionsPrefs",
      "soundBtn": "Canvas/Sound", "soundOn": "sprites/on.svg", "soundOff": "sprites/off.svg",
      "musicBtn": "Canvas/Tune", "musicOn": "sprites/on.svg", "musicOff": "sprites/off.svg",
      "drawerController": "Menu"}]}
  ]})";
}

std::map<std::string, std::string> menuFiles() {
  return {{"music/theme.wav", clipBytes(1.0)},  {"music/three.wav", clipBytes(3.0)},
          {"music/one.wav", clipBytes(1.0)},    {"sprites/on.svg", svg("#00ff00")},
          {"sprites/off.svg", svg("#ff0000")},  {"sprites/authored.svg", svg("#0000ff")}};
}

struct Options {
  TestGame game{menuFiles()};
  /// `stored`: settings to store before the menu starts.
  explicit Options(const std::map<std::string, int32_t>& stored = {},
                   const std::string& source = kLoopedStream) {
    for (const auto& [key, value] : stored) game.engine().settings().setInt(key, value);
    game.load(optionsScene(source));
    game.run(1);
  }
  optionsPrefs& opt() { return *game.get<optionsPrefs>("Options"); }
  drawerMenu& drawer() { return *game.get<drawerMenu>("Menu"); }
  AudioSource& musicSource() { return *music::Instance()->_audioSource; }
  const AssetRef<Sprite>& image(const char* button) {
    return game.obj(std::string("Canvas/") + button)->getComponent<UiImage>()->sprite;
  }
  int32_t stored(const char* key) { return game.engine().settings().getInt(key, -100); }
  void run(double seconds) { game.run(static_cast<int>(seconds / kDt + 0.5)); }
};

enum class Shown { Authored, On, Off };

struct ToggleCase {
  const char* name;
  int32_t stored;  // -100: nothing stored
  Shown atStart;
  Shown afterFirst;
  int32_t storedAfterFirst;
  Shown afterSecond;
  int32_t storedAfterSecond;
};

// Sound: any value but 0 sounds, so it shows as on and one click turns it off; the picture
// and the drawer's sounds agree after every click.
const ToggleCase kSoundToggles[] = {
    {"never stored: on", -100, Shown::On, Shown::Off, 0, Shown::On, 1},
    {"stored off", 0, Shown::Off, Shown::On, 1, Shown::Off, 0},
    {"stored on", 1, Shown::On, Shown::Off, 0, Shown::On, 1},
    {"stored 2", 2, Shown::On, Shown::Off, 0, Shown::On, 1},
    {"stored -1", -1, Shown::On, Shown::Off, 0, Shown::On, 1},
};
// Music: any value but 0 plays, so it shows as on and one click turns it off; the picture
// and the player agree after every click.
const ToggleCase kMusicToggles[] = {
    {"never stored: on", -100, Shown::On, Shown::Off, 0, Shown::On, 1},
    {"stored off", 0, Shown::Off, Shown::On, 1, Shown::Off, 0},
    {"stored on", 1, Shown::On, Shown::Off, 0, Shown::On, 1},
    {"stored 7", 7, Shown::On, Shown::Off, 0, Shown::On, 1},
    {"stored -1", -1, Shown::On, Shown::Off, 0, Shown::On, 1},
};

TEST(OptionsPrefs, SwitchImagesAndStoredValues) {
  for (const char* key : {"Sound", "Music"}) {
    const bool sound = std::string(key) == "Sound";
    const char* button = sound ? "Sound" : "Tune";
    const char* other = sound ? "Music" : "Sound";
    for (const ToggleCase& c : sound ? kSoundToggles : kMusicToggles) {
      SCOPED_TRACE(std::string(key) + ", " + c.name);
      std::map<std::string, int32_t> stored;
      if (c.stored != -100) stored[key] = c.stored;
      Options o(stored);
      optionsPrefs& opt = o.opt();
      auto expectShown = [&](Shown s) {
        const AssetRef<Sprite>& on = sound ? opt.soundOn : opt.musicOn;
        const AssetRef<Sprite>& off = sound ? opt.soundOff : opt.musicOff;
        ASSERT_TRUE(on && off && !(on == off));
        const AssetRef<Sprite>& img = o.image(button);
        EXPECT_EQ(img == on, s == Shown::On);
        EXPECT_EQ(img == off, s == Shown::Off);
        EXPECT_EQ(img.get()->path(), s == Shown::Authored ? "sprites/authored.svg"
                                     : s == Shown::On     ? "sprites/on.svg"
                                                          : "sprites/off.svg");
        if (!sound) {
          EXPECT_EQ(o.musicSource().isPlaying(), s == Shown::On) << "the player disagrees";
        }
        if (sound) {
          EXPECT_EQ(o.drawer().soundOn, s == Shown::On ? 1 : 0) << "the drawer's sounds disagree";
        }
      };
      auto click = [&] { sound ? opt.clickedSound() : opt.clickedMusic(); };

      expectShown(c.atStart);
      EXPECT_EQ(o.stored(key), c.stored);  // starting shows, it stores nothing
      click();
      expectShown(c.afterFirst);
      EXPECT_EQ(o.stored(key), c.storedAfterFirst);
      if (sound) {
        EXPECT_EQ(o.drawer().soundOn, c.storedAfterFirst);
      }
      click();
      expectShown(c.afterSecond);
      EXPECT_EQ(o.stored(key), c.storedAfterSecond);
      if (sound) {
        EXPECT_EQ(o.drawer().soundOn, c.storedAfterSecond);
      }
      // Each switch keeps to its own key and its own button.
      EXPECT_EQ(o.stored(other), -100);
      EXPECT_EQ(o.image(sound ? "Tune" : "Sound").get()->path(), "sprites/on.svg");
    }
  }
}

TEST(OptionsPrefs, SoundSwitchReachesTheDrawerAtOnce) {
  Options o;
  drawerMenu& d = o.drawer();
  const AudioDevice::VoiceId voice = d.audioSource->voice();
  o.opt().clickedSound();  // off
  d.Show();
  EXPECT_EQ(o.game.engine().audio().oneShotCount(voice), 0);
  o.opt().clickedSound();  // on again
  d.Hide();
  EXPECT_EQ(o.game.engine().audio().oneShotCount(voice), 1);
}

struct MusicStartCase {
  const char* name;
  int32_t stored;  // -100: nothing stored
  bool playing;
};

// An odd stored value plays, like 1.
const MusicStartCase kMusicStarts[] = {
    {"never stored", -100, true},
    {"stored on", 1, true},
    {"stored off: paused", 0, false},
    {"stored 5: plays", 5, true},
};

TEST(OptionsPrefs, MusicFollowsTheStoredSwitchWhenTheMenuStarts) {
  for (const MusicStartCase& c : kMusicStarts) {
    SCOPED_TRACE(c.name);
    std::map<std::string, int32_t> stored;
    if (c.stored != -100) stored["Music"] = c.stored;
    Options o(stored);
    EXPECT_EQ(o.opt().musicController.get(), music::Instance());
    EXPECT_EQ(o.musicSource().isPlaying(), c.playing);
    EXPECT_EQ(o.musicSource().isPaused(), !c.playing);
  }
}

TEST(OptionsPrefs, TalksToTheSurvivingPlayerWhateverTheTagLookupFinds) {
  // The lookup skips a copy that is about to go, but may still land on some other object with
  // the tag (here one before the player, without a player of its own).
  TestGame g(menuFiles());
  g.engine().settings().setInt("Music", 0);
  g.load(R"({"objects": [{"name": "Speaker", "tag": "Music"},)" +
         optionsScene(kLoopedStream).substr(std::string(R"({"objects": [)").size()));
  g.run(1);
  ASSERT_EQ(g.engine().findWithTag("Music"), g.obj("Speaker"));
  ASSERT_NE(music::Instance(), nullptr);
  EXPECT_EQ(g.get<optionsPrefs>("Options")->musicController.get(), music::Instance());
  EXPECT_TRUE(music::Instance()->_audioSource->isPaused());
}

TEST(OptionsPrefs, MusicSwitchPausesAndResumesFromTheSamePoint) {
  // A one-second clip, not looping: where it ends shows where it was resumed from.
  Options o({}, kOneSecondClip);
  AudioSource& src = o.musicSource();
  o.run(0.5 - kDt);  // the first frame ran in Options
  EXPECT_TRUE(src.isPlaying());
  o.opt().clickedMusic();  // off
  EXPECT_FALSE(src.isPlaying());
  EXPECT_TRUE(src.isPaused());
  o.run(1.0);
  EXPECT_TRUE(src.isPaused());
  o.opt().clickedMusic();  // on: 0.5 s left
  EXPECT_TRUE(src.isPlaying());
  music::Instance()->PlayMusic();  // already playing: nothing restarts
  o.run(0.4);
  EXPECT_TRUE(src.isPlaying());
  o.run(0.15);
  EXPECT_FALSE(src.isPlaying());  // a restart would still have 0.45 s to go
}

// --- the player that lives across scene loads ---

std::map<std::string, std::string> loadFiles(const std::string& source) {
  std::map<std::string, std::string> files = menuFiles();
  files["scenes/0_menu.json"] = optionsScene(source);
  files["scenes/1_level.json"] = R"({"objects": [{"name": "ScriptHolder"}]})";
  return files;
}

struct ModeCase {
  const char* name;
  const char* source;
  bool clipEnds;  // a non-looping clip: its end time shows any restart
};

const ModeCase kModes[] = {
    {"streamed, looping", kLoopedStream, false},
    {"clip, not looping", kThreeSecondClip, true},
};

TEST(Music, OnePlayerPlaysOnThroughLoadsAndTheMenusNewCopyGoes) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.name);
    TestGame g(loadFiles(c.source));
    Engine& e = g.engine();
    std::string err;
    ASSERT_TRUE(e.loadSceneNow(0, &err)) << err;
    music* first = music::Instance();
    ASSERT_NE(first, nullptr);
    GameObject& player = first->gameObject();
    EXPECT_EQ(player.scene(), &e.keptScene());
    EXPECT_EQ(first->_audioSource.get(), player.getComponent<AudioSource>());
    g.run(30);

    e.loadScene(1);
    g.run(60);
    EXPECT_EQ(e.activeBuildIndex(), 1);
    EXPECT_EQ(e.findWithTag("Music"), &player);
    EXPECT_TRUE(first->_audioSource->isPlaying());

    // Back in the menu, which brings its own copy and asks for the music off.
    e.settings().setInt("Music", 0);
    e.loadScene(0);
    g.run(1);
    EXPECT_EQ(music::Instance(), first);
    EXPECT_EQ(e.findAllWithTag("Music"), std::vector<GameObject*>{&player});
    // The options found the menu's copy first, yet paused the survivor.
    EXPECT_EQ(g.get<optionsPrefs>("Options")->musicController.get(), first);
    EXPECT_TRUE(first->_audioSource->isPaused());
    if (!c.clipEnds) {
      EXPECT_TRUE(first->_audioSource->ownsStream());
    }

    g.get<optionsPrefs>("Options")->clickedMusic();
    EXPECT_TRUE(first->_audioSource->isPlaying());
    if (c.clipEnds) {
      // 0.5 s in the menu and 1 s in the level are behind it: 1.5 s left, not 3.
      g.run(80);
      EXPECT_TRUE(first->_audioSource->isPlaying());
      g.run(15);
      EXPECT_FALSE(first->_audioSource->isPlaying());
    } else {
      g.run(120);
      EXPECT_TRUE(first->_audioSource->isPlaying());
      EXPECT_TRUE(first->_audioSource->ownsStream());
    }
  }
}

TEST(Music, TheSurvivorIsForgottenWithItsObjectAndItsEngine) {
  {
    TestGame g(menuFiles());
    g.load(R"({"objects": [)" + musicObject(kLoopedStream) + "]}");
    music* first = music::Instance();
    ASSERT_NE(first, nullptr);
    g.engine().destroy(&first->gameObject());
    g.run(1);
    EXPECT_EQ(music::Instance(), nullptr);
    // The next player to wake survives in its turn.
    g.load(R"({"objects": [)" + musicObject(kLoopedStream) + "]}");
    ASSERT_NE(music::Instance(), nullptr);
    EXPECT_TRUE(music::Instance()->_audioSource->isPlaying());
  }
  EXPECT_EQ(music::Instance(), nullptr);  // the engine went, and its player with it
  // A new engine's first player is not taken for a second copy.
  TestGame g(menuFiles());
  g.load(R"({"objects": [)" + musicObject(kLoopedStream) + "]}");
  g.run(2);
  ASSERT_NE(g.engine().findWithTag("Music"), nullptr);
  EXPECT_EQ(music::Instance(), g.engine().findWithTag("Music")->getComponent<music>());
}

TEST(Music, WhetherItStartsByItselfIsTheSourcesSetting) {
  TestGame g(menuFiles());
  g.load(R"({"objects": [{"name": "Music", "tag": "Music", "components": [
      {"type": "AudioSource", "enabled": false, "playOnAwake": false, "clip": "music/one.wav"},
      {"type": "music"}]}]})");
  g.run(2);
  AudioSource& src = *music::Instance()->_audioSource;
  EXPECT_TRUE(src.enabled());
  EXPECT_FALSE(src.isPlaying());
  music::Instance()->PlayMusic();  // resumes only what was paused
  EXPECT_FALSE(src.isPlaying());
}

// --- settings reset ---

TEST(SettingsReset, DeleteClearsEveryStoredSettingWhenItStarts) {
  for (bool del : {true, false}) {
    SCOPED_TRACE(del ? "Delete set" : "Delete not set");
    TestGame g;
    Settings& s = g.engine().settings();
    for (const char* key : {"Sound", "Music", "firstLaunch", "currentLevel", "lvl0", "lvl59"})
      s.setInt(key, 1);
    g.load(std::string(R"({"objects": [{"name": "Reset", "components": [)") +
           R"({"type": "settingsReset", "Delete": )" + (del ? "true" : "false") + "}]}]}");
    EXPECT_EQ(s.all().size(), 6u);  // not before it starts
    g.run(1);
    EXPECT_EQ(s.all().empty(), del);
    // The file is cleared too, so a restarted game starts afresh.
    const std::string file = g.dir().read("data/settings.json");
    EXPECT_EQ(file.find("lvl59") == std::string::npos, del) << file;
  }
}

// --- web links ---

const char* const kLinks = R"({"studioPage": "https://example.org/huestick/studio",
  "designerPage": "https://example.org/huestick/designer",
  "musicChannel": "http://example.org/huestick/music"})";

struct LinkCase {
  const char* name;
  const char* file;  // null: no links.json
  // What each of the three operations leads to, in order: the address opened, or the key and
  // reason of the error logged (and nothing opened).
  const char* outcome[3];
};

const LinkCase kLinkCases[] = {
    {"all three", kLinks,
     {"open url: https://example.org/huestick/studio",
      "open url: https://example.org/huestick/designer",
      "open url: http://example.org/huestick/music"}},
    {"one key missing",
     R"({"studioPage": "https://example.org/a", "musicChannel": "https://example.org/c"})",
     {"open url: https://example.org/a",
      "links: no address for \"designerPage\" in links.json (the key is missing); nothing opened",
      "open url: https://example.org/c"}},
    {"values that are no address text",
     R"({"studioPage": 7, "designerPage": "", "musicChannel": null})",
     {"links: no address for \"studioPage\" in links.json (the value is not an address text); "
      "nothing opened",
      "links: no address for \"designerPage\" in links.json (the value is not an address text); "
      "nothing opened",
      "links: no address for \"musicChannel\" in links.json (the value is not an address text); "
      "nothing opened"}},
    {"no file", nullptr,
     {"links: no address for \"studioPage\" in links.json (the file cannot be read); nothing "
      "opened",
      "links: no address for \"designerPage\" in links.json (the file cannot be read); nothing "
      "opened",
      "links: no address for \"musicChannel\" in links.json (the file cannot be read); nothing "
      "opened"}},
    {"broken JSON", R"({"studioPage": "https://example.org/a",)",
     {"links: no address for \"studioPage\" in links.json (the file is not valid JSON); nothing "
      "opened",
      "links: no address for \"designerPage\" in links.json (the file is not valid JSON); "
      "nothing opened",
      "links: no address for \"musicChannel\" in links.json (the file is not valid JSON); "
      "nothing opened"}},
    {"not an object", R"(["https://example.org/a"])",
     {"links: no address for \"studioPage\" in links.json (the file does not hold a JSON "
      "object); nothing opened",
      "links: no address for \"designerPage\" in links.json (the file does not hold a JSON "
      "object); nothing opened",
      "links: no address for \"musicChannel\" in links.json (the file does not hold a JSON "
      "object); nothing opened"}},
};

TEST(Links, EachOperationOpensOnlyItsOwnAddressFromTheFile) {
  for (const LinkCase& c : kLinkCases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::string> files;
    if (c.file) files["links.json"] = c.file;
    TestGame g(files);
    g.load(R"({"objects": [{"name": "About", "components": [{"type": "links"}]}]})");
    g.run(1);
    links& l = *g.get<links>("About");
    const std::function<void()> ops[3] = {[&] { l.openQuorvelStudio(); }, [&] { l.openTamblinSite(); },
                                          [&] { l.openMusicSite(); }};
    for (int i = 0; i < 3; ++i) {
      g.engine().log().clear();
      ops[i]();
      EXPECT_EQ(g.engine().log().lines(), std::deque<std::string>{c.outcome[i]}) << i;
    }
  }
}

TEST(Links, FileProblemsAreReportedWhenThePageStartsAndOnlyWebAddressesOpen) {
  {
    TestGame g(std::map<std::string, std::string>{{"links.json", "{nope"}});
    g.load(R"({"objects": [{"name": "About", "components": [{"type": "links"}]}]})");
    g.run(1);
    EXPECT_TRUE(g.engine().log().contains("links: links.json: the file is not valid JSON"));
  }
  TestGame g(std::map<std::string, std::string>{{"links.json", R"({"studioPage": "file:///etc/passwd",
      "designerPage": "javascript:void", "musicChannel": "https://example.org/ok"})"}});
  g.load(R"({"objects": [{"name": "About", "components": [{"type": "links"}]}]})");
  g.run(1);
  links& l = *g.get<links>("About");
  l.openQuorvelStudio();
  l.openTamblinSite();
  for (const std::string& line : g.engine().log().lines())
    EXPECT_EQ(line.rfind("open url:", 0), std::string::npos) << line;
  EXPECT_TRUE(g.engine().log().contains(
      "open url refused: \"file:///etc/passwd\" is not an http(s) address"));
}

TEST(Links, TheShippedFileHoldsAWebAddressForEachOperation) {
  // The game's own file, as the build copies it into the assets folder.
  std::ifstream in(std::string(HUESTICK_BUILD_ASSETS) + "/links.json", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  TestGame g(std::map<std::string, std::string>{{"links.json", text.str()}});
  g.load(R"({"objects": [{"name": "About", "components": [{"type": "links"}]}]})");
  g.run(1);
  links& l = *g.get<links>("About");
  g.engine().log().clear();
  l.openQuorvelStudio();
  l.openTamblinSite();
  l.openMusicSite();
  ASSERT_EQ(g.engine().log().lines().size(), 3u);
  for (const std::string& line : g.engine().log().lines())
    EXPECT_EQ(line.rfind("open url: https://", 0), 0u) << line;
}

}  // namespace
}  // namespace hs::test
