#pragma once
#include <cstdint>

namespace hs {

/// The game clock: frame time, game time, real time and the frame count. In fixed-step mode
/// every frame lasts the same, whatever the wall clock says.
class Clock {
 public:
  /// Seconds since the previous frame, scaled by `timeScale`.
  float deltaTime() const { return deltaTime_; }
  /// Sum of the scaled frame times up to and including this frame.
  double time() const { return time_; }
  /// Wall-clock seconds since the engine started (in fixed-step mode: frames x step).
  double realTime() const { return realTime_; }
  /// Frames begun so far; the first frame is frame 0.
  int64_t frameCount() const { return frame_; }
  bool fixedStep() const { return fixedDt_ > 0; }
  double fixedDt() const { return fixedDt_; }

  float timeScale = 1.0f;

  /// Fixed-step mode with `dt` seconds a frame; 0 switches back to real time.
  void setFixedStep(double dt) { fixedDt_ = dt > 0 ? dt : 0; }
  /// Starts the next frame. `realSeconds` is the wall clock (ignored in fixed-step mode).
  void beginFrame(double realSeconds);
  /// Wall-clock time up to `realSeconds` is not game time: the next frame's step is measured
  /// from there. After a scene load, so that a slow load does not become one long step.
  void discountUntil(double realSeconds);

 private:
  double fixedDt_ = 0;
  float deltaTime_ = 0;
  double time_ = 0;
  double realTime_ = 0;
  double lastReal_ = -1;
  int64_t frame_ = -1;
};

}  // namespace hs
