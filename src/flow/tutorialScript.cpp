#include "flow/tutorialScript.h"

#include <cmath>

#include "common/ColorMath.h"
#include "common/Interpolation.h"
#include "platform/core/Clock.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(tutorialScript)

void tutorialScript::describe(Describer& d) {
  d.field("cursor", cursor);
  d.field("timer", timer);
  d.field("drawerButton", drawerButton);
  d.field("step", step);
}

void tutorialScript::start() {
  step = 0;
  startButtonPosition = drawerButton->position();
  timer = 0;
}

void tutorialScript::update() {
  timer += time().deltaTime();
  const Vec3 button = drawerButton->position();
  // The button moves only with the drawer, so any move means the drawer has been opened.
  step = positionsEqual(button, startButtonPosition) ? 0 : 1;
  if (step == 0)
    cursor->setPosition(button);
  else
    cursor->setPosition(Vec3(0, lerp(-4.0f, 0.0f, sawtooth()), 0));
}

float tutorialScript::sawtooth() const { return std::fabs(std::fmod(timer, 6.0f) - 3.0f); }

}  // namespace hs
