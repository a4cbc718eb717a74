#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Keys.h"

namespace hs {

/// Where a finger is in its life, as seen by one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* touchPhaseName(TouchPhase phase);

/// One finger in one frame. Positions are screen pixels with (0, 0) at the bottom-left pixel.
struct Touch {
  /// Small and stable while the finger is down (0 for the first finger, 1 for the next, ...).
  int fingerId = -1;
  Vec2 position;
  /// position minus the position in the previous frame; (0, 0) when Began or Stationary.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Canceled;

  bool operator==(const Touch&) const = default;
};

/// The input of one frame: built by InputCollector::beginFrame before the frame steps and
/// read by the game during the frame. Only `multiTouchEnabled` is meant to be written.
class Input {
 public:
  /// Name of the axis that reports the wheel: kScrollPerNotch for each notch turned this
  /// frame, up (away from the player) positive.
  static constexpr const char* kScrollAxis = "Mouse ScrollWheel";
  /// Axis value of one wheel notch (the usual desktop scale, so a rule written against the
  /// axis turns the same amount per notch everywhere).
  static constexpr float kScrollPerNotch = 0.1f;

  /// When false, only the finger that went down while no other reported finger was held is
  /// reported; other fingers are ignored until they lift. A change takes effect at the next
  /// snapshot.
  bool multiTouchEnabled = true;

  /// Touches in the order their fingers went down.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// Touch `index` (0..touchCount()-1). Out of range gives a shared Canceled touch with
  /// finger id -1 at (0, 0), so a stale index never reads past the list.
  const Touch& getTouch(int index) const;
  /// The touch of that finger this frame, or null.
  const Touch* touchById(int fingerId) const;
  const std::vector<Touch>& touches() const { return touches_; }

  /// Mouse button `button` (0 = left/primary) went down this frame; other buttons are false.
  bool getMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
  /// Mouse button `button` is held this frame (including the frame it went down).
  bool getMouseButton(int button) const { return button == 0 && mouseHeld_; }
  /// Mouse button `button` went up this frame.
  bool getMouseButtonUp(int button) const { return button == 0 && mouseUp_; }
  /// Pointer position in screen pixels, bottom-left origin; kept while the mouse is still.
  Vec2 mousePosition() const { return mousePosition_; }

  /// Value of a named axis this frame; kScrollAxis is the only one, others read 0.
  float getAxis(const std::string& name) const;

  /// Letter keys a-z, either case, and the named keys of Keys.h; anything else reads false.
  bool getKey(char k) const;
  bool getKeyDown(char k) const;
  bool getKeyUp(char k) const;

  bool operator==(const Input&) const = default;

 private:
  friend class InputCollector;

  std::vector<Touch> touches_;
  bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
  Vec2 mousePosition_;
  float scroll_ = 0;  // axis units, not notches
  std::array<bool, kKeyCount> keyHeld_{}, keyDown_{}, keyUp_{};
};

}  // namespace hs
