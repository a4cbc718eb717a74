#include "prototype/InputScript.h"

#include <cmath>
#include <cstdio>

#include "common/Remap.h"
#include "common/PointerPick.h"
#include "platform/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"
#include "prototype/DrawerController.h"
#include "prototype/GameController.h"
#include "prototype/MapUpdate.h"
#include "prototype/Player.h"
#include "prototype/PlayerController.h"
#include "stickers/StickerScript.h"

namespace hs {

HS_REGISTER(InputScript)

namespace {
constexpr float kViewSize = 5;               // resting orthographic size of `view`
constexpr float kShadowFadeFrom = 0.7853982f;  // pi/4: the shadow starts fading
constexpr float kPhaseEnd = 1.5707964f;      // pi/2: an animation ends
constexpr float kScrollDegrees = 20;         // per unit of the scroll axis
constexpr float kOutOfDrawerY = 0;           // above: the sticker has left the drawer
constexpr float kBackInDrawerY = -4;         // below: the sticker is over the drawer again

void setOrder(GameObject& o, int order) {
  if (auto* sr = o.getComponent<SpriteRenderer>()) sr->setSortingOrder(order);
}

void slideDrawer(DrawerController& dc, bool hide) {
  dc.hidden = hide;
  dc.transitionFinished = false;
  dc.transitionTimer = 0;
}

std::string pointText(Vec2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", static_cast<double>(p.x),
                static_cast<double>(p.y));
  return buf;
}
}  // namespace

void InputScript::describe(Describer& d) {
  d.field("HoldingSticker", HoldingSticker);
  d.field("outOfDrawer", outOfDrawer);
  d.field("defaultStickerPosition", defaultStickerPosition);
  d.field("startPosition", startPosition);
  d.field("deltaPosition", deltaPosition);
  d.field("sticker", sticker);
  d.field("stickerInfo", stickerInfo);
  d.field("view", view);
  d.field("layer", layer);
  d.field("moveCount", moveCount);
  d.field("stickerOrder", stickerOrder);
  d.field("playerPositions", playerPositions);
  d.field("sticksSound", sticksSound);
  d.field("bigShadow", bigShadow);
  d.field("firstId", firstId);
  d.field("pos1", pos1);
  d.field("pos2", pos2);
  d.field("test", test);
}

void InputScript::start() {
  if (GameObject* holder = find("ScriptHolder")) {
    gameController = holder->getComponent<GameController>();
    playerController = holder->getComponent<PlayerController>();
  }
  audioSource = gameObject().getComponent<AudioSource>();
}

void InputScript::update() {
  const Input& in = engine().input();
  if (in.getKeyDown('q')) toggleDrawer();
  if (in.getKeyDown('b')) undoMove();
  if (in.getMouseButtonDown(0)) pressPointer();
  if (in.getMouseButtonUp(0)) releasePointer();
  if (HoldingSticker) holdPointer();
}

void InputScript::toggleDrawer() {
  if (drawerBlocked || !gameController) return;
  DrawerController* dc = gameController->drawerController.get();
  if (!dc || !dc->transitionFinished) return;
  slideDrawer(*dc, !dc->hidden);
}

void InputScript::undoMove() {
  if (moveCount <= 0) return;
  const auto m = static_cast<std::size_t>(moveCount - 1);
  GameObject* st = m < stickerOrder.size() ? find(stickerOrder[m]) : nullptr;
  if (st) {
    // Taken back mid-placement: the animation stops without making it terrain.
    endPlacing(st);
    if (drawerBlocked) {
      if (auto* sr = st->getComponent<SpriteRenderer>()) sr->setColor(Color(1, 1, 1, 1));
      drawerBlocked = false;
    }
    st->setParent(find("drawer"), true);
    auto* info = st->getComponent<StickerScript>();
    if (info) info->BackToDrawer();
    setOrder(*st, kDrawerOrder);
    st->setLayer(kDrawerLayer);
    if (info) {
      info->isPlaced = false;
      info->outOfDrawer = false;
      info->touchingPlayer = false;
    }
  } else {
    // The move's sticker is gone (destroyed with its level): the move is still taken back.
    drawerBlocked = false;
  }
  // Only this move's entry is read; earlier entries keep their own saved positions, so each
  // undo in a row puts the characters back where they stood at its own move.
  std::string line;
  if (m < playerPositions.size()) {
    const std::vector<Vec2>& saved = playerPositions[m];
    if (playerController) {
      const std::size_t n = std::min(saved.size(), playerController->player.size());
      for (std::size_t i = 0; i < n; ++i)
        if (Player* p = playerController->player[i].get()) p->position = saved[i];
    }
    for (std::size_t i = 0; i < saved.size() && i < 2; ++i)
      line += (i ? "   " : "") + pointText(saved[i]);
  }
  engine().log().info(line);
  requestMapCapture();
  moveCount -= 1;
  layer -= 1;
}

