#include "characters/scPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/ColorMath.h"
#include "common/ColourProbe.h"
#include "common/Feedback.h"
#include "common/Interpolation.h"
#include "common/WalkDrive.h"
#include "common/Remap.h"
#include "common/SoundSwitch.h"
#include "characters/starBurst.h"
#include "flow/nextLevel.h"
#include "level/scGameController.h"
#include "platform/physics/CircleCollider.h"
#include "platform/Engine.h"
#include "platform/storage/Settings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(scPlayer)

namespace {

// Lower bound tested first, so a misauthored negative limit gives a value instead of the
// undefined behaviour of std::clamp.
float clampTo(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

// World y of the screen point (screenX, row): where a box bottom rests on that pixel row.
float worldYOfRow(const ScreenProjection& cam, float screenX, int row) {
  return cam.screenToWorld({screenX, static_cast<float>(row), 0}).y;
}

SpriteRenderer& drawingOf(const GameObject& obj) {
  return *Ref<SpriteRenderer>(obj.getComponent<SpriteRenderer>());
}

// The motion limits counted in screen rows hold for the screen they were tuned on, 720 rows
// for 10 world units; other scales scale them, so a slope that climbs there climbs everywhere.
constexpr float kTunedPixelsPerUnit = 72;
constexpr int kPushUpRows = 40;
constexpr int kSnapDownRows = 10;
constexpr float kFallOutRow = -700;

int scaledRows(int rows, float scale) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(rows) * scale)));
}
constexpr float kNoDropMarkerAbove = 200;

}  // namespace

void scPlayer::describe(Describer& d) {
  d.field("landing", landing);
  d.field("jumpAudio", jumpAudio);
  d.field("endLevel", endLevel);
  d.field("maxSpeed", maxSpeed);
  d.field("maxAcceleration", maxAcceleration);
  d.field("damping", damping);
  d.field("jumpSpeed", jumpSpeed);
  d.field("inAirTimer", inAirTimer);
  d.field("isGrounded", isGrounded);
  d.field("wasGrounded", wasGrounded);
  d.field("playSound", playSound);
  d.field("isFalling", isFalling);
  d.field("caughtStar", caughtStar);
  d.field("playerCam", playerCam);
  d.field("anim", anim);
  d.field("gravity", gravity);
  d.field("position", position);
  d.field("direction", direction);
  d.field("collisions", collisions);
  d.field("playerColor", playerColor);
  d.field("starName", starName);
  d.field("colStar", colStar);
  d.field("colStarPos", colStarPos);
  d.field("lastPos", lastPos);
  d.field("lastPoses", lastPoses);
  d.field("soundOn", soundOn);
  d.operation("Jump", this, &scPlayer::Jump);
}

void scPlayer::start() {
  inAirTimer = 0;
  playSound = false;
  audioSource = gameObject().getComponent<AudioSource>();
  box = gameObject().getComponent<BoxCollider>();
  if (GameObject* holder = find("ScriptHolder")) {
    gameController = holder->getComponent<scGameController>();
    sceneController = holder->getComponent<nextLevel>();
    burst_ = holder->getComponent<starBurst>();
  }
  position = gameObject().position().xy();
  pixels.fill(Vec2{0, 0});
  collisions.fill(false);
  if (auto* sprite = gameObject().getComponent<SpriteRenderer>()) playerColor = sprite->color();
  // Computed once: the controls flip the scale's sign to face left, which must not change it.
  if (box) {
    const Vec3 s = gameObject().localScale();
    scaledBox = {s.x * 0.5f * box->size().x, s.y * 0.5f * box->size().y};
  }
  if (GameObject* cam = find("PlayerCamera")) playerCam = cam->getComponent<Camera>();
  lastPos = kNoDropYet;
  soundOn = SoundSwitch::read(settings());
}

void scPlayer::update() {
  if (!caughtStar) {
    const int steps = walkSteps(time().deltaTime());
    const float dt = time().deltaTime() / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
      walkDrive(acceleration, velocity, direction, maxAcceleration, gravity, maxSpeed, dt);
      collisionStep(dt);
      position = position + velocity * dt;
    }
  }
  // Also while frozen after a catch: the undo moves the character through `position`.
  gameObject().setPosition({position.x, position.y, 0});
  anim->setBool("jumping", isGrounded);
}

void scPlayer::computeSamplePoints(const ScreenProjection& cam) {
  const float hw = scaledBox.x;
  const float hh = scaledBox.y;
  auto toScreen = [&](Vec2 world) { return cam.worldToScreen({world.x, world.y, 0}).xy(); };
  // The four edge probes and their one-pixel-out twins, then the two head corners.
  const std::array<Vec2, 8> edges = edgeProbes(cam, position, scaledBox);
  std::copy(edges.begin(), edges.end(), pixels.begin());
  pixels[8] = toScreen(position + Vec2{hw, hh});
  pixels[9] = pixels[8] + Vec2{1, 0};
  pixels[10] = toScreen(position + Vec2{-hw, hh});
  pixels[11] = pixels[10] - Vec2{1, 0};
}

