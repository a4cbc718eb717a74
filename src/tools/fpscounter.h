#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Behaviour.h"

namespace hs {

/// Diagnostic overlay: once per `frequency` seconds it counts the frames of the interval,
/// turns them into frames per second and shows "FPS: <n>" in green near the top-right corner
/// of the screen. Works on any object; the command line's --fps puts one on every run.
class fpscounter : public Behaviour {
  HS_COMPONENT(fpscounter)
 public:
  int32_t FramesPerSec = 0;  ///< private: unused
  /// private: length of the measuring interval in seconds of game time (> 0).
  float frequency = 1;
  /// private: the label shown; empty until the first interval has ended.
  std::string fps;

  void start() override;
  /// Queues this frame's label: the rectangle x = screen width - 100, y = 10 from the top-left,
  /// 150 x 20 pixels, drawn after the user interface. A text wider than 100 pixels runs past
  /// the screen's right edge.
  void update() override;

  /// "FPS: <n>", n = framesPerSecond rounded to the nearest integer, halves to the even one
  /// (29.5 and 30.5 both give 30). Under the default floating-point rounding mode.
  static std::string label(double framesPerSecond);

 private:
  Routine FPS();
};

}  // namespace hs
