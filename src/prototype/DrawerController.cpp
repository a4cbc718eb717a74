#include "prototype/DrawerController.h"

#include "common/Interpolation.h"
#include "platform/core/Clock.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(DrawerController)

namespace {
// Below this drawer height the button stops riding on it and rests at kButtonRestY.
constexpr float kButtonFollowLimit = -6.1f;
constexpr float kButtonRestY = -3.92f;
constexpr float kButtonAboveDrawer = 2.3f;
}  // namespace

void DrawerController::describe(Describer& d) {
  d.field("drawer", drawer);
  d.field("drawerButton", drawerButton);
  d.field("buttonPosition", buttonPosition);
  d.field("transitionTime", transitionTime);
  d.field("hidden", hidden);
  d.field("transitionTimer", transitionTimer);
  d.field("transitionFinished", transitionFinished);
  d.operation("Hide", this, &DrawerController::Hide);
  d.operation("Show", this, &DrawerController::Show);
}

void DrawerController::update() {
  if (transitionFinished) return;

  transitionTimer += time().deltaTime();
  const float t = transitionTimer;
  const float T = transitionTime;
  float angle = 0;
  float s = 1;
  if (hidden) {
    position.y = lerp(position_unhidden, position_hidden, t / T);
    if (t >= T) transitionFinished = true;
    // The button finishes turning and shrinking 0.1 s before the drawer arrives.
    angle = lerp(180.0f, 0.0f, t / (T - 0.1f));
    s = lerp(1.0f, 0.7f, t / (T - 0.1f));
  } else {
    position.y = lerp(position_hidden, position_unhidden, t / T);
    if (t >= T) transitionFinished = true;
    // Opening lets the drawer rise a while before the button starts to turn.
    const float a = T / 2.7f;
    angle = lerp(0.0f, 180.0f, (t - a) / (T - a));
    s = lerp(0.7f, 1.0f, (t - a) / (T - a));
  }
  drawerButton->setLocalEulerAngles({0, 0, angle});
  drawerButton->setLocalScale({s, s, 0});

  drawer->setPosition({position.x, position.y, 0});
  buttonPosition.y = position.y <= kButtonFollowLimit ? kButtonRestY : position.y + kButtonAboveDrawer;
  drawerButton->setPosition({buttonPosition.x, buttonPosition.y, 0});
}

void DrawerController::Hide() {
  transitionFinished = false;
  hidden = true;
  transitionTimer = 0;
}

void DrawerController::Show() {
  hidden = false;
  transitionFinished = false;
  transitionTimer = 0;
}

}  // namespace hs
