/*
 * Turns a move's frame counts into a button direction per frame, a readable phrase and replay
 * lines. The replay writer asks for the direction frame by frame and writes a touch only where it
 * changes, so each move's `frames` must be settled first.
 */
#include "tools/ReachMove.h"

#include <cmath>

namespace hs {

namespace {

const char* side(int dir) { return dir < 0 ? "left" : "right"; }

std::string count(int n) { return std::to_string(n) + (n == 1 ? " frame" : " frames"); }

std::string at(Vec2 p) {
  return std::to_string(static_cast<int>(std::lround(p.x))) + " " +
         std::to_string(static_cast<int>(std::lround(p.y)));
}

}  // namespace

// The jump frame already counts as air: with walkFrames 9, airFrom 0 and airTo 10, frames 9 to 18
// give airDir and frame 19 gives 0.
int ReachMove::direction(int t) const {
  if (t < walkFrames) return walkDir;
  if (!jump) return 0;
  const int inAir = t - walkFrames;
  return inAir >= airFrom && inAir < airTo ? airDir : 0;
}

std::string ReachMove::text() const {
  std::string s;
  if (walkDir != 0 && walkFrames > 0)
    s = std::string(jump ? "run " : "walk ") + side(walkDir) + " " + count(walkFrames);
  if (!jump) return s.empty() ? "wait " + count(frames) : s;
  s += s.empty() ? "jump" : ", jump";
  if (airDir != 0 && airTo > airFrom) {
    s += std::string(", ") + (airFrom > 0 ? "after " + count(airFrom) + " " : "") + "hold " +
         side(airDir) + " " + count(airTo - airFrom);
  }
  return s;
}

std::vector<std::string> reachReplayLines(const std::vector<ReachMove>& moves, long long firstFrame,
                                          int switches, const ReachButtons& buttons) {
  std::vector<std::string> lines;
  // Runs on across key presses and moves: from frame 100 with 2 switches, the first move starts at
  // 104.
  long long f = firstFrame;
  for (int i = 0; i < switches; ++i, f += 2) {
    lines.push_back(std::to_string(f) + " key down s");
    lines.push_back(std::to_string(f + 1) + " key up s");
  }
  // One finger a button (0 left, 2 right, 1 jump), so a turn lifts one and sets down another
  // in the same frame.
  int held = 0;
  auto walkButton = [&](int dir) {
    return std::string(dir < 0 ? "0 " : "2 ") + at(dir < 0 ? buttons.walkLeft : buttons.walkRight);
  };
  for (const ReachMove& m : moves) {
    for (int t = 0; t < m.frames; ++t, ++f) {
      const int dir = m.direction(t);
      // `held` outlives a move, so two moves the same way keep one unbroken touch.
      if (dir != held) {
        if (held != 0) lines.push_back(std::to_string(f) + " touch up " + walkButton(held));
        if (dir != 0) lines.push_back(std::to_string(f) + " touch down " + walkButton(dir));
        held = dir;
      }
      if (m.jumpsOn(t)) {
        lines.push_back(std::to_string(f) + " touch down 1 " + at(buttons.jump));
        lines.push_back(std::to_string(f + 1) + " touch up 1 " + at(buttons.jump));
      }
    }
  }
  // A move that ends at the star's touch can still hold a direction, so the finger is lifted here.
  if (held != 0) lines.push_back(std::to_string(f) + " touch up " + walkButton(held));
  return lines;
}

}  // namespace hs
