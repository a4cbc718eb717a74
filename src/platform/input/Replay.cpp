/*
 * Reads and writes input as lines of text and plays it back frame by frame. load runs each line
 * through LineParser and parseEvent, refuses the whole text at the first bad line, and keeps the
 * events in frame order. feed walks them with next_ and posts those that are due, stopping early
 * at a quit line or at a wait that does not hold yet. The frames spent waiting add up in shift_,
 * which moves the later lines back by as much. InputRecorder goes the other way and formats
 * observed events as lines.
 */
#include "platform/input/Replay.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/core/JsonRead.h"

namespace hs {

namespace {

using Kind = InputEvent::Kind;
using Action = InputEvent::Action;

// Walks the tokens of one line; each `expect...` either yields a value or leaves a message
// saying what was expected and what was found instead.
class LineParser {
 public:
  // Everything from the first # on is dropped; without one, find gives npos and the whole line is
  // kept. A blank or comment-only line ends up with no tokens, and load skips it.
  explicit LineParser(const std::string& text) {
    std::istringstream in(text.substr(0, text.find('#')));
    std::string t;
    while (in >> t) tokens_.push_back(t);
  }

  bool empty() const { return tokens_.empty(); }
  const std::string& message() const { return message_; }

  bool frame(std::int64_t& out) {
    const std::string* t = peek();
    // The limit of 10^18 is far below the int64 maximum of about 9.2 * 10^18, which leaves feed
    // room to add shift_.
    if (!t || !wholeNumber(*t, 1000000000000000000LL, out))
      return fail("a frame number (a whole number from 0)");
    ++pos_;
    return true;
  }

  bool fingerId(int& out) {
    const std::string* t = peek();
    std::int64_t v = 0;
    // The limit fits a 32-bit int, so the cast below loses nothing.
    if (!t || !wholeNumber(*t, 1000000000LL, v)) return fail("a finger id (a whole number from 0)");
    out = static_cast<int>(v);
    ++pos_;
    return true;
  }

  bool number(const char* what, float& out) {
    const std::string* t = peek();
    if (!t || !parseFloat(*t, out)) return fail(what);
    ++pos_;
    return true;
  }

  /// One of `count` keywords; `out` is the index of the one found.
  bool word(const char* what, const char* const* words, int count, int& out) {
    if (const std::string* t = peek()) {
      for (int i = 0; i < count; ++i) {
        if (*t == words[i]) {
          out = i;
          ++pos_;
          return true;
        }
      }
    }
    return fail(what);
  }

  bool letter(char& out) {
    const std::string* t = peek();
    const char c = t ? keyFromName(*t) : '\0';
    if (c == 0)
      return fail("a key (a letter a to z, or left, right, up, down, space, tab, backspace, escape)");
    out = c;
    ++pos_;
    return true;
  }

  /// `X Y` or `world X Y`.
  bool point(Vec2& out, bool& world) {
    const std::string* t = peek();
    // `world` is taken only when it stands first; after that both forms read two numbers, and &&
    // keeps X before Y.
    world = t && *t == "world";
    if (world) ++pos_;
    return number(world ? "the world X (a number)" : "X (a number, or 'world' and two numbers)",
                  out.x) &&
           number(world ? "the world Y (a number)" : "Y (a number)", out.y);
  }

  bool text(const char* what, std::string& out) {
    const std::string* t = peek();
    if (!t) return fail(what);
    out = *t;
    ++pos_;
    return true;
  }

  /// An optional `within N`.
  bool within(std::int64_t& out) {
    const std::string* t = peek();
    // Without the word the caller's limit stays as it was, and the token is left for end() to
    // judge.
    if (!t || *t != "within") return true;
    ++pos_;
    t = peek();
    if (!t || !wholeNumber(*t, 1000000000LL, out) || out == 0)
      return fail("a frame limit after 'within' (a whole number from 1)");
    ++pos_;
    return true;
  }

  bool end() {
    if (pos_ == tokens_.size()) return true;
    message_ = "unexpected '" + tokens_[pos_] + "' after the event";
    return false;
  }

