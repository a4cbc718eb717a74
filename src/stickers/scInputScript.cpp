#include "stickers/scInputScript.h"

#include <cmath>

#include "characters/scPlayer.h"
#include "characters/scPlayerController.h"
#include "common/Angles.h"
#include "common/Feedback.h"
#include "common/Interpolation.h"
#include "common/Remap.h"
#include "common/SoundSwitch.h"
#include "common/TouchedObject.h"
#include "level/scGameController.h"
#include "level/scMapUpdate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Settings.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiImage.h"
#include "stickers/StickerScript.h"
#include "stickers/scDrawerController.h"

namespace hs {

HS_REGISTER(scInputScript)

namespace {
// Drawing orders inside the drawing layer "All": a held sticker and its border above every
// drawer part; one resting in the drawer (after an undo) just above the drawer panel.
constexpr int kHeldOrder = 8;
constexpr int kHeldBorderOrder = 7;
constexpr int kDrawerOrder = 6;
constexpr int kDrawerBorderOrder = 5;

// The drawer area is everything below this world height: a sticker held above it is out.
constexpr float kDrawerTopY = 0;
// The bottom-left corner that takes a held sticker back into the drawer (world, exclusive).
constexpr float kCancelCornerMaxX = -7.2f;
constexpr float kCancelCornerMaxY = -3.8f;

// A held sticker over a character is tinted: green and blue down, half transparent.
constexpr float kBlockedGreenBlue = 0.7f;
constexpr float kBlockedAlpha = 0.5f;

constexpr float kErrorVolume = 0.4f;

// Frame-counted fades (single precision): the shadow shows in 0.1 steps and fades out from
// kShadowFadeFrom in 0.1 steps; the control buttons hide in 0.1 steps and show in 0.08 steps.
constexpr float kShadowShowStep = 0.1f;
constexpr float kShadowFadeFrom = 0.8f;
constexpr float kShadowFadeStep = 0.1f;
constexpr float kButtonsHideStep = 0.1f;
constexpr float kButtonsShowStep = 0.08f;

// The drop animation: its phase runs at kDropSpeed per second and a phase ends at pi/2, so
// each lasts pi/12 s; the shadow starts fading halfway (pi/4). The sticker swells by
// kDropSwell while the view closes in by kDropZoomIn, then the view backs out by kDropZoomOut.
constexpr float kDropSpeed = 6;
constexpr float kShadowFadePhase = kPi / 4;
constexpr float kPhaseEnd = kPi / 2;
constexpr float kDropSwell = 0.11f;
constexpr float kDropZoomIn = 0.15f;
constexpr float kDropZoomOut = 0.2f;
constexpr float kViewSize = 5;

// A star given back by an undo cannot be caught for this long (seconds).
constexpr double kStarLockSeconds = 0.2;

// World rotation (0, 0, 0): the tilt angles are cleared locally, the turn in world terms.
void unturn(GameObject& o) {
  const Vec3 e = o.localEulerAngles();
  o.setLocalEulerAngles(Vec3(0, 0, e.z));
  o.setRotationZ(0);
}
}  // namespace

void scInputScript::describe(Describer& desc) {
  desc.field("Touch", Touch);
  desc.field("l", l);
  desc.field("r", r);
  desc.field("d", this->d);
  desc.field("s", s);
  desc.field("ignorePlayerSticker", ignorePlayerSticker);
  desc.field("undoButton", undoButton);
  desc.field("HoldingSticker", HoldingSticker);
  desc.field("outOfDrawer", outOfDrawer);
  desc.field("defaultStickerPosition", defaultStickerPosition);
  desc.field("startPosition", startPosition);
  desc.field("deltaPosition", deltaPosition);
  desc.field("sticker", sticker);
  desc.field("stickerBorder", stickerBorder);
  desc.field("stickerInfo", stickerInfo);
  desc.field("gameController", gameController);
  desc.field("playerController", playerController);
  desc.field("turns", turns);
  desc.field("view", view);
  desc.field("firstId", firstId);
  desc.field("layer", layer);
  desc.field("sticksSound", sticksSound);
  desc.field("errorSound", errorSound);
  desc.field("swooshes", swooshes);
  desc.field("drawerButtonSound", drawerButtonSound);
  desc.field("undoSound", undoSound);
  desc.field("drawerOut", drawerOut);
  desc.field("drawerIn", drawerIn);
  desc.field("rotate", rotate);
  desc.field("rotate2", rotate2);
  desc.field("bigShadow", bigShadow);
  desc.field("cancelMark", cancelMark);
  desc.field("stickerUndo", stickerUndo);
  desc.field("stickerUndoInfo", stickerUndoInfo);
  desc.field("caughtPlayersUndo", caughtPlayersUndo);
  desc.field("numOfPlayers", numOfPlayers);
  desc.field("undoActive", undoActive);
  desc.field("stickerPos", stickerPos);
  desc.field("stickersHistory", stickersHistory);
  desc.field("stickersHistoryInfo", stickersHistoryInfo);
  desc.field("caughtStarHistory", caughtStarHistory);
  desc.field("lastItem", lastItem);
  desc.field("lastStickerSortingOrder", lastStickerSortingOrder);
  desc.field("posId", posId);
  desc.field("rotId", rotId);
  desc.field("dy1", dy1);
  desc.field("dy2", dy2);
  desc.field("angleLerp", angleLerp);
  desc.field("rot", rot);
  desc.field("go", go);
  desc.field("stickerTimer", stickerTimer);
  desc.field("doDrop", doDrop);
  desc.field("trans", trans);
  desc.field("doBgSize", doBgSize);
  desc.operation("undoOnce", this, &scInputScript::undoOnce);
}

void scInputScript::start() {
  // ignorePlayerSticker is cleared at the first frame step instead: every sticker of the scene
  // starts before it and so copies the scene-data value, whatever the start order.
  stickerPos = Vec2(0, 0);
  engine().inputSystem().setMultiTouchEnabled(true);
  bigShadowSR = bigShadow ? bigShadow->getComponent<SpriteRenderer>() : nullptr;
  if (undoButton) undoButton->interactable = false;
  undoActive = false;
  audioSource = gameObject().getComponent<AudioSource>();
  numOfPlayers = gameController ? gameController->numberOfPlayers : 0;
  caughtPlayersUndo.assign(static_cast<std::size_t>(std::max(numOfPlayers, 0)), StarFlag{});
  caughtStarHistory.assign(static_cast<std::size_t>(std::max(numOfPlayers, 0)), {});
  stickersHistory.clear();
  // The level's stickers are all there from its start; the refusal hint asks after them each frame.
  stickers_.clear();
  for (GameObject* o : engine().findAllWithTag("sticker"))
    if (auto* info = o->getComponent<StickerScript>()) stickers_.emplace_back(info);
  soundOn = SoundSwitch::read(settings());
  // With one character there is nothing to switch to: its button stays away all level.
  if (numOfPlayers < 2 && s) {
    s->setActive(false);
    s.reset();
  }
}

void scInputScript::update() {
  if (!ignoreCleared_) {
    ignorePlayerSticker = false;
    ignoreCleared_ = true;
  }
  // The animation step first: a sticker accepted in this frame starts animating in the next.
  stickerD();
  StickersTouch();
  // What the next frame's touches were aimed at: the drawer as this frame draws it.
  drawerHeightSeen_ = drawerHeight();
}

void scInputScript::playOnce(const AssetRef<AudioClip>& clip, float volume) {
  if (soundOn != 1 || !audioSource || !clip) return;
  audioSource->playOneShot(clip.shared(), volume);
}

GameObject* scInputScript::touchedObjectAt(Vec2 screenPoint) const {
  const Camera* cam = engine().renderer().mainCamera();
  return cam ? touchedObject(*cam, screenPoint) : nullptr;
}

Vec2 scInputScript::worldPointOf(Vec2 screenPoint) const {
  const Camera* cam = engine().renderer().mainCamera();
  if (!cam) return screenPoint;
  const Vec3 w = cam->screenToWorldPoint(Vec3(screenPoint.x, screenPoint.y, 0));
  return Vec2(w.x, w.y);
}

void scInputScript::takeUp(GameObject* hit) {
  // While a drop animates, that sticker stays the animated one: taking another would leave
  // the dropped one half placed (see the report on the drop animation).
  const bool animating = doDrop || doBgSize;
  if (hit && hit->tag() == "sticker" && !animating) {
    go = true;
    sticker = hit;
    stickerBorder = hit->child(0);
    currentStickerSpriteRend = hit->getComponent<SpriteRenderer>();
    stickerInfo = hit->getComponent<StickerScript>();
    StickerScript* info = stickerInfo.get();
    if (info && !info->isReturning) {
      // A refused sticker stays pickable whatever it touches now: the character it was
      // dropped on may have walked away since.
      const bool wasRefused = info->refused;
      if (!info->isPlaced && (!info->outOfDrawer || info->touchingPlayer || wasRefused)) {
        hit->setLayer(StickerScript::kDrawerLayer);
        HoldingSticker = true;
        info->refused = false;
        info->stopRoutine("shake");
        const Vec3 w = hit->position();
        defaultStickerPosition = Vec2(w.x, w.y);
        hit->setParent(nullptr, true);
        setOrders(*hit, kHeldOrder, kHeldBorderOrder);
        shadowAttached_ = false;
      }
      if (!info->isPlaced && bigShadow) {
        bigShadow->setActive(true);
        // A refused sticker's shadow is still shown: it keeps its alpha.
        if (!info->touchingPlayer && !wasRefused) startRoutine("showShadow", showShadow());
        // Off the sticker it may still hang under, so that it stays at the pick-up point
        // when the sticker rises to the finger.
        bigShadow->setParent(nullptr, true);
        bigShadow->setPosition(Vec3(defaultStickerPosition.x, defaultStickerPosition.y, 0));
      }
    }
  }
}

bool scInputScript::drawerSliding() const {
  const scDrawerController* drawer =
      gameController ? gameController->drawerController.get() : nullptr;
  return drawer && !drawer->transitionFinished;
}

float scInputScript::drawerHeight() const {
  const scDrawerController* drawer =
      gameController ? gameController->drawerController.get() : nullptr;
  const GameObject* panel = drawer ? drawer->drawer.get() : nullptr;
  return panel ? panel->position().y : 0;
}

GameObject* scInputScript::stickerUnder(Vec2 screenPoint) const {
  GameObject* hit = touchedObjectAt(screenPoint);
  if ((hit && hit->tag() == "sticker") || !drawerSliding()) return hit;
  // The drawer has slid on since the frame the player saw: look where the finger lay on it then.
  const Camera* cam = engine().renderer().mainCamera();
  if (!cam) return hit;
  const Vec2 w = worldPointOf(screenPoint);
  const Vec3 seen = cam->worldToScreenPoint(Vec3(w.x, w.y + drawerHeight() - drawerHeightSeen_, 0));
  GameObject* onDrawer = touchedObjectAt(Vec2(seen.x, seen.y));
  return onDrawer && onDrawer->tag() == "sticker" ? onDrawer : hit;
}

void scInputScript::sendHome() {
  StickerScript* info = stickerInfo.get();
  // Untinted, as over the corner: it may have been held over a character.
  if (currentStickerSpriteRend) {
    const Color c = currentStickerSpriteRend->color();
    currentStickerSpriteRend->setColor(Color(c.r, 1, 1, 1));
  }
  if (info && info->outOfDrawer) {
    info->outOfDrawer = false;
    scDrawerController* drawer = gameController ? gameController->drawerController.get() : nullptr;
    if (drawer && drawer->hidden) {
      playOnce(drawerOut, drawerV);
      drawer->Show();
    }
  }
  checkDrop();
}

void scInputScript::StickersTouch() {
  const Input& in = engine().input();
  const int count = in.touchCount();
  // 1. Touch-down of a single finger.
  if (count == 1 && in.getTouch(0).phase == TouchPhase::Began) {
    touchPos = in.getTouch(0);
    posId = touchPos.fingerId;
    GameObject* hit = stickerUnder(touchPos.position);
    takeUp(hit);
    if (hit) doDrawer(hit);
  }
  // 2. A second finger turns the held sticker.
  if (count == 2) {
    if (!HoldingSticker) return;
    if (in.getTouch(1).fingerId != posId) rotId = in.getTouch(1).fingerId;
    doRotation();
  }
  // 3.
  if (!HoldingSticker) return;
  const hs::Touch* holding = in.touchById(posId);
  // A finger the platform cancelled (the window lost its focus, the browser took the touch)
  // finished nothing: the sticker goes home, as one brought into the cancel corner does,
  // instead of hanging on a finger that is gone.
  if (!holding || holding->phase == TouchPhase::Canceled) {
    sendHome();
    return;
  }
  // 4. Lift.
  if (holding->phase == TouchPhase::Ended) checkDrop();
  // 5. Drag.
  if (!HoldingSticker || !sticker) return;
  GameObject& st = *sticker;
  StickerScript* info = stickerInfo.get();
  if (cancelMark) cancelMark->setActive(true);
  dx = 0;
  rot = repeatAngle(st.rotationZ());
  // dy1 at 0 and 180 degrees, dy2 at 90 and 270: dy1 + (dy2 - dy1) * sin^2(rot).
  dy = dy1 - (dy2 - dy1) * 0.5f * std::cos(2 * rot * kDegToRad) + (dy2 - dy1) * 0.5f;
  const Vec2 p = worldPointOf(holding->position);
  stickerPos = Vec2(p.x + dx, p.y + dy);
  scDrawerController* drawer = gameController ? gameController->drawerController.get() : nullptr;
  if (info && stickerPos.y > kDrawerTopY && !info->outOfDrawer) {
    info->outOfDrawer = true;
    if (drawer && !drawer->hidden) {
      playOnce(drawerOut, drawerV);
      drawer->Hide();
    }
  }
  if (info && p.y < kCancelCornerMaxY && p.x < kCancelCornerMaxX && info->outOfDrawer) {
    info->outOfDrawer = false;
    if (drawer && drawer->hidden) {
      playOnce(drawerOut, drawerV);
      drawer->Show();
    }
  }
  if (currentStickerSpriteRend) {
    const Color c = currentStickerSpriteRend->color();
    if (info && info->touchingPlayer && info->outOfDrawer)
      currentStickerSpriteRend->setColor(Color(c.r, kBlockedGreenBlue, kBlockedGreenBlue, kBlockedAlpha));
    else
      currentStickerSpriteRend->setColor(Color(c.r, 1, 1, 1));
  }
  st.setPosition(Vec3(stickerPos.x, stickerPos.y, 0));
  // The shadow joins the sticker once it has risen to the finger, so it is carried (turned
  // and scaled with it) at the pick-up point's offset: dy below a sticker taken at its centre.
  if (bigShadow && !shadowAttached_) {
    bigShadow->setParent(&st, true);
    shadowAttached_ = true;
  }
}

void scInputScript::doDrawer(GameObject* objectTouched) {
  if (!objectTouched || objectTouched->tag() != "Button_drawer" || drawerBlocked) return;
  scDrawerController* drawer = gameController ? gameController->drawerController.get() : nullptr;
  if (!drawer || !drawer->transitionFinished) return;
  playOnce(drawerButtonSound, drawerBtnV);
  if (drawer->hidden) {
    playOnce(drawerOut, drawerV);
    drawer->Show();
    fadeButtons(false);
  } else {
    if (cancelMark) cancelMark->setActive(false);
    playOnce(drawerIn, drawerV);
    drawer->Hide();
    fadeButtons(true);
  }
}

void scInputScript::doRotation() {
  const Input& in = engine().input();
  const hs::Touch* a = in.touchById(posId);
  const hs::Touch* b = in.touchById(rotId);
  if (!a || !b || !sticker) return;
  const float now = Angle(a->position, b->position);
  const float before = Angle(a->position - a->deltaPosition, b->position - b->deltaPosition);
  const float dAngle = deltaAngle(before, now);
  if (dAngle != 0) ++turns;
  // Kept in 0..360 like the engine's world angles, so the return flight turns the short way.
  sticker->setRotationZ(repeatAngle(sticker->rotationZ() + dAngle));
}

float scInputScript::Angle(Vec2 pos1, Vec2 pos2) const { return hs::Angle(pos1, pos2); }

float scInputScript::scale(float OldMin, float OldMax, float NewMin, float NewMax,
                           float OldValue) const {
  return hs::scale(OldMin, OldMax, NewMin, NewMax, OldValue);
}

void scInputScript::checkDrop() {
  HoldingSticker = false;
  outOfDrawer = false;
  if (!sticker) return;
  GameObject& st = *sticker;
  st.setLocalScale(Vec3(1, 1, 1));
  StickerScript* info = stickerInfo.get();
  if (!info) return;
  if (!info->outOfDrawer || !insideLevel(st)) {
    // Back to the drawer, also from beyond the level, where it could never be terrain. The
    // shadow fades whatever the sticker touched: it would otherwise ride home with it and stay.
    stopRoutine("showShadow");
    startRoutine("fadeShadow", fadeShadow());
    st.setParent(find("drawer"), true);
    // A refused sticker brought home no longer blocks the drawer button: the player is told
    // to take it there, and would otherwise find the drawer stuck open, with no controls.
    if (!refusedSticker()) drawerBlocked = false;
    info->startRoutine("returning",
                       info->returning(st.localPosition(), repeatAngle(st.localEulerAngles().z)));
  } else if (info->touchingPlayer) {
    // Refused: left lying on the level, tinted, still a sticker.
    playOnce(errorSound, kErrorVolume);
    drawerBlocked = true;
    info->refused = true;
    st.setParent(find("levelHolder"), true);
    // Say why: the sticker shakes its head and the character under it blinks.
    info->startRoutine("shake", info->shake());
    if (GameObject* who = info->touchedPlayer.get())
      if (auto* c = who->getComponent<scPlayer>()) c->flashRefused();
    Feedback::buzz(engine(), Feedback::kRefusedMs);
  } else {
    // Accepted.
    st.setLayer(kPlacedLayer);
    stickersHistory.push_back(&st);
    layer += 2;
    if (cancelMark) cancelMark->setActive(false);
    doDrop = true;
    const int i = engine().random().range(0, 2);
    if (swooshes.size() >= 2) playOnce(swooshes[static_cast<std::size_t>(i)], swooshV);
    Feedback::buzz(engine(), Feedback::kDropMs);
    fadeButtons(true);
    setAfterDrop();
    drawerBlocked = false;
    // No undo until this sticker is terrain: an undo mid-animation would take back a sticker
    // that the animation then places anyway.
    undoActive = false;
    if (undoButton) undoButton->interactable = false;
  }
}

StickerScript* scInputScript::refusedSticker() const {
  for (const Ref<StickerScript>& info : stickers_)
    if (info && info->refused) return info.get();
  return nullptr;
}

bool scInputScript::insideLevel(const GameObject& st) const {
  // The level is what the map capture sees: terrain exists only there.
  scMapUpdate* map = gameController ? gameController->mapUpdate.get() : nullptr;
  Camera* camera = map ? map->gameObject().getComponent<Camera>() : nullptr;
  if (!camera) return true;
  const Vec3 p = camera->worldToScreenPoint(st.position());
  return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(camera->pixelWidth()) &&
         p.y <= static_cast<float>(camera->pixelHeight());
}

void scInputScript::setAfterDrop() {
  if (!playerController) return;
  for (int32_t i = 0; i < numOfPlayers; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    scPlayer* c = idx < playerController->player.size() ? playerController->player[idx].get()
                                                        : nullptr;
    if (!c || idx >= caughtStarHistory.size()) continue;
    const Vec3 p = c->gameObject().localPosition();
    c->lastPos = p;
    c->lastPoses.push_back(p);
    caughtStarHistory[idx].push_back(StarFlag{c->caughtStar});
  }
}

void scInputScript::playStick() {
  if (sticksSound.empty()) return;
  const int i = engine().random().range(0, static_cast<int>(sticksSound.size()));
  playOnce(sticksSound[static_cast<std::size_t>(i)], clapV);
}

void scInputScript::putShadowAway() {
  if (!bigShadow) return;
  unturn(*bigShadow);
  bigShadow->setParent(nullptr, true);
  bigShadow->setLocalScale(Vec3(1, 1, 1));
}

void scInputScript::stickerD() {
  if (!doDrop && !doBgSize) return;
  const float dt = time().deltaTime();
  GameObject* st = sticker.get();
  if (doDrop) {
    stickerTimer += kDropSpeed * dt;
    const float a = std::sin(2 * stickerTimer);
    const float swell = 1 + kDropSwell * a;
    if (st) st->setLocalScale(Vec3(swell, swell, swell));
    if (view) view->orthographicSize = kViewSize - kDropZoomIn * a;
    if (stickerTimer >= kShadowFadePhase && bigShadowSR)
      bigShadowSR->setColor(lerp(Color(1, 1, 1, 1), trans, stickerTimer - kShadowFadePhase));
    if (stickerTimer >= kPhaseEnd) {
      doDrop = false;
      stickerTimer = 0;
      if (st) st->setLocalScale(Vec3(1, 1, 1));
      if (bigShadow) bigShadow->setActive(false);
      doBgSize = true;
      playStick();
    }
  }
  if (doBgSize) {
    stickerTimer += kDropSpeed * dt;
    if (view) view->orthographicSize = kViewSize + kDropZoomOut * std::sin(2 * stickerTimer);
    if (stickerTimer >= kPhaseEnd) {
      if (view) view->orthographicSize = kViewSize;
      stickerTimer = 0;
      if (st) {
        st->setParent(find("levelHolder"), true);
        setOrders(*st, layer, layer - 1, "StickersOnMap");
        if (auto* info = st->getComponent<StickerScript>()) info->isPlaced = true;
        st->setTag("Untagged");
        for (Collider* shape : st->getComponents<Collider>()) shape->setEnabled(false);
      }
      if (gameController && gameController->mapUpdate) gameController->mapUpdate->UpdateMap();
      sticker.reset();
      putShadowAway();
      doBgSize = false;
      undoActive = true;
      if (undoButton) undoButton->interactable = true;
    }
  }
}

void scInputScript::undoOnce() {
  // Also refused while a drop animates (undoActive is off then): see checkDrop.
  if (!undoActive || stickersHistory.empty()) return;
  layer -= 2;
  lastItem = static_cast<int32_t>(stickersHistory.size()) - 1;
  GameObject* S = stickersHistory[static_cast<std::size_t>(lastItem)].get();
  playOnce(undoSound, undoV);
  if (S) {
    S->setActive(false);
    S->setLocalScale(Vec3(1, 1, 1));
    unturn(*S);
    S->setParent(find("drawer"), true);
    auto* info = S->getComponent<StickerScript>();
    if (info)
      S->setLocalPosition(
          Vec3(info->defaultPositionInDrawer.x, info->defaultPositionInDrawer.y, 0));
    setOrders(*S, kDrawerOrder, kDrawerBorderOrder, "All");
    S->setLayer(StickerScript::kDrawerLayer);
    if (info) {
      info->isPlaced = false;
      info->isReturning = false;
      info->touchingPlayer = false;
      info->outOfDrawer = false;
      info->refused = false;
    }
    S->setTag("sticker");
    for (Collider* shape : S->getComponents<Collider>()) shape->setEnabled(true);
  }
  const auto item = static_cast<std::size_t>(lastItem);
  for (int32_t i = 0; i < numOfPlayers && playerController; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    scPlayer* c = idx < playerController->player.size() ? playerController->player[idx].get()
                                                        : nullptr;
    if (!c || idx >= caughtStarHistory.size() || item >= caughtStarHistory[idx].size()) continue;
    c->stop();
    c->undoPos(Vec2(0, 0));
    const bool caughtThen = caughtStarHistory[idx][item].caught;
    if (!caughtThen && c->caughtStar) {
      const Color pc = c->playerColor;
      c->gameObject().setLocalScale(Vec3(1, 1, 1));
      auto* csr = c->gameObject().getComponent<SpriteRenderer>();
      if (csr) csr->setColor(Color(pc.r, pc.g, pc.b, 1));
      if (GameObject* star = c->colStar.get()) {
        star->setLocalScale(Vec3(1, 1, 1));
        star->setLocalPosition(c->colStarPos);
        unturn(*star);
        if (auto* ssr = star->getComponent<SpriteRenderer>()) ssr->setColor(Color(pc.r, pc.g, pc.b, 1));
      }
      if (gameController) gameController->starsCaught -= 1;
      if (GameObject* star = c->colStar.get()) star->setActive(true);
      if (csr) csr->setEnabled(true);
      if (auto* box = c->gameObject().getComponent<BoxCollider>()) box->setEnabled(true);
      if (GameObject* star = c->colStar.get()) startRoutine("waitToUnlockStar", waitToUnlockStar(star));
    }
    c->caughtStar = caughtThen;
    caughtStarHistory[idx].erase(caughtStarHistory[idx].begin() + static_cast<std::ptrdiff_t>(item));
  }
  if (gameController && gameController->mapUpdate) gameController->mapUpdate->UpdateMap();
  if (S) S->setActive(true);
  stickersHistory.erase(stickersHistory.begin() + static_cast<std::ptrdiff_t>(item));
  lastItem -= 1;
  if (lastItem < 0) {
    undoActive = false;
    if (undoButton) undoButton->interactable = false;
  }
}

void scInputScript::setButtonsColor(Color c) {
  for (GameObject* b : {l.get(), r.get(), d.get(), s.get()})
    if (b)
      if (auto* img = b->getComponent<UiImage>()) img->color = c;
}

void scInputScript::setButtonsActive(bool on) {
  for (GameObject* b : {l.get(), r.get(), d.get(), s.get()})
    if (b) b->setActive(on);
}

void scInputScript::setOrders(GameObject& st, int order, int borderOrder, const char* drawingLayer) {
  for (GameObject* o : {&st, st.child(0)}) {
    auto* sr = o ? o->getComponent<SpriteRenderer>() : nullptr;
    if (!sr) continue;
    sr->setSortingOrder(o == &st ? order : borderOrder);
    if (drawingLayer) sr->setSortingLayer(drawingLayer);
  }
}

void scInputScript::fadeButtons(bool in) {
  // The later request wins: two fades at once would leave the buttons shown but off, or on
  // but invisible.
  stopRoutine("hideButtons");
  stopRoutine("showButtons");
  if (in) startRoutine("showButtons", showButtons());
  else startRoutine("hideButtons", hideButtons());
}

void scInputScript::setButtonsInteractable(bool on) {
  for (GameObject* b : {l.get(), r.get(), d.get(), s.get()})
    if (b)
      if (auto* button = b->getComponent<UiButton>()) button->interactable = on;
}

Routine scInputScript::showShadow() {
  // Single precision: the tenth sum is 1.0000001, so alpha 0 .. 0.9 on ten frames.
  for (float f = 0; f <= 1; f += kShadowShowStep) {
    if (bigShadowSR) bigShadowSR->setColor(Color(1, 1, 1, f));
    co_await nextFrame();
  }
}

Routine scInputScript::hideButtons() {
  // A button that is fading out no longer acts: the player sees it going.
  setButtonsInteractable(false);
  for (float f = 1; f >= 0; f -= kButtonsHideStep) {
    setButtonsColor(Color(1, 1, 1, f));
    co_await nextFrame();
  }
  setButtonsActive(false);
  setButtonsColor(Color(1, 1, 1, 1));
}

Routine scInputScript::showButtons() {
  setButtonsActive(true);
  setButtonsInteractable(true);
  for (float f = 0; f <= 1; f += kButtonsShowStep) {
    setButtonsColor(Color(1, 1, 1, f));
    co_await nextFrame();
  }
  setButtonsColor(Color(1, 1, 1, 1));
}

Routine scInputScript::fadeShadow() {
  // 0.8 .. 0.1 over eight frames, then just below 0 in single precision. A shadow fainter
  // than that (never faded in) fades from where it is instead of flashing up first.
  float from = kShadowFadeFrom;
  if (bigShadowSR && bigShadowSR->color().a < from) from = bigShadowSR->color().a;
  for (float f = from; f >= 0; f -= kShadowFadeStep) {
    if (bigShadowSR) bigShadowSR->setColor(Color(1, 1, 1, f));
    co_await nextFrame();
  }
  putShadowAway();
  if (bigShadow) bigShadow->setActive(false);
}

Routine scInputScript::waitToUnlockStar(GameObject* star) {
  // The star must not be caught again by a character standing on it right after the undo.
  Ref<GameObject> keep(star);
  co_await seconds(kStarLockSeconds);
  if (GameObject* o = keep.get())
    if (auto* circle = o->getComponent<CircleCollider>()) circle->setEnabled(true);
}

}  // namespace hs
