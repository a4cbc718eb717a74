#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/render/Animator.h"
#include "platform/scene/Behaviour.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"

namespace hs {

class GameController;

/// One character of a prototype level: moves by its own small integrator (walk acceleration,
/// speed limit, gravity, jump) and stops against map pixels of its own colour, read at eight
/// points around its box. Touching its own star freezes it and counts the star.
/// Members marked "private" are working state, not scene fields.
class Player : public Behaviour {
  HS_COMPONENT(Player)
 public:
  float maxSpeed = 0;         ///< horizontal speed limit, world units per second
  float maxAcceleration = 0;  ///< walk acceleration, world units per second squared
  float damping = 0;          ///< kept for scene data; nothing reads it
  float jumpSpeed = 0;        ///< upward speed of a jump, world units per second
  Ref<Camera> playerCam;      ///< "PlayerCamera"'s camera, found at start: world <-> screen
  Ref<Animator> anim;         ///< receives the flag "jumping"
  float gravity = 0;          ///< downward acceleration, world units per second squared
  Vec2 position{0, 0};        ///< simulated centre, world units; written to the object each frame
  Vec2 velocity{0, 0};        ///< private
  Vec2 acceleration{0, 0};    ///< private
  bool isGrounded = false;    ///< on own-colour terrain this frame
  bool wasGrounded = false;   ///< isGrounded of the previous frame
  bool caughtStar = false;    ///< touched its star; it no longer moves
  int32_t direction = 0;      ///< this frame's walk: -1 left, 0 none, 1 right
  std::array<Vec2, 8> pixels{};       ///< private: the sample points in screen pixels
  std::array<bool, 8> collisions{};   ///< whether the map pixel at each sample point is own colour
  Color playerColor{0, 0, 0, 0};      ///< private: the sprite colour at start
  Ref<GameController> gameController; ///< private: found on "ScriptHolder" at start
  Ref<BoxCollider> box;               ///< private: the character's own box
  Vec2 scaledBox{0, 0};               ///< private: half width and half height, world units
  std::string starName;               ///< name of this character's star ("star_" + index)

  void describe(Describer& d) override;
  void start() override;
  void update() override;
  void onContactBegin(GameObject& other) override;

  /// Jumps if grounded: clears "jumping", isGrounded, wasGrounded and sets velocity.y to
  /// jumpSpeed. Otherwise nothing. Any time after start.
  void Jump();

  /// How far the step-up looks above the bottom point, and the snap-down below it, in pixels.
  static constexpr int kStepUpRows = 40;
  static constexpr int kSnapDownRows = 10;

 private:
  void checkCollisions();
  void computeSamplePoints();
  float worldYOfRow(float screenX, int row) const;
};

}  // namespace hs
