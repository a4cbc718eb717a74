#pragma once
// The game's stored settings in one place: each key's name, what its values mean, and the value
// a reader takes while the key is not stored yet. Every reader and writer goes through here, so
// a key cannot drift apart between them; the names are what players' stored files hold.
#include <cstdint>
#include <string>

namespace hs::stored {

/// "lvl" + level index: whether that level is completed. Level index i is the scene of build
/// index i + 1 (lvl0 is build index 1).
inline std::string levelKey(int32_t levelIndex) { return "lvl" + std::to_string(levelIndex); }
inline constexpr int32_t kLevelNotCompleted = 0;  ///< also the value of a level not stored yet
inline constexpr int32_t kLevelCompleted = 1;

/// The highest build index reached by finishing levels in order; it only grows.
inline constexpr const char* kCurrentLevel = "currentLevel";
inline constexpr int32_t kCurrentLevelDefault = 0;

/// The build index of the level started last. Its two readers fall back differently, as the
/// rules say: the main menu's resume to build index 0 (the menu itself), the level launcher's
/// to build index 1 (the first level).
inline constexpr const char* kLastPlayedLevel = "lastPlayedLevel";
inline constexpr int32_t kLastPlayedMenuDefault = 0;      ///< allMenu::loadLastPlayed
inline constexpr int32_t kLastPlayedLauncherDefault = 1;  ///< levelLoader::loadLastPlayed

/// 1 once the level keys exist (the menu's first start makes them).
inline constexpr const char* kFirstLaunch = "firstLaunch";
inline constexpr int32_t kFirstLaunchDefault = 0;
inline constexpr int32_t kFirstLaunchDone = 1;

/// Sound effects: 1 on, 0 off; read through SoundSwitch, which takes any other value as on.
inline constexpr const char* kSound = "Sound";
inline constexpr int32_t kSoundDefault = 1;

/// Music: 1 on, 0 off.
inline constexpr const char* kMusic = "Music";
inline constexpr int32_t kMusicDefault = 1;

/// The colour-blind aid's symbols on characters, stars, stickers and terrain: 1 on, 0 off.
inline constexpr const char* kColourMarks = "ColourMarks";
inline constexpr int32_t kColourMarksDefault = 1;

/// The gesture hints, each 1 once its gesture has been made (it shows no more), 0 before.
/// The level template names them in its hints' `settingKey`.
inline constexpr const char* kHintTurn = "hintTurn";
inline constexpr const char* kHintSwitch = "hintSwitch";
/// The line that says what to do with a refused sticker: 1 once a refused sticker has been
/// taken up after it showed.
inline constexpr const char* kHintRefused = "hintRefused";
inline constexpr int32_t kHintNotDone = 0;
inline constexpr int32_t kHintDone = 1;

}  // namespace hs::stored
