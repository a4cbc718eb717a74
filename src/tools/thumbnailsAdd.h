#pragma once
#include <vector>

#include "platform/scene/Behaviour.h"

namespace hs {

/// Level authoring: the same sticker layout as stickerPlacement under another name, kept for
/// scenes that bind this one. Nothing in the game calls it.
class thumbnailsAdd : public Behaviour {
  HS_COMPONENT(thumbnailsAdd)
 public:
  /// The objects tagged "sticker" that the last addThumbnails() found, in search order.
  std::vector<Ref<GameObject>> stickers;

  void describe(Describer& d) override;
  /// Finds every active object tagged "sticker" (scene order), fills `stickers` and puts each
  /// at its slot with its StickerScript::defaultPositionInDrawer set to match.
  void addThumbnails();
};

}  // namespace hs
