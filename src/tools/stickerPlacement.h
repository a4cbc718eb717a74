#pragma once
#include <vector>

#include "platform/scene/Behaviour.h"

namespace hs {

/// Level authoring: lays the level's stickers out in their drawer slots (see slotFor) and
/// records each slot as the sticker's home in the drawer. Nothing in the game calls it; the
/// author runs the operation while building a level (or `huestick --tool place-stickers`).
class stickerPlacement : public Behaviour {
  HS_COMPONENT(stickerPlacement)
 public:
  /// The objects tagged "sticker" that the last placeStickers() found, in search order.
  std::vector<Ref<GameObject>> stickers;

  void describe(Describer& d) override;
  /// Finds every active object tagged "sticker" (scene order), fills `stickers` and puts each
  /// at its slot with its StickerScript::defaultPositionInDrawer set to match.
  void placeStickers();
};

}  // namespace hs
