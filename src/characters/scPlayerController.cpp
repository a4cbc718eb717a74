#include "characters/scPlayerController.h"

#include <string>

#include "characters/indicator.h"
#include "characters/scPlayer.h"
#include "level/scGameController.h"
#include "platform/render/Animator.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/TypeRegistry.h"
#include "stickers/scDrawerController.h"

namespace hs {

HS_REGISTER(scPlayerController)

namespace {
// Values of the characters' animation flag "walking".
constexpr int kWalking = -1;
constexpr int kStanding = 0;

// Per-frame steps of the opening fades (frame-counted, so their length follows the frame rate).
constexpr float kCoverStep = 0.025f;
constexpr float kNameStep = 0.01f;
constexpr float kNameTop = 0.4f;
constexpr double kNameHold = 1.0;  // seconds the level number stays at its top opacity
constexpr float kNameMakeWayStep = 0.05f;  // gone in 8 frames once the drawer opens

// The scene's gravity only holds until the characters have settled on the first map capture.
constexpr double kGravityDelay = 0.2;
constexpr float kLevelGravity = 13.0f;

constexpr Color black(float opacity) { return {0, 0, 0, opacity}; }

// The keys that walk or jump the chosen character while held (here and in desktopKeys).
constexpr char kSteeringKeys[] = {'a', 'd', 'w', key::Left, key::Right, key::Up, key::Space};

void walk(scPlayer& p, int32_t direction) {
  p.direction = direction;
  p.anim->setInteger("walking", kWalking);
}

void face(scPlayer& p, float x) { p.gameObject().setLocalScale({x, 1, 1}); }
}  // namespace

void scPlayerController::describe(Describer& d) {
  d.field("gameController", gameController);
  d.field("Indicator", Indicator);
  d.field("fader", fader);
  d.field("levelName", levelName);
  d.field("levelTitle", levelTitle);
  d.field("switches", switches);
  d.field("titleText", titleText);
  d.field("choosenPlayer", choosenPlayer);
  d.field("numberOfPlayers", numberOfPlayers);
  d.field("player", player);
  d.field("walkLeft", walkLeft);
  d.field("walkRight", walkRight);
  d.operation("switchPlayer", this, &scPlayerController::switchPlayer);
  d.operation("updateLevel", this, &scPlayerController::updateLevel);
}

void scPlayerController::start() {
  // The level number shown is the build index itself, one more than the level index.
  levelName->text = std::to_string(engine().activeBuildIndex());
  if (UiText* title = titleText.get()) title->text = levelTitle;
  startRoutine("startFade", startFade());
  startRoutine("fadeLevelName", fadeLevelName());
  startRoutine("setKinematic", setKinematic());
  placeMarker();
}

void scPlayerController::update() {
  const Input& in = engine().input();
  // A key held through a hand-over counts again once pressed anew; in the frame of its
  // release it still reads as let go to nothing.
  std::string stillHeld;
  for (char k : heldThroughHandOver_)
    if ((in.getKey(k) || in.getKeyUp(k)) && !in.getKeyDown(k)) stillHeld += k;
  heldThroughHandOver_ = stillHeld;

  // The chosen character is looked up afresh at each step: only the switch below changes it.
  if (walkLeft) walk(requireChosen(), -1);
  if (walkRight) {
    scPlayer& c = requireChosen();
    walk(c, +1);
    face(c, 1);
  }
  // Keys only ever set a direction; releasing one leaves the character walking.
  if (steeringKey('a')) {
    scPlayer& c = requireChosen();
    walk(c, -1);
    face(c, -1);
  }
  if (steeringKey('d')) {
    scPlayer& c = requireChosen();
    walk(c, +1);
    face(c, 1);
  }
  // Jump is called every frame while held; it does nothing in the air.
  if (steeringKey('w')) requireChosen().Jump();

  // A character that has caught its star hands the choice on, one character per frame, until
  // the level is complete.
  const bool switchKey = in.getKeyDown('s');
  const bool caught = !switchKey && requireChosen().caughtStar &&
                      gameController->starsCaught != gameController->numberOfStars;
  if (switchKey || caught) {
    scPlayer& c = requireChosen();
    c.direction = 0;
    c.anim->setInteger("walking", kStanding);
    switchPlayer();
  }
  if (caught) handOver();
}

void scPlayerController::handOver() {
  // A walk held for the character that caught its star is not meant for the next one: it
  // would set off at once, unasked, and may even stand where the player drops a sticker.
  walkLeft = false;
  walkRight = false;
  const Input& in = engine().input();
  for (char k : kSteeringKeys)
    if (in.getKey(k) && heldThroughHandOver_.find(k) == std::string::npos) heldThroughHandOver_ += k;
}

bool scPlayerController::steeringKey(char k) const {
  return engine().input().getKey(k) && heldThroughHandOver_.find(k) == std::string::npos;
}

bool scPlayerController::steeringKeyReleased(char k) const {
  return engine().input().getKeyUp(k) && heldThroughHandOver_.find(k) == std::string::npos;
}

void scPlayerController::switchPlayer() {
  scPlayer& c = requireChosen();
  c.direction = 0;
  c.anim->setInteger("walking", kStanding);
  choosenPlayer = choosenPlayer + 1;
  if (choosenPlayer > numberOfPlayers - 1) choosenPlayer = 0;
  ++switches;
  placeMarker();
}

void scPlayerController::updateLevel() {
  GameObject* holder = find("ScriptHolder");
  gameController = holder ? holder->getComponent<scGameController>() : nullptr;
  numberOfPlayers = gameController->numberOfPlayers;
  const std::vector<GameObject*> found = engine().findAllWithTag("Player");
  player.assign(static_cast<std::size_t>(numberOfPlayers > 0 ? numberOfPlayers : 0), nullptr);
  for (std::size_t i = 0; i < player.size(); ++i) {
    // Fewer tagged objects than characters is an authoring error; report it like any other
    // missing reference instead of reading past the list.
    if (i >= found.size())
      throw NullReference("updateLevel: only " + std::to_string(found.size()) +
                          " objects tagged \"Player\" for " + std::to_string(numberOfPlayers) +
                          " characters");
    player[i] = found[i]->getComponent<scPlayer>();
  }
  choosenPlayer = 0;
}

Routine scPlayerController::startFade() {
  float f = 1;
  fader->color = black(f);
  co_await nextFrame();
  for (;;) {
    f = f - kCoverStep;
    if (f < 0) break;
    fader->color = black(f);
    co_await nextFrame();
  }
  fader->gameObject().setActive(false);
}

Routine scPlayerController::fadeLevelName() {
  // The name lies over the open drawer: from the moment the drawer opens it only fades out,
  // and quickly, wherever it had got to.
  float f = 0;
  showName(black(f));
  co_await nextFrame();
  while (!drawerOpen() && f + kNameStep <= kNameTop) {
    f = f + kNameStep;
    showName(black(f));
    co_await nextFrame();
  }
  const double holdUntil = engine().clock().time() + kNameHold;
  while (!drawerOpen() && engine().clock().time() < holdUntil) co_await nextFrame();
  if (!drawerOpen()) {
    f = kNameTop;
    showName(black(f));
    co_await nextFrame();
  }
  for (;;) {
    f = f - (drawerOpen() ? kNameMakeWayStep : kNameStep);
    if (f < 0) break;
    showName(black(f));
    co_await nextFrame();
  }
  levelName->gameObject().setActive(false);
  if (UiText* title = titleText.get()) title->gameObject().setActive(false);
}

bool scPlayerController::drawerOpen() const {
  const scDrawerController* drawer =
      gameController ? gameController->drawerController.get() : nullptr;
  return drawer && !drawer->hidden;
}

// The number and the name under it fade as one.
void scPlayerController::showName(Color c) {
  levelName->color = c;
  if (UiText* title = titleText.get()) title->color = c;
}

Routine scPlayerController::setKinematic() {
  co_await seconds(kGravityDelay);
  for (int32_t i = 0; i < numberOfPlayers; ++i)
    player.at(static_cast<std::size_t>(i))->gravity = kLevelGravity;
}

scPlayer* scPlayerController::chosen() const {
  if (choosenPlayer < 0 || static_cast<std::size_t>(choosenPlayer) >= player.size())
    return nullptr;
  return player[static_cast<std::size_t>(choosenPlayer)].get();
}

scPlayer& scPlayerController::requireChosen() const {
  scPlayer* c = chosen();
  if (!c)
    throw NullReference("no character at choosenPlayer " + std::to_string(choosenPlayer) +
                        " (the list holds " + std::to_string(player.size()) + ")");
  return *c;
}

void scPlayerController::placeMarker() {
  scPlayer& c = requireChosen();
  GameObject& marker = *Indicator->indicatorObj;
  marker.setParent(&c.gameObject(), true);
  const Vec3 p = c.gameObject().position();
  Indicator->press({p.x, p.y});
}

}  // namespace hs
