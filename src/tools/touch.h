#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/input/Input.h"

namespace hs {

/// Test-scene behaviour for two-finger handling: one finger picks up a sticker (an object
/// tagged "sticker") and drags it, with a short glide onto the finger at the first touch; a
/// second finger circling the first turns it. Writes what it does to the debug log ("Hit: ...",
/// "Drop", the touch count each frame). The level scenes use their own sticker input instead.
///
/// `sticker` must be set (scene data) before the first frame: every frame moves it.
class touch : public Behaviour {
  HS_COMPONENT(touch)
 public:
  /// Pointer position in world units (main camera), updated each frame; nothing reads it.
  Vec2 mousePos{0, 0};
  /// The sticker being handled.
  Ref<GameObject> sticker;
  /// World x, y the sticker is put at each frame.
  Vec2 stickerPos{0, 0};
  float height = 0;  ///< private: unused
  float width = 0;   ///< private: unused
  /// private: offset (world units) from the finger to the sticker; (0, 1) whenever a finger
  /// moves it, so the sticker sits one unit above the finger.
  float dy = 0;
  float dx = 0;  ///< private: see `dy`
  float lx = 0;  ///< unused
  float ly = 0;  ///< unused
  float marginY = 2;     ///< private: unused
  float marginX = 2;     ///< private: unused
  float percentage = 0;  ///< private: unused
  std::vector<hs::Touch> myTouches;  ///< private: unused
  /// Finger id of the finger that moves the sticker.
  int32_t posId = 0;
  /// Finger id of the second, turning finger.
  int32_t rotId = 0;
  /// A sticker is held.
  bool holdingSticker = false;
  /// private: where the sticker was left at the last release; the glide starts there.
  Vec2 posBeforeClick{0, 0};
  /// private: touch 0 as read in the last frame with exactly one touch.
  hs::Touch touchPos;
  hs::Touch touchRot;  ///< private: unused
  /// Glide progress, 0..1 and beyond; grows by 10 a second while `go`.
  float goTimer = 0;
  /// The glide towards the finger runs.
  bool go = false;

  void describe(Describer& d) override;
  void start() override;
  void update() override;

 private:
  void touchStep();
  void release();
  /// The object under a screen point (pixels, bottom-left origin) seen through the main
  /// camera, logged as "Hit: <tag>" or "Hit: nothing"; null on a miss.
  GameObject* rayTest(Vec2 screenPoint) const;
  /// A screen point (pixels) in world x, y through the main camera.
  Vec2 worldPoint(Vec2 screenPoint) const;

  int loggedTouches_ = -1;  // the touch count last written to the log
};

}  // namespace hs
