#pragma once
#include "platform/scene/Behaviour.h"

namespace hs {

class nextLevel;
class scInputScript;
class scPlayerController;

/// The keys a desktop player expects, beside the development keys of the character control:
/// the arrows walk the chosen character while held and stop it on release, Space or Up
/// jumps, Tab switches, Z or Backspace undoes, R restarts and Escape leaves to the menu.
/// Sits on "ScriptHolder" after the character control; references left empty are found there.
class desktopKeys : public Behaviour {
  HS_COMPONENT(desktopKeys)
 public:
  Ref<scPlayerController> playerController;
  Ref<scInputScript> inputScript;
  Ref<nextLevel> sceneController;

  void describe(Describer& d) override;
  void start() override;
  void update() override;
};

}  // namespace hs
