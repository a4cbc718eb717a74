#include "level/scMapUpdate.h"

#include <string>

#include "level/scGameController.h"
#include "platform/Engine.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(scMapUpdate)

void scMapUpdate::describe(Describer& d) { d.field("map_texture", map_texture); }

void scMapUpdate::start() {
  if (GameObject* holder = find("ScriptHolder"))
    gameController = holder->getComponent<scGameController>();
  mapCamera_ = gameObject().getComponent<Camera>();
  if (!mapCamera_)
    engine().log().error("scMapUpdate on \"" + gameObject().path() + "\": no Camera to capture with");
  const int w = engine().screenWidth(), h = engine().screenHeight();
  // Without a target the characters still get an image of the screen's size to read.
  if (!makeImages(w, h)) map_texture = Image::create(w, h, EdgeMode::Clamp);
  UpdateMap();
}

void scMapUpdate::update() { resizeTo(engine().screenWidth(), engine().screenHeight()); }

bool scMapUpdate::resizeTo(int w, int h) {
  if (w <= 0 || h <= 0) return false;  // a minimised window: keep the last size
  if (map_texture && map_texture->width() == w && map_texture->height() == h) return false;
  if (!makeImages(w, h)) return false;
  UpdateMap();
  return true;
}

bool scMapUpdate::makeImages(int w, int h) {
  if (w <= 0 || h <= 0) return false;
  std::string err;
  std::unique_ptr<RenderTarget> target = RenderTarget::create(engine().graphics(), w, h, 24, &err);
  if (!target) {
    engine().log().error("scMapUpdate: no " + std::to_string(w) + " x " + std::to_string(h) +
                         " map target: " + err);
    return false;
  }
  std::shared_ptr<Image> image = Image::create(w, h, EdgeMode::Clamp);
  image->setEdgeMode(EdgeMode::Clamp);
  map_texture = image;
  // Point the camera at the new target before the old one goes.
  if (mapCamera_) mapCamera_->setTargetTexture(target.get());
  map_render = std::move(target);
  return true;
}

void scMapUpdate::UpdateMap() {
  if (mapCamera_) mapCamera_->setEnabled(true);
}

void scMapUpdate::onPostRender(Camera& camera) {
  if (&camera != mapCamera_.get() || !map_texture) return;
  const int w = engine().screenWidth(), h = engine().screenHeight();
  // The target just drawn is still current: straight into the image's own pixels, as no
  // collision test runs between here and the next frame.
  if (w == map_texture->width() && h == map_texture->height()) {
    map_texture->capture(engine().graphics());
  } else {  // the screen changed size this frame: the copy is clipped to it and to the image
    map_texture->readPixels(engine().graphics(), {0, 0, w, h}, 0, 0);
    map_texture->apply();
  }
  if (gameController) gameController->mapTexture = map_texture;
  camera.setEnabled(false);
  // The image holds the map now: the target's pixels wait for the next capture unmade.
  if (map_render) map_render->dropPixels();
}

}  // namespace hs
