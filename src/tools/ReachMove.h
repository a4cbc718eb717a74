#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hs {

/// One move of a character from standing still, as a player makes it with the walk and jump
/// buttons, frame by frame at 1/60 s: hold a direction for a while, maybe jump, steer in the air
/// for a part of the flight, then stand. Frame 0 is the move's first frame.
struct ReachMove {
  int walkDir = 0;     ///< -1, 0 or +1, held from frame 0
  int walkFrames = 0;  ///< frames walkDir is held before the jump (the whole walk without one)
  bool jump = false;   ///< jump on frame walkFrames
  int airDir = 0;      ///< direction held in the air
  int airFrom = 0;     ///< airDir is held from this many frames after the jump frame ...
  int airTo = 0;       ///< ... up to (not including) this many
  int frames = 0;      ///< frames the move takes, up to standing still (or the star's touch)

  /// The direction the buttons give on frame t.
  int direction(int t) const;
  /// Whether the jump button is pressed on frame t.
  bool jumpsOn(int t) const { return jump && t == walkFrames; }
  /// "walk right 12 frames", "run left 9 frames, jump, hold left 10 frames", "wait 40 frames".
  std::string text() const;
};

/// The screen points (pixels from the bottom-left) of the level's on-screen buttons.
struct ReachButtons {
  Vec2 walkLeft, walkRight, jump;
};

/// Replay lines that play `moves` one after the other from frame `firstFrame` through the
/// on-screen buttons, after `switches` presses of "s" (to choose the character that moves;
/// each press takes two frames before the moves start).
std::vector<std::string> reachReplayLines(const std::vector<ReachMove>& moves, long long firstFrame,
                                          int switches, const ReachButtons& buttons);

}  // namespace hs
