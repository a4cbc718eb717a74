#include "app/App.h"

#include "app/GameRun.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace hs {

#if defined(__EMSCRIPTEN__)

namespace {

// The browser calls this once per display frame; a frame may not block, the page would hang.
void pageFrame(void* run) {
  auto* game = static_cast<GameRun*>(run);
  if (game->frame()) return;
  emscripten_cancel_main_loop();
  game->finish();
}

}  // namespace

int runApp(const std::vector<std::string>& args, const std::string& exePath) {
  // Outlives main(): the page keeps calling its frames after main has returned.
  static GameRun game;
  const int status = game.start(args, exePath);
  if (status != GameRun::kRunFrames) return status;
  // 0 frames a second: at the display's pace (requestAnimationFrame). main() returns at once
  // and the runtime stays up for the frames.
  emscripten_set_main_loop_arg(pageFrame, &game, 0, /*simulate_infinite_loop=*/false);
  return 0;
}

#else

int runApp(const std::vector<std::string>& args, const std::string& exePath) {
  GameRun game;
  const int status = game.start(args, exePath);
  if (status != GameRun::kRunFrames) return status;
  while (game.frame()) {
  }
  return game.finish();
}

#endif

}  // namespace hs