  const std::string* peek() const { return pos_ < tokens_.size() ? &tokens_[pos_] : nullptr; }

  // For faults inside a token, where "expected ..., found ..." with the whole token would not
  // point at the part that is wrong.
  bool failWith(const std::string& message) {
    message_ = message;
    return false;
  }

 private:
  bool fail(const std::string& what) {
    message_ = "expected " + what + ", found " +
               (pos_ < tokens_.size() ? "'" + textExcerpt(tokens_[pos_], 0) + "'" : "the end of the line");
    return false;
  }

  // Accepts digits only, so no sign, and `limit` itself is still allowed. `out` is written only on
  // success.
  static bool wholeNumber(const std::string& t, std::int64_t limit, std::int64_t& out) {
    if (t.empty() || t.size() > 19) return false;
    std::int64_t v = 0;
    for (char c : t) {
      if (c < '0' || c > '9') return false;
      // Checked before the step, so a long number is refused instead of overflowing.
      if (v > (limit - (c - '0')) / 10) return false;
      v = v * 10 + (c - '0');
    }
    out = v;
    return true;
  }

  static bool parseFloat(const std::string& t, float& out) {
    // strtof also reads "nan", "inf" and hex floats; a replay wants plain finite decimals.
    for (char c : t)
      if (!std::strchr("0123456789+-.eE", c)) return false;
    // strtof sets errno only on failure, so an old value has to be cleared. The end check refuses
    // leftovers as in 1.5-2, and ERANGE refuses 1e99.
    errno = 0;
    char* stop = nullptr;
    float v = std::strtof(t.c_str(), &stop);
    if (stop != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
  }

  std::vector<std::string> tokens_;
  std::size_t pos_ = 0;
  std::string message_;
};

// The order matters: parseEvent casts indices 0 to 3 to InputEvent::Kind and tests for wait and
// quit as 4 and 5.
constexpr const char* kKinds[] = {"touch", "mouse", "scroll", "key", "wait", "quit"};
constexpr const char* kOps[] = {"=", "!=", "<", "<=", ">", ">="};
// Touch and mouse indices are cast straight to Action, so both lists must keep the enum's order.
constexpr const char* kTouchActions[] = {"down", "move", "up", "cancel"};
constexpr const char* kMouseActions[] = {"down", "move", "up"};
constexpr const char* kKeyActions[] = {"down", "up"};

// Reads `setting KEY` or `OBJECT COMPONENT.FIELD`, then the comparison, the value and the optional
// limit. Tokens end at white space, so a path, key or value containing a space cannot be written.
bool parseWait(LineParser& p, ReplayWait& w) {
  std::string target;
  if (!p.text("an object path or 'setting'", target)) return false;
  if (target == "setting") {
    w.setting = true;
    if (!p.text("a setting's key", w.key)) return false;
  } else {
    w.object = target;
    std::string field;
    if (!p.text("COMPONENT.FIELD", field)) return false;
    // The component ends at the first dot and an axis starts at the last one: Mover.position.y
    // gives component Mover, field position and index 1. Mover.speed has no second dot and leaves
    // the index alone. An empty name on either side of the first dot is refused.
    std::size_t dot = field.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == field.size())
      return p.failWith("expected COMPONENT.FIELD (as scPlayer.caughtStar), found '" + field + "'");
    w.component = field.substr(0, dot);
    w.field = field.substr(dot + 1);
    std::size_t sub = w.field.rfind('.');
    if (sub != std::string::npos) {
      const std::string axis = w.field.substr(sub + 1);
      w.index = axis == "x" ? 0 : axis == "y" ? 1 : axis == "z" ? 2 : -1;
      if (w.index < 0) return p.failWith("expected .x, .y or .z after the field, found '." + axis + "'");
      w.field = w.field.substr(0, sub);
    }
  }
  int op = 0;
  if (!p.word("a comparison (= != < <= > >=)", kOps, 6, op)) return false;
  w.op = kOps[op];
  return p.text("the value to wait for", w.value) && p.within(w.limit);
}

// Each successful path goes through p.end(), so surplus words fail the line instead of being
// ignored.
bool parseEvent(LineParser& p, ReplayEvent& out) {
  int kind = 0, action = 0;
  if (!p.frame(out.frame) || !p.word("touch, mouse, scroll, key, wait or quit", kKinds, 6, kind))
    return false;
  if (kind == 5) {
    out.type = ReplayEvent::Type::Quit;
    return p.end();
  }
  if (kind == 4) {
    out.type = ReplayEvent::Type::Wait;
    return parseWait(p, out.wait) && p.end();
  }
  InputEvent& e = out.event;
  e.kind = static_cast<Kind>(kind);
  switch (e.kind) {
    case Kind::Touch:
      if (!p.word("a touch action (down, move, up or cancel)", kTouchActions, 4, action) ||
          !p.fingerId(e.fingerId) || !p.point(e.position, out.world))
        return false;
      e.action = static_cast<Action>(action);
      break;
    case Kind::Mouse:
      if (!p.word("a mouse action (down, move or up)", kMouseActions, 3, action) ||
          !p.point(e.position, out.world))
        return false;
      e.action = static_cast<Action>(action);
      break;
    case Kind::Scroll:
      e.action = Action::Move;
      if (!p.number("the scroll DY (a number, up positive)", e.dy)) return false;
      break;
    case Kind::Key:
      if (!p.word("a key action (down or up)", kKeyActions, 2, action) || !p.letter(e.letter))
        return false;
      // Mapped by hand: index 1 is "up" here but "move" in the lists that are cast.
      e.action = action == 0 ? Action::Down : Action::Up;
      break;
  }
  return p.end();
}

// The shortest decimal that reads back as the same float, so a recording replays exactly.
std::string formatFloat(float v) {
  char buf[32];
  // Nine significant digits identify any 32-bit float. 0.1 is done at six; 1234567 reads back as
  // 1234570 at six and needs seven.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

const char* actionWord(Action a) {
  switch (a) {
    case Action::Down: return "down";
    case Action::Move: return "move";
    case Action::Up: return "up";
    case Action::Cancel: return "cancel";
  }
  return "?";
}

}  // namespace

// events_ is emptied first and filled only when every line has passed, so a failed load leaves
// nothing to play.
bool ReplayPlayer::load(const std::string& text, std::string* error) {
  events_.clear();
  next_ = 0;
  std::vector<ReplayEvent> parsed;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    LineParser p(line);
    if (p.empty()) continue;
    ReplayEvent ev;
    ev.line = number;
    std::string message;
    if (!parseEvent(p, ev)) {
      message = p.message();
    } else if (!parsed.empty() && ev.frame < parsed.back().frame) {
      // feed stops at the first event that is not due, so an early frame behind a later one would
      // be posted late. Equal frames pass and keep the order of their lines.
      message = "frame " + std::to_string(ev.frame) + " comes after frame " +
                std::to_string(parsed.back().frame) + " (line " +
                std::to_string(parsed.back().line) + "); frames must not go backwards";
    }
    if (!message.empty()) {
      if (error) *error = "line " + std::to_string(number) + ": " + message;
      return false;
    }
    parsed.push_back(ev);
  }
  events_ = std::move(parsed);
  return true;
}

// Called once a frame with the replay's own frame number. Events from frames already past are
// posted as well, so none is lost if a number is skipped.
ReplayPlayer::FeedResult ReplayPlayer::feed(std::int64_t frame, InputCollector& collector,
                                            const WorldToScreen& worldToScreen, const Prober& probe) {
  FeedResult result;
  // After waits that took 30 frames in all, a line written for frame 100 is due at 130.
  while (next_ < events_.size() && events_[next_].frame + shift_ <= frame) {
    const ReplayEvent& ev = events_[next_];
    if (ev.type == ReplayEvent::Type::Quit) {
      // Returns at once, so lines after the quit are not posted in this call.
      ++next_;
      result.quit = true;
      return result;
    }
    if (ev.type == ReplayEvent::Type::Wait) {
      const std::string where = "line " + std::to_string(ev.line) + ": ";
      Probe seen = probe ? probe(ev.wait) : Probe{false, "", "nothing to ask"};
      if (!seen.error.empty()) {
        result.error = where + seen.error;
        return result;
      }
      if (!seen.holds) {
        // With a limit of 3 the condition is asked four times: three misses are counted, and the
        // fourth ends the replay.
        if (waited_ >= ev.wait.limit) {
          result.error = where + "waited " + std::to_string(waited_) + " frames for " + describe(ev.wait) +
                         "; it stayed " + seen.seen;
          return result;
        }
        // The frame and shift_ both grow by one, so this line is due again at the next call and
        // the lines behind it keep their distance. Returning holds back even those of the same
        // frame.
        ++waited_;
        ++shift_;  // the clock stays at this line's frame
        return result;
      }
      // The next wait starts with its full limit, and the loop goes on so that events behind this
      // line can still go out in this frame.
      waited_ = 0;
      ++next_;
      continue;
    }
    ++next_;
    // Changed in a copy, so the stored event keeps its world coordinates.
    InputEvent e = ev.event;
    // Resolved now, not at load, so the point follows the camera as it is in this frame.
    if (ev.world && worldToScreen) e.position = worldToScreen(e.position, ev.line);
    collector.post(e);
  }
  return result;
}

std::string ReplayPlayer::describe(const ReplayWait& w) {
  std::string what = w.setting ? "setting " + w.key : w.object + " " + w.component + "." + w.field;
  if (w.index >= 0) what += std::string(".") + "xyz"[w.index];
  return what + " " + w.op + " " + w.value;
}

// Frames never decrease, so the last event decides for all. With its frame at 50 and a shift of
// 10, this turns true at 61: at 60 the event may still be waiting to be fed.
bool ReplayPlayer::finished(std::int64_t frame) const {
  return events_.empty() || events_.back().frame + shift_ < frame;
}

bool ReplayPlayer::hasWorldPoints() const {
  for (const ReplayEvent& ev : events_)
    if (ev.world) return true;
  return false;
}

// Records the collector's own frame numbers, not counted from a start. The observer holds `this`,
// so the recorder has to stay alive as long as the observer is set.
void InputRecorder::attach(InputCollector& collector) {
  collector.setObserver(
      [this](std::int64_t frame, const InputEvent& event) { record(frame, event); });
}

void InputRecorder::record(std::int64_t frame, const InputEvent& event) {
  std::string line = formatLine(frame, event);
  // Kept in memory too, with or without a file, so that a later open can write what came before
  // it.
  text_ += line;
  if (file_.is_open()) {
    file_ << line;
    file_.flush();
  }
}

bool InputRecorder::open(const std::string& path, std::string* error) {
  close();
  file_.open(path, std::ios::out | std::ios::trunc);
  if (!file_) {
    if (error) *error = "cannot write the input recording '" + path + "'";
    return false;
  }
  // Lines recorded before the file was opened go in first; the file was truncated, so it holds the
  // whole recording.
  file_ << text_;
  file_.flush();
  return true;
}

// Error flags from a failed open or write are dropped along with the file. text_ stays, so another
// open writes these lines again.
void InputRecorder::close() {
  if (file_.is_open()) file_.close();
  file_.clear();
}

// Gives lines such as "12 touch down 1 100 250.5". Positions are written without `world`, and wait
// or quit lines do not come from here.
std::string InputRecorder::formatLine(std::int64_t frame, const InputEvent& e) {
  std::string s = std::to_string(frame);
  switch (e.kind) {
    case Kind::Touch:
      s += std::string(" touch ") + actionWord(e.action) + " " + std::to_string(e.fingerId) + " " +
           formatFloat(e.position.x) + " " + formatFloat(e.position.y);
      break;
    case Kind::Mouse:
      s += std::string(" mouse ") + actionWord(e.action) + " " + formatFloat(e.position.x) + " " +
           formatFloat(e.position.y);
      break;
    case Kind::Scroll:
      s += " scroll " + formatFloat(e.dy);
      break;
    case Kind::Key:
      s += std::string(" key ") + actionWord(e.action) + " " + keyName(e.letter);
      break;
  }
  return s + "\n";
}

}  // namespace hs
