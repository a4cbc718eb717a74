#pragma once
// Timed routines: coroutines owned by a behaviour, started by name. The first step runs inside
// the call that creates the routine; later steps resume in the routine phase of a later frame,
// after every behaviour's frame step (see Engine::runFrame).
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Coroutine.h"

namespace hs {

class Routine {
 public:
  enum class Wait { None, Frame, Seconds };

  struct promise_type {
    Wait wait = Wait::None;
    double seconds = 0;   // requested by the latest `seconds(t)`
    double wakeAt = 0;    // game time at which a seconds-wait ends (set by the scheduler)
    int64_t suspendedFrame = 0;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
    }
    co::suspend_never initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  promise_type& promise() const { return h_.promise(); }
  void resume() { h_.resume(); }
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }

 private:
  Handle h_;
};

/// `co_await nextFrame();` resumes in the next frame's routine phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Frame;
  }
  void await_resume() const noexcept {}
};

/// `co_await seconds(t);` resumes in the first later frame whose game time has reached the
/// suspension time + t (scaled frame time).
struct WaitSeconds {
  double t;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Seconds;
    h.promise().seconds = t;
  }
  void await_resume() const noexcept {}
};

inline NextFrame nextFrame() { return {}; }
inline WaitSeconds seconds(double t) { return {t}; }

}  // namespace hs