namespace {
// Sound volumes: a landing grows with the time in the air (full after kLandingFallSeconds,
// capped at kLandingLoudest) and plays at kLandingGain times that; the jump is a soft click.
constexpr float kLandingFallSeconds = 30;
constexpr float kLandingLoudest = 0.8f;
constexpr float kLandingGain = 1.2f;
constexpr float kJumpVolume = 0.1f;
constexpr float kStarVolume = 0.3f;
// The catch animation steps its size factor from 1 to kCatchEnd by kCatchStep a frame.
constexpr float kCatchStep = 0.05f;
constexpr float kCatchEnd = 4;
}  // namespace

void scPlayer::collisionStep(float dt) {
  Image* mapImage = gameController->mapTexture.get();
  if (!mapImage) throw NullReference("scGameController.mapTexture holds no image");
  const Image& map = *mapImage;

  // The camera's mapping and the colour's bytes once for the whole step.
  const ScreenProjection cam = playerCam->projection();
  const PixelColour own(playerColor);
  computeSamplePoints(cam);
  for (std::size_t i = 0; i < pixels.size(); ++i) collisions[i] = colourAt(map, pixels[i], own);

  isGrounded = false;
  if (collisions[1] && velocity.y > 0) velocity.y = 0;  // ceiling
  if (collisions[3] && velocity.x > 0) {                 // wall right
    acceleration.x = 0;
    velocity.x = 0;
  }
  // The side limits: the screen's edges, or the level's own area where the screen is wider.
  const float fitLeft = cam.worldToScreen({cam.centre.x - playerCam->fitHalfWidth(), 0, 0}).x;
  const float fitRight = cam.worldToScreen({cam.centre.x + playerCam->fitHalfWidth(), 0, 0}).x;
  const float leftEdge = std::max(0.0f, fitLeft);
  const float rightEdge = std::min(static_cast<float>(engine().screenWidth()), fitRight);
  const float rowScale = playerCam->pixelsPerUnit() / kTunedPixelsPerUnit;
  if (pixels[3].x >= rightEdge && velocity.x > 0) {
    acceleration.x = 0;
    velocity.x = 0;
  }
  if (collisions[5] && velocity.y < 0) {  // floor
    acceleration.y = 0;
    velocity.y = 0;
    isGrounded = true;
  }
  if (pixels[5].y <= kFallOutRow * rowScale) {
    if (lastPos.z > kNoDropMarkerAbove) {
      // Asked again every frame until the reload happens; the character keeps falling.
      sceneController->restart();
    } else {
      position = lastPos.xy();
      acceleration.y = 0;
      velocity.y = 0;
      isGrounded = true;
    }
  }
  if (collisions[7] && velocity.x < 0) {  // wall left
    acceleration.x = 0;
    velocity.x = 0;
  }
  if (pixels[7].x <= leftEdge && velocity.x < 0) {
    acceleration.x = 0;
    velocity.x = 0;
  }
  if (collisions[9] && velocity.x > 0) {  // head corner right
    acceleration.x = 0;
    velocity.x = 0;
  }
  if (collisions[11] && velocity.x < 0) {  // head corner left
    acceleration.x = 0;
    velocity.x = 0;
  }

  const int bx = toPixel(pixels[4].x);
  const int by = toPixel(pixels[4].y);
  // A slope rising under the feet: lift the box onto the first free row above.
  if (isGrounded && collisions[4]) {
    const int k = scanColumn(map, bx, by, +1, scaledRows(kPushUpRows, rowScale), own, false);
    if (k >= 0) position.y = scaledBox.y + worldYOfRow(cam, pixels[4].x, by + k);
  }
  // Just walked off a step or down a slope: rest on the row above the ground found below.
  if (wasGrounded && !isGrounded) {
    const int k = scanColumn(map, bx, by, -1, scaledRows(kSnapDownRows, rowScale), own, true);
    if (k >= 0) {
      position.y = scaledBox.y + worldYOfRow(cam, pixels[4].x, by - k + 1);
      isGrounded = true;
    }
  }

  if (isGrounded && !wasGrounded) {
    // Silent until the first jump, so the drop onto the ground at level start makes no sound.
    if (playSound) {
      const float v = clampTo(inAirTimer / kLandingFallSeconds, 0, kLandingLoudest);
      if (soundOn == 1) playOnce(landing, v * kLandingGain);
    }
    inAirTimer = 0;
    startTimer = false;
  }
  if (!isGrounded && velocity.y < 0) startTimer = true;
  if (startTimer) inAirTimer += dt;
  wasGrounded = isGrounded;
}

