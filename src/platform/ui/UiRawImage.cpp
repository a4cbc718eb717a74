/*
 * Covers the placed rectangle with a chosen part of a picture, or with plain colour when there is
 * no texture. The part is chosen through texture coordinates alone, so the rectangle on screen
 * never changes with it.
 */
#include "platform/ui/UiRawImage.h"

#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(UiRawImage)

void UiRawImage::describe(Describer& d) {
  d.field("color", color);
  d.field("image", image);
  d.field("uvRect", uvRect);
}

void UiRawImage::drawUi(GraphicsDevice& g, UiSystem&, const UiPlacement& placement, Color tint) {
  const Color c = multiplied(color, tint);
  const Rect& r = placement.rect;
  if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
  const Sprite* s = image.get();
  if (!s || !s->texture()) {
    drawQuad(g, nullptr, placement, r, kFullUvs, c);
    return;
  }
  // uvRect is measured in the sprite's own rectangle of its texture.
  Vec2 q[4];
  s->quadUVs(q);
  const Vec2 lo = q[0], span = q[2] - q[0];
  Vec2 uvs[4];
  for (int i = 0; i < 4; ++i) {
    // With lo.x 0.5 and span.x 0.5, a uvRect of x 0.5 and width 0.5 gives texture x from 0.75 to
    // 1.
    const Vec2 f{uvRect.x + kFullUvs[i].x * uvRect.width, uvRect.y + kFullUvs[i].y * uvRect.height};
    uvs[i] = {lo.x + f.x * span.x, lo.y + f.y * span.y};
  }
  drawQuad(g, s->texture().get(), placement, r, uvs, c);
}

}  // namespace hs
