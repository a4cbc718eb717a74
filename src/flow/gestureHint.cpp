/*
 * Shows pictures for a gesture until the count of that gesture changes. start() decides from the
 * stored flag and the level whether the hint is wanted and takes the current count as a baseline.
 * update() compares against that baseline each frame: a change stores the flag and hides the
 * pictures, otherwise they are placed at the held sticker or the target button.
 */
#include "flow/gestureHint.h"

#include <cmath>

#include "common/StoredKeys.h"
#include "characters/scPlayerController.h"
#include "common/Angles.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UiImage.h"
#include "stickers/scInputScript.h"

namespace hs {

HS_REGISTER(gestureHint)

namespace {
// The switch finger bobs this far (world units) this many times a second.
constexpr float kTapDepth = 0.25f;
constexpr float kTapRate = 1.5f;
}  // namespace

void gestureHint::describe(Describer& d) {
  d.field("kind", kind);
  d.field("settingKey", settingKey);
  d.field("firstBuildIndex", firstBuildIndex);
  d.field("input", input);
  d.field("controller", controller);
  d.field("target", target);
  d.field("turnRadius", turnRadius);
  d.field("turnSpeed", turnSpeed);
  d.field("wanted", wanted);
  d.field("shown", shown);
  d.field("done", done);
}

int32_t gestureHint::count() const {
  if (kind == "turn") return input ? input->turns : 0;
  if (kind == "switch") return controller ? controller->switches : 0;
  return 0;
}

void gestureHint::start() {
  // With an empty key nothing is looked up, so the hint starts as not done.
  done = !settingKey.empty() && settings().getInt(settingKey, stored::kHintNotDone) == stored::kHintDone;
  const bool levelFits =
      kind == "turn" ? engine().activeBuildIndex() >= firstBuildIndex && input
      : kind == "switch" ? controller && controller->numberOfPlayers >= 2 && target
                         : false;
  wanted = levelFits && !done;
  startCount_ = count();
  show(false);
}

void gestureHint::show(bool on) {
  shown = on;
  // Only the children are switched; deactivating this object would stop update() and the hint
  // could not come back.
  for (GameObject* c : gameObject().children()) c->setActive(on);
}

void gestureHint::update() {
  if (!wanted) return;
  // The test is for a difference from the baseline, so gestures counted before start() do not end
  // the hint.
  if (count() != startCount_) {
    wanted = false;
    done = true;
    settings().setInt(settingKey, stored::kHintDone);
    show(false);
    return;
  }
  clock_ += time().deltaTime();
  GameObject* first = gameObject().child(0);
  GameObject* second = gameObject().child(1);
  if (kind == "turn") {
    // input is used unchecked because start() makes a "turn" hint wanted only when it is set.
    GameObject* held = input->HoldingSticker ? input->sticker.get() : nullptr;
    if (!held) return show(false);
    if (!shown) show(true);
    const Vec3 at = held->position();
    if (first) first->setPosition({at.x, at.y, 0});
    // At 140 degrees a second a full circle takes about 2.6 s.
    const float a = turnSpeed * clock_ * kDegToRad;
    if (second) second->setPosition({at.x + turnRadius * std::cos(a), at.y + turnRadius * std::sin(a), 0});
    return;
  }
  const Camera* cam = engine().renderer().mainCamera();
  if (!cam || !first) return;
  // The button fades out while the drawer is open: nothing to point at then.
  const auto* image = target->gameObject().getComponent<UiImage>();
  // A target without a UiImage counts as opaque.
  const bool visible = target->gameObject().activeInHierarchy() && (!image || image->color.a > 0.5f);
  if (!visible) return show(false);
  if (!shown) show(true);
  const Vec2 px = target->screenRect().center();
  const Vec3 w = cam->screenToWorldPoint({px.x, px.y, 0});
  // The sine is shifted into 0..1, so the finger moves between 0 and 0.25 units above the button's
  // centre, 1.5 times a second.
  const float lift = kTapDepth * (0.5f + 0.5f * std::sin(2 * kPi * kTapRate * clock_));
  first->setPosition({w.x, w.y + lift, 0});
}

}  // namespace hs
