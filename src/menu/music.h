#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/scene/Behaviour.h"

namespace hs {

/// The music player: one for the whole run. The first copy to wake keeps its object across
/// scene loads; a copy in a scene loaded again silences its own sound source and destroys its
/// object (gone at the end of that frame), so one track plays on through menus and levels.
///
/// Scene contract: its object carries the tag "Music" and an AudioSource that plays the track.
/// Author that source disabled: the surviving player switches it on when it wakes (so its
/// playOnAwake setting decides whether the music starts by itself), while a doomed copy's
/// source never starts, which matters for the one music stream a new start would take over.
class music : public Behaviour {
  HS_COMPONENT(music)
 public:
  /// The source that plays the music: the object's own, looked up when the player wakes.
  Ref<AudioSource> _audioSource;

  ~music() override;
  void describe(Describer& d) override;
  /// Becomes the surviving player, or destroys this copy if another one survives already.
  void awake() override;
  void onDetaching() override;

  /// The surviving player, or null before the first one wakes and after it is destroyed.
  static music* Instance() { return instance; }

  /// Resumes the music where StopMusic held it; nothing while it plays (or never started).
  void PlayMusic();
  /// Pauses the music, keeping its place.
  void StopMusic();

 private:
  static music* instance;
};

}  // namespace hs
