#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace hs {

class GameObject;

/// The drawer slot of sticker `i` (0 .. n-1) when the drawer holds `n` stickers, in the
/// drawer's local units: one sticker in the middle, two or three in a row, four in a 2 x 2
/// grid (the first two on the lower row, y = -1), five as four corners with the fifth in the
/// middle. Any other count, or an index outside 0 .. n-1, gives (0, 0).
Vec2 slotFor(int i, int n);

/// The most stickers a drawer lays out in slots of their own (more pile up in the middle).
constexpr int kDrawerSlots = 5;

/// Puts each sticker at its slot (local position (x, y, 0)) and records the slot as its
/// StickerScript::defaultPositionInDrawer, the place it returns to. A sticker without a
/// StickerScript only moves. Allowed at any time; meant for level authoring.
void layOutStickers(const std::vector<GameObject*>& stickers);

}  // namespace hs
