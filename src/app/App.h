#pragma once
#include <string>
#include <vector>

namespace hs {

/// The whole game behind main(): parses the command line, sets the engine up, runs frames,
/// writes what was asked for at exit. Returns the process exit status (0 fine, 1 a failure
/// while running, 2 a bad command line).
int runApp(const std::vector<std::string>& args, const std::string& exePath);

/// The assets folder: --assets, else $HUESTICK_ASSETS, else "assets" beside the executable,
/// else the source tree's assets.
std::string findAssetsDir(const std::string& option, const std::string& exePath);

}  // namespace hs
