#pragma once
// Tiny behaviours the engine's own tests drive.
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace hs::test {

/// A plain record inside a list field.
struct Pair {
  std::string key;
  float value = 0;
  void describe(Describer& d) {
    d.field("key", key);
    d.field("value", value);
  }
};

/// One field of every kind a behaviour can declare.
class FieldZoo : public Behaviour {
  HS_COMPONENT(FieldZoo)
 public:
  int32_t count = 7;
  float speed = 1.5f;
  bool flag = false;
  std::string label = "zoo";
  Color tint{1, 1, 1, 1};
  Vec2 point{0, 0};
  Vec3 place{0, 0, 0};
  Ref<GameObject> target;
  Ref<FieldZoo> other;
  std::vector<int32_t> numbers;
  std::vector<Ref<GameObject>> targets;
  std::array<bool, 3> flags{};
  std::vector<Pair> pairs;
  void describe(Describer& d) override {
    d.field("count", count);
    d.field("speed", speed);
    d.field("flag", flag);
    d.field("label", label);
    d.field("tint", tint);
    d.field("point", point);
    d.field("place", place);
    d.field("target", target);
    d.field("other", other);
    d.field("numbers", numbers);
    d.field("targets", targets);
    d.field("flags", flags);
    d.field("pairs", pairs);
  }
};

/// Writes every call it gets into a shared journal as "<label>.<call>".
class Probe : public Behaviour {
  HS_COMPONENT(Probe)
 public:
  static std::vector<std::string>& journal();
  std::string label = "probe";
  bool throwInUpdate = false;
  void describe(Describer& d) override {
    d.field("label", label);
    d.field("throwInUpdate", throwInUpdate);
    d.operation("ping", this, &Probe::ping);
  }
  void ping() { note("ping"); }
  void awake() override { note("awake"); }
  void start() override;
  void update() override;
  void note(const std::string& what) { journal().push_back(label + "." + what); }

 private:
  Routine everyFrame();
};

/// The scene-transition fade's stepping: from 0 by 0.2 while below 1, one value a frame.
class Stepper : public Behaviour {
  HS_COMPONENT(Stepper)
 public:
  std::vector<float> shown;
  std::vector<int64_t> frames;
  bool finished = false;
  int argument = -1;
  void start() override { startRoutine("fade", fade(3)); }
  Routine fade(int mode);
  Routine waitThenMark(double s);
  std::vector<int64_t> marks;
};

}  // namespace hs::test
