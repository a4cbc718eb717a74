#include "platform/input/InputCollector.h"

#include <algorithm>
#include <cmath>

namespace hs {

namespace {

using Kind = InputEvent::Kind;
using Action = InputEvent::Action;

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Events of one channel keep their order: once one waits for the next frame, the later ones
// of the same finger, button or key wait behind it.
struct Channel {
  Kind kind;
  int id;
  bool operator==(const Channel&) const = default;
};

Channel channelOf(const InputEvent& e) {
  switch (e.kind) {
    case Kind::Touch: return {Kind::Touch, e.fingerId};
    case Kind::Key: return {Kind::Key, e.letter};
    default: return {e.kind, 0};
  }
}

}  // namespace

void InputCollector::post(InputEvent e) {
  switch (e.kind) {
    case Kind::Touch:
      if (e.fingerId < 0 || !finite(e.position)) return;
      break;
    case Kind::Mouse:
      if (e.action == Action::Cancel || !finite(e.position)) return;
      break;
    case Kind::Scroll:
      if (e.action != Action::Move || !std::isfinite(e.dy)) return;
      break;
    case Kind::Key:
      if (e.letter >= 'A' && e.letter <= 'Z') e.letter = static_cast<char>(e.letter - 'A' + 'a');
      if (keyIndex(e.letter) < 0) return;
      if (e.action == Action::Move || e.action == Action::Cancel) return;
      break;
  }
  if (observer_) observer_(frame_, e);
  queue_.push_back(e);
}

const Input& InputCollector::beginFrame() {
  // Fingers reported as Ended or Canceled last frame are gone now.
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                [](const Finger& f) { return f.exit != Exit::None; }),
                 fingers_.end());
  for (Finger& f : fingers_) {
    if (f.pendingExit != Exit::None) {
      f.exit = f.pendingExit;
      f.pendingExit = Exit::None;
    }
    f.began = false;
    f.framePosition = f.position;
  }
  input_.mouseDown_ = input_.mouseUp_ = false;
  input_.scroll_ = 0;
  input_.keyDown_.fill(false);
  input_.keyUp_.fill(false);

  std::vector<InputEvent> events;
  events.swap(backlog_);
  events.insert(events.end(), queue_.begin(), queue_.end());
  queue_.clear();

  std::vector<Channel> waiting;
  auto isWaiting = [&](Channel c) {
    return std::find(waiting.begin(), waiting.end(), c) != waiting.end();
  };
  for (const InputEvent& e : events) {
    Channel c = channelOf(e);
    bool wait = isWaiting(c);
    // The wheel's finger circles finger 0, so a turn waits behind a waiting finger 0.
    if (e.kind == Kind::Scroll)
      wait = wait || isWaiting({Kind::Mouse, 0}) || isWaiting({Kind::Touch, 0});
    if (wait || !apply(e)) {
      backlog_.push_back(e);
      if (!isWaiting(c)) waiting.push_back(c);
    }
  }

  buildTouches();
  ++frame_;
  return input_;
}

bool InputCollector::apply(const InputEvent& e) {
  switch (e.kind) {
    case Kind::Touch: return applyTouch(e);
    case Kind::Mouse: return applyMouse(e);
    case Kind::Scroll: return applyScroll(e);
    case Kind::Key: return applyKey(e);
  }
  return true;
}

bool InputCollector::applyTouch(const InputEvent& e) {
  Finger* f = realFinger(e.fingerId);
  switch (e.action) {
    case Action::Down:
      if (f) {
        // Lifted this frame: the new finger begins in the next one, after its Ended.
        if (f->exit != Exit::None) return false;
        // A second down for a held finger (a lost up) reads as a move.
        moveFinger(*f, e.position);
        return true;
      }
      if (fingers_.size() >= kMaxFingers) return true;  // one too many: ignored
      displaceSynthetic(e.fingerId);
      addFinger(e.fingerId, Source::Real, e.position);
      return true;
    case Action::Move:
      if (f && f->exit == Exit::None) moveFinger(*f, e.position);
      return true;
    case Action::Up:
    case Action::Cancel: {
      if (!f || f->exit != Exit::None) return true;  // nothing held under that id
      if (f->began) return false;                    // report Began first
      Exit how = e.action == Action::Up ? Exit::Ended : Exit::Canceled;
      moveFinger(*f, e.position);
      f->exit = how;
      if (f->id == 0) endWheel(how);
      return true;
    }
  }
  return true;
}

bool InputCollector::applyMouse(const InputEvent& e) {
  Finger* mouse = heldFinger(Source::Mouse);
  switch (e.action) {
    case Action::Down:
      if (!input_.mouseHeld_) {
        if (input_.mouseUp_) return false;  // went up this frame: down shows next frame
        input_.mouseHeld_ = input_.mouseDown_ = true;
        input_.mousePosition_ = e.position;
        if (mouseAsTouch && !anyRealPresent() && !idPresent(0))
          addFinger(0, Source::Mouse, e.position);
        return true;
      }
      break;  // already held: a move
    case Action::Up:
      if (input_.mouseHeld_) {
        if (input_.mouseDown_) return false;  // went down this frame: up shows next frame
        input_.mouseHeld_ = false;
        input_.mouseUp_ = true;
        input_.mousePosition_ = e.position;
        if (mouse) {
          moveFinger(*mouse, e.position);
          mouse->exit = Exit::Ended;
          endWheel(Exit::Ended);
        }
        return true;
      }
      break;  // not held: a move
    default:
      break;
  }
  input_.mousePosition_ = e.position;
  if (mouse) moveFinger(*mouse, e.position);
  return true;
}

