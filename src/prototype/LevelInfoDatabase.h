#pragma once
#include <vector>

#include "platform/scene/Behaviour.h"
#include "prototype/LevelInfo.h"

namespace hs {

/// The records of every prototype level, filled in the scene data of the scene object
/// "LevelInfo". The level builder reads entry n - 1 for level n; nothing here checks the range.
class LevelInfoDatabase : public Behaviour {
  HS_COMPONENT(LevelInfoDatabase)
 public:
  /// Entry k (from 0) describes level k + 1.
  std::vector<LevelInfo> levels;

  void describe(Describer& d) override;
};

}  // namespace hs
