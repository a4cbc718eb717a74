#pragma once
#include "platform/scene/Component.h"
#include "platform/core/Math.h"

namespace hs {

class GameObject;

/// An axis-aligned rectangle: (x, y) is its bottom-left corner. Units depend on the use
/// (screen pixels for UI placement, 0..1 texture coordinates for a raw image's uvRect).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr bool operator==(const Rect&) const = default;
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Inclusive at the bottom-left edges, exclusive at the top-right ones.
  constexpr bool contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }
  /// Scene data: {"x": 0, "y": 0, "width": 1, "height": 1}.
  void describe(Describer& d);
};

/// Where a UI object lies on the screen this frame: `rect` is its layout rectangle in screen
/// pixels before turning and scaling, and `frame` carries that rectangle onto the screen (the
/// scales and turns of the object and its UI parents, each about its own pivot; the identity
/// when there are none).
struct UiPlacement {
  Rect rect;
  Vec2 pivot{0.5f, 0.5f};  ///< 0..1 of `rect`
  Affine2 frame;
  float scale = 1;         ///< screen pixels per layout unit (the canvas's)

  /// Corners on the screen: bottom-left, bottom-right, top-right, top-left of `r` (a
  /// rectangle in the same unturned space as `rect`).
  void corners(const Rect& r, Vec2 out[4]) const;
  /// Whether a screen point (pixels, bottom-left origin) lies on the placed rectangle.
  bool contains(Vec2 screen) const;
  /// The axis-aligned screen rectangle around the placed corners.
  Rect bounds() const;
};

/// Placement of a UI object relative to its UI parent's rectangle (for a child of the canvas:
/// the whole screen). Layout units scale with the screen height (see UiCanvas); anchors keep
/// elements against the parent's edges at any aspect. The object's localScale scales it about
/// the pivot and its local z rotation turns it, children included. Its local position is not
/// used: `position` places it.
class UiRect : public Component {
  HS_COMPONENT(UiRect)
 public:
  /// Anchor corners in 0..1 of the parent's rectangle ((0, 0) its bottom-left).
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// The point of this rectangle that `position` places, 0..1 of it; also the centre of
  /// scaling and turning.
  Vec2 pivot{0.5f, 0.5f};
  /// Offset in layout units of the pivot from the anchors' reference point (the anchor point,
  /// or the point at `pivot` between the anchor corners when they differ).
  Vec2 position{0, 0};
  /// Size in layout units, added to the span between the anchor corners.
  Vec2 size{100, 100};

  void describe(Describer& d) override;

  /// This rectangle placed inside its parent's placement.
  UiPlacement placeIn(const UiPlacement& parent) const;
  /// The placement now, worked out through the UI parents up to the nearest canvas (without
  /// one: the whole screen at one pixel per unit). Any time the object is in a scene.
  UiPlacement placement() const;
  /// The screen rectangle in pixels, (0, 0) at the bottom-left, scales and turns included
  /// (for a turned rectangle: the axis-aligned box around it).
  Rect screenRect() const;

  /// The placement of `obj`'s space: the canvas's on a canvas object, its rectangle's on an
  /// object with a UiRect, else its parent's.
  static UiPlacement placementOf(const GameObject& obj);
};

}  // namespace hs
