#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "tools/ReachExplorer.h"
#include "tools/ReachMove.h"

namespace hs {

class Engine;
class GameObject;
class scGameController;
class scInputScript;
class scPlayer;
class scPlayerController;

/// One level scene run headless for the level tools: its first frames, or its replay up to the
/// last sticker drop, then its characters explored where they stand. Frames run logic-only
/// (the map capture still renders); when a picture is wanted the screen is drawn, but without
/// the world and the film grain until the picture frame (nothing of the game's rules reads
/// them), so a frame still costs little more than its logic.
/// Stored settings go to a scratch folder that is removed afterwards: a tool never touches the
/// player's progress.
class LevelRun {
 public:
  struct Config {
    std::string assetsDir;
    int width = 1280, height = 720;
    bool picture = false;  ///< keep frames, so picture() can save one
  };
  /// Why playToLastDrop stopped.
  enum class Stop { AllPlaced, ReplayOver, LevelFinished, SceneLeft };
  struct Played {
    Stop stop = Stop::ReplayOver;
    int drops = 0;              ///< drops in place when the exploring starts
    long long lastDrop = -1;    ///< frame on which the last of them became terrain
    long long frame = 0;        ///< the last frame run
  };
  /// What the explorer found for one character.
  struct Reach {
    std::string name;
    Color colour;
    bool caughtBefore = false;  ///< it had caught its star before the exploring started
    std::string error;          ///< why it could not be explored (a fault in its frame step)
    ReachExplorer::Result result;
  };

  LevelRun();
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  /// A fresh engine with level `buildIndex` loaded (and `replayFile` fed as input when not
  /// empty). False with one line in `error` when it cannot be (no such scene, a load error,
  /// not a level: no scGameController and scPlayerController on "ScriptHolder").
  bool open(const Config& config, int buildIndex, const std::string& replayFile, std::string* error);
  void runFrames(int n);
  /// Plays the replay until every sticker of the drawer is placed, the replay has no input
  /// left, the level is finished or left; then, if the last drop came earlier, plays it again
  /// from the start up to that drop, so the characters stand as they did then.
  bool playToLastDrop(const std::string& replayFile, Played* played, std::string* error);

  Engine& engine() const { return *engine_; }
  scGameController& level() const;
  scPlayerController& control() const;
  /// The level's sticker input on "ScriptHolder" (its drops in stickersHistory); null once the
  /// scene has gone.
  scInputScript* input() const;
  std::vector<scPlayer*> characters() const;
  /// The star of `character` (its circle collider); radius 0 when it has none.
  ReachExplorer::Star starOf(const scPlayer& character) const;
  ReachButtons buttons() const;
  /// Stickers the drawer held when the level was loaded.
  int stickers() const { return stickers_; }
  /// Explores every character from where it stands now.
  std::vector<Reach> explore(const ReachExplorer::Settings& settings);
  /// Draws one more frame with everything shown but the level's opening cover, number and name, the
  /// reach of each character drawn over the world (see ReachOverlay), and saves it as PNG.
  bool picture(const std::vector<Reach>& reach, const std::string& pngFile, std::string* error);

 private:
  bool start(int buildIndex, const std::string& replayFile, std::string* error);
  void drawLightly(bool light);
  int stickersInDrawer() const;

  Config config_;
  int buildIndex_ = 0;
  std::string dataDir_;
  std::unique_ptr<Engine> engine_;
  int stickers_ = 0;  // stickers the drawer holds when the level starts
};

/// The replay proving level `buildIndex` in `dir`: "levelNN.txt" (NN two digits), else the
/// first (by name) "levelNN_*.txt", else the first "levelsNN_*.txt" (one that starts there and
/// plays on into the next levels); empty when there is none.
std::string findLevelReplay(const std::string& dir, int buildIndex);

}  // namespace hs
