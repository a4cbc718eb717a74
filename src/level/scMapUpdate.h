#pragma once
#include <memory>

#include "platform/scene/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"

namespace hs {

class scGameController;

/// Turns the terrain on screen into the map image: the map camera on this object renders
/// only when a capture is asked for, and right after that render the target is copied into
/// `map_texture`, which the level state hands to the characters.
class scMapUpdate : public Behaviour {
  HS_COMPONENT(scMapUpdate)
 public:
  std::unique_ptr<RenderTarget> map_render;  ///< private: the map camera's target
  AssetRef<Image> map_texture;               ///< the map image, reused by every capture
  Ref<scGameController> gameController;      ///< private

  void describe(Describer& d) override;
  void start() override;
  void update() override;
  void onPostRender(Camera& camera) override;

  /// Switches the map camera on; the capture follows after its next render.
  void UpdateMap();

  /// Recreates `map_texture` and `map_render` at w x h pixels (both > 0) when they have
  /// another size, points the map camera at the new target and asks for a capture, so the
  /// collisions stay aligned with what is drawn. The frame step calls it with the screen
  /// size; any time after start. Returns true when it recreated them.
  bool resizeTo(int w, int h);

 private:
  bool makeImages(int w, int h);

  Ref<Camera> mapCamera_;  // the camera on this object, found at start
};

}  // namespace hs
