#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"

namespace hs {

class Engine;
class UiElement;

/// The screen-space user interface, drawn after the cameras: canvases of images, raw images,
/// texts and buttons placed against the screen edges, then the frame's immediate labels.
class UiSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem();

  /// Phase 8 of the frame.
  void draw();

  /// An immediate-mode label for this frame only: a pixel rectangle from the top-left of the
  /// screen (x, y, width, height).
  void label(float x, float y, float w, float h, const std::string& text, Color color, int fontSize);

  void add(UiElement* e);
  void remove(UiElement* e);

 private:
  Engine& engine_;
  std::vector<UiElement*> elements_;
};

}  // namespace hs
