#pragma once
#include <array>
#include <unordered_set>
#include <vector>

#include "tools/ReachMove.h"

namespace hs {

class scPlayer;

/// Finds every place one character can stand on and get to from where it is now, by running
/// the character's own frame step (its integrator, sample points, push-up and snap-down) on
/// the level's current map image, 1/60 s a step, for the moves a player makes from standing
/// still: walk either way and stop at any frame, jump straight or either way from standing or
/// from a short run, and in the air steer for the whole flight, for the first few frames only,
/// or only after a few frames. Places are merged on a grid of `cell` world units, so the
/// search ends; it goes breadth first, so the move list found to the star is a shortest one.
/// Needs a live scene whose frame time is 1/60 s; the character is left as it was found.
class ReachExplorer {
 public:
  struct Settings {
    float cell = 0.2f;       ///< world units; places in one cell count as one place
    int longestMove = 300;   ///< frames a single move may take before it is given up
    bool stopAtStar = false; ///< end the search at the first touch of the star
    long long stepBudget = 20'000'000;  ///< frame steps before the search gives up
  };
  /// The character's star: its circle collider in world units.
  struct Star {
    Vec2 centre;
    float radius = 0;
  };
  struct Place {
    Vec2 position;           ///< where the character stands (box centre, world units)
    int from = -1;           ///< the place it is reached from; -1 for the first place
    ReachMove move;          ///< the move from there (frames 0: it stood there at the start)
    std::vector<Vec2> path;  ///< the box centre on each frame of that move
    /// The flights of its widest jumps (straight up, and either way with the direction held
    /// from a stand and from a run): the edge of what it reaches from here, for pictures.
    std::vector<std::vector<Vec2>> jumps;
  };
  struct Result {
    std::vector<Place> places;  ///< places[0] is where it first stands, when it does
    bool starReached = false;
    std::vector<ReachMove> moves;  ///< one shortest move list that touches the star
    std::vector<Vec2> starPath;    ///< the last of those moves, frame by frame
    long long steps = 0;           ///< frame steps run
    bool cutShort = false;         ///< the step budget ran out before the search ended
  };

  ReachExplorer(scPlayer& character, Star star, Settings settings);

  Result explore();

 private:
  /// The character's motion state, as its frame step reads and writes it.
  struct Body {
    Vec2 position, velocity, acceleration;
    int direction = 0;
    bool isGrounded = false, wasGrounded = false, startTimer = false, playSound = false;
    float inAirTimer = 0;
    std::array<Vec2, 12> pixels{};
    std::array<bool, 12> collisions{};
  };
  enum class End { Stands, Star, Lost };

  Body capture() const;
  void apply(const Body& b);
  void step(int direction, bool jump);
  bool touchesStar() const;
  bool lost() const;
  /// Runs `move` from its frame `t0` on (the character as that frame finds it) until it stands
  /// still, touches the star or is lost; fixes an open air hold to end at the landing and
  /// `frames` to the frames taken. Positions are appended to `path`.
  End run(ReachMove& move, int t0, std::vector<Vec2>& path);
  /// Records where a move from place `from` ended; its path is `head` and then `tail`.
  void arrive(int from, End end, const ReachMove& move, const std::vector<Vec2>& head,
              const std::vector<Vec2>& tail = {});
  void walksFrom(int from);
  void jumpsFrom(int from);
  long long cellOf(Vec2 p) const;
  bool spent() const;

  scPlayer& character_;
  Star star_;
  Settings settings_;
  Vec2 boxHalf_, boxOffset_;
  Result result_;
  std::vector<Body> bodies_;  // per place: the state it stands in
  std::unordered_set<long long> seen_;    // cells that hold a place
  std::vector<Vec2> scratch_;             // the path of the move being run
};

}  // namespace hs
