/*
 * Runs the pause between a finished level and what follows it. begin() starts one coroutine, which
 * shows the text, plays the chime and waits, then asks the loader whether a next level exists. The
 * answer picks between loading and the end screen.
 */
#include "flow/levelComplete.h"

#include "common/SoundSwitch.h"
#include "characters/scPlayerController.h"
#include "flow/nextLevel.h"
#include "platform/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/storage/Settings.h"

namespace hs {

HS_REGISTER(levelComplete)

void levelComplete::describe(Describer& d) {
  d.field("message", message);
  d.field("endScreen", endScreen);
  d.field("loader", loader);
  d.field("playerController", playerController);
  d.field("chime", chime);
  d.field("chimeVolume", chimeVolume);
  d.field("beatSeconds", beatSeconds);
  d.field("running", running);
  d.field("atEnd", atEnd);
  d.operation("begin", this, &levelComplete::begin);
}

void levelComplete::start() {
  if (message) message->gameObject().setActive(false);
  if (endScreen) endScreen->setActive(false);
}

// vignetteScale calls this on each update past kLoadAfter; running is not cleared here, so only
// one beat starts.
void levelComplete::begin() {
  if (running) return;
  running = true;
  startRoutine("beat", beat());
}

Routine levelComplete::beat() {
  if (message) {
    const std::string name = playerController ? playerController->levelTitle : std::string();
    message->text = name.empty() ? kDefaultMessage : name;
    message->gameObject().setActive(true);
  }
  auto* source = gameObject().getComponent<AudioSource>();
  if (source && chime && SoundSwitch::read(settings()) == SoundSwitch::kOn)
    source->playOneShot(chime.shared(), chimeVolume);
  co_await seconds(beatSeconds);
  // Asked first, so progress is stored even when the end screen follows. Without an end screen,
  // load() goes to build index 0.
  if (loader->storeReachedNext() != 0 || !endScreen) {
    loader->load();
    co_return;
  }
  if (message) message->gameObject().setActive(false);
  atEnd = true;
  endScreen->setActive(true);
}

}  // namespace hs
