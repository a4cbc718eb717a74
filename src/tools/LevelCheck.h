#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hs {

class LevelRun;

/// The checks a level scene must pass before anyone plays it, each fault one line (without
/// the file, which the caller puts in front).
class LevelCheck {
 public:
  /// Where things that matter must lie: the designed 16:9 area, which every screen shape the
  /// game supports shows whole.
  static constexpr float kSafeX = 8.9f, kSafeY = 5.0f;

  /// The colours characters may have: the entries of `palette.json` in the assets folder
  /// ({"colours": {"red": "#FF6B6BFF", ...}}) except the scenery's ("sky..."), else red and
  /// blue, the two the game had first.
  static std::vector<Color> characterPalette(const std::string& assetsDir, std::string* error);

  /// Faults of the scene as loaded, before its first frame: the counts on the level state and
  /// the character control against the characters and stars there are, each character's star
  /// and colour, characters and stars outside the safe area, more stickers than drawer slots,
  /// a sticker in a colour no character has.
  static std::vector<std::string> ofScene(const LevelRun& run, const std::vector<Color>& palette);
  /// Characters that do not stand on their own colour (run it after the first second).
  static std::vector<std::string> standing(const LevelRun& run);
};

}  // namespace hs
