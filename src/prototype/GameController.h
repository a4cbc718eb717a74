#pragma once
#include <cstdint>

#include "platform/scene/Behaviour.h"
#include "platform/render/Image.h"
#include "prototype/LevelLoader.h"

namespace hs {

class DrawerController;
class MapUpdate;

/// The level-wide state of a prototype level, on "ScriptHolder": owns the run-time level
/// builder, holds the map image the characters collide with, and counts caught stars until
/// the level is finished.
class GameController : public Behaviour {
  HS_COMPONENT(GameController)
 public:
  /// The level builder; a fresh one is made when the behaviour is created. The character
  /// control calls its LoadLevel when it starts.
  LevelLoader levelLoader;
  /// The level's drawer controller (scene data); the builder primes it.
  Ref<DrawerController> drawerController;
  /// The capture behaviour on "Camera_map", found at start.
  Ref<MapUpdate> mapUpdate;
  /// The image the characters read: a screen-sized placeholder from start until the first
  /// capture replaces it.
  AssetRef<Image> mapTexture;
  int32_t starsCaught = 0;    ///< stars caught so far; characters add 1 per catch
  int32_t numberOfStars = 0;  ///< stars in the level; the builder sets it to the characters' count
  bool levelFinished = false; ///< set once starsCaught equals numberOfStars

  void describe(Describer& d) override;
  void awake() override;
  void start() override;
  void update() override;

  /// Logs "Level Finished!!!" and sets `levelFinished`. Any time.
  void FinishLevel();
};

}  // namespace hs
