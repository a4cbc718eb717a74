/*
 * Collects the tagged objects, keeps them in the described field and hands the same list to the
 * shared layout function.
 */
#include "tools/stickerPlacement.h"

#include "platform/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "tools/StickerSlots.h"

namespace hs {

HS_REGISTER(stickerPlacement)

void stickerPlacement::describe(Describer& d) {
  d.field("stickers", stickers);
  d.operation("placeStickers", this, &stickerPlacement::placeStickers);
}

void stickerPlacement::placeStickers() {
  std::vector<GameObject*> found = engine().findAllWithTag("sticker");
  // Replaces the previous list, so repeated runs do not accumulate entries.
  stickers.assign(found.begin(), found.end());
  layOutStickers(found);
}

}  // namespace hs
