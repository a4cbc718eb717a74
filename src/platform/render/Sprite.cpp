/*
 * Checks a texture rectangle once at creation, then derives the quad that gets drawn from it:
 * corners about the pivot and texture coordinates. Both lists use the same corner order, so entry
 * i of one belongs to entry i of the other.
 */
#include "platform/render/Sprite.h"

namespace hs {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, PixelRect rect,
                                       Vec2 pivot, float pixelsPerUnit) {
  // Written as !(x > 0) so that NaN is refused too; worldSize() divides by this value.
  if (!texture || !(pixelsPerUnit > 0) || rect.w <= 0 || rect.h <= 0 || rect.x < 0 ||
      rect.y < 0 || rect.x + rect.w > texture->width() || rect.y + rect.h > texture->height())
    return nullptr;
  std::shared_ptr<Sprite> sprite(new Sprite());
  sprite->texture_ = std::move(texture);
  sprite->rect_ = rect;
  sprite->pivot_ = pivot;
  sprite->pixelsPerUnit_ = pixelsPerUnit;
  return sprite;
}

Vec2 Sprite::worldSize() const {
  return Vec2(static_cast<float>(rect_.w), static_cast<float>(rect_.h)) / pixelsPerUnit_;
}

void Sprite::quadCorners(Vec2 out[4]) const {
  const Vec2 size = worldSize();
  // A 200 x 100 rect at 100 pixels per unit with pivot (0.5, 0) gives left -1 and bottom 0.
  const float left = -pivot_.x * size.x, bottom = -pivot_.y * size.y;
  out[0] = {left, bottom};
  out[1] = {left + size.x, bottom};
  out[2] = {left + size.x, bottom + size.y};
  out[3] = {left, bottom + size.y};
}

void Sprite::quadUVs(Vec2 out[4]) const {
  const float tw = static_cast<float>(texture_->width());
  const float th = static_cast<float>(texture_->height());
  const float u0 = rect_.x / tw, u1 = (rect_.x + rect_.w) / tw;
  const float v0 = rect_.y / th, v1 = (rect_.y + rect_.h) / th;
  out[0] = {u0, v0};
  out[1] = {u1, v0};
  out[2] = {u1, v1};
  out[3] = {u0, v1};
}

}  // namespace hs
