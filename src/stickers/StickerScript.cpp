#include "stickers/StickerScript.h"

#include "common/Feedback.h"
#include "common/Interpolation.h"
#include "platform/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "stickers/scInputScript.h"

namespace hs {

HS_REGISTER(StickerScript)

void StickerScript::describe(Describer& d) {
  d.field("touchingPlayer", touchingPlayer);
  d.field("outOfDrawer", outOfDrawer);
  d.field("isPlaced", isPlaced);
  d.field("isReturning", isReturning);
  d.field("drawer", drawer);
  d.field("inputController", inputController);
  d.field("ignorePlayerSticker", ignorePlayerSticker);
  d.field("defaultPositionInDrawer", defaultPositionInDrawer);
  d.field("refused", refused);
  d.field("touchedPlayer", touchedPlayer);
}

void StickerScript::start() {
  // Without a sticker input the sticker keeps its own setting and still learns its place.
  if (GameObject* holder = find("ScriptHolder")) {
    if (auto* input = holder->getComponent<scInputScript>()) {
      inputController = input;
      ignorePlayerSticker = input->ignorePlayerSticker;
    }
  }
  drawer = gameObject().parent();
  const Vec3 p = gameObject().localPosition();
  defaultPositionInDrawer = Vec2(p.x, p.y);
}

void StickerScript::contactNotice(GameObject& other) {
  if (ignorePlayerSticker)
    touchingPlayer = false;
  else if (other.tag() == "Player") {
    touchingPlayer = true;
    touchedPlayer = &other;
  }
}

void StickerScript::onContactBegin(GameObject& other) { contactNotice(other); }

void StickerScript::onContactStay(GameObject& other) { contactNotice(other); }

void StickerScript::onContactEnd(GameObject& other) {
  // One ending contact clears the flag even if another character still touches; the next
  // continue notice of that contact sets it again.
  if (ignorePlayerSticker || other.tag() == "Player") touchingPlayer = false;
}

void StickerScript::BackToDrawer() {
  GameObject& o = gameObject();
  o.setLocalEulerAngles(Vec3(0, 0, o.localEulerAngles().z));
  o.setRotationZ(0);
  o.setLocalPosition(Vec3(defaultPositionInDrawer.x, defaultPositionInDrawer.y, 0));
  touchingPlayer = false;
  outOfDrawer = false;
  refused = false;
  o.setLayer(kDrawerLayer);
  isReturning = false;
}

Routine StickerScript::returning(Vec3 firstPos, float firstZ) {
  isReturning = true;
  float f = 0;
  // Turn back the short way: 270 flies through -90 to 0.
  if (firstZ > 180) firstZ -= 360;
  // Single-precision steps: the eleventh sum is 1.1000001, so the poses are f = 0 .. 1.0.
  while (f <= 1.1f) {
    GameObject& o = gameObject();
    const Vec3 home(defaultPositionInDrawer.x, defaultPositionInDrawer.y, 0);
    o.setLocalPosition(lerp(firstPos, home, f));
    o.setLocalEulerAngles(Vec3(0, 0, o.localEulerAngles().z));
    o.setRotationZ(lerp(firstZ, 0.0f, f));
    co_await nextFrame();
    f += 0.1f;
  }
  BackToDrawer();
}

}  // namespace hs

namespace hs {

Routine StickerScript::shake() {
  const Vec3 rest = gameObject().localPosition();
  for (float t = 0; t < Feedback::kShakeSeconds; t += time().deltaTime()) {
    gameObject().setLocalPosition({rest.x + Feedback::shakeOffset(t, kShakeAmplitude), rest.y, rest.z});
    co_await nextFrame();
  }
  gameObject().setLocalPosition(rest);
}

}  // namespace hs
