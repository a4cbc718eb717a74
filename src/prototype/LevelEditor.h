#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Behaviour.h"
#include "prototype/LevelInfo.h"

namespace hs {

/// Authoring aid for prototype levels: when it starts, writes `levelInfo` to the level's
/// "info.json" and/or reads it back from there; later frames do nothing.
/// The file is <assets folder>/Resources/Levels/level_<levelNumber>/info.json, beside the
/// level's pictures (format: LevelInfoFile.h). A failed read or write logs one error line that
/// names the file and the reason; it never throws out of start().
class LevelEditor : public Behaviour {
  HS_COMPONENT(LevelEditor)
 public:
  /// Level whose file is written or read; any value, negative ones give "level_-1" and so on.
  int32_t levelNumber = 0;
  /// The record that is written and that receives what is read.
  LevelInfo levelInfo;
  /// private: full path of the file, set when the behaviour starts.
  std::string path;
  /// Read the file at start (after the write, when both are set).
  bool loadInfo = false;
  /// Write the file at start. Afterwards `levelInfo` is the copy read back from the written
  /// text, even if the file itself could not be written.
  bool saveInfo = false;

  void describe(Describer& d) override;
  void start() override;

 private:
  bool save();  // false: nothing more this start (already logged)
  void load();
  void report(const char* action, const std::string& why);
};

}  // namespace hs
