#include "platform/ui/UiRawImage.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(UiRawImage)

void UiRawImage::describe(Describer& d) {
  d.field("color", color);
  d.field("image", image);
  d.field("uvRect", uvRect);
  d.field("repeat", repeat);
}

namespace {
// More copies than this side by side are a scene's mistake, drawn as one stretched picture.
constexpr float kMaxRepeats = 64;
}  // namespace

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
  const float u0 = uvRect.x, u1 = uvRect.x + uvRect.width, v0 = uvRect.y, v1 = uvRect.y + uvRect.height;
  const float firstU = std::floor(u0), firstV = std::floor(v0);
  const bool inside = firstU == std::floor(std::nextafter(u1, u0)) && firstV == std::floor(std::nextafter(v1, v0));
  if (!repeat || inside || !(uvRect.width > 0 && uvRect.height > 0) || !(u1 - firstU <= kMaxRepeats) ||
      !(v1 - firstV <= kMaxRepeats)) {
    const float shiftU = repeat && inside ? firstU : 0, shiftV = repeat && inside ? firstV : 0;
    Vec2 uvs[4];
    for (int i = 0; i < 4; ++i) {
      const Vec2 f{u0 - shiftU + kFullUvs[i].x * uvRect.width, v0 - shiftV + kFullUvs[i].y * uvRect.height};
      uvs[i] = {lo.x + f.x * span.x, lo.y + f.y * span.y};
    }
    drawQuad(g, s->texture().get(), placement, r, uvs, c);
    return;
  }
  // One piece per copy of the picture the rectangle reaches; neighbours share their edge,
  // snapped to the pixel it lies on, so no seam shows between them.
  auto atU = [&](float u) { return r.x + (u - u0) / uvRect.width * r.width; };
  auto atV = [&](float v) { return r.y + (v - v0) / uvRect.height * r.height; };
  for (float tv = firstV; tv < v1; tv += 1) {
    const float va = std::max(v0, tv), vb = std::min(v1, tv + 1);
    for (float tu = firstU; tu < u1; tu += 1) {
      const float ua = std::max(u0, tu), ub = std::min(u1, tu + 1);
      if (!(ub > ua && vb > va)) continue;
      const Rect piece{atU(ua), atV(va), atU(ub) - atU(ua), atV(vb) - atV(va)};
      const Vec2 a{lo.x + (ua - tu) * span.x, lo.y + (va - tv) * span.y};
      const Vec2 b{lo.x + (ub - tu) * span.x, lo.y + (vb - tv) * span.y};
      const Vec2 uvs[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
      drawQuad(g, s->texture().get(), placement, piece, uvs, c, true);
    }
  }
}

}  // namespace hs
