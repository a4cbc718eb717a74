/*
 * Works out where UI objects lie on the screen. A placement is built from the top down: the
 * recursion climbs to a canvas or a root object, then each UiRect on the way back lays itself out
 * in its parent's rectangle. The layout rectangle stays unturned, while scales and turns collect
 * separately in the frame.
 */
#include "platform/ui/UiRect.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiCanvas.h"

namespace hs {

HS_REGISTER(UiRect)

void Rect::describe(Describer& d) {
  d.field("x", x);
  d.field("y", y);
  d.field("width", width);
  d.field("height", height);
}

void UiPlacement::corners(const Rect& r, Vec2 out[4]) const {
  out[0] = frame.apply({r.x, r.y});
  out[1] = frame.apply({r.x + r.width, r.y});
  out[2] = frame.apply({r.x + r.width, r.y + r.height});
  out[3] = frame.apply({r.x, r.y + r.height});
}

bool UiPlacement::contains(Vec2 screen) const {
  // Back into the unturned space, where the rectangle is axis-aligned.
  return rect.contains(frame.inverse().apply(screen));
}

// Takes the extremes of the four placed corners, so a 100 by 100 square turned by 45 degrees gives
// a box of about 141 by 141.
Rect UiPlacement::bounds() const {
  Vec2 c[4];
  corners(rect, c);
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void UiRect::describe(Describer& d) {
  d.field("anchorMin", anchorMin);
  d.field("anchorMax", anchorMax);
  d.field("pivot", pivot);
  d.field("position", position);
  d.field("size", size);
}

UiPlacement UiRect::placeIn(const UiPlacement& parent) const {
  const Rect& p = parent.rect;
  const float s = parent.scale;
  const Vec2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
  const Vec2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
  const Vec2 span = hi - lo;
  const Vec2 sz = span + size * s;
  // In a parent of 1000 by 500 at the origin with scale 2, centred anchors, position (10, 0) and
  // size (100, 100) give a pivot at (520, 250) and a rectangle of 200 by 200 from (420, 150).
  const Vec2 at = lo + Vec2{span.x * pivot.x, span.y * pivot.y} + position * s;

  UiPlacement out;
  out.rect = {at.x - pivot.x * sz.x, at.y - pivot.y * sz.y, sz.x, sz.y};
  out.pivot = pivot;
  out.scale = s;
  out.frame = parent.frame;
  const GameObject& obj = gameObject();
  const Vec3 ls = obj.localScale();
  const float turn = obj.localEulerAngles().z;
  if (ls.x != 1 || ls.y != 1 || turn != 0) {
    // About the pivot: move it to the origin, scale and turn, move it back.
    Affine2 local = Affine2::trs({at, 0}, turn, ls) * Affine2::trs({-at, 0}, 0, {1, 1, 1});
    local.z = 0;
    // The object's own turn applies first and the parent's frame after it, so children follow
    // their parent's turn.
    out.frame = parent.frame * local;
  }
  return out;
}

UiPlacement UiRect::placementOf(const GameObject& obj) {
  // The canvas is looked for first, so a UiRect on the same object has no say, as in
  // UiSystem::visit.
  for (const auto& c : obj.components())
    if (auto* canvas = dynamic_cast<const UiCanvas*>(c.get())) return canvas->placement();
  UiPlacement parent;
  if (obj.parent()) {
    parent = placementOf(*obj.parent());
  } else {
    const Engine& e = obj.engine();
    parent.rect = {0, 0, static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
  }
  const UiRect* r = obj.getComponent<UiRect>();
  return r ? r->placeIn(parent) : parent;
}

UiPlacement UiRect::placement() const { return placementOf(gameObject()); }

Rect UiRect::screenRect() const { return placement().bounds(); }

}  // namespace hs
