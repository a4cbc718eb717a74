#include "platform/input/Input.h"

namespace hs {

const char* touchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

const Touch& Input::getTouch(int index) const {
  // A finger that vanished between a count and a read must not crash the game; a Canceled
  // touch is one that no rule acts on.
  static const Touch kNone{};
  if (index < 0 || index >= touchCount()) return kNone;
  return touches_[static_cast<std::size_t>(index)];
}

const Touch* Input::touchById(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

float Input::getAxis(const std::string& name) const {
  return name == kScrollAxis ? scroll_ : 0.0f;
}

bool Input::getKey(char k) const {
  int i = keyIndex(k);
  return i >= 0 && keyHeld_[static_cast<std::size_t>(i)];
}

bool Input::getKeyDown(char k) const {
  int i = keyIndex(k);
  return i >= 0 && keyDown_[static_cast<std::size_t>(i)];
}

bool Input::getKeyUp(char k) const {
  int i = keyIndex(k);
  return i >= 0 && keyUp_[static_cast<std::size_t>(i)];
}

}  // namespace hs
