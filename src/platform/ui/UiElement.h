#pragma once
#include "platform/scene/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace hs {

class GraphicsDevice;
class Texture;
class UiSystem;

/// Base of the things a UI tree draws or presses (images, raw images, texts, buttons). An
/// element needs a UiRect on its object and a UiCanvas on it or above it; it draws (and takes
/// presses) only while it is enabled and its object is active.
class UiElement : public Component {
 public:
  void onAttached() override;
  void onDetaching() override;

  /// Draws the element for this frame at `placement`, its colours multiplied by `tint` (the
  /// pressed colour of a held button on the same object, else white). Called by UiSystem::draw
  /// only, for enabled elements on active objects.
  virtual void drawUi(GraphicsDevice& g, UiSystem& ui, const UiPlacement& placement,
                      Color tint) = 0;

  /// Texture coordinates of a whole texture, in corner order (bottom-left, bottom-right,
  /// top-right, top-left).
  static const Vec2 kFullUvs[4];
  /// Channel-wise product of two colours (a tint applied to a colour).
  static constexpr Color multiplied(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
  }

 protected:
  /// Draws `r` (a rectangle in the placement's unturned space) through the placement's frame,
  /// blended, `texture` null for plain colour; `uvs` in corner order. `snapCorners` puts
  /// corners within a hair of a whole pixel on it, so pieces that should abut do.
  static void drawQuad(GraphicsDevice& g, const Texture* texture, const UiPlacement& placement,
                       const Rect& r, const Vec2 uvs[4], Color color, bool snapCorners = false);
};

}  // namespace hs
