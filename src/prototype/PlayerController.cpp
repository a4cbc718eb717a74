#include "prototype/PlayerController.h"

#include <string>

#include "common/PointerPick.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeRegistry.h"
#include "prototype/GameController.h"
#include "prototype/Player.h"

namespace hs {

HS_REGISTER(PlayerController)

namespace {
// Values of the characters' animation flag "walking".
constexpr int kWalking = -1;
constexpr int kStanding = 0;
// Share of the remaining distance the camera covers per frame (not per second).
constexpr float kFollow = 0.05f;
constexpr float kCameraDepth = -10;

void setWalking(Player& p, int value) {
  if (auto* a = p.gameObject().getComponent<Animator>()) a->setInteger("walking", value);
}
}  // namespace

void PlayerController::describe(Describer& d) {
  d.field("levelTolLoad", levelTolLoad);
  d.field("choosenPlayer", choosenPlayer);
  d.field("player", player);
  d.field("x", x);
  d.field("y", y);
  d.operation("walkRight", this, &PlayerController::walkRight);
}

void PlayerController::start() {
  x = 0;
  y = 0;
  if (GameObject* holder = find("ScriptHolder")) gameController = holder->getComponent<GameController>();
  // The level is built here, before any character or sticker behaviour starts.
  LevelLoader& loader = gameController->levelLoader;
  loader.LoadLevel(levelTolLoad);
  choosenPlayer = 0;
  // A refused build leaves an empty record: no characters, and the frame steps skip them.
  numberOfPlayers = loader.levelInfo.numberOfPlayers;
  player.assign(static_cast<std::size_t>(numberOfPlayers > 0 ? numberOfPlayers : 0), nullptr);
  for (std::size_t i = 0; i < player.size(); ++i)
    if (GameObject* o = find("player_" + std::to_string(i))) player[i] = o->getComponent<Player>();
}

void PlayerController::update() {
  Player* p = current();
  if (!p) return;  // a level without characters: nothing to steer or follow
  setWalking(*p, kStanding);
  followCurrent();
  handleInput();
}

void PlayerController::followCurrent() {
  engine().log().info("following");
  const Vec3 at = requireCurrent().gameObject().position();
  x = x + (at.x - x) * kFollow;
  y = y + (at.y - y) * kFollow;
  if (Camera* cam = engine().renderer().mainCamera()) cam->gameObject().setPosition({x, y, kCameraDepth});
}

void PlayerController::handleInput() {
  const Input& in = engine().input();
  requireCurrent().direction = 0;

  if (in.getMouseButtonDown(0)) {
    if (GameObject* hit = pickUnderPointer(engine(), in.mousePosition())) {
      const std::string& tag = hit->tag();
      if (tag == "Button_left") requireCurrent().direction = -1;
      else if (tag == "Button_right") requireCurrent().direction = 1;
      else if (tag == "Button_jump") requireCurrent().Jump();
      else if (tag == "Button_switch") switchPlayer();
    }
  }
  // Held includes the frame it went down, so a press walks on its very first frame.
  if (in.getMouseButton(0)) {
    if (GameObject* hit = pickUnderPointer(engine(), in.mousePosition())) {
      const std::string& tag = hit->tag();
      if (tag == "Button_left") walkLeft();
      else if (tag == "Button_right") goRight(requireCurrent());
      else if (tag == "Button_jump") requireCurrent().Jump();
    }
  }

  if (in.getKey('a')) walkLeft();
  if (in.getKey('d')) walkRight();
  // Asked every frame while held; it only succeeds on the ground.
  if (in.getKey('w')) requireCurrent().Jump();

  // A character that caught its star hands control on, one character per frame.
  if (in.getKeyDown('s') || requireCurrent().caughtStar) switchPlayer();
}

void PlayerController::walkLeft() {
  Player* p = current();
  if (!p) return;
  p->direction = -1;
  setWalking(*p, kWalking);
  p->gameObject().setLocalScale({-1, 1, 1});
}

void PlayerController::goRight(Player& p) {
  p.direction = 1;
  setWalking(p, kWalking);
  p.gameObject().setLocalScale({1, 1, 1});
}

void PlayerController::walkRight() {
  Player* p = current();
  if (!p) return;
  goRight(*p);
  engine().log().info("walk");
}

void PlayerController::switchPlayer() {
  if (Player* p = current()) p->direction = 0;
  choosenPlayer = choosenPlayer + 1;
  if (choosenPlayer > numberOfPlayers - 1) choosenPlayer = 0;
}

Player* PlayerController::current() const {
  if (choosenPlayer < 0 || static_cast<std::size_t>(choosenPlayer) >= player.size()) return nullptr;
  return player[static_cast<std::size_t>(choosenPlayer)].get();
}

}  // namespace hs

namespace hs {

Player& PlayerController::requireCurrent() const {
  Player* p = current();
  if (!p)
    throw NullReference("PlayerController: no character at choosenPlayer " + std::to_string(choosenPlayer) +
                        " (the list holds " + std::to_string(player.size()) + ")");
  return *p;
}

}  // namespace hs
