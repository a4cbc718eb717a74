#include "characters/buttonBehavior.h"

#include "characters/scPlayer.h"
#include "characters/scPlayerController.h"
#include "level/scGameController.h"
#include "platform/render/Animator.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(buttonBehavior)

void buttonBehavior::describe(Describer& d) {
  // Both references are found at start, so only the button operations are declared.
  d.operation("pressedLeft", this, &buttonBehavior::pressedLeft);
  d.operation("unpressedLeft", this, &buttonBehavior::unpressedLeft);
  d.operation("pressedRight", this, &buttonBehavior::pressedRight);
  d.operation("unpressedRight", this, &buttonBehavior::unpressedRight);
  d.operation("pressedJump", this, &buttonBehavior::pressedJump);
}

void buttonBehavior::start() {
  GameObject* holder = find("ScriptHolder");
  gameController = holder ? holder->getComponent<scGameController>() : nullptr;
  playerController = holder ? holder->getComponent<scPlayerController>() : nullptr;
}

// Pressing sets the walk at once; while the button stays held the character control repeats
// it every frame from walkLeft / walkRight, so it also follows a switch of character.
void buttonBehavior::pressedLeft() {
  playerController->walkLeft = true;
  scPlayer& c = playerController->requireChosen();
  c.direction = -1;
  c.anim->setInteger("walking", -1);
  c.gameObject().setLocalScale({-1, 1, 1});
}

void buttonBehavior::unpressedLeft() {
  playerController->walkLeft = false;
  scPlayer& c = playerController->requireChosen();
  c.direction = 0;
  c.anim->setInteger("walking", 0);
}

void buttonBehavior::pressedRight() {
  playerController->walkRight = true;
  scPlayer& c = playerController->requireChosen();
  c.direction = 1;
  c.anim->setInteger("walking", -1);
  c.gameObject().setLocalScale({1, 1, 1});
}

void buttonBehavior::unpressedRight() {
  playerController->walkRight = false;
  scPlayer& c = playerController->requireChosen();
  c.direction = 0;
  c.anim->setInteger("walking", 0);
}

void buttonBehavior::pressedJump() { playerController->requireChosen().Jump(); }

}  // namespace hs
