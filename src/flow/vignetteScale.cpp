#include "flow/vignetteScale.h"

#include <string>

#include "characters/scPlayer.h"
#include "characters/scPlayerController.h"
#include "common/Interpolation.h"
#include "flow/levelComplete.h"
#include "flow/nextLevel.h"
#include "level/scGameController.h"
#include "platform/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(vignetteScale)

namespace {
// The vignette starts at kStartScale (wider than the screen) and closes to nothing; it
// animates only while its scale is above kMinScale.
constexpr float kStartScale = 8;
constexpr float kMinScale = 0.01f;
// The view zooms from its play size in by one unit, and stays at the depth a level camera has.
constexpr float kViewSize = 5;
constexpr float kViewDepth = -10;
}  // namespace

void vignetteScale::describe(Describer& d) {
  d.field("jump", jump);
  d.field("left", left);
  d.field("right", right);
  d.field("restart", restart);
  d.field("undoOnce", undoOnce);
  d.field("switchPlayer", switchPlayer);
  d.field("toMenu", toMenu);
  d.field("grain", grain);
  d.field("view", view);
  d.field("viewPos", viewPos);
  d.field("playerController", playerController);
  d.field("gameController", gameController);
  d.field("nextLevelLoader", nextLevelLoader);
  d.field("completion", completion);
  d.field("vig", vig);
  d.field("vigScale", vigScale);
  d.field("vigPos", vigPos);
  d.field("scale", scale);
  d.field("maskInside", maskInside);
  d.field("timer", timer);
  d.field("timerAdd", timerAdd);
  d.field("start", start_);
  d.field("t", t);
}

void vignetteScale::maskPiece(GameObject& piece) {
  if (auto* sprite = piece.getComponent<SpriteRenderer>())
    sprite->setMaskInteraction(MaskInteraction::VisibleInsideMask);
  for (GameObject* child : piece.children()) maskPiece(*child);
}

void vignetteScale::start() {
  startGrainAlpha = grain ? grain->color.a : 0.0f;
  start_ = false;
  timer = 0;
  timerAdd = 0;
  maskInside->setActive(false);
}

namespace {
// A control the level does not have (a level without undo, say) simply has nothing to fade.
void fadeTo(const Ref<UiImage>& image, float alpha) {
  if (image) image->color = Color(1, 1, 1, alpha);
}
}  // namespace

void vignetteScale::update() {
  if (gameController->levelFinished && !start_) {
    vig->setActive(true);
    maskInside->setActive(true);
    GameObject* holder = find("levelHolder");
    const std::size_t n = holder ? holder->childCount() : 0;
    engine().log().info("vignette: " + std::to_string(n) + " level pieces drawn inside it");
    // A placed sticker carries its border as a child: mask every drawing under each piece,
    // or the borders would stay on screen outside the closing vignette.
    for (std::size_t i = 0; i < n; ++i) maskPiece(*holder->child(i));
    start_ = true;
    scPlayer& chosen = playerController->requireChosen();
    Vec3 star = chosen.colStar->position();
    vigPos = {star.x, star.y};
    vig->setPosition({vigPos.x, vigPos.y, 0});
  }
  if (start_) {
    const float dt = time().deltaTime();
    timerAdd += dt;
    // Clamped, so a slow last frame cannot carry the curve past its end and open it again.
    const float u = clamp01(timer / kCloseSeconds);
    t = u * u * (3 - 2 * u);
    if (scale > kMinScale) {
      timer += dt;
      scale = kStartScale - kStartScale * t;
      view->orthographicSize = kViewSize - t;
      viewPos = lerp(Vec3(0, 0, 0), Vec3(vigPos.x, vigPos.y, 0), t);
      viewPos.z = kViewDepth;
      view->gameObject().setPosition(viewPos);
      a = 1 - t;
      for (const Ref<UiImage>* image : {&jump, &right, &left, &undoOnce, &restart}) fadeTo(*image, a);
      if (grain) grain->color = Color(1, 1, 1, startGrainAlpha - t);
      fadeTo(switchPlayer, startGrainAlpha - t);
      fadeTo(toMenu, startGrainAlpha - t);
      vigScale = {scale, scale, scale};
      vig->setLocalScale(vigScale);
    }
  }
  if (timerAdd > kLoadAfter) {
    if (completion) completion->begin();
    else nextLevelLoader->load();
  }
}

}  // namespace hs
