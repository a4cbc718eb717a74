#include "tools/fpscounter.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiSystem.h"

namespace hs {

HS_REGISTER(fpscounter)

namespace {
// The label's rectangle in pixels from the top-left corner; its left edge keeps this far from
// the right edge of the screen, whatever the width.
constexpr float kRightInset = 100;
constexpr float kTop = 10;
constexpr float kWidth = 150;
constexpr float kHeight = 20;
constexpr int kFontSize = 14;  // pixels: one line of DejaVu Sans fits the 20-pixel rectangle
}  // namespace

void fpscounter::start() { startRoutine("FPS", FPS()); }

void fpscounter::update() {
  // An immediate label for this frame: the UI draws it after the canvases, so it lies on top.
  const float x = static_cast<float>(engine().screenWidth() - kRightInset);
  engine().ui().label(x, kTop, kWidth, kHeight, fps, Color(0, 1, 0, 1), kFontSize);
}

std::string fpscounter::label(double framesPerSecond) {
  // nearbyint follows the rounding mode, whose default sends halves to the even neighbour.
  return "FPS: " + std::to_string(static_cast<long long>(std::nearbyint(framesPerSecond)));
}

Routine fpscounter::FPS() {
  for (;;) {
    // Real time: unscaled and unpaused, so a slowed game still shows the true rate.
    const Clock& clock = time();
    const int64_t c0 = clock.frameCount();
    const double t0 = clock.realTime();
    co_await seconds(frequency);
    const double span = clock.realTime() - t0;
    const int64_t frames = clock.frameCount() - c0;
    // A zero span (no real time passed) has no rate; the last label stays.
    if (span > 0) fps = label(static_cast<double>(frames) / span);
  }
}

}  // namespace hs
