#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/UiElement.h"

namespace hs {

/// A pressable UI rectangle. Every finger is its own pointer: a finger that goes down on it
/// runs onPress; the lift of that finger runs onRelease wherever it lifts, and then onClick
/// if it lifted over the button. While held, the UiImage on the same object is tinted by
/// pressedColor. A button that is not interactable lets presses through.
///
/// Bindings are text, "ObjectPath:TypeName.operation": the object by its path from the scene
/// root (the active scene, then the objects kept across loads), the first component of that
/// type on it, and an operation it declares with Describer::operation. They are resolved when
/// the button attaches and again whenever their target is gone; one that cannot be resolved
/// logs one error naming the button, the binding and what is missing, and is skipped.
class UiButton : public UiElement {
  HS_COMPONENT(UiButton)
 public:
  bool interactable = true;
  std::vector<std::string> onPress;
  std::vector<std::string> onRelease;
  std::vector<std::string> onClick;
  /// Multiplied into the object's UiImage while a finger holds the button.
  Color pressedColor{0.8f, 0.8f, 0.8f, 1};
  /// Multiplied into the object's UiImage while the button is not interactable (dims it).
  Color disabledColor{1, 1, 1, 1};

  enum class Event { Press, Release, Click };

  void describe(Describer& d) override;
  void onAttached() override;
  /// Draws nothing itself.
  void drawUi(GraphicsDevice&, UiSystem&, const UiPlacement&, Color) override {}

  /// Whether a finger holds the button now.
  bool isPressed() const { return holds_ > 0; }
  /// Runs the bindings of one list now, in order. A binding that throws is logged and the
  /// rest still run; if a call destroys the button, the rest are dropped.
  void invoke(Event event);

 private:
  friend class UiSystem;
  struct Binding {
    std::string text;
    Ref<Component> target;
    std::function<void()> call;
    bool reported = false;  // its error was logged already
  };
  std::vector<std::string>& list(Event event);
  /// Makes `bound` match `texts` (a binding keeps its resolution while its text stays).
  static void sync(const std::vector<std::string>& texts, std::vector<Binding>& bound);
  bool resolve(Binding& b, Event event);
  void resolveAll();
  std::string where(const Binding& b, Event event) const;

  std::array<std::vector<Binding>, 3> bound_;
  int holds_ = 0;  // fingers holding it (UiSystem counts them)
};

}  // namespace hs
