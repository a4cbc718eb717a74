#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/input/Input.h"

namespace hs {

class GameController;
class PlayerController;
class StickerScript;

/// The sticker input of a run-time level, on "ScriptHolder": grabs stickers from the drawer
/// with the pointer, drags and turns them (scroll wheel), and on release sends them home, places
/// them with a short animation, a sound and a new map capture, or leaves them standing on a
/// character as a recorded move. The key "q" and the object tagged "Button_drawer" toggle the
/// drawer; the key "b" undoes the newest recorded move.
///
/// The level builder primes `layer`, `stickerOrder`, `moveCount` and `playerPositions` before
/// this behaviour starts; the move history then has one entry per sticker and grows when a
/// drop onto a character finds it full.
class InputScript : public Behaviour {
  HS_COMPONENT(InputScript)
 public:
  /// A sticker is being dragged.
  bool HoldingSticker = false;
  /// Cleared after every release; nothing else reads it (the sticker's own flag is the live one).
  bool outOfDrawer = false;
  /// World x, y of the dragged sticker when it was grabbed.
  Vec2 defaultStickerPosition{0, 0};
  /// Pointer world x, y (main camera) when the sticker was grabbed.
  Vec2 startPosition{0, 0};
  /// Pointer movement since the grab, world units.
  Vec2 deltaPosition{0, 0};
  /// The sticker last pressed; emptied when its placement animation ends.
  Ref<GameObject> sticker;
  /// The StickerScript of `sticker`.
  Ref<StickerScript> stickerInfo;
  /// private: the level state on "ScriptHolder", taken at start (drawer and map capture).
  Ref<GameController> gameController;
  /// Camera whose orthographic size the placement animations pulse; they assume a resting
  /// size of 5.
  Ref<Camera> view;
  /// Drawing order of the next placed sticker, less one: +1 at every drop into the level
  /// (placed or left on a character), -1 at every undo.
  int32_t layer = -1;
  /// private: a sticker stands on a character, so the drawer may not be toggled until the move
  /// is undone or the sticker is placed elsewhere.
  bool drawerBlocked = false;
  /// Recorded moves (drops onto a character) not yet undone, 0 or more.
  int32_t moveCount = 0;
  /// Entry m: name of the sticker of move m. Made by the builder, one entry per sticker.
  std::vector<std::string> stickerOrder;
  /// Entry m: every character's position (world x, y) saved at move m, by character index.
  /// Made by the builder, one entry per sticker, each with one point per character.
  std::vector<std::vector<Vec2>> playerPositions;
  /// private: the character control on "ScriptHolder", taken at start.
  Ref<PlayerController> playerController;
  /// private: the sound source of this object, taken at start.
  Ref<AudioSource> audioSource;
  /// Placement sounds; one is chosen at random per placement.
  std::vector<AssetRef<AudioClip>> sticksSound;
  /// Large shadow sprite shown under the dragged sticker.
  Ref<GameObject> bigShadow;
  /// Kept for the scene data; nothing reads them.
  int32_t firstId = 0;
  std::vector<Vec2> pos1;
  std::vector<Vec2> pos2;
  float test = 0;
  /// private: unused.
  std::vector<hs::Touch> myTouches;

  void describe(Describer& d) override;
  /// Takes the level state, the character control and the own sound source.
  void start() override;
  /// The key "q" (drawer toggle), the key "b" (undo), then the pointer.
  void update() override;

  /// Plays one of `sticksSound` at random at volume 0.4, then raises the source's pitch by 0.2
  /// (never lowered again). Nothing plays without clips or a sound source.
  void playStick();
  /// The shared linear remap; nothing calls it.
  float scale(float OldMin, float OldMax, float NewMin, float NewMax, float OldValue) const;

  /// Fades `bigShadow` in: alpha 0, 0.1, ..., 0.7 on eight frames.
  Routine showShadow();
  /// Places the released sticker over 16 frames (swell, zoom of `view`, shadow fade), then
  /// makes it terrain, requests a map capture, plays the stick sound and starts bgSize.
  Routine stickerDrop();
  /// A small zoom-out of `view` over 11 frames after a placement.
  Routine bgSize();

  /// Drawing order of a sticker lying in the drawer.
  static constexpr int kDrawerOrder = 7;
  /// Drawing order of a dragged sticker.
  static constexpr int kHeldOrder = 8;
  /// Drawing order of a sticker left standing on a character.
  static constexpr int kOnCharacterOrder = 6;
  /// Layer of stickers in the drawer or being dragged (also the shown shadow's).
  static constexpr int kDrawerLayer = 5;
  /// Layer of a sticker released over the level.
  static constexpr int kLevelLayer = 9;
  /// Layer of the shadow once its sticker is being placed.
  static constexpr int kShadowDropLayer = 4;

 private:
  /// Opens or closes the drawer unless blocked or a slide is still running.
  void toggleDrawer();
  /// Takes back the newest recorded move (key "b"); nothing when there is none.
  void undoMove();
  void pressPointer();
  void releasePointer();
  void holdPointer();
  /// Records every character's position for move `moveCount`, growing the history if full.
  void recordMove(const std::string& stickerName);
  /// Pointer position in world units through the main camera.
  Vec2 pointerWorld(Vec2 screenPoint) const;
  void requestMapCapture();
  /// The shadow back at rest: unturned, at the root, scale 1, inactive.
  void putShadowAway();
  bool isPlacing(const GameObject* st) const;
  /// Ends the placement bookkeeping of `st`; false when it was not being placed.
  bool endPlacing(const GameObject* st);

  // Stickers whose placement animation runs; an undo may take one back mid-animation.
  std::vector<Ref<GameObject>> placing_;
};

}  // namespace hs
