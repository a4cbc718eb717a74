#pragma once
#include <array>
#include <vector>

#include "platform/render/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Behaviour.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "characters/starBurst.h"

namespace hs {

class nextLevel;
class scGameController;


/// One character: moves by its own small integrator (drive, speed limit, gravity, jump) and
/// collides only with map pixels of its own colour, read at twelve points around its box. It
/// catches its own star on contact and can be put back by the undo.
/// Members marked "private" are the character's own working state; they are not scene fields.
class scPlayer : public Behaviour {
  HS_COMPONENT(scPlayer)
 public:
  // Audio
  AssetRef<AudioClip> landing;
  AssetRef<AudioClip> jumpAudio;
  AssetRef<AudioClip> endLevel;
  Ref<AudioSource> audioSource;   ///< private
  // Player Attributes
  float maxSpeed = 0;
  float maxAcceleration = 0;
  float damping = 0;              ///< kept for scene data; nothing reads it
  float jumpSpeed = 0;
  float inAirTimer = 0;
  bool startTimer = false;        ///< private
  bool isGrounded = false;
  bool wasGrounded = false;
  bool playSound = false;
  bool isFalling = false;         ///< kept for scene data; nothing reads it
  bool caughtStar = false;
  Ref<Camera> playerCam;
  Ref<Animator> anim;
  float gravity = 0;
  Vec2 position{0, 0};            ///< the authoritative world position
  Vec2 velocity{0, 0};            ///< private
  Vec2 acceleration{0, 0};        ///< private
  int32_t direction = 0;          ///< -1 left, 0 stand, +1 right
  std::array<Vec2, 12> pixels{};  ///< private: this frame's sample points in screen pixels
  std::array<bool, 12> collisions{};
  Color playerColor{0, 0, 0, 0};
  Ref<scGameController> gameController;  ///< private
  Ref<nextLevel> sceneController;        ///< private
  Ref<BoxCollider> box;                  ///< private
  Vec2 scaledBox{0, 0};                  ///< private: half width and half height
  std::string starName;
  Ref<GameObject> colStar;
  Vec3 colStarPos{0, 0, 0};
  Vec3 lastPos{0, 0, 0};
  std::vector<Vec3> lastPoses;
  int32_t soundOn = 0;

  void describe(Describer& d) override;
  void start() override;
  void update() override;
  void onContactBegin(GameObject& other) override;

  void Jump();
  /// Stops the catch animation "fadeAndScaleCaught" (not its last-star variant).
  void stop();
  /// Blinks the character to near white a few times: a sticker dropped on it was refused.
  void flashRefused();
  /// Back to the position recorded at the latest sticker drop; `unPos` is ignored.
  void undoPos(Vec2 unPos);
  float scale(float OldMin, float OldMax, float NewMin, float NewMax, float OldValue) const;

  Routine fadeAndScaleCaught();
  Routine fadeAndScaleCaughtEnd();
  Routine refusedFlash();
  /// Length of the refusal flash (s) and how far it goes toward white.
  static constexpr float kFlashSeconds = 0.45f;
  static constexpr float kFlashWhite = 0.7f;

  /// The marker `lastPos` holds while no drop has been recorded.
  static constexpr Vec3 kNoDropYet{500, 500, 500};

  /// private: the latest one-shot asked of `audioSource` (clip and volume scale), and how many
  /// were asked since start; the device cannot report a one-shot's volume, tests read it here.
  struct SoundRequest {
    const AudioClip* clip = nullptr;
    float volume = 0;
  };
  SoundRequest lastSound;   ///< private
  int32_t soundsAsked = 0;  ///< private

 private:
  Ref<starBurst> burst_;  // the level's star burst, if it has one
  void collisionStep(float dt);
  void computeSamplePoints(const ScreenProjection& cam);
  /// One show step of the catch animations; `recolourStar` turns and tints the star too.
  void showCaught(float f, bool recolourStar);
  void playOnce(const AssetRef<AudioClip>& clip, float volume);
};

}  // namespace hs
