#include "tools/StickerSlots.h"

#include "platform/scene/GameObject.h"
#include "stickers/StickerScript.h"

namespace hs {

Vec2 slotFor(int i, int n) {
  if (i < 0 || i >= n) return {0, 0};
  // Single-precision sums on purpose: 11.8f - 5.9f is exactly 5.9f, so the corners of five
  // are the same floats a level author types.
  const float fi = static_cast<float>(i);
  const float col = static_cast<float>(i % 2);
  const float row = static_cast<float>(i / 2);
  switch (n) {
    case 1: return {0, 0};
    case 2: return {7.0f * fi - 3.5f, 0};
    case 3: return {6.0f * fi - 6.0f, 0};
    case 4: return {col * 10.0f - 5.0f, row * 2.0f - 1.0f};
    case 5:
      if (i == 4) return {0, 0};
      return {col * 11.8f - 5.9f, row * 2.0f - 1.0f};
    default: return {0, 0};  // six and more pile up in the middle
  }
}

void layOutStickers(const std::vector<GameObject*>& stickers) {
  const int n = static_cast<int>(stickers.size());
  for (int i = 0; i < n; ++i) {
    const Vec2 slot = slotFor(i, n);
    stickers[static_cast<std::size_t>(i)]->setLocalPosition(Vec3(slot.x, slot.y, 0));
    // A sticker without its script has no home to record; moving it is all that can be done.
    if (auto* s = stickers[static_cast<std::size_t>(i)]->getComponent<StickerScript>())
      s->defaultPositionInDrawer = slot;
  }
}

}  // namespace hs
