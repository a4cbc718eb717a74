#pragma once
#include <string>
#include <vector>

namespace hs {

/// The whole game behind main(): a GameRun driven frame by frame. Returns the process exit
/// status (0 fine, 1 a failure while running, 2 a bad command line). In the browser the page
/// owns the frames: this returns 0 once the first scene is loaded and the run goes on, one
/// frame per display frame, for as long as the page is open.
int runApp(const std::vector<std::string>& args, const std::string& exePath);

}  // namespace hs
