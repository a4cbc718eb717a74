#include "characters/walkSound.h"

#include "characters/scPlayer.h"
#include "characters/scPlayerController.h"
#include "common/SoundSwitch.h"
#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Settings.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(walkSound)

namespace {
// Each footstep gets its own slight pitch so the alternating pair does not sound looped.
constexpr float kMinPitch = 0.9f;
constexpr float kMaxPitch = 1.1f;
}  // namespace

void walkSound::describe(Describer& d) {
  d.field("walking", walking);
  d.field("step", step);
  d.field("playerController", playerController);
  d.field("audio", audio);
  d.field("walks", walks);
}

void walkSound::start() {
  // With sound effects off the whole object goes, so no footstep is ever played in the level.
  if (SoundSwitch::read(settings()) == SoundSwitch::kOff) gameObject().setActive(false);
  step = true;
}

void walkSound::update() {
  scPlayer& c = playerController->requireChosen();
  if (c.isGrounded && c.direction != 0 && step) {
    audio->setPitch(engine().random().range(kMinPitch, kMaxPitch));
    // walks must hold two clips; at() turns a short list into a logged fault.
    audio->setClip(walks.at(static_cast<std::size_t>(i % 2)));
    audio->play();
    startRoutine("WaitForFootSteps", WaitForFootSteps(audioStepLengthWalk));
  }
}

Routine walkSound::WaitForFootSteps(float stepsLength) {
  i = i + 1;
  step = false;
  co_await seconds(stepsLength);
  step = true;
}

}  // namespace hs
