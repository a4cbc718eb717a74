/*
 * Draws a sprite, or a plain colour rectangle when no sprite or texture is set, over the placed
 * rectangle. The drawing goes through UiElement's quad helper, which applies the placement's
 * frame, so the sizes worked out here stay unturned.
 */
#include "platform/ui/UiImage.h"

#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(UiImage)

void UiImage::describe(Describer& d) {
  d.field("color", color);
  d.field("sprite", sprite);
  d.field("preserveAspect", preserveAspect);
}

namespace {

// The largest rectangle of the sprite's proportions inside `r` that keeps r's pivot point.
Rect fitted(const Rect& r, Vec2 pivot, const Sprite& s) {
  // A 200 by 100 sprite has aspect 2; in a 300 by 100 rectangle the width drops to 200, and
  // pivot.x 0.5 moves x by half of the spare 100.
  const PixelRect px = s.rect();
  const float aspect = static_cast<float>(px.w) / static_cast<float>(px.h);
  Rect out = r;
  if (r.width > r.height * aspect) out.width = r.height * aspect;
  else out.height = r.width / aspect;
  out.x = r.x + pivot.x * (r.width - out.width);
  out.y = r.y + pivot.y * (r.height - out.height);
  return out;
}

}  // namespace

void UiImage::drawUi(GraphicsDevice& g, UiSystem&, const UiPlacement& placement, Color tint) {
  const Color c = multiplied(color, tint);
  const Rect& r = placement.rect;
  if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
  const Sprite* s = sprite.get();
  if (!s || !s->texture()) {
    drawQuad(g, nullptr, placement, r, kFullUvs, c);
    return;
  }
  Vec2 uvs[4];
  s->quadUVs(uvs);
  drawQuad(g, s->texture().get(), placement, preserveAspect ? fitted(r, placement.pivot, *s) : r,
           uvs, c);
}

}  // namespace hs
