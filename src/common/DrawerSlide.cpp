/*
 * Moves a drawer panel between two heights on a timer the caller owns and works out the button's
 * turn from the same timer, so the two stay in step with no state kept here.
 */
#include "common/DrawerSlide.h"

#include "common/Interpolation.h"

namespace hs {

DrawerSlide::Pose DrawerSlide::step(bool closing, float& timer, float dt, float slideTime,
                                    float hiddenY, float shownY, bool& finished) {
  timer += dt;
  const float from = closing ? shownY : hiddenY;
  const float to = closing ? hiddenY : shownY;
  const float panelY = lerp(from, to, timer / slideTime);
  // Never cleared here, so the caller has to reset it before the next slide.
  if (timer >= slideTime) finished = true;
  return {panelY, closing ? closeTurn(timer, slideTime) : openTurn(timer, slideTime)};
}

float DrawerSlide::turned(bool closing, float turn, float hiddenValue, float shownValue) {
  return closing ? lerp(shownValue, hiddenValue, turn) : lerp(hiddenValue, shownValue, turn);
}

float DrawerSlide::closeTurn(float timer, float slideTime) {
  return timer / (slideTime - kCloseTurnLead);
}

float DrawerSlide::openTurn(float timer, float slideTime) {
  // With slideTime 0.3 the delay is about 0.111 s; until then the result is negative, which lerp
  // holds at 0.
  const float delay = slideTime / kOpenTurnDelayDivisor;
  return (timer - delay) / (slideTime - delay);
}

float DrawerSlide::buttonY(float panelY, float restY) {
  return panelY <= kButtonFollowLimit ? restY : panelY + kButtonAbovePanel;
}

}  // namespace hs
