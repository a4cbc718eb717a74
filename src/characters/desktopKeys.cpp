#include "characters/desktopKeys.h"

#include "characters/scPlayer.h"
#include "characters/scPlayerController.h"
#include "flow/nextLevel.h"
#include "flow/pauseMenu.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Animator.h"
#include "platform/scene/TypeRegistry.h"
#include "stickers/scInputScript.h"

namespace hs {

HS_REGISTER(desktopKeys)

void desktopKeys::describe(Describer& d) {
  d.field("playerController", playerController);
  d.field("inputScript", inputScript);
  d.field("sceneController", sceneController);
}

void desktopKeys::start() {
  GameObject* holder = find("ScriptHolder");
  if (!holder) return;
  if (!playerController) playerController = holder->getComponent<scPlayerController>();
  if (!inputScript) inputScript = holder->getComponent<scInputScript>();
  if (!sceneController) sceneController = holder->getComponent<nextLevel>();
}

void desktopKeys::update() {
  const Input& in = engine().input();
  scPlayerController& control = *playerController;
  // Keys held through a hand-over to the next character steer nothing until pressed anew.
  const bool left = control.steeringKey(key::Left), right = control.steeringKey(key::Right);
  // Applied left then right, as the on-screen buttons are: both held walk right.
  for (int dir : {-1, +1}) {
    if (!(dir < 0 ? left : right)) continue;
    scPlayer& c = control.requireChosen();
    c.direction = dir;
    c.anim->setInteger("walking", -1);
    c.gameObject().setLocalScale({static_cast<float>(dir), 1, 1});
  }
  // Letting go stops the walk, unless something else still holds one.
  const bool released = control.steeringKeyReleased(key::Left) || control.steeringKeyReleased(key::Right);
  const bool stillHeld = left || right || control.walkLeft || control.walkRight ||
                         control.steeringKey('a') || control.steeringKey('d');
  if (released && !stillHeld) {
    scPlayer& c = control.requireChosen();
    c.direction = 0;
    c.anim->setInteger("walking", 0);
  }
  if (control.steeringKey(key::Space) || control.steeringKey(key::Up)) control.requireChosen().Jump();
  if (in.getKeyDown(key::Tab)) control.switchPlayer();
  if (in.getKeyDown('z') || in.getKeyDown(key::Backspace)) inputScript->undoOnce();
  if (in.getKeyDown('r')) sceneController->restart();
  // With a pause panel, Escape opens it and a second Escape leaves (the panel does both).
  if (in.getKeyDown(key::Escape) && !gameObject().getComponent<pauseMenu>()) sceneController->goToMenu();
}

}  // namespace hs
