#include "tools/touch.h"

#include <cstdio>
#include <string>

#include "common/Angles.h"
#include "common/Interpolation.h"
#include "common/PointerPick.h"
#include "platform/render/Camera.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(touch)

namespace {
std::string pointText(Vec2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
  return buf;
}
}  // namespace

void touch::describe(Describer& d) {
  d.field("mousePos", mousePos);
  d.field("sticker", sticker);
  d.field("stickerPos", stickerPos);
  d.field("lx", lx);
  d.field("ly", ly);
  d.field("posId", posId);
  d.field("rotId", rotId);
  d.field("holdingSticker", holdingSticker);
  d.field("goTimer", goTimer);
  d.field("go", go);
}

void touch::start() {
  engine().inputSystem().setMultiTouchEnabled(true);
  stickerPos = Vec2(0, 0);
  posBeforeClick = Vec2(0, 0);
}

void touch::update() {
  const Input& in = engine().input();
  mousePos = worldPoint(in.mousePosition());
  // The stored finger ids are looked up among this frame's touches, never used as list
  // indexes: ids are not positions (a lone finger 1 sits at index 0), and a finger that is
  // gone simply has no touch, so the step that needs it waits.
  if (go) {
    if (const hs::Touch* p = in.touchById(posId)) {
      goTimer = goTimer + 10 * time().deltaTime();
      dy = 1;
      dx = 0;
      const Vec2 w = worldPoint(p->position);
      stickerPos.x = lerp(posBeforeClick.x, w.x + dx, goTimer);
      stickerPos.y = lerp(posBeforeClick.y, w.y + dy, goTimer);
    }
  }
  touchStep();
  sticker->setPosition(Vec3(stickerPos.x, stickerPos.y, 0));
  // Said when it changes, with what it counts: a bare number every frame says nothing.
  if (in.touchCount() != loggedTouches_) {
    loggedTouches_ = in.touchCount();
    engine().log().info("touches: " + std::to_string(loggedTouches_));
  }
}

void touch::touchStep() {
  const Input& in = engine().input();
  const int count = in.touchCount();
  // The ray goes through the touch kept from the last one-finger frame, not this frame's.
  if (count >= 1 && in.getTouch(0).phase == TouchPhase::Began) {
    GameObject* hit = rayTest(touchPos.position);
    if (hit && hit->tag() == "sticker") {
      sticker = hit;
      go = true;
      holdingSticker = true;
    }
  }
  if (count == 1) {
    touchPos = in.getTouch(0);
    if (touchPos.phase == TouchPhase::Began) {
      GameObject* hit = rayTest(touchPos.position);
      if (hit && hit->tag() == "sticker") {
        sticker = hit;
        holdingSticker = true;
      }
      posId = touchPos.fingerId;
      if (holdingSticker) go = true;
    } else if (touchPos.fingerId == posId && touchPos.phase == TouchPhase::Moved &&
               holdingSticker) {
      if (const hs::Touch* p = in.touchById(posId)) {
        engine().log().info(pointText(p->deltaPosition));
        dy = 1;
        dx = 0;
        const Vec2 w = worldPoint(p->position);
        stickerPos = Vec2(w.x + dx, w.y + dy);
      }
    }
    const hs::Touch* p = in.touchById(posId);
    if (p && p->phase == TouchPhase::Ended) release();
  }
  if (count == 2 && holdingSticker) {
    if (in.getTouch(1).fingerId != posId) rotId = in.getTouch(1).fingerId;
    dy = 1;
    dx = 0;
    const hs::Touch* p = in.touchById(posId);
    if (!p) return;
    // Without the turning finger there is no line to turn by; the sticker still follows.
    const hs::Touch* r = in.touchById(rotId);
    const Vec2 w = worldPoint(p->position);
    stickerPos = Vec2(w.x + dx, w.y + dy);
    if (r) {
      // From the line between the fingers in the previous frame to the line now.
      const float step =
          deltaAngle(Angle(p->position - p->deltaPosition, r->position - r->deltaPosition),
                     Angle(p->position, r->position));
      // Kept in [0, 360), as world angles read back.
      sticker->setRotationZ(repeatAngle(sticker->rotationZ() + step));
    }
    if (p->phase == TouchPhase::Ended) release();
  }
}

void touch::release() {
  engine().log().info("Drop");
  holdingSticker = false;
  go = false;
  goTimer = 0;
  posBeforeClick = stickerPos;
}

GameObject* touch::rayTest(Vec2 screenPoint) const { return pickUnderPointer(engine(), screenPoint); }

Vec2 touch::worldPoint(Vec2 screenPoint) const {
  const Camera* cam = engine().renderer().mainCamera();
  if (!cam) return screenPoint;
  const Vec3 w = cam->screenToWorldPoint(Vec3(screenPoint.x, screenPoint.y, 0));
  return Vec2(w.x, w.y);
}

}  // namespace hs
