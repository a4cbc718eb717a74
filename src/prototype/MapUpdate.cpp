#include "prototype/MapUpdate.h"

#include <string>

#include "platform/Engine.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/scene/TypeRegistry.h"
#include "prototype/GameController.h"

namespace hs {

HS_REGISTER(MapUpdate)

void MapUpdate::describe(Describer& d) { d.field("map_texture", map_texture); }

void MapUpdate::start() {
  if (GameObject* holder = find("ScriptHolder"))
    gameController = holder->getComponent<GameController>();
  mapCamera_ = gameObject().getComponent<Camera>();
  const int w = engine().screenWidth(), h = engine().screenHeight();
  // The size is taken once: a later change of screen size is not followed.
  map_texture = Image::create(w, h);
  std::string err;
  map_render = RenderTarget::create(engine().graphics(), w, h, 24, &err);
  if (!map_render)
    engine().log().error("MapUpdate: no " + std::to_string(w) + " x " + std::to_string(h) +
                         " map target: " + err);
  // Its pixels are made at the first capture: not while the level's pictures are loading.
  else map_render->dropPixels();
  if (mapCamera_) mapCamera_->setTargetTexture(map_render.get());
  else engine().log().error("MapUpdate on \"" + gameObject().path() + "\": no Camera to capture with");
  UpdateMap();
}

void MapUpdate::UpdateMap() {
  // Enabling twice in a frame still gives one render, and so one copy.
  if (mapCamera_) mapCamera_->setEnabled(true);
}

void MapUpdate::onPostRender(Camera& camera) {
  if (&camera != mapCamera_.get() || !map_texture || !map_render) return;
  const int w = engine().screenWidth(), h = engine().screenHeight();
  // The map camera's target is still the device's current one here; no collision test runs
  // before the next frame, so it goes straight into the pixels the characters read.
  if (w == map_texture->width() && h == map_texture->height()) {
    map_texture->capture(engine().graphics());
  } else {  // the screen changed size since the start: the copy is clipped to both
    map_texture->readPixels(engine().graphics(), {0, 0, w, h}, 0, 0);
    map_texture->apply();
  }
  if (gameController) gameController->mapTexture = map_texture;
  camera.setEnabled(false);
  // The image holds the map now: the target's pixels wait for the next capture unmade.
  if (map_render) map_render->dropPixels();
}

}  // namespace hs
