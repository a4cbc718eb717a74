#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/Replay.h"

union SDL_Event;

namespace hs {

class Behaviour;
class Engine;
class GameObject;
class Input;
class InputCollector;
class InputRecorder;
class SdlInput;
struct Touch;

/// The frame's input: window events (or a replay) feed the collector, each frame takes a
/// snapshot, and pointer presses, releases and exits reach UI buttons and collider objects.
///
/// Every finger is its own pointer (the held mouse is finger 0). A finger that goes down is
/// offered to the UI first; if no button takes it, the object whose collider is under it (seen
/// through the main camera) becomes its pressed object and gets onPointerDown. The pressed
/// object gets onPointerExit once when a check finds the finger no longer over it (checked each
/// frame the finger is held, and as it lifts), and onPointerUp when the finger lifts over it;
/// a canceled finger gets no up. A finger a UI button took is released to the UI wherever it
/// lifts.
class InputSystem {
 public:
  explicit InputSystem(Engine& engine);
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  /// Window mode, once a frame before beginFrame: drains the window system's events. Input
  /// events go to the collector (ignored once a replay is loaded, so the replay alone drives
  /// the game); closing the window asks the engine to quit; F11 or Alt+Enter toggles full
  /// screen.
  void pollWindowEvents();
  /// Window mode: `onChange(true)` as the window goes hidden or minimised (a page in a
  /// background tab, a phone switched to another app), `onChange(false)` as it shows again.
  /// Called as the window system reports it, not at the next frame: a hidden page gets no
  /// frames until it shows. Replaces an earlier watch; an empty function ends it.
  void watchVisibility(std::function<void(bool hidden)> onChange);
  /// Phase 4 of the frame: this frame's replay events, the snapshot, pointer events.
  void beginFrame();
  /// This frame's snapshot (empty before the first frame).
  const Input& input() const;
  /// Where raw events go (tests and backends post here); they reach the next snapshot.
  InputCollector& collector();
  /// Window mode: the page says the browser cancelled the touch of SDL's finger `fingerId`
  /// (see SdlInput::cancelFinger). Ignored while a replay drives the game.
  void cancelWindowFinger(std::int64_t fingerId);
  /// Input::multiTouchEnabled of the snapshots; takes effect at the next snapshot.
  void setMultiTouchEnabled(bool on);

  /// Reads and parses the whole replay file now; its frame 0 is the next frame's snapshot.
  /// Replaces a replay loaded before. False with `*error` naming the file (and the line for a
  /// malformed one); nothing of the file is played then.
  bool loadReplay(const std::string& file, std::string* error);
  bool hasReplay() const;
  /// True once every event of the loaded replay was fed to the collector (a release queued
  /// behind a press in the same frame shows one snapshot later); false without a replay.
  bool replayFinished() const;
  /// Why the replay stopped the run (a wait that ran out, a wait on a field that does not
  /// exist), one line naming the file and line; empty while it plays on. A `quit` line, or
  /// such an error, asks the engine to quit.
  const std::string& replayError() const { return replayError_; }

  /// Writes every input event from the next frame on to `file` in the replay format (frame 0
  /// is the next frame's snapshot), each line flushed as it comes. False with `*error` if the
  /// file cannot be written. Replaces a recording in progress.
  bool startRecording(const std::string& file, std::string* error);
  /// Closes the recording file; harmless without one.
  void finishRecording();
  bool isRecording() const;

 private:
  static int watchEvent(void* self, SDL_Event* ev);  // SDL's event watch
  std::function<void(bool hidden)> visibilityWatch_;
  // What one finger went down on. Refs: the object may be destroyed while the finger is down.
  struct Press {
    int fingerId = -1;
    Vec2 position;           // where the finger was last seen
    bool ui = false;         // a UI button took the finger
    Ref<GameObject> object;  // else the object under it
    bool exited = false;
  };

  void routePointers();
  void fingerDown(const Touch& t);
  void fingerHeld(Press& p, Vec2 position);
  void fingerUp(const Press& p, Vec2 position, bool canceled);
  /// Takes the press of `fingerId` out of the list (so calls made meanwhile cannot see it).
  bool takePress(int fingerId, Press& out);
  GameObject* objectUnder(Vec2 screen) const;
  bool isOver(const Press& p, Vec2 screen) const;
  /// Calls `method` on the enabled behaviours of `obj`, guarded; safe if the call destroys it.
  void notify(GameObject& obj, const char* phase, void (Behaviour::*method)());
  Vec2 replayWorldToScreen(Vec2 world, int line);
  ReplayPlayer::Probe probeReplayWait(const ReplayWait& wait);

  Engine& engine_;
  std::unique_ptr<InputCollector> collector_;  // owns the snapshot too
  std::unique_ptr<SdlInput> sdl_;
  std::unique_ptr<ReplayPlayer> replay_;
  std::string replayFile_;
  std::string replayError_;
  std::int64_t replayStart_ = 0;  // collector frame of the replay's frame 0
  bool warnedNoCamera_ = false;
  std::unique_ptr<InputRecorder> recorder_;
  std::int64_t recordStart_ = 0;
  std::vector<Press> presses_;
};

}  // namespace hs
