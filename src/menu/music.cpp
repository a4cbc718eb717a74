#include "menu/music.h"

#include "platform/Engine.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(music)

music* music::instance = nullptr;

music::~music() {
  // Never leave a dangling survivor behind, whatever way the object went.
  if (instance == this) instance = nullptr;
}

void music::describe(Describer& d) { d.field("_audioSource", _audioSource); }

void music::awake() {
  if (instance && instance != this) {
    // Its source may have started on attach already; a frame of the track's opening over
    // the survivor would be heard.
    if (auto* own = gameObject().getComponent<AudioSource>()) own->setEnabled(false);
    engine().destroy(&gameObject());
    return;
  }
  instance = this;
  engine().keepAcrossLoads(&gameObject());
  _audioSource = gameObject().getComponent<AudioSource>();
  if (_audioSource && !_audioSource->enabled()) _audioSource->setEnabled(true);
}

void music::onDetaching() {
  if (instance == this) instance = nullptr;
}

void music::PlayMusic() {
  if (!_audioSource->isPlaying()) _audioSource->unPause();
}

void music::StopMusic() { _audioSource->pause(); }

}  // namespace hs
