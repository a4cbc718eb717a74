#pragma once
#include <iosfwd>
#include <string>

namespace hs {

/// `huestick --tool check-levels [--assets DIR] [--replays DIR]`: loads every level of the
/// build list (build indices 1 to 60 whose scene file exists) headless, without input, and
/// prints one line per fault, "FILE: what is wrong": the scene's own faults (LevelCheck),
/// a character not standing on its colour after the first second, no replay proving the
/// level (findLevelReplay in DIR, default the source tree's tests/replays), and, from the
/// reach explorer, a level with stickers whose every star is reachable without them (unless
/// scGameController.breather says it is meant to be) and a character that cannot reach its
/// star even after the replay's drops.
class CheckLevelsTool {
 public:
  struct Request {
    std::string assetsDir;
    std::string replaysDir;
    int width = 1280, height = 720;
  };
  /// Returns the exit status: 0 no fault, 1 faults (or a level that cannot be loaded).
  static int run(const Request& request, std::ostream& out, std::ostream& err);
};

}  // namespace hs
