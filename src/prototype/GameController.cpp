#include "prototype/GameController.h"

#include "platform/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "prototype/DrawerController.h"
#include "prototype/MapUpdate.h"

namespace hs {

HS_REGISTER(GameController)

void GameController::describe(Describer& d) {
  d.field("drawerController", drawerController);
  d.field("mapUpdate", mapUpdate);
  d.field("mapTexture", mapTexture);
  d.field("starsCaught", starsCaught);
  d.field("numberOfStars", numberOfStars);
  d.field("levelFinished", levelFinished);
  d.operation("FinishLevel", this, &GameController::FinishLevel);
}

void GameController::awake() {
  // A fresh builder bound to this engine: the character control builds through it at start.
  levelLoader = LevelLoader(engine());
}

void GameController::start() {
  // Transparent matches no character's colour, so nobody collides before the first capture.
  mapTexture = Image::create(engine().screenWidth(), engine().screenHeight());
  if (GameObject* cam = find("Camera_map")) mapUpdate = cam->getComponent<MapUpdate>();
}

void GameController::update() {
  // Equality only, and no latch: the level reports itself finished on every frame that the
  // counts agree.
  if (starsCaught == numberOfStars) FinishLevel();
}

void GameController::FinishLevel() {
  engine().log().info("Level Finished!!!");
  levelFinished = true;
}

}  // namespace hs
