#pragma once
#include "platform/Behaviour.h"

namespace hs {

/// The level's sticker input on "ScriptHolder": picks stickers up from the drawer, drags,
/// turns and drops them.
class scInputScript : public Behaviour {
  HS_COMPONENT(scInputScript)
 public:
  // The sticker input's other fields and steps join this class with the sticker input.
  /// When true, stickers ignore their contacts with characters; each sticker copies it when it
  /// starts.
  bool ignorePlayerSticker = false;

  void describe(Describer& d) override;
};

}  // namespace hs
