/*
 * Walks the build list from index 1 and turns what is wrong with each existing level into printed
 * lines, a total and the exit status. Each level gets a bare run without input: the scene is
 * checked as loaded, then after 60 frames, then explored. A level with stickers and a replay gets
 * a second run, explored after the replay's drops, and that result decides whether the stars can
 * be reached.
 */
#include "tools/CheckLevelsTool.h"

#include <fstream>
#include <ostream>
#include <vector>

#include "characters/scPlayer.h"
#include "level/scGameController.h"
#include "platform/Engine.h"
#include "platform/scene/BuildList.h"
#include "tools/LevelCheck.h"
#include "tools/LevelRun.h"

namespace hs {

namespace {

constexpr int kLastLevel = 60;

// The explorer only has to say whether each star can be reached.
ReachExplorer::Settings starOnly() {
  ReachExplorer::Settings s;
  s.stopAtStar = true;
  return s;
}

// Everything wrong with one level, without the file in front.
std::vector<std::string> checkLevel(const CheckLevelsTool::Request& request, int index,
                                    const std::vector<Color>& palette) {
  std::vector<std::string> faults;
  auto add = [&](std::vector<std::string> more) { faults.insert(faults.end(), more.begin(), more.end()); };
  const LevelRun::Config config{request.assetsDir, request.width, request.height, false};
  std::string error;
  LevelRun bare;
  // Without a loaded scene no other check has anything to look at, so this fault stands alone.
  if (!bare.open(config, index, "", &error)) return {"cannot be loaded: " + error};
  // Must come before runFrames, because these checks judge the scene before its first frame.
  add(LevelCheck::ofScene(bare, palette));
  bare.runFrames(60);
  add(LevelCheck::standing(bare));
  const std::vector<LevelRun::Reach> without = bare.explore(starOnly());
  // A level without characters starts as false; the loop alone would leave it true and blame the
  // stickers.
  bool allReached = !without.empty();
  for (const LevelRun::Reach& r : without) allReached = allReached && r.result.starReached;
  const int stickers = bare.stickers();
  if (stickers > 0 && allReached && !bare.level().breather)
    faults.push_back("every star can be reached without a sticker (mark the level "
                     "scGameController.breather if it is meant to be)");

  const std::string replay = findLevelReplay(request.replaysDir, index);
  if (replay.empty())
    faults.push_back("no replay proves it (none for build index " + std::to_string(index) + " in " +
                     request.replaysDir + ")");
  // Without stickers or without a replay, the bare run's result is the one judged below.
  std::vector<LevelRun::Reach> with = without;
  if (stickers > 0 && !replay.empty()) {
    LevelRun placed;
    LevelRun::Played played;
    if (!placed.open(config, index, replay, &error) || !placed.playToLastDrop(replay, &played, &error)) {
      faults.push_back("its replay " + replay + " cannot be played: " + error);
      return faults;
    }
    with = placed.explore(starOnly());
  }
  // An exploring error hides the star result, so a character adds at most one line here.
  for (const LevelRun::Reach& r : with)
    if (!r.error.empty())
      faults.push_back(r.name + " cannot be explored: " + r.error);
    else if (!r.result.starReached)
      faults.push_back(r.name + " cannot reach its star" +
                       (stickers > 0 && !replay.empty() ? " even with the replay's stickers (" + replay + ")" : ""));
  return faults;
}

}  // namespace

int CheckLevelsTool::run(const Request& request, std::ostream& out, std::ostream& err) {
  BuildList build;
  std::string error;
  if (!build.load(request.assetsDir + "/build.json", &error)) {
    err << "huestick: " << error << "\n";
    return 1;
  }
  // A non-empty error is the only sign of failure here, as the palette is returned either way.
  const std::vector<Color> palette = LevelCheck::characterPalette(request.assetsDir, &error);
  if (!error.empty()) {
    err << "huestick: " << error << "\n";
    return 1;
  }
  int levels = 0, faults = 0;
  // Levels not made yet may be missing at the end of the list, never before a made one: the
  // game ends after the level before a gap, and the levels after it can never be reached.
  std::vector<int> missing;
  for (int index = 1; index <= kLastLevel && index < build.count(); ++index) {
    const std::string file = request.assetsDir + "/" + build.path(index);
    std::ifstream probe(file);
    if (!probe) {
      missing.push_back(index);
      continue;
    }
    // With level 3 missing and level 4 present, this prints one fault naming level 2 as the end.
    // Gaps after the last existing level never get here and cost nothing.
    for (int gap : missing) {
      out << request.assetsDir << "/" << build.path(gap) << ": missing, but level " << index
          << " comes after it (the game would end after level " << gap - 1 << ")\n";
      ++faults;
    }
    // Keeps the same gap from being reported again at the next existing level.
    missing.clear();
    ++levels;
    for (const std::string& fault : checkLevel(request, index, palette)) {
      out << file << ": " << fault << "\n";
      ++faults;
    }
  }
  out << "check-levels: " << levels << (levels == 1 ? " level" : " levels") << ", " << faults
      << (faults == 1 ? " fault" : " faults") << "\n";
  return faults == 0 ? 0 : 1;
}

}  // namespace hs
