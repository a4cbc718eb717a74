#include "characters/indicator.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiRect.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(indicator)

namespace {
// The marker stops widening once it has been growing this long (seconds); its height is fixed.
constexpr float kFullSize = 0.4f;
// How far above the character's centre the marker sits, world units.
constexpr float kHeightAbove = 0.75f;
}  // namespace

void indicator::describe(Describer& d) {
  d.field("indicatorObj", indicatorObj);
  d.field("poses", poses);
  d.field("destinationPos", destinationPos);
  d.field("currentPos", currentPos);
  d.field("startingPos", startingPos);
  d.field("t", t);
  d.field("tScale", tScale);
  d.field("finished", finished);
  d.field("startScaling", startScaling);
  d.field("num", num);
  d.field("keepClearOf", keepClearOf);
}

void indicator::start() {
  finished = true;
  poses = {Vec2{0, 0}, Vec2{5, 0}, Vec2{-5, -2}};
}

void indicator::update() {
  if (startScaling && tScale < kFullSize) {
    tScale = tScale + time().deltaTime();
    // Full height at once, the width follows the time since the placement.
    indicatorObj->setLocalScale({tScale, kFullSize, 1});
  }
  keepClear();
}

void indicator::keepClear() {
  GameObject& marker = *indicatorObj;
  const GameObject* owner = marker.parent();
  const Camera* view = engine().renderer().mainCamera();
  auto* sprite = marker.getComponent<SpriteRenderer>();
  if (!owner || !view || !sprite) return;
  // Right above the character unless a button is in the way.
  const Vec3 above = owner->position() + Vec3{0, kHeightAbove, 0};
  marker.setPosition(above);
  Vec2 corners[4];
  if (!sprite->worldCorners(corners)) return;
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  const Vec2 a = view->worldToScreenPoint({lo.x, lo.y, 0}).xy();
  const Vec2 b = view->worldToScreenPoint({hi.x, hi.y, 0}).xy();
  Rect mark{a.x, a.y, b.x - a.x, b.y - a.y};
  const float middle = static_cast<float>(engine().screenWidth()) * 0.5f;
  // Off one button may be onto its neighbour: slide on until none is in the way.
  for (std::size_t pass = 0; pass <= keepClearOf.size(); ++pass) {
    bool moved = false;
    for (const Ref<GameObject>& button : keepClearOf) {
      const GameObject* o = button.get();
      const UiRect* rect = o ? o->getComponent<UiRect>() : nullptr;
      if (!rect || !o->activeInHierarchy()) continue;
      const Rect r = rect->screenRect();
      const bool overlaps = mark.x < r.x + r.width && r.x < mark.x + mark.width &&
                            mark.y < r.y + r.height && r.y < mark.y + mark.height;
      if (!overlaps) continue;
      // A pixel's gap, so that the trip back through world units cannot land it on the edge.
      mark.x = r.center().x < middle ? r.x + r.width + 1 : r.x - mark.width - 1;
      moved = true;
    }
    if (!moved) break;
  }
  const Vec3 screenAbove = view->worldToScreenPoint(above);
  const float shift = mark.x - a.x;
  if (shift == 0) return;
  const Vec3 moved = view->screenToWorldPoint({screenAbove.x + shift, screenAbove.y, screenAbove.z});
  marker.setPosition({moved.x, above.y, above.z});
}

void indicator::press(Vec2 destPos) {
  destinationPos = destPos + Vec2{0, kHeightAbove};
  startScaling = true;
  tScale = 0;
  indicatorObj->setLocalScale({0, 0, 0});
  indicatorObj->setPosition({destinationPos.x, destinationPos.y, 0});
}

}  // namespace hs
