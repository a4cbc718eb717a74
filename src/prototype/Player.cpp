#include "prototype/Player.h"

#include <algorithm>
#include <cstdio>

#include "common/ColourProbe.h"
#include "common/WalkDrive.h"
#include "platform/core/Clock.h"
#include "platform/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"
#include "prototype/GameController.h"

namespace hs {

HS_REGISTER(Player)

namespace {
std::string colourText(Color c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(c.r),
                static_cast<double>(c.g), static_cast<double>(c.b), static_cast<double>(c.a));
  return buf;
}
}  // namespace

void Player::describe(Describer& d) {
  d.field("maxSpeed", maxSpeed);
  d.field("maxAcceleration", maxAcceleration);
  d.field("damping", damping);
  d.field("jumpSpeed", jumpSpeed);
  d.field("playerCam", playerCam);
  d.field("anim", anim);
  d.field("gravity", gravity);
  d.field("position", position);
  d.field("isGrounded", isGrounded);
  d.field("wasGrounded", wasGrounded);
  d.field("caughtStar", caughtStar);
  d.field("direction", direction);
  d.field("collisions", collisions);
  d.field("starName", starName);
  d.operation("Jump", this, &Player::Jump);
}

void Player::start() {
  box = gameObject().getComponent<BoxCollider>();
  if (GameObject* holder = find("ScriptHolder")) gameController = holder->getComponent<GameController>();
  position = gameObject().position().xy();
  pixels.fill(Vec2{0, 0});
  collisions.fill(false);
  // The builder tinted the sprite before this runs: that tint is the collision colour.
  if (auto* sprite = gameObject().getComponent<SpriteRenderer>()) playerColor = sprite->color();
  engine().log().info(colourText(playerColor));
  // Taken once: the control mirrors the scale to face left, which must not change the box.
  if (box) {
    const Vec3 s = gameObject().localScale();
    scaledBox = {s.x * 0.5f * box->size().x, s.y * 0.5f * box->size().y};
  }
  if (GameObject* cam = find("PlayerCamera")) playerCam = cam->getComponent<Camera>();
}

void Player::update() {
  if (!caughtStar) {
    const int steps = walkSteps(time().deltaTime());
    const float dt = time().deltaTime() / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
      walkDrive(acceleration, velocity, direction, maxAcceleration, gravity, maxSpeed, dt);
      checkCollisions();
      position = position + velocity * dt;
    }
  }
  gameObject().setPosition({position.x, position.y, 0});
  anim->setBool("jumping", isGrounded);
}

float Player::worldYOfRow(float screenX, int row) const {
  return playerCam->screenToWorldPoint({screenX, static_cast<float>(row), 0}).y;
}

void Player::computeSamplePoints() { pixels = edgeProbes(*playerCam, position, scaledBox); }

void Player::checkCollisions() {
  // Before the level state has made its placeholder there is no map: nothing is own colour.
  const Image* map = gameController ? gameController->mapTexture.get() : nullptr;
  computeSamplePoints();
  const PixelColour own(playerColor);  // its bytes once for the whole step
  for (std::size_t i = 0; i < pixels.size(); ++i)
    collisions[i] = map && colourAt(*map, pixels[i], own);

  isGrounded = false;
  if (collisions[1] && velocity.y > 0) {  // ceiling
    velocity.y = 0;
    acceleration.y = -gravity;
  }
  if (collisions[3] && velocity.x > 0) {  // wall on the right
    acceleration.x = 0;
    velocity.x = 0;
  }
  if (collisions[5] && velocity.y < 0) {  // landing
    acceleration.y = 0;
    velocity.y = 0;
    isGrounded = true;
  }
  if (collisions[7] && velocity.x < 0) {  // wall on the left
    acceleration.x = 0;
    velocity.x = 0;
  }
  if (!map) {
    wasGrounded = isGrounded;
    return;
  }

  const int bx = toPixel(pixels[4].x);
  const int by = toPixel(pixels[4].y);
  // Feet inside the ground (a step or a rising slope): lift the box onto the first free row.
  if (isGrounded && collisions[4]) {
    const int k = scanColumn(*map, bx, by, +1, kStepUpRows, own, false);
    if (k >= 0) position.y = scaledBox.y + worldYOfRow(pixels[4].x, by + k);
  }
  // Just left the ground: a falling slope or a low step close below keeps it standing.
  if (wasGrounded && !isGrounded) {
    const int k = scanColumn(*map, bx, by, -1, kSnapDownRows, own, true);
    if (k >= 0) {
      position.y = scaledBox.y + worldYOfRow(pixels[4].x, by - k + 1);
      isGrounded = true;
    }
  }
  wasGrounded = isGrounded;
}

void Player::Jump() {
  if (!isGrounded) return;
  anim->setBool("jumping", false);
  // Clearing wasGrounded keeps the next snap-down from pulling the character back.
  isGrounded = false;
  wasGrounded = false;
  velocity.y = jumpSpeed;
}

void Player::onContactBegin(GameObject& other) {
  if (other.name() != starName) return;
  // A character built onto its star touches it in the physics step before it has started.
  if (!gameController)
    if (GameObject* holder = find("ScriptHolder")) gameController = holder->getComponent<GameController>();
  caughtStar = true;
  gameController->starsCaught = gameController->starsCaught + 1;
}

}  // namespace hs
