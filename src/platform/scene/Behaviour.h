#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"  // every behaviour works with its objects
#include "platform/core/Routine.h"

namespace hs {

class Camera;
class Clock;
class GameObject;
class Settings;

/// A component with lifecycle calls: the game's rules live in behaviours. Calls reach only
/// enabled behaviours on active objects; the engine calls them in scene order.
class Behaviour : public Component {
 public:
  bool isBehaviour() const override { return true; }

  // --- lifecycle, in frame order (see Engine::runFrame) ---
  /// Created: once, when the object first becomes active after its fields are set.
  virtual void awake() {}
  /// Once, before the behaviour's first frame step.
  virtual void start() {}
  /// Each frame.
  virtual void update() {}
  /// After `camera` rendered this frame.
  virtual void onPostRender(Camera& camera) { (void)camera; }
  /// Physical contacts of this object's colliders with `other`'s colliders.
  virtual void onContactBegin(GameObject& other) { (void)other; }
  virtual void onContactStay(GameObject& other) { (void)other; }
  virtual void onContactEnd(GameObject& other) { (void)other; }
  /// A pointer (finger or mouse) went down on this object's collider.
  virtual void onPointerDown() {}
  /// The pointer that went down on this object went up while still over it.
  virtual void onPointerUp() {}
  /// The pointer that went down on this object moved off it.
  virtual void onPointerExit() {}

  // --- timed routines ---
  /// Keeps `routine` (whose first step has already run) under `name` until it ends.
  void startRoutine(std::string name, Routine routine);
  /// Stops every running routine started under `name`.
  void stopRoutine(std::string_view name);
  void stopAllRoutines();
  bool isRoutineRunning(std::string_view name) const;
  std::size_t routineCount() const;

  // --- conveniences for the game ---
  /// The first active scene object of that name, or null.
  GameObject* find(std::string_view name) const;
  Settings& settings() const;
  const Clock& time() const;

  bool hasAwoken() const { return awoken_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Scene;
  struct RunningRoutine {
    std::string name;
    Routine routine;
    bool stopped = false;
  };
  /// Resumes every routine whose wait is over; returns false if none is left.
  void resumeRoutines();
  void scheduleWait(Routine& r);

  std::vector<RunningRoutine> routines_;
  int resuming_ = 0;  // >0 while routines run: stopping then only marks them
  bool started_ = false;
  bool awoken_ = false;
};

}  // namespace hs
