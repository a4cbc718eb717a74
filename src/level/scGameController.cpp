/*
 * Keeps the star count and completion state that other level components poll. start() resets the
 * count and supplies a blank map image, which scMapUpdate replaces after its first capture.
 * update() then waits for the counts to match, raises levelFinished, which starts the vignette,
 * and stores the completion.
 */
#include "level/scGameController.h"

#include <string>

#include "common/StoredKeys.h"
#include "level/scMapUpdate.h"
#include "platform/Engine.h"
#include "platform/storage/Settings.h"
#include "platform/scene/TypeRegistry.h"
#include "stickers/scDrawerController.h"

namespace hs {

HS_REGISTER(scGameController)

void scGameController::describe(Describer& d) {
  d.field("mapUpdate", mapUpdate);
  d.field("mapTexture", mapTexture);
  d.field("drawerController", drawerController);
  d.field("numberOfPlayers", numberOfPlayers);
  d.field("numberOfStars", numberOfStars);
  d.field("starsCaught", starsCaught);
  d.field("levelFinished", levelFinished);
  d.field("finished", finished);
  d.field("soundOn", soundOn);
  d.field("breather", breather);
  d.operation("FinishLevel", this, &scGameController::FinishLevel);
}

void scGameController::start() {
  // Written on entry, so the menu's resume returns here even if the level is left unfinished.
  settings().setInt(stored::kLastPlayedLevel, engine().activeBuildIndex());
  starsCaught = 0;
  // Transparent matches no character's colour, so nobody collides before the first capture.
  mapTexture = Image::create(engine().screenWidth(), engine().screenHeight());
  if (GameObject* cam = find("Camera_map")) mapUpdate = cam->getComponent<scMapUpdate>();
}

void scGameController::update() {
  // Equality, not "at least": the level completes on the frame the counts meet.
  if (starsCaught != numberOfStars) return;
  // The counts stay equal on later frames; this keeps the setting from being written again.
  if (finished) return;
  levelFinished = true;
  // Level keys count from zero while build index 0 is the menu: build index 7 stores under level
  // key 6.
  const int levelIndex = engine().activeBuildIndex() - 1;
  settings().setInt(stored::levelKey(levelIndex), stored::kLevelCompleted);
  finished = true;
}

void scGameController::FinishLevel() { levelFinished = true; }

}  // namespace hs