Vec2 InputScript::pointerWorld(Vec2 screenPoint) const {
  const Camera* cam = engine().renderer().mainCamera();
  if (!cam) return screenPoint;
  return cam->screenToWorldPoint(Vec3(screenPoint.x, screenPoint.y, 0)).xy();
}

void InputScript::pressPointer() {
  const Vec2 at = engine().input().mousePosition();
  GameObject* hit = pickUnderPointer(engine(), at);
  if (!hit) return;
  if (hit->tag() == "sticker") {
    sticker = hit;
    stickerInfo = hit->getComponent<StickerScript>();
    StickerScript* info = stickerInfo.get();
    // A sticker whose placement is animating counts as placed: grabbing it would have the
    // animation make terrain of a sticker still in the hand.
    if (info && !info->isPlaced && !isPlacing(hit)) {
      hit->setLayer(kDrawerLayer);
      HoldingSticker = true;
      defaultStickerPosition = hit->position().xy();
      startPosition = pointerWorld(at);
      hit->setParent(nullptr, true);
      setOrder(*hit, kHeldOrder);
      if (bigShadow) {
        bigShadow->setLayer(kDrawerLayer);
        bigShadow->setActive(true);
        startRoutine("showShadow", showShadow());
        bigShadow->setPosition(Vec3(defaultStickerPosition.x, defaultStickerPosition.y, 0));
      }
    }
  }
  if (hit->tag() == "Button_drawer") toggleDrawer();
}

void InputScript::releasePointer() {
  if (!HoldingSticker) return;
  HoldingSticker = false;
  GameObject* st = sticker.get();
  StickerScript* info = stickerInfo.get();
  if (st && info) {
    st->setLocalScale(Vec3(1, 1, 1));
    if (info->outOfDrawer && info->touchingPlayer) {
      // Left standing on a character: a move that "b" can take back.
      st->setLayer(kLevelLayer);
      drawerBlocked = true;
      layer += 1;
      recordMove(st->name());
      st->setParent(find("levelHolder"), true);
      setOrder(*st, kOnCharacterOrder);
    } else if (info->outOfDrawer) {
      st->setLayer(kLevelLayer);
      startRoutine("stickerDrop", stickerDrop());
      if (bigShadow) bigShadow->setLayer(kShadowDropLayer);
      layer += 1;
      drawerBlocked = false;
    } else {
      st->setParent(find("drawer"), true);
      info->BackToDrawer();
      setOrder(*st, kDrawerOrder);
      st->setLayer(kDrawerLayer);
    }
  }
  outOfDrawer = false;
}

void InputScript::recordMove(const std::string& stickerName) {
  const auto m = static_cast<std::size_t>(moveCount);
  // The builder sizes the history by the sticker count, but one sticker can be left on a
  // character again and again: a full history grows instead of being written past its end.
  if (stickerOrder.size() <= m) stickerOrder.resize(m + 1);
  if (playerPositions.size() <= m) playerPositions.resize(m + 1);
  stickerOrder[m] = stickerName;
  std::vector<Vec2>& saved = playerPositions[m];
  const std::size_t n = playerController ? playerController->player.size() : 0;
  if (saved.size() < n) saved.resize(n, Vec2(0, 0));
  for (std::size_t i = 0; i < n; ++i)
    if (Player* p = playerController->player[i].get()) saved[i] = p->position;
  moveCount += 1;
}

void InputScript::holdPointer() {
  GameObject* st = sticker.get();
  if (!st) return;
  if (bigShadow) bigShadow->setParent(st, true);
  const Input& in = engine().input();
  st->rotateZ(kScrollDegrees * in.getAxis(Input::kScrollAxis));
  deltaPosition = pointerWorld(in.mousePosition()) - startPosition;
  const Vec2 p = defaultStickerPosition + deltaPosition;
  st->setPosition(Vec3(p.x, p.y, 0));

  StickerScript* info = stickerInfo.get();
  if (!info) return;
  DrawerController* dc = gameController ? gameController->drawerController.get() : nullptr;
  const float y = st->position().y;
  if (y > kOutOfDrawerY && !info->outOfDrawer) {
    info->outOfDrawer = true;
    if (dc && !dc->hidden) slideDrawer(*dc, true);
  }
  if (y < kBackInDrawerY && info->outOfDrawer) {
    info->outOfDrawer = false;
    if (dc && dc->hidden) slideDrawer(*dc, false);
  }
  if (auto* sr = st->getComponent<SpriteRenderer>()) {
    const float r = sr->color().r;
    if (info->touchingPlayer && info->outOfDrawer)
      sr->setColor(Color(r, 0.7f, 0.7f, 0.5f));
    else
      sr->setColor(Color(r, 1, 1, 1));
  }
}