void scPlayer::Jump() {
  if (!playSound) playSound = true;
  if (!isGrounded) return;
  anim->setBool("jumping", false);
  // Clearing wasGrounded keeps the next snap-down from pulling the character back.
  isGrounded = false;
  wasGrounded = false;
  velocity.y = jumpSpeed;
  if (soundOn == 1) playOnce(jumpAudio, kJumpVolume);
}

void scPlayer::onContactBegin(GameObject& other) {
  if (other.name() != starName) return;
  caughtStar = true;
  gameController->starsCaught = gameController->starsCaught + 1;
  colStar = &other;
  colStarPos = other.position();
  Ref<CircleCollider>(other.getComponent<CircleCollider>())->setEnabled(false);
  const bool lastStar = gameController->starsCaught > gameController->numberOfStars - 1;
  if (soundOn == 1) playOnce(endLevel, kStarVolume);
  stopRoutine("refusedFlash");
  if (burst_) burst_->burst(other.position().xy(), playerColor);
  Feedback::buzz(engine(), Feedback::kStarMs);
  // The last star keeps its looks: the closing vignette centres on it meanwhile.
  if (lastStar) startRoutine("fadeAndScaleCaughtEnd", fadeAndScaleCaughtEnd());
  else startRoutine("fadeAndScaleCaught", fadeAndScaleCaught());
}

void scPlayer::showCaught(float f, bool recolourStar) {
  GameObject& star = *colStar;
  star.setLocalScale({f, f, f});
  const float size = (f - 1) / 3 + 1;
  gameObject().setLocalScale({size, size, size});
  if (recolourStar) {
    star.setLocalEulerAngles({0, 0, 0});
    star.setRotationZ((f - 1) * 75 / 3);
    drawingOf(star).setColor({playerColor.r, playerColor.g, playerColor.b, 3 - f});
  }
  drawingOf(gameObject()).setColor({playerColor.r, playerColor.g, playerColor.b, 2 - f});
}

// Both catch animations step f by 0.05 per frame in single precision: 61 show steps (f = 1 up
// to just under 4), then the end on the 62nd frame.
Routine scPlayer::fadeAndScaleCaught() {
  for (float f = 1; f <= kCatchEnd; f += kCatchStep) {
    showCaught(f, true);
    co_await nextFrame();
  }
  drawingOf(gameObject()).setEnabled(false);
  box->setEnabled(false);
  colStar->setActive(false);
}

Routine scPlayer::fadeAndScaleCaughtEnd() {
  for (float f = 1; f <= kCatchEnd; f += kCatchStep) {
    showCaught(f, false);
    co_await nextFrame();
  }
  // Unlike the other variant, the box collider stays enabled.
  drawingOf(gameObject()).setEnabled(false);
  colStar->setActive(false);
}

void scPlayer::flashRefused() {
  // A caught character is fading out: a flash would bring it back for a moment.
  if (caughtStar) return;
  stopRoutine("refusedFlash");
  startRoutine("refusedFlash", refusedFlash());
}

Routine scPlayer::refusedFlash() {
  SpriteRenderer& sprite = drawingOf(gameObject());
  const Color bright = lerp(playerColor, Color(1, 1, 1, playerColor.a), kFlashWhite);
  for (float t = 0; t < kFlashSeconds; t += time().deltaTime()) {
    // Three blinks to white and back.
    const bool on = static_cast<int>(t / kFlashSeconds * 6) % 2 == 0;
    sprite.setColor(on ? bright : playerColor);
    co_await nextFrame();
  }
  sprite.setColor(playerColor);
}

void scPlayer::stop() { stopRoutine("fadeAndScaleCaught"); }

void scPlayer::undoPos(Vec2) {
  // The undo calls this only for a recorded drop; an empty history has nothing to give back.
  if (lastPoses.empty()) return;
  position = lastPoses.back().xy();
  lastPoses.pop_back();
  // With the last entry gone lastPos keeps it, rather than returning to the no-drop marker.
  if (!lastPoses.empty()) lastPos = lastPoses.back();
}

float scPlayer::scale(float OldMin, float OldMax, float NewMin, float NewMax,
                      float OldValue) const {
  return ::hs::scale(OldMin, OldMax, NewMin, NewMax, OldValue);
}

void scPlayer::playOnce(const AssetRef<AudioClip>& clip, float volume) {
  audioSource->playOneShot(clip.shared(), volume);
  lastSound = {clip.get(), volume};
  ++soundsAsked;
}

}  // namespace hs
