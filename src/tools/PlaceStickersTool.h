#pragma once
#include <iosfwd>
#include <string>

namespace hs {

/// `huestick --tool place-stickers <scene file> [--dry-run]`, for level authors: loads a scene
/// file headless (no behaviour runs), lays its stickers (the active objects tagged "sticker")
/// out in their drawer slots as stickerPlacement does, and writes the new local positions and
/// StickerScript "defaultPositionInDrawer" values back into that file. Only the entries of
/// stickers that changed are rewritten, in place; every other byte stays. The write is atomic
/// and is checked first: the new file must load to the laid-out scene.
///
/// The file is a path under the assets folder ("scenes/levels/level04.json") or a real path
/// inside an assets folder (one holding build.json). The assets folder for the first form is
/// --assets, else $HUESTICK_ASSETS, else the source tree's (the build's copy is overwritten on
/// every build, so it is never the one edited). Sound files the build makes are not needed.
class PlaceStickersTool {
 public:
  struct Request {
    std::string sceneFile;  ///< as the author named it
    std::string assetsDir;  ///< --assets, or empty
    bool dryRun = false;    ///< print what would change and write nothing
  };

  /// Runs the tool: one line per changed sticker and a closing line to `out`, or a single
  /// "huestick: ..." line naming the file (and entry) to `err`. Returns the exit status:
  /// 0 done (also when nothing had to change), 1 failed, with the file untouched.
  static int run(const Request& request, std::ostream& out, std::ostream& err);
};

}  // namespace hs
