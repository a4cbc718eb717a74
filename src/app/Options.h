#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hs {

/// The game's command line.
struct Options {
  bool headless = false;
  int scene = 0;
  int64_t frames = -1;        ///< -1: run until the window closes
  double fixedDt = -1;        ///< -1: headless default 1/60, real time in a window
  int width = 1280;
  int height = 720;
  std::string dataDir;
  bool seeded = false;
  uint64_t seed = 0;
  std::string dumpState;
  std::string assetsDir;      ///< empty: the assets folder the build made
  std::string replay;         ///< feed input from this replay file
  std::string record;         ///< write live input to this file
  std::string screenshot;     ///< at exit, the last presented frame as PNG
  bool fps = false;           ///< show the frame-rate counter on every scene
  bool noUi = false;          ///< --no-ui: draw the cameras only, no buttons or labels
  bool help = false;
  std::string tool;           ///< --tool NAME: run an authoring tool instead of the game
  std::vector<std::string> toolArgs;  ///< the tool's file arguments
  bool dryRun = false;        ///< --dry-run: a tool reports what it would change, writes nothing
  bool sceneGiven = false;    ///< --scene was on the command line
  int level = 0;              ///< --level N: prototype level to build (0: the scene's own choice)
  std::string stickers;       ///< --stickers none|placed (--tool reach)
  std::string out;            ///< --out FILE: a tool's picture
  std::string json;           ///< --json FILE: a tool's findings as JSON
  std::string replays;        ///< --replays DIR: where level replays are looked for
};

/// Parses arguments (without the program name). False with a one-line `error` for a missing
/// or bad option.
bool parseOptions(const std::vector<std::string>& args, Options* out, std::string* error);

/// The --help text.
std::string optionsHelp();

}  // namespace hs
