#pragma once
#include <memory>

#include "platform/scene/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"

namespace hs {

class GameController;

/// On "Camera_map" with the map camera: renders the terrain only when a capture is asked for
/// and copies that render into `map_texture`, which it hands to the level state.
class MapUpdate : public Behaviour {
  HS_COMPONENT(MapUpdate)
 public:
  std::unique_ptr<RenderTarget> map_render;  ///< private: the map camera's target, screen-sized
  /// The captured map, screen-sized RGBA8; made at start (any scene value is replaced).
  AssetRef<Image> map_texture;
  Ref<GameController> gameController;        ///< private: found on "ScriptHolder" at start

  void describe(Describer& d) override;
  void start() override;
  void onPostRender(Camera& camera) override;

  /// Asks for one capture: switches the map camera on; it renders this frame and the copy
  /// follows right after. Any time after start; several requests in a frame give one capture.
  void UpdateMap();

 private:
  Ref<Camera> mapCamera_;  // the camera on this object, found at start
};

}  // namespace hs
