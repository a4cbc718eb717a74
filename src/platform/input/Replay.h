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
//   FRAME key down|up LETTER
//
// FRAME is the 0-based frame in whose snapshot the event appears (never decreasing down the
// file); X Y are screen pixels from the bottom-left, or `world X Y` for a world point that is
// turned into pixels through the main camera when the event is fed.

/// One parsed replay line.
struct ReplayEvent {
  std::int64_t frame = 0;
  /// With `world`, position holds the world point as written, not yet in pixels.
  InputEvent event;
  bool world = false;
  int line = 0;  ///< 1-based line in the replay text
};

/// Feeds a replay file into an InputCollector frame by frame.
class ReplayPlayer {
 public:
  /// Turns a world point into screen pixels (bottom-left origin); `line` is the replay line
  /// it came from, for messages.
  using WorldToScreen = std::function<Vec2(Vec2 world, int line)>;

  /// Parses the whole replay. On a malformed line returns false, leaves the player empty and
  /// sets `*error` (if given) to one line naming the line number and what was expected.
  bool load(const std::string& text, std::string* error);

  /// Posts every event of frames up to and including `frame` not yet fed, in file order.
  /// Call before InputCollector::beginFrame with collector.frame(). World points go through
  /// `worldToScreen`; an empty callback leaves their numbers as they are.
  void feed(std::int64_t frame, InputCollector& collector, const WorldToScreen& worldToScreen);

  /// True when no event is left for `frame` or any later frame.
  bool finished(std::int64_t frame) const;

  /// Starts feeding from the first event again.
  void rewind() { next_ = 0; }

  const std::vector<ReplayEvent>& events() const { return events_; }
  bool hasWorldPoints() const;

 private:
  std::vector<ReplayEvent> events_;
  std::size_t next_ = 0;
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
