#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/core/Math.h"

namespace hs {

class RenderTarget;

/// A ray in world space.
struct Ray {
  Vec3 origin;
  Vec3 direction;
};

/// A camera's mapping between world points and screen pixels, taken once and applied to many
/// points (a character's collision probes): the same arithmetic as the camera's own calls, so
/// the results are the same to the bit, without asking the object and the target per point.
struct ScreenProjection {
  Vec3 centre;              ///< the camera's world position
  float width = 0, height = 0;  ///< target size in pixels
  float unitsToPixels = 0, pixelsToUnits = 0;

  /// World point -> screen pixels; z is the world distance in front of the camera.
  Vec3 worldToScreen(Vec3 world) const {
    return {(world.x - centre.x) * unitsToPixels + width * 0.5f,
            (world.y - centre.y) * unitsToPixels + height * 0.5f, world.z - centre.z};
  }
  /// Screen pixels (z: distance in front of the camera) -> world point.
  Vec3 screenToWorld(Vec3 screen) const {
    return {(screen.x - width * 0.5f) * pixelsToUnits + centre.x,
            (screen.y - height * 0.5f) * pixelsToUnits + centre.y, centre.z + screen.z};
  }
};

/// An orthographic camera looking along +z from its object's world position. It sees
/// `orthographicSize` world units above and below its centre, and as much as the aspect of
/// its target allows to the sides; with `minAspect` set, a target narrower than that aspect
/// sees more above and below instead, so that orthographicSize x minAspect units still show to
/// each side. Screen points are pixels with (0, 0) at the bottom-left.
class Camera : public Component {
  HS_COMPONENT(Camera)
 public:
  float orthographicSize = 5;
  /// Width / height of the area that must show whole; 0: the height alone decides.
  float minAspect = 0;
  /// Cameras render in increasing depth.
  float depth = 0;
  /// Bit i set: objects on layer number i are drawn.
  int32_t cullingMask = -1;
  /// Drawing layers this camera draws; empty: every layer.
  std::vector<std::string> drawingLayers;
  Color backgroundColor{0, 0, 0, 1};
  /// False: draw over what the target holds instead of clearing it first.
  bool clearToColor = true;
  /// True: draw every sprite whole, as if no mask were active, whatever its mask
  /// interaction (a capture that must see everything it draws, even while a mask closes in).
  bool ignoreMasks = false;

  void describe(Describer& d) override;
  bool checkFields(std::string* why) const override;
  void onAttached() override;
  void onDetaching() override;

  /// Off-screen target, or null for the screen. The target must outlive its use here.
  void setTargetTexture(RenderTarget* target) { target_ = target; }
  RenderTarget* targetTexture() const { return target_; }
  /// Size of the target (or the screen) in pixels.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  /// World units seen above and below the centre: orthographicSize, grown on a target
  /// narrower than minAspect.
  float viewHalfHeight() const;
  /// Half the width of the area that must show whole (orthographicSize x minAspect), or half
  /// the seen width without minAspect.
  float fitHalfWidth() const;
  /// Target pixels per world unit.
  float pixelsPerUnit() const;

  /// The mapping worldToScreenPoint and screenToWorldPoint apply, as it stands now.
  ScreenProjection projection() const;
  /// World point -> screen pixels; z is the world distance in front of the camera.
  Vec3 worldToScreenPoint(Vec3 world) const;
  /// The same mapping as worldToScreenPoint for x and y, as one matrix (drawing many points).
  Affine2 worldToScreenMatrix() const;
  /// Screen pixels (z: distance in front of the camera) -> world point.
  Vec3 screenToWorldPoint(Vec3 screen) const;
  /// The ray through a screen point: from the camera's plane, straight along +z.
  Ray screenPointToRay(Vec2 screen) const;
  /// Whether the object's layer number is in `cullingMask`.
  bool seesLayer(int layer) const { return (static_cast<uint32_t>(cullingMask) >> (layer & 31)) & 1u; }
  bool drawsLayer(const std::string& drawingLayer) const;

 private:
  RenderTarget* target_ = nullptr;
};

}  // namespace hs
