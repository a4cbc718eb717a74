#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/render/Sprite.h"

namespace hs {

/// One frame sequence of an Animator and the flag values that select it.
struct AnimatorState {
  /// Conditions that must all hold, separated by spaces: "walking=-1 jumping=false".
  /// "name=true" / "name=false" test a bool flag, "name=<integer>" an integer flag, and a bare
  /// "name" means "name=true". Empty: always holds.
  std::string when;
  std::vector<AssetRef<Sprite>> frames;
  /// Frames per second of game time (> 0; otherwise the first frame stays).
  float fps = 8;
  /// False: the last frame stays once reached.
  bool loop = true;
  void describe(Describer& d) {
    d.field("when", when);
    d.field("frames", frames);
    d.field("fps", fps);
    d.field("loop", loop);
  }
};

/// A named bool flag, as scene data gives initial values.
struct AnimatorBool {
  std::string name;
  bool value = false;
  void describe(Describer& d) {
    d.field("name", name);
    d.field("value", value);
  }
};

/// A named integer flag.
struct AnimatorInt {
  std::string name;
  int32_t value = 0;
  void describe(Describer& d) {
    d.field("name", name);
    d.field("value", value);
  }
};

/// Swaps the sprite of the SpriteRenderer on its object by flags the game sets. Each frame
/// (just before the cameras draw, see Renderer) the first state whose conditions hold picks
/// the sprite: frame floor(t * fps) of its sequence, t being the game time since that state
/// was entered (Clock::time(), so fixed-step runs repeat exactly). Entering another state, or
/// the animator becoming active again, restarts the sequence. When no state holds the sprite
/// is left as it is.
///
/// Scene data: {"type": "Animator", "bools": [{"name": "jumping", "value": false}],
///   "ints": [{"name": "walking", "value": 0}],
///   "states": [{"when": "jumping", "frames": ["sprites/jump.svg"]},
///              {"when": "walking=-1", "frames": ["a.svg", "b.svg"], "fps": 8, "loop": true},
///              {"frames": ["sprites/idle.svg"]}]}
class Animator : public Component {
  HS_COMPONENT(Animator)
 public:
  std::vector<AnimatorState> states;
  /// Current flag values (initial values from scene data; the setters change them here, so
  /// state dumps show them).
  std::vector<AnimatorBool> bools;
  std::vector<AnimatorInt> ints;

  void describe(Describer& d) override;
  void onAttached() override;
  void onDetaching() override;
  void onActiveChanged() override;

  /// Sets a flag, creating it if the name is new. Takes effect at the next render.
  void setBool(std::string_view name, bool value);
  void setInteger(std::string_view name, int value);
  /// A flag's value; unknown names read false / 0.
  bool getBool(std::string_view name) const;
  int getInteger(std::string_view name) const;

  /// Index of the state shown since the last step, or -1 when none held.
  int currentState() const { return current_; }
  /// Index of the shown frame within the current state's frames, or -1.
  int currentFrame() const { return frame_; }

  /// Picks the state and frame for game time `time` (seconds) and sets the sprite. The
  /// renderer calls it once per frame for every active animator.
  void step(double time);

 private:
  struct Condition {
    std::string name;
    bool isBool = true;
    int value = 0;  // the bool as 0/1, or the integer
  };
  struct Parsed {
    std::string source;  // the `when` text these conditions came from
    std::vector<Condition> conditions;
    bool valid = true;
  };
  const Parsed& parsed(std::size_t state);
  bool holds(const Parsed& p) const;

  std::vector<Parsed> parsed_;
  int current_ = -1;
  int frame_ = -1;
  double enteredAt_ = 0;
};

}  // namespace hs
