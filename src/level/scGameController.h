#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/render/Image.h"

namespace hs {

class scMapUpdate;
class scDrawerController;

/// The level-wide state of a level scene, on "ScriptHolder": how many characters and stars the
/// level has and how many stars are caught, the current map image the characters collide with,
/// and the completion of the level, which it stores.
class scGameController : public Behaviour {
  HS_COMPONENT(scGameController)
 public:
  // External Scripts
  Ref<scMapUpdate> mapUpdate;                ///< hidden; "Camera_map"'s capture, set at start
  AssetRef<Image> mapTexture;                ///< hidden; the image characters read
  Ref<scDrawerController> drawerController;  ///< the level's sticker drawer
  // Level Info
  int32_t numberOfPlayers = 0;
  int32_t numberOfStars = 0;
  int32_t starsCaught = 0;                   ///< hidden
  // Booleans
  bool levelFinished = false;
  bool finished = false;
  int32_t soundOn = 0;                       ///< kept for scene data; nothing reads it
  /// A breather or tutorial level, meant to be finishable without its stickers; read only by
  /// the level check, which otherwise reports such a level.
  bool breather = false;

  void describe(Describer& d) override;
  void start() override;
  void update() override;

  /// Marks the level finished without storing progress (for scene bindings).
  void FinishLevel();
};

}  // namespace hs
