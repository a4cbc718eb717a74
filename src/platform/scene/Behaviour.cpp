/*
 * Keeps a behaviour's timed routines and resumes them frame by frame. Starting a routine records
 * its wait, and each resume pass runs those whose wait is over, then records the next wait or logs
 * the error that ended them. Stopping during a pass only marks entries, and the end of the pass
 * removes them. The other methods forward to the engine.
 */
#include "platform/scene/Behaviour.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"

namespace hs {

namespace {
// Game time is summed frame by frame; this keeps a wait of exactly N frame times from
// slipping a frame on rounding.
constexpr double kWaitSlack = 1e-9;
}  // namespace

// Recording the frame makes even a wait of zero seconds last until a later frame. Seconds count
// from the clock's current time: 0.5 at time 2.0 wakes at 2.5.
void Behaviour::scheduleWait(Routine& r) {
  auto& p = r.promise();
  const Clock& clk = engine().clock();
  p.suspendedFrame = clk.frameCount();
  if (p.wait == Routine::Wait::Seconds) p.wakeAt = clk.time() + p.seconds;
}

void Behaviour::startRoutine(std::string name, Routine routine) {
  if (!routine.valid()) return;
  // The first step may already have finished the routine. Its error then goes to the caller, while
  // errors of later steps are logged by resumeRoutines().
  if (routine.done()) {
    if (auto err = routine.promise().error) std::rethrow_exception(err);
    return;
  }
  if (!gameObject().activeInHierarchy()) {
    engine().log().warning("routine \"" + name + "\" of " + typeName() + " on \"" +
                           gameObject().path() + "\" not kept: the object is inactive");
    return;
  }
  scheduleWait(routine);
  routines_.push_back({std::move(name), std::move(routine), false});
}

void Behaviour::stopRoutine(std::string_view name) {
  for (auto& r : routines_)
    if (r.name == name) r.stopped = true;
  // Erasing during a pass would shift the entries resumeRoutines() is indexing, so removal is left
  // to its end.
  if (resuming_ == 0)
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RunningRoutine& r) { return r.stopped; }),
                    routines_.end());
}

void Behaviour::stopAllRoutines() {
  for (auto& r : routines_) r.stopped = true;
  if (resuming_ == 0) routines_.clear();
}

bool Behaviour::isRoutineRunning(std::string_view name) const {
  for (auto& r : routines_)
    if (r.name == name && !r.stopped && !r.routine.done()) return true;
  return false;
}

std::size_t Behaviour::routineCount() const {
  std::size_t n = 0;
  for (auto& r : routines_)
    if (!r.stopped && !r.routine.done()) ++n;
  return n;
}

void Behaviour::resumeRoutines() {
  if (routines_.empty()) return;
  const Clock& clk = engine().clock();
  ++resuming_;
  // Routines started during this pass wait for the next frame, so the count is taken first.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
    if (routines_[i].stopped || routines_[i].routine.done()) continue;
    auto& p = routines_[i].routine.promise();
    // Skips a routine that already ran or was scheduled in this frame.
    if (p.suspendedFrame >= clk.frameCount()) continue;
    if (p.wait == Routine::Wait::Seconds && clk.time() + kWaitSlack < p.wakeAt) continue;
    routines_[i].routine.resume();  // may start routines: re-index afterwards
    Routine& r = routines_[i].routine;
    if (!r.done()) {
      scheduleWait(r);
    } else if (auto err = r.promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& e) {
        engine().log().error(std::string(typeName()) + " routine \"" + routines_[i].name +
                             "\" on \"" + gameObject().path() + "\": " + e.what());
      }
    }
  }
  --resuming_;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const RunningRoutine& r) {
                                   return r.stopped || r.routine.done();
                                 }),
                  routines_.end());
}

GameObject* Behaviour::find(std::string_view name) const { return engine().find(name); }

Settings& Behaviour::settings() const { return engine().settings(); }

const Clock& Behaviour::time() const { return engine().clock(); }

}  // namespace hs
