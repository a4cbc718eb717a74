#include "stickers/scDrawerController.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiImage.h"

namespace hs {

HS_REGISTER(scDrawerController)

void scDrawerController::describe(Describer& de) {
  de.field("drawer", drawer);
  de.field("drawerButton", drawerButton);
  de.field("buttonPosition", buttonPosition);
  de.field("transitionTime", transitionTime);
  de.field("hidden", hidden);
  de.field("transitionTimer", transitionTimer);
  de.field("transitionFinished", transitionFinished);
  de.field("l", l);
  de.field("r", r);
  // The parameter is named de so that d here still means the button member.
  de.field("d", d);
  de.operation("Hide", this, &scDrawerController::Hide);
  de.operation("Show", this, &scDrawerController::Show);
  de.operation("hideButtons", this, &scDrawerController::hideButtons);
  de.operation("showButtons", this, &scDrawerController::showButtons);
}

// The height correction subtracts from the field, so it must run just once: with a half height of
// 6 and an orthographicSize of 5, position_hidden drops by 1.
void scDrawerController::start() {
  arrow = drawerButton->child(0);
  // A screen narrower than the level's shape sees further down: hide the panel as much lower.
  if (const Camera* view = engine().renderer().mainCamera())
    position_hidden -= view->viewHalfHeight() - view->orthographicSize;
}

void scDrawerController::update() {
  if (transitionFinished) return;

  const DrawerSlide::Pose pose = DrawerSlide::step(hidden, transitionTimer, time().deltaTime(),
                                                   transitionTime, position_hidden,
                                                   position_unhidden, transitionFinished);
  const float panelY = pose.panelY;
  const float arrowAngle = DrawerSlide::turned(hidden, pose.turn, 0.0f, kArrowShownAngle);
  const float buttonScale =
      DrawerSlide::turned(hidden, pose.turn, kButtonHiddenScale, kButtonShownScale);

  if (arrow) {
    Vec3 e = arrow->localEulerAngles();
    // Clears the x and y tilt only; the turn about z is set separately on the next line.
    arrow->setLocalEulerAngles(Vec3(0, 0, e.z));
    arrow->setRotationZ(arrowAngle);
  }
  drawerButton->setLocalScale(Vec3(buttonScale, buttonScale, 0));

  drawer->setPosition(Vec3(position.x, panelY, 0));
  // Only the height is recomputed; x keeps the value held in the field.
  buttonPosition.y = DrawerSlide::buttonY(panelY, kButtonRestY);
  drawerButton->setPosition(Vec3(buttonPosition.x, buttonPosition.y, 0));
}

float scDrawerController::timerForReversal() const {
  // Turned back mid-slide, the panel goes back from where it is: restarting from the far end
  // would jump it there first, and the stickers in it with it (a sticker taken from the
  // opening drawer and pulled out at once closes it).
  if (transitionFinished) return 0;
  return std::max(0.0f, transitionTime - transitionTimer);
}

void scDrawerController::Hide() {
  transitionTimer = hidden ? 0 : timerForReversal();
  transitionFinished = false;
  hidden = true;
}

void scDrawerController::Show() {
  transitionTimer = hidden ? timerForReversal() : 0;
  hidden = false;
  transitionFinished = false;
}

void scDrawerController::hideButtons() {
  for (GameObject* b : {l.get(), r.get(), d.get()}) {
    if (!b) continue;
    // Alpha stays 0 after showButtons, so a caller must also restore the colour to make the
    // buttons visible.
    if (auto* img = b->getComponent<UiImage>()) img->color = Color(1, 1, 1, 0);
    b->setActive(false);
  }
}

void scDrawerController::showButtons() {
  for (GameObject* b : {l.get(), r.get(), d.get()})
    if (b) b->setActive(true);
}

}  // namespace hs
