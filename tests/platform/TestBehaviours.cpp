/*
 * Registers three behaviours and defines the routines of two of them, which leave a trace in a
 * journal or in vectors for a test to read.
 */
#include "platform/TestBehaviours.h"

#include <stdexcept>

#include "platform/Engine.h"
#include "platform/scene/TypeRegistry.h"

namespace hs::test {

HS_REGISTER(FieldZoo)
HS_REGISTER(Probe)
HS_REGISTER(Stepper)

std::vector<std::string>& Probe::journal() {
  static std::vector<std::string> j;
  return j;
}

void Probe::start() {
  note("start");
  startRoutine("everyFrame", everyFrame());
}

void Probe::update() {
  note("update");
  if (throwInUpdate) throw std::runtime_error("probe fault");
}

Routine Probe::everyFrame() {
  for (;;) {
    note("routine");
    co_await nextFrame();
  }
}

Routine Stepper::fade(int mode) {
  argument = mode;
  float i = 0;
  // Shows about 0, 0.2, 0.4, 0.6 and 0.8; the fifth addition reaches 1, so finished is set one
  // frame after the last value.
  while (i < 1) {
    shown.push_back(i);
    frames.push_back(engine().clock().frameCount());
    co_await nextFrame();
    i += 0.2f;
  }
  finished = true;
}

Routine Stepper::waitThenMark(double s) {
  co_await seconds(s);
  marks.push_back(engine().clock().frameCount());
}

}  // namespace hs::test
