/*
 * Offers the tagged-object search and shared layout as an operation, keeping the found objects in
 * a described field.
 */
#include "tools/thumbnailsAdd.h"

#include "platform/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "tools/StickerSlots.h"

namespace hs {

HS_REGISTER(thumbnailsAdd)

void thumbnailsAdd::describe(Describer& d) {
  d.field("stickers", stickers);
  d.operation("addThumbnails", this, &thumbnailsAdd::addThumbnails);
}

void thumbnailsAdd::addThumbnails() {
  std::vector<GameObject*> found = engine().findAllWithTag("sticker");
  // Overwrites earlier results; finding nothing leaves the list empty.
  stickers.assign(found.begin(), found.end());
  layOutStickers(found);
}

}  // namespace hs
