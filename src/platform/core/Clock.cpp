#include "platform/core/Clock.h"

#include <algorithm>

namespace hs {

namespace {
// A frame longer than this (a breakpoint, a suspended laptop) counts as this long, so the
// game does not jump ahead by seconds at once.
constexpr double kLongestFrame = 1.0 / 3.0;
}

void Clock::beginFrame(double realSeconds) {
  ++frame_;
  double dt;
  if (fixedStep()) {
    dt = fixedDt_;
    // Multiplying keeps long fixed-step runs free of summation drift.
    realTime_ = static_cast<double>(frame_) * fixedDt_;
  } else {
    if (lastReal_ < 0) lastReal_ = realSeconds;
    dt = std::clamp(realSeconds - lastReal_, 0.0, kLongestFrame);
    lastReal_ = realSeconds;
    realTime_ = realSeconds;
  }
  // The first frame has a time step like any other, so time-driven motion starts at once.
  if (frame_ == 0 && !fixedStep()) dt = 1.0 / 60.0;
  deltaTime_ = static_cast<float>(dt * timeScale);
  time_ += static_cast<double>(deltaTime_);
}

void Clock::discountUntil(double realSeconds) {
  if (!fixedStep() && lastReal_ >= 0 && realSeconds > lastReal_) lastReal_ = realSeconds;
}

}  // namespace hs
