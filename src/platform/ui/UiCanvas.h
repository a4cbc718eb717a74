#pragma once
#include "platform/scene/Component.h"
#include "platform/ui/UiRect.h"

namespace hs {

/// Root of a UI tree drawn over the cameras' pictures. Its rectangle is the whole screen;
/// layout units scale with the screen height (screenHeight / referenceHeight pixels per unit),
/// so a layout made for 1280 x 720 fits any 16:9-ish screen and anchors keep elements against
/// the edges. A canvas inside another canvas's tree draws as a canvas of its own.
class UiCanvas : public Component {
  HS_COMPONENT(UiCanvas)
 public:
  /// The design screen in layout units; only the height sets the scale (> 0).
  float referenceWidth = 1280;
  float referenceHeight = 720;
  /// Canvases draw in increasing sortOrder, then in scene order; later ones lie on top.
  int32_t sortOrder = 0;

  void describe(Describer& d) override;
  void onAttached() override;
  void onDetaching() override;

  /// Screen pixels per layout unit now.
  float scale() const;
  /// The whole screen, at this canvas's scale.
  UiPlacement placement() const;
};

}  // namespace hs