void InputScript::requestMapCapture() {
  if (gameController && gameController->mapUpdate) gameController->mapUpdate->UpdateMap();
}

void InputScript::playStick() {
  if (!audioSource) return;
  if (!sticksSound.empty()) {
    const int i = engine().random().range(0, static_cast<int>(sticksSound.size()));
    const AssetRef<AudioClip>& clip = sticksSound[static_cast<std::size_t>(i)];
    if (clip) audioSource->playOneShot(clip.shared(), 0.4f);
  }
  audioSource->setPitch(audioSource->pitch() + 0.2f);
}

float InputScript::scale(float OldMin, float OldMax, float NewMin, float NewMax,
                         float OldValue) const {
  return hs::scale(OldMin, OldMax, NewMin, NewMax, OldValue);
}

Routine InputScript::showShadow() {
  auto* sr = bigShadow ? bigShadow->getComponent<SpriteRenderer>() : nullptr;
  float f = 0;
  if (sr) sr->setColor(Color(1, 1, 1, f));
  co_await nextFrame();
  // Single-precision sums: the eighth gives 0.8000001, above 0.8, so the last alpha is 0.7.
  for (f += 0.1f; static_cast<double>(f) <= 0.8; f += 0.1f) {
    if (sr) sr->setColor(Color(1, 1, 1, f));
    co_await nextFrame();
  }
}

Routine InputScript::stickerDrop() {
  // The animation keeps the sticker it was started for: a new grab while it runs changes
  // `sticker`, and the sticker in the hand must not be the one made terrain.
  const Ref<GameObject> mine = sticker;
  const Ref<StickerScript> mineInfo = stickerInfo;
  placing_.push_back(mine);
  float f = 0;
  do {
    const float s = 1 + 0.09f * std::sin(2 * f);
    if (GameObject* st = mine.get()) st->setLocalScale(Vec3(s, s, s));
    if (view) view->orthographicSize = kViewSize - 0.05f * std::sin(2 * f);
    if (f >= kShadowFadeFrom && bigShadow)
      if (auto* sr = bigShadow->getComponent<SpriteRenderer>())
        sr->setColor(Color(1, 1, 1, 0.7f - 0.7f * (f - kShadowFadeFrom) / kShadowFadeFrom));
    co_await nextFrame();
    f += 0.1f;
    if (!isPlacing(mine.get())) {
      // Undone while it animated (or destroyed): it is no terrain, so only tidy up.
      endPlacing(mine.get());
      if (GameObject* st = mine.get()) st->setLocalScale(Vec3(1, 1, 1));
      if (view) view->orthographicSize = kViewSize;
      putShadowAway();
      co_return;
    }
  } while (f <= kPhaseEnd);

  endPlacing(mine.get());
  if (GameObject* st = mine.get()) {
    st->setParent(find("levelHolder"), true);
    setOrder(*st, layer);
  }
  if (StickerScript* info = mineInfo.get()) info->isPlaced = true;
  requestMapCapture();
  if (sticker.get() == mine.get()) sticker.reset();
  putShadowAway();
  playStick();
  startRoutine("bgSize", bgSize());
}

void InputScript::putShadowAway() {
  if (!bigShadow) return;
  bigShadow->setRotationZ(0);
  bigShadow->setParent(nullptr, true);
  bigShadow->setLocalEulerAngles(Vec3(0, 0, 0));
  bigShadow->setLocalScale(Vec3(1, 1, 1));
  bigShadow->setActive(false);
}

bool InputScript::isPlacing(const GameObject* st) const {
  if (!st) return false;
  for (const Ref<GameObject>& p : placing_)
    if (p.get() == st) return true;
  return false;
}

bool InputScript::endPlacing(const GameObject* st) {
  for (auto it = placing_.begin(); it != placing_.end(); ++it)
    if (it->get() == st) {
      placing_.erase(it);
      return true;
    }
  return false;
}

Routine InputScript::bgSize() {
  float f = 0;
  do {
    if (view) view->orthographicSize = kViewSize + 0.095f * std::sin(2 * f);
    co_await nextFrame();
    f += 0.15f;
  } while (f <= kPhaseEnd);
}

}  // namespace hs
