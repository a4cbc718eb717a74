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

int Input::letterIndex(char letter) {
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  return -1;
}

bool Input::getKey(char letter) const {
  int i = letterIndex(letter);
  return i >= 0 && keyHeld_[static_cast<std::size_t>(i)];
}

bool Input::getKeyDown(char letter) const {
  int i = letterIndex(letter);
  return i >= 0 && keyDown_[static_cast<std::size_t>(i)];
}

bool Input::getKeyUp(char letter) const {
  int i = letterIndex(letter);
  return i >= 0 && keyUp_[static_cast<std::size_t>(i)];
}

}  // namespace hs
