#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/input/Input.h"
#include "platform/core/Math.h"

namespace hs {

/// One raw input event, as a backend, a replay or a test reports it. Positions are screen
/// pixels with (0, 0) at the bottom-left pixel.
struct InputEvent {
  enum class Kind { Touch, Mouse, Scroll, Key };
  enum class Action { Down, Move, Up, Cancel };

  Kind kind = Kind::Touch;
  Action action = Action::Down;
  int fingerId = 0;  ///< Touch: 0 or more.
  Vec2 position;     ///< Touch and Mouse.
  float dy = 0;      ///< Scroll: wheel notches, up positive.
  char letter = 0;   ///< Key: 'a'..'z' or a named key (Keys.h).

  static InputEvent touch(Action a, int id, Vec2 p) { return {Kind::Touch, a, id, p, 0, 0}; }
  static InputEvent mouse(Action a, Vec2 p) { return {Kind::Mouse, a, 0, p, 0, 0}; }
  static InputEvent scroll(float dy) { return {Kind::Scroll, Action::Move, 0, {}, dy, 0}; }
  static InputEvent key(Action a, char c) { return {Kind::Key, a, 0, {}, 0, c}; }
  bool operator==(const InputEvent&) const = default;
};

/// Turns raw events into one Input snapshot per frame. Event calls may come at any time; they
/// are queued and take effect at the next beginFrame, which builds the snapshot from them.
///
/// Each finger, the mouse button and each key changes state at most once per frame, so a
/// press and release within one frame shows as down in this frame and up in the next; the
/// events after such a change wait for the next frame too, in their order. No tap is lost.
///
/// Desktop conveniences: while the mouse button is held (and no real touch is present) the
/// mouse is also finger 0; each wheel notch while finger 0 is held turns a made-up finger 1
/// round finger 0 by kWheelDegreesPerNotch at kWheelRadius pixels, so a two-finger turn is
/// playable with a mouse.
class InputCollector {
 public:
  using Action = InputEvent::Action;
  /// Called for every accepted event with the frame whose snapshot it is queued for.
  using Observer = std::function<void(std::int64_t frame, const InputEvent& event)>;

  static constexpr float kWheelRadius = 100.0f;         ///< pixels from finger 0 to finger 1
  static constexpr float kWheelDegreesPerNotch = 15.0f;  ///< counter-clockwise for dy > 0
  /// Fingers held at once (real and made-up); a finger going down beyond them is ignored with
  /// all its moves, which keeps every lookup short whatever a device or replay sends.
  static constexpr std::size_t kMaxFingers = 20;

  /// Report the held mouse as finger 0. Read when the mouse button goes down.
  bool mouseAsTouch = true;

  // --- raw events (any time; they reach the next snapshot) ---
  void touchDown(int fingerId, Vec2 p) { post(InputEvent::touch(Action::Down, fingerId, p)); }
  void touchMove(int fingerId, Vec2 p) { post(InputEvent::touch(Action::Move, fingerId, p)); }
  void touchUp(int fingerId, Vec2 p) { post(InputEvent::touch(Action::Up, fingerId, p)); }
  void touchCancel(int fingerId, Vec2 p) { post(InputEvent::touch(Action::Cancel, fingerId, p)); }
  void mouseDown(Vec2 p) { post(InputEvent::mouse(Action::Down, p)); }
  void mouseMove(Vec2 p) { post(InputEvent::mouse(Action::Move, p)); }
  void mouseUp(Vec2 p) { post(InputEvent::mouse(Action::Up, p)); }
  /// Wheel notches (fractions allowed), up positive; the snapshot's scroll axis reads
  /// Input::kScrollPerNotch per notch.
  void scroll(float dy) { post(InputEvent::scroll(dy)); }
  /// Letters a-z in either case and the named keys of Keys.h; other characters are ignored.
  void keyDown(char letter) { post(InputEvent::key(Action::Down, letter)); }
  void keyUp(char letter) { post(InputEvent::key(Action::Up, letter)); }

  /// Queues any event. Dropped unseen: negative finger ids, non-finite numbers, keys that are
  /// not keys, and a mouse or scroll event with Action::Cancel. Keys are stored lower case.
  void post(InputEvent event);

  /// Keys held now read as up until they are pressed again (a new scene starts with none held;
  /// their release is then nothing).
  void forgetHeldKeys() { input_.keyHeld_.fill(false); }

  /// Builds the snapshot of the next frame from everything queued since the previous call.
  /// Call once per frame before the game reads input; the reference stays valid (and the
  /// snapshot unchanged) until the next call.
  const Input& beginFrame();

  /// The last snapshot (empty before the first beginFrame).
  const Input& input() const { return input_; }
  /// The same, writable for Input::multiTouchEnabled.
  Input& input() { return input_; }

  /// 0-based index of the snapshot that the next beginFrame builds, i.e. the number of
  /// beginFrame calls so far.
  std::int64_t frame() const { return frame_; }

  void setObserver(Observer observer) { observer_ = std::move(observer); }

 private:
  enum class Source { Real, Mouse, Wheel };
  enum class Exit { None, Ended, Canceled, Dropped };
  struct Finger {
    int id = 0;
    Source source = Source::Real;
    Vec2 position, framePosition;  // now, and at the previous snapshot
    bool began = false;            // went down since the previous snapshot
    Exit exit = Exit::None;        // reported this frame, gone the next
    Exit pendingExit = Exit::None; // a made-up finger that must end but began this frame
    bool eligible = true;          // reported at all (see Input::multiTouchEnabled)
    float wheelDegrees = 0;        // Wheel: angle round finger 0, counter-clockwise from +x
    bool held() const { return exit == Exit::None && pendingExit == Exit::None; }
  };

  bool apply(const InputEvent& e);  // false: the event waits for the next frame
  bool applyTouch(const InputEvent& e);
  bool applyMouse(const InputEvent& e);
  bool applyScroll(const InputEvent& e);
  bool applyKey(const InputEvent& e);

  Finger* heldFinger(Source source);
  Finger* realFinger(int id);  // the real finger of that id present this frame, if any
  Finger* anchorFinger();      // held finger 0, real or mouse
  bool idPresent(int id) const;
  bool anyRealPresent() const;
  void addFinger(int id, Source source, Vec2 p);
  void moveFinger(Finger& f, Vec2 p);
  void endSynthetic(Finger& f, Exit how);
  void endWheel(Exit how);
  void placeWheel(Finger& wheel, const Finger& anchor);
  void displaceSynthetic(int realId);
  void buildTouches();

  Input input_;
  std::vector<Finger> fingers_;  // in the order they went down
  std::vector<InputEvent> queue_, backlog_;
  std::int64_t frame_ = 0;
  Observer observer_;
};

}  // namespace hs