bool InputCollector::applyScroll(const InputEvent& e) {
  input_.scroll_ += e.dy * Input::kScrollPerNotch;
  Finger* anchor = anchorFinger();
  if (!anchor || e.dy == 0) return true;
  float turn = kWheelDegreesPerNotch * e.dy;
  if (Finger* wheel = heldFinger(Source::Wheel)) {
    wheel->wheelDegrees += turn;
    placeWheel(*wheel, *anchor);
    return true;
  }
  if (idPresent(1)) return true;  // a real second finger already turns
  Vec2 anchorPos = anchor->position;
  addFinger(1, Source::Wheel, anchorPos);
  Finger& wheel = fingers_.back();
  // Born at 0 degrees and already turned by this notch: its first frame carries the turn in
  // its movement, so the first notch turns what finger 0 holds like every later one.
  wheel.wheelDegrees = 0;
  placeWheel(wheel, *anchorFinger());
  wheel.framePosition = wheel.position;
  wheel.wheelDegrees = turn;
  placeWheel(wheel, *anchorFinger());
  return true;
}

bool InputCollector::applyKey(const InputEvent& e) {
  auto i = static_cast<std::size_t>(keyIndex(e.letter));
  if (e.action == Action::Down) {
    if (input_.keyHeld_[i]) return true;  // a repeat
    if (input_.keyUp_[i]) return false;
    input_.keyHeld_[i] = input_.keyDown_[i] = true;
  } else {
    if (!input_.keyHeld_[i]) return true;
    if (input_.keyDown_[i]) return false;
    input_.keyHeld_[i] = false;
    input_.keyUp_[i] = true;
  }
  return true;
}

InputCollector::Finger* InputCollector::heldFinger(Source source) {
  for (Finger& f : fingers_)
    if (f.source == source && f.held()) return &f;
  return nullptr;
}

InputCollector::Finger* InputCollector::realFinger(int id) {
  for (Finger& f : fingers_)
    if (f.source == Source::Real && f.id == id && f.exit != Exit::Dropped) return &f;
  return nullptr;
}

InputCollector::Finger* InputCollector::anchorFinger() {
  for (Finger& f : fingers_)
    if (f.id == 0 && f.source != Source::Wheel && f.held()) return &f;
  return nullptr;
}

bool InputCollector::idPresent(int id) const {
  for (const Finger& f : fingers_)
    if (f.id == id && f.exit != Exit::Dropped) return true;
  return false;
}

bool InputCollector::anyRealPresent() const {
  for (const Finger& f : fingers_)
    if (f.source == Source::Real && f.exit != Exit::Dropped) return true;
  return false;
}

void InputCollector::addFinger(int id, Source source, Vec2 p) {
  Finger f;
  f.id = id;
  f.source = source;
  f.position = f.framePosition = p;
  f.began = true;
  // With multi-touch off only a finger that goes down alone is ever reported.
  f.eligible = input_.multiTouchEnabled ||
               std::none_of(fingers_.begin(), fingers_.end(),
                            [](const Finger& o) { return o.eligible && o.exit == Exit::None; });
  fingers_.push_back(f);
}

void InputCollector::moveFinger(Finger& f, Vec2 p) {
  f.position = p;
  if (f.id != 0 || f.source == Source::Wheel || !f.held()) return;
  // The wheel's finger keeps its place round finger 0, so dragging does not turn.
  if (Finger* wheel = heldFinger(Source::Wheel)) placeWheel(*wheel, f);
}

void InputCollector::placeWheel(Finger& wheel, const Finger& anchor) {
  float a = wheel.wheelDegrees * kDegToRad;
  wheel.position = anchor.position + Vec2(std::cos(a), std::sin(a)) * kWheelRadius;
}

void InputCollector::endSynthetic(Finger& f, Exit how) {
  if (how == Exit::Dropped) {
    f.exit = Exit::Dropped;
  } else if (f.began) {
    f.pendingExit = how;  // its Began is reported first
  } else {
    f.exit = how;
  }
}

void InputCollector::endWheel(Exit how) {
  if (Finger* wheel = heldFinger(Source::Wheel))
    endSynthetic(*wheel, how == Exit::Dropped ? Exit::Canceled : how);
}

void InputCollector::displaceSynthetic(int realId) {
  // A real finger wins: made-up fingers make way, and one whose id the real finger takes
  // vanishes outright so that no frame lists an id twice.
  Finger* mouse = heldFinger(Source::Mouse);
  Finger* wheel = heldFinger(Source::Wheel);
  if (wheel && realId == 1) {
    endSynthetic(*wheel, Exit::Dropped);
  } else if (wheel && mouse) {
    endSynthetic(*wheel, Exit::Canceled);
  }
  if (mouse) endSynthetic(*mouse, realId == 0 ? Exit::Dropped : Exit::Canceled);
}

void InputCollector::buildTouches() {
  if (!input_.multiTouchEnabled) {
    // Switched off while several fingers were down: keep the first one only.
    bool kept = false;
    for (Finger& f : fingers_) {
      if (!f.eligible || f.exit != Exit::None) continue;
      if (kept) f.eligible = false;
      kept = true;
    }
  }
  input_.touches_.clear();
  for (const Finger& f : fingers_) {
    if (!f.eligible || f.exit == Exit::Dropped) continue;
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    if (f.began) {
      t.phase = TouchPhase::Began;
      // A real finger begins where it touched; the wheel's finger has turned already.
      if (f.source == Source::Wheel) t.deltaPosition = f.position - f.framePosition;
    } else {
      t.deltaPosition = f.position - f.framePosition;
      if (f.exit == Exit::Ended)
        t.phase = TouchPhase::Ended;
      else if (f.exit == Exit::Canceled)
        t.phase = TouchPhase::Canceled;
      else
        t.phase = f.position == f.framePosition ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    input_.touches_.push_back(t);
  }
}

}  // namespace hs
