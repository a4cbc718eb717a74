// The reach explorer against the game itself, in one process: for each level of the build
// (built assets), the median time to explore every character from where it stands after the
// first second, against the time the engine takes to play that first second with everything
// drawn. Prints both and their ratio (explore / play). Usage: huestick_reach_bench [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "tools/LevelRun.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::printf("%-8s %12s %12s %8s\n", "level", "explore ms", "play 1 s ms", "ratio");
  for (int index = 1; index <= 60; ++index) {
    std::vector<double> explore, play;
    bool ok = true;
    for (int r = 0; r < runs && ok; ++r) {
      hs::LevelRun run;
      std::string error;
      if (!run.open({HUESTICK_BUILD_ASSETS, 1280, 720, false}, index, "", &error)) {
        ok = false;
        break;
      }
      run.runFrames(60);
      auto t0 = Clock::now();
      run.explore(hs::ReachExplorer::Settings{});
      explore.push_back(ms(t0));
      // The baseline: the same level's first second as the game plays it, everything drawn.
      hs::EngineConfig cfg;
      cfg.assetsDir = HUESTICK_BUILD_ASSETS;
      cfg.dataDir = run.engine().config().dataDir;
      cfg.fixedDt = 1.0 / 60.0;
      hs::Engine game(cfg);
      game.log().setSink([](hs::Log::Level, const std::string&) {});
      if (!game.init(&error) || !game.loadSceneNow(index, &error)) break;
      t0 = Clock::now();
      for (int f = 0; f < 60; ++f) game.runFrame();
      play.push_back(ms(t0));
    }
    if (!ok || explore.empty() || play.empty()) continue;
    const double e = median(explore), p = median(play);
    std::printf("%-8d %12.1f %12.1f %8.2f\n", index, e, p, e / p);
  }
  return 0;
}
