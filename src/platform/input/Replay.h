#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/InputCollector.h"
#include "platform/core/Math.h"

namespace hs {

// Replay files are text, one event a line; '#' starts a comment, blank lines are ignored:
//
//   FRAME touch down|move|up|cancel ID X Y
//   FRAME mouse down|move|up X Y
//   FRAME scroll DY                 (wheel notches, up positive)
//   FRAME key down|up KEY           (a letter, or left right up down space tab backspace escape)
//   FRAME wait OBJECT COMPONENT.FIELD[.x|.y|.z] OP VALUE [within N]
//   FRAME wait setting KEY OP VALUE [within N]
//   FRAME quit
//
// FRAME is the 0-based frame in whose snapshot the event appears (never decreasing down the
// file); X Y are screen pixels from the bottom-left, or `world X Y` for a world point that is
// turned into pixels through the main camera when the event is fed.
//
// A wait holds the replay's clock at its frame until the condition is true (OP is one of
// = != < <= > >=; VALUE a number, true, false or a text), for at most N frames (default 600):
// every later frame number then counts from the frame the condition came true, so a replay
// need not guess how long a walk or a slide takes. A wait that runs out stops the replay with
// an error naming its line and the value last seen. `quit` ends the run (status 0).

/// The condition of a `wait` line.
struct ReplayWait {
  bool setting = false;   ///< a stored setting (`key`) rather than an object's field
  std::string object;     ///< object path from the scene root
  std::string component;  ///< component type name
  std::string field;      ///< declared field name
  int index = -1;         ///< .x .y .z of a point field: 0, 1, 2; -1 for the whole value
  std::string key;        ///< the setting's key
  std::string op;         ///< = != < <= > >=
  std::string value;      ///< as written
  std::int64_t limit = 600;
};

/// One parsed replay line.
struct ReplayEvent {
  enum class Type { Input, Wait, Quit } type = Type::Input;
  std::int64_t frame = 0;
  /// With `world`, position holds the world point as written, not yet in pixels.
  InputEvent event;
  bool world = false;
  ReplayWait wait;
  int line = 0;  ///< 1-based line in the replay text
};

/// Feeds a replay file into an InputCollector frame by frame.
class ReplayPlayer {
 public:
  /// Turns a world point into screen pixels (bottom-left origin); `line` is the replay line
  /// it came from, for messages.
  using WorldToScreen = std::function<Vec2(Vec2 world, int line)>;

  /// What a wait's condition looks like now: whether it holds, the value seen (for the
  /// message when it never does), or an error that stops the replay at once (no such field).
  struct Probe {
    bool holds = false;
    std::string seen;
    std::string error;
  };
  using Prober = std::function<Probe(const ReplayWait&)>;

  /// What a feed ran into.
  struct FeedResult {
    bool quit = false;   ///< a `quit` line was reached
    std::string error;   ///< a wait failed: one line naming the replay line
  };

  /// Parses the whole replay. On a malformed line returns false, leaves the player empty and
  /// sets `*error` (if given) to one line naming the line number and what was expected.
  bool load(const std::string& text, std::string* error);

  /// Posts every event of frames up to and including `frame` not yet fed, in file order.
  /// Call before InputCollector::beginFrame with collector.frame(). World points go through
  /// `worldToScreen`; an empty callback leaves their numbers as they are.
  /// Waits ask `probe` (none: a wait fails at once); the clock of a wait that does not
  /// hold stays where it is until the next call.
  FeedResult feed(std::int64_t frame, InputCollector& collector, const WorldToScreen& worldToScreen,
                  const Prober& probe = {});

  /// True when no event is left for `frame` or any later frame.
  bool finished(std::int64_t frame) const;

  /// Starts feeding from the first event again.
  void rewind() {
    next_ = 0;
    shift_ = 0;
    waited_ = 0;
  }

  const std::vector<ReplayEvent>& events() const { return events_; }
  /// A wait's condition as a replay line writes it ("player_0 scPlayer.caughtStar = true").
  static std::string describe(const ReplayWait& wait);
  bool hasWorldPoints() const;

 private:
  std::vector<ReplayEvent> events_;
  std::size_t next_ = 0;
  std::int64_t shift_ = 0;   // frames the clock has been held by waits
  std::int64_t waited_ = 0;  // frames the current wait has been held
};

/// Writes the raw events a collector receives as a replay, so that the recording replays to
/// the same snapshots. Positions are written in screen pixels.
class InputRecorder {
 public:
  /// Makes `collector` report every accepted event here (replacing its observer).
  void attach(InputCollector& collector);

  /// Adds one event that lands in snapshot `frame`; also written to the file if one is open.
  void record(std::int64_t frame, const InputEvent& event);

  /// Starts writing to `path` (truncated), the lines recorded so far first. Each line is
  /// flushed as it is recorded, so a crash keeps the input that led to it. False with
  /// `*error` set if the file cannot be opened.
  bool open(const std::string& path, std::string* error);
  void close();

  /// Everything recorded so far, as replay text.
  const std::string& text() const { return text_; }

  /// One replay line (with its newline) for `event` in `frame`.
  static std::string formatLine(std::int64_t frame, const InputEvent& event);

 private:
  std::string text_ = "# huestick input recording: frame event...\n";
  std::ofstream file_;
};

}  // namespace hs
