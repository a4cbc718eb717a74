#pragma once
#include <iosfwd>
#include <string>

namespace hs {

/// `huestick --tool reach --scene N [--stickers none|placed] [--out FILE.png] [--json FILE]
/// [--replay FILE]`: where each character of level N can get to (see ReachExplorer). With
/// `none` it explores from where the characters stand after the level's first second, with
/// no sticker placed; with `placed` it first plays the level's replay (--replay, else the one
/// findLevelReplay finds in the source tree's tests/replays) up to its last drop and explores
/// from there. Prints one line a character; the JSON lists, per character, the places
/// reached, whether the star was touched, one shortest move list to it and the replay lines
/// that play that list through the on-screen buttons; the PNG is the level with all of it
/// drawn over (ReachOverlay).
class ReachTool {
 public:
  struct Request {
    int scene = 0;
    bool placed = false;
    std::string pngFile, jsonFile;
    std::string replayFile;  ///< empty: the level's own replay
    std::string replaysDir;  ///< where the level's own replay is looked for
    std::string assetsDir;
    int width = 1280, height = 720;
  };
  /// Returns the exit status: 0 done, 1 failed (one "huestick: ..." line on `err`).
  static int run(const Request& request, std::ostream& out, std::ostream& err);
};

}  // namespace hs
