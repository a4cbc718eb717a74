#pragma once
#include "menu/drawerMenu.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Behaviour.h"

namespace hs {

/// The menu drawer's toggle: a press on its object (which carries a collider) opens a closed
/// drawer and closes an open one. Presses while the drawer slides are ignored.
class drawerButton : public Behaviour {
  HS_COMPONENT(drawerButton)
 public:
  Ref<drawerMenu> drawerControl;  ///< the drawer it toggles
  Ref<AudioSource> audioSource;   ///< plays the click
  AssetRef<AudioClip> click;

  void describe(Describer& d) override;
  /// Clicks (with sound on, volume scale 0.2) and reverses the drawer, once its slide has ended.
  void onPointerDown() override;
};

}  // namespace hs
