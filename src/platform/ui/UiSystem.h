#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace hs {

class Engine;
class Font;
class GameObject;
class UiButton;
class UiCanvas;
class UiElement;

/// The screen-space user interface, drawn after the cameras: canvases of images, raw images,
/// texts and buttons placed against the screen edges, then the frame's immediate labels.
///
/// Canvases draw in increasing sortOrder, then scene order (the active scene before the
/// objects kept across loads); each canvas draws its tree in scene order, parents before
/// children, so later elements lie on top. Only enabled elements on active objects under an
/// enabled canvas on an active object draw or take presses.
class UiSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  /// Phase 8 of the frame: the canvases, then this frame's labels (which are then cleared).
  void draw();
  /// Phase 8 of a logic-only frame: nothing is drawn, this frame's labels are dropped.
  void skipDraw();

  /// An immediate-mode label for this frame only: a pixel rectangle measured from the
  /// TOP-left of the screen (x, y, width, height), the text in its upper-left corner in the
  /// default font at `fontSize` pixels. Call before phase 8 of the frame that shows it.
  void label(float x, float y, float w, float h, const std::string& text, Color color, int fontSize);

  /// Elements and canvases join and leave here as they attach and detach.
  void add(UiElement* e);
  void remove(UiElement* e);
  void add(UiCanvas* c);
  void remove(UiCanvas* c);

  /// Phase 4: finger `fingerId` went down at `screen` (pixels, bottom-left origin). The
  /// topmost (last drawn) interactable button under it takes the finger and runs onPress;
  /// true then: it gets pointerReleased for that finger, and the scene no call. False when no
  /// button took it (a button that is not interactable lets it through).
  bool pointerPressed(int fingerId, Vec2 screen);
  /// Phase 4: a finger this UI took lifted (or was canceled) at `screen`, wherever that is:
  /// its button runs onRelease, then onClick if `screen` is over it and it is still active,
  /// enabled and interactable. Harmless for a finger no button holds.
  void pointerReleased(int fingerId, Vec2 screen);

  /// The topmost interactable button under a screen point (the one a press there takes), or
  /// null. Any time.
  UiButton* buttonAt(Vec2 screen);
  /// The button finger `fingerId` holds, or null.
  UiButton* pressedButton(int fingerId) const;

  /// The default font, engine().assetsDir() + "/fonts/DejaVuSans.ttf", opened on first use;
  /// null (with one logged error) if it cannot be opened.
  Font* defaultFont();

 private:
  enum class Pass { Draw, Hit };
  struct Hit {
    UiButton* button;
    UiPlacement placement;
  };
  struct Press {
    int fingerId;
    Ref<UiButton> button;
  };
  struct Label {
    Rect rect;
    std::string text;
    Color color;
    int fontSize = 0;
  };

  void orderCanvases();
  void visit(GameObject& obj, const UiPlacement& parent, bool root, Pass pass);
  void checkNewElements();
  void drawLabels();
  void endPress(Press press, Vec2 screen, bool canClick);

  Engine& engine_;
  std::vector<UiElement*> elements_;
  std::vector<UiElement*> unchecked_;  // joined since the last draw; checked once for a rect and a canvas
  std::vector<UiCanvas*> canvases_;
  std::vector<UiCanvas*> ordered_;  // reused each frame
  std::vector<Hit> hits_;           // reused per press
  std::vector<Press> presses_;
  std::vector<Label> labels_;  // the first labelCount_ are this frame's; the rest keep their strings' storage
  std::size_t labelCount_ = 0;
  std::vector<UiText::Rendering> labelRenderings_;  // one per label slot, kept while the text stays
  std::shared_ptr<Font> defaultFont_;
  bool defaultFontFailed_ = false;
};

}  // namespace hs
