#include "tools/ReachExplorer.h"

#include <algorithm>
#include <cmath>

#include "characters/scPlayer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"

namespace hs {

namespace {

// An air hold that lasts until the landing; fixed to the landing frame once it is known.
constexpr int kUntilLanding = 1 << 20;
// Once the probe under the feet is this far below the screen's bottom edge nothing can stop
// the fall (the map's bottom row repeats downwards and held nothing there).
constexpr float kLostBelow = -100;
// A walk stops trying once it has not moved at all for this many frames: it stands at a wall
// (the foot of a steep ramp holds it for a frame or two before the push-up lifts it on).
constexpr int kStuckFrames = 10;
// Long enough to cross a whole level, also up slow ramps.
constexpr int kLongestWalk = 900;
// A short run gets the character to full speed (3.5 units/s at 24 units/s^2 takes 9 frames).
constexpr int kRunUp = 9;
constexpr int kReleaseAfter[] = {0, 4, 10, 18, 28};
constexpr int kSteerAfter[] = {8, 16, 24};

}  // namespace

ReachExplorer::ReachExplorer(scPlayer& character, Star star, Settings settings)
    : character_(character), star_(star), settings_(settings) {
  // The body the physics sees: the box collider at the object's scale, sign ignored.
  boxHalf_ = character.scaledBox;
  if (auto* box = character.gameObject().getComponent<BoxCollider>()) {
    const Vec3 s = character.gameObject().lossyScale();
    const Collider::Shape shape = box->scaledShape({std::fabs(s.x), std::fabs(s.y)});
    boxHalf_ = shape.size * 0.5f;
    boxOffset_ = shape.offset;
  }
}

ReachExplorer::Body ReachExplorer::capture() const {
  const scPlayer& p = character_;
  Body b;
  b.position = p.position;
  b.velocity = p.velocity;
  b.acceleration = p.acceleration;
  b.direction = p.direction;
  b.isGrounded = p.isGrounded;
  b.wasGrounded = p.wasGrounded;
  b.startTimer = p.startTimer;
  b.playSound = p.playSound;
  b.inAirTimer = p.inAirTimer;
  b.pixels = p.pixels;
  b.collisions = p.collisions;
  return b;
}

void ReachExplorer::apply(const Body& b) {
  scPlayer& p = character_;
  p.position = b.position;
  p.velocity = b.velocity;
  p.acceleration = b.acceleration;
  p.direction = b.direction;
  p.isGrounded = b.isGrounded;
  p.wasGrounded = b.wasGrounded;
  p.startTimer = b.startTimer;
  p.playSound = b.playSound;
  p.inAirTimer = b.inAirTimer;
  p.pixels = b.pixels;
  p.collisions = b.collisions;
}

// One frame as the game runs it for the chosen character: the buttons set the direction and
// press jump in the input phase, then the character's own frame step moves it.
void ReachExplorer::step(int direction, bool jump) {
  character_.direction = direction;
  if (jump) character_.Jump();
  character_.update();
  ++result_.steps;
}

bool ReachExplorer::touchesStar() const {
  if (!(star_.radius > 0)) return false;
  const Vec2 c = character_.position + boxOffset_;
  const float dx = std::max(std::fabs(star_.centre.x - c.x) - boxHalf_.x, 0.0f);
  const float dy = std::max(std::fabs(star_.centre.y - c.y) - boxHalf_.y, 0.0f);
  return dx * dx + dy * dy < star_.radius * star_.radius;
}

bool ReachExplorer::lost() const { return character_.pixels[5].y < kLostBelow; }

bool ReachExplorer::spent() const { return result_.steps >= settings_.stepBudget; }

long long ReachExplorer::cellOf(Vec2 p) const {
  const auto cx = static_cast<long long>(std::floor(p.x / settings_.cell));
  const auto cy = static_cast<long long>(std::floor(p.y / settings_.cell));
  return (cx << 32) ^ (cy & 0xffffffffLL);
}

ReachExplorer::End ReachExplorer::run(ReachMove& move, int t0, std::vector<Vec2>& path) {
  const int lastInput = std::max(move.walkFrames, move.jump ? move.walkFrames + 1 : 0);
  bool landed = false;
  const int until = std::max(t0, lastInput) + settings_.longestMove;
  for (int t = t0; t < until; ++t) {
    const int dir = move.direction(t);
    step(dir, move.jumpsOn(t));
    path.push_back(character_.position);
    const bool inFlight = move.jump && t > move.walkFrames;
    if (touchesStar()) {
      if (move.airTo == kUntilLanding) move.airTo = std::max(t + 1 - move.walkFrames, move.airFrom);
      move.frames = t + 1;
      return End::Star;
    }
    if (lost() || spent()) return End::Lost;
    if (inFlight && !landed && character_.isGrounded) {
      landed = true;
      // Let go on landing: the next frame stands.
      if (move.airTo == kUntilLanding) move.airTo = std::max(t + 1 - move.walkFrames, move.airFrom);
    }
    const bool inputsOver = t >= lastInput && (!move.jump || landed || move.airTo != kUntilLanding) &&
                            (!move.jump || t >= move.walkFrames + move.airTo);
    if (inputsOver && dir == 0 && character_.isGrounded) {
      move.frames = t + 1;
      return End::Stands;
    }
  }
  return End::Lost;
}

void ReachExplorer::arrive(int from, End end, const ReachMove& move, const std::vector<Vec2>& head,
                           const std::vector<Vec2>& tail) {
  auto path = [&] {
    std::vector<Vec2> p = head;
    p.insert(p.end(), tail.begin(), tail.end());
    return p;
  };
  if (end == End::Star) {
    if (result_.starReached) return;
    result_.starReached = true;
    for (int at = from; at >= 0; at = result_.places[static_cast<std::size_t>(at)].from) {
      const ReachMove& m = result_.places[static_cast<std::size_t>(at)].move;
      if (m.frames > 0) result_.moves.push_back(m);
    }
    std::reverse(result_.moves.begin(), result_.moves.end());
    result_.moves.push_back(move);
    result_.starPath = path();
    return;
  }
  if (end != End::Stands) return;
  if (!seen_.insert(cellOf(character_.position)).second) return;
  result_.places.push_back({character_.position, from, move, path(), {}});
  bodies_.push_back(capture());
}

void ReachExplorer::walksFrom(int from) {
  const Body start = bodies_[static_cast<std::size_t>(from)];
  for (int dir : {-1, +1}) {
    apply(start);
    std::vector<Vec2> walked;
    long long lastAirCell = -1;
    int still = 0;
    for (int k = 1; k <= kLongestWalk && !spent(); ++k) {
      const Vec2 was = character_.position;
      step(dir, false);
      walked.push_back(character_.position);
      ReachMove walk{dir, k, false, 0, 0, 0, k};
      if (touchesStar()) {
        arrive(from, End::Star, walk, walked);
        break;
      }
      if (lost()) break;
      still = character_.isGrounded && character_.position == was ? still + 1 : 0;
      if (still >= kStuckFrames) break;
      // Let go after k frames: on the ground it stands where it is, in the air it drops
      // straight down. In the air only once per cell passed, which is all the grid can tell.
      const long long cell = cellOf(character_.position);
      if (!character_.isGrounded) {
        if (cell == lastAirCell) continue;
        lastAirCell = cell;
      }
      const Body walking = capture();
      scratch_.clear();
      const End end = run(walk, k, scratch_);
      arrive(from, end, walk, walked, scratch_);
      apply(walking);
    }
  }
}

void ReachExplorer::jumpsFrom(int from) {
  std::vector<ReachMove> jumps;
  jumps.push_back({0, 0, true, 0, 0, 0, 0});
  for (int dir : {-1, +1}) {
    for (int run : {0, kRunUp}) {
      jumps.push_back({dir, run, true, dir, 0, kUntilLanding, 0});
      for (int release : kReleaseAfter)
        if (run > 0 || release > 0) jumps.push_back({dir, run, true, dir, 0, release, 0});
    }
    for (int after : kSteerAfter) jumps.push_back({0, 0, true, dir, after, kUntilLanding, 0});
  }
  const Body start = bodies_[static_cast<std::size_t>(from)];
  for (ReachMove m : jumps) {
    if (spent() || (settings_.stopAtStar && result_.starReached)) return;
    apply(start);
    scratch_.clear();
    const bool widest = m.airFrom == 0 && (m.airDir == 0 || m.airTo == kUntilLanding);
    const End end = run(m, 0, scratch_);
    if (widest && !settings_.stopAtStar) result_.places[static_cast<std::size_t>(from)].jumps.push_back(scratch_);
    arrive(from, end, m, scratch_);
  }
}

ReachExplorer::Result ReachExplorer::explore() {
  result_ = Result{};
  bodies_.clear();
  seen_.clear();
  const Body found = capture();
  const Vec3 objectAt = character_.gameObject().position();

  if (touchesStar()) {
    result_.starReached = true;
  } else if (found.isGrounded) {
    seen_.insert(cellOf(found.position));
    result_.places.push_back({found.position, -1, ReachMove{}, {}});
    bodies_.push_back(found);
  } else {
    // Not standing yet (the start of a level, the moment after a drop): wait until it does.
    ReachMove wait;
    scratch_.clear();
    const End end = run(wait, 0, scratch_);
    arrive(-1, end, wait, scratch_);
  }
  for (std::size_t next = 0; next < result_.places.size(); ++next) {
    if (spent()) {
      result_.cutShort = true;
      break;
    }
    if (settings_.stopAtStar && result_.starReached) break;
    walksFrom(static_cast<int>(next));
    jumpsFrom(static_cast<int>(next));
  }
  if (spent()) result_.cutShort = true;

  apply(found);
  character_.gameObject().setPosition(objectAt);
  return result_;
}

}  // namespace hs
