#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"

namespace hs {

class Engine;

/// One run of the game as the command line asks for it, in three steps: start() sets the
/// engine up, frame() runs one frame, finish() writes what was asked for at exit. Whoever owns
/// the frames calls frame(): the desktop loop until it says the run is over, the browser once
/// per display frame.
class GameRun {
 public:
  /// Returned by start() when the frames are to run.
  static constexpr int kRunFrames = -1;

  GameRun();
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  /// Parses the command line, opens the engine and loads the first scene. kRunFrames when the
  /// frames are to run; otherwise the run is over already (--help, a tool, a failure) and this
  /// is its exit status (0 fine, 1 a failure, 2 a bad command line).
  int start(const std::vector<std::string>& args, const std::string& exePath);

  /// Runs one frame; false, without running one, once the run is over (the engine was asked to
  /// quit, or --frames were run).
  bool frame();

  /// Ends the run: closes the recording, writes the screenshot and the state dump. The exit
  /// status: 0, or 1 when one of them could not be written.
  int finish();

 private:
  Options opt_;
  std::unique_ptr<Engine> engine_;
  std::int64_t framesRun_ = 0;
};

}  // namespace hs
