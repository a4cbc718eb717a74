/*
 * Each frame of a running slide gets one pose from DrawerSlide and applies it to the drawer and
 * its button. Hide and Show move nothing themselves: they rewrite the target, timer and end flag
 * that update reads.
 */
#include "prototype/DrawerController.h"

#include "platform/core/Clock.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(DrawerController)

namespace {
// Where the button rests while the drawer is low (DrawerSlide::kButtonFollowLimit).
constexpr float kButtonRestY = -3.92f;
// The button is full size while the drawer is shown and shrinks as it hides; it turns a half
// turn with the slide.
constexpr float kButtonShownScale = 1.0f;
constexpr float kButtonHiddenScale = 0.7f;
constexpr float kButtonShownAngle = 180.0f;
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

  // The step advances the timer and raises the end flag, so the final pose is still applied below
  // before later frames return early.
  const DrawerSlide::Pose pose = DrawerSlide::step(hidden, transitionTimer, time().deltaTime(),
                                                   transitionTime, position_hidden,
                                                   position_unhidden, transitionFinished);
  position.y = pose.panelY;
  // A finished hide leaves the button at 0 degrees and scale 0.7, a finished show at 180 and 1.0.
  const float angle = DrawerSlide::turned(hidden, pose.turn, 0.0f, kButtonShownAngle);
  const float s = DrawerSlide::turned(hidden, pose.turn, kButtonHiddenScale, kButtonShownScale);
  drawerButton->setLocalEulerAngles({0, 0, angle});
  drawerButton->setLocalScale({s, s, 0});

  drawer->setPosition({position.x, position.y, 0});
  // Needs the panel height set above in this same frame, or the button would trail the drawer.
  buttonPosition.y = DrawerSlide::buttonY(position.y, kButtonRestY);
  drawerButton->setPosition({buttonPosition.x, buttonPosition.y, 0});
}

// A call during a slide restarts it from the shown height, not from the current one.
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
