#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiButton.h"

namespace hs {

class scGameController;
class scPlayerController;
class StickerScript;

/// One recorded flag; a record so that lists of flags can be declared fields.
struct StarFlag {
  bool caught = false;
  void describe(Describer& d) { d.field("caught", caught); }
};

/// The level's sticker input on "ScriptHolder": picks stickers up from the drawer, drags,
/// turns and drops them, animates the placement and undoes placements newest first.
class scInputScript : public Behaviour {
  HS_COMPONENT(scInputScript)
 public:
  float undoV = 0.8f;       ///< private: undo sound volume
  float drawerV = 0.7f;     ///< private: volume of `drawerOut` and `drawerIn`
  float clapV = 0.45f;      ///< private: stick sound volume
  float swooshV = 0.25f;    ///< private: swoosh volume
  float drawerBtnV = 4;     ///< private: drawer button sound gain (above full volume on purpose)
  /// Kept for the scene data; nothing reads it.
  bool Touch = false;
  /// The on-screen control buttons (each with a UI image), faded out while the drawer is open.
  Ref<GameObject> l, r, d, s;
  /// Each sticker copies it when it starts; cleared at the first frame step, after every
  /// sticker of the scene has started.
  bool ignorePlayerSticker = false;
  /// Interactable exactly while an undo is possible.
  Ref<UiButton> undoButton;
  /// A sticker is held by a finger.
  bool HoldingSticker = false;
  /// Cleared at every drop; nothing reads it (the sticker's own flag is the live one).
  bool outOfDrawer = false;
  /// World x, y of the held sticker when it was picked up; the big shadow goes there.
  Vec2 defaultStickerPosition{0, 0};
  Vec2 startPosition{0, 0};  ///< not read
  Vec2 deltaPosition{0, 0};  ///< not read
  /// The sticker last touched: held or being dropped; emptied when its placement completes.
  Ref<GameObject> sticker;
  /// First child of `sticker`: its border.
  Ref<GameObject> stickerBorder;
  /// The StickerScript of `sticker`.
  Ref<StickerScript> stickerInfo;
  Ref<scGameController> gameController;
  Ref<scPlayerController> playerController;
  /// Camera whose orthographic size pulses during a drop (normally 5).
  Ref<Camera> view;
  int32_t firstId = 0;  ///< not read
  /// Drawing-order counter of placed stickers: +2 per accepted drop, -2 per undo.
  int32_t layer = -1;
  bool drawerBlocked = false;     ///< private: drawer button ignored (after a refused drop)
  std::vector<hs::Touch> myTouches;  ///< private: unused
  Ref<AudioSource> audioSource;   ///< private: the source on this object, taken at start
  std::vector<AssetRef<AudioClip>> sticksSound;
  AssetRef<AudioClip> errorSound;
  std::vector<AssetRef<AudioClip>> swooshes;
  AssetRef<AudioClip> drawerButtonSound;
  AssetRef<AudioClip> undoSound;
  AssetRef<AudioClip> drawerOut;
  AssetRef<AudioClip> drawerIn;
  AssetRef<AudioClip> rotate, rotate2;  ///< never played
  /// Shadow put under a picked-up sticker and carried with it.
  Ref<GameObject> bigShadow;
  /// Marker shown on every drag frame; hidden by an accepted drop or the drawer button closing.
  Ref<GameObject> cancelMark;
  Ref<GameObject> stickerUndo;          ///< not read
  Ref<StickerScript> stickerUndoInfo;   ///< not read
  std::vector<StarFlag> caughtPlayersUndo;  ///< one per character, made at start; not read
  /// Number of characters, from the level state at start.
  int32_t numOfPlayers = 0;
  /// An undo is possible.
  bool undoActive = false;
  Vec3 oldRot{0, 0, 0};                        ///< private: unused
  Ref<SpriteRenderer> bigShadowSR;             ///< private
  Ref<SpriteRenderer> currentStickerSpriteRend;  ///< private
  /// World x, y the held sticker is moved to this frame.
  Vec2 stickerPos{0, 0};
  /// Placed stickers, oldest first.
  std::vector<Ref<GameObject>> stickersHistory;
  std::vector<Ref<StickerScript>> stickersHistoryInfo;  ///< never used
  /// Per character: had it caught its star at each accepted drop, oldest first.
  std::vector<std::vector<StarFlag>> caughtStarHistory;
  /// Index of the history entry being undone; after an undo the newest left (-1: none).
  int32_t lastItem = 0;
  int32_t lastStickerSortingOrder = 0;  ///< not read
  int32_t soundOn = 0;                  ///< private: stored "Sound" at start; 1 = sounds on
  hs::Touch touchPos;                   ///< private: the touch that began the hold
  /// Finger id of the holding finger.
  int32_t posId = 0;
  /// Finger id of the turning finger.
  int32_t rotId = 0;
  /// Frames in which a held sticker was turned (the turning hint watches it).
  int32_t turns = 0;
  float dx = 0;  ///< private: always 0
  float dy = 0;  ///< private: vertical offset of the held sticker this frame
  /// Vertical offset (world units) at 0 or 180 degrees.
  float dy1 = 0;
  /// Vertical offset (world units) at 90 or 270 degrees.
  float dy2 = 0;
  float angleLerp = 0;  ///< not read
  /// Rotation of the held sticker this frame, degrees.
  float rot = 0;
  /// Set at a touch-down on a sticker; not read.
  bool go = false;
  /// Phase of the drop animation.
  float stickerTimer = 0;
  /// The first phase of the drop animation runs.
  bool doDrop = false;
  /// End colour of the shadow fade during a drop.
  Color trans{1, 1, 1, 0};
  /// The second phase of the drop animation runs.
  bool doBgSize = false;

  void describe(Describer& desc) override;
  void start() override;
  /// Drop animation step, then the touch handling.
  void update() override;

  /// The touch handling of one frame: pick-up, turning, lift and drag.
  void StickersTouch();
  /// Opens or closes the drawer when `objectTouched` is the drawer button (tag
  /// "Button_drawer"), unless a slide runs or a refused sticker blocks it.
  void doDrawer(GameObject* objectTouched);
  /// Turns the held sticker by the change of the angle between the two fingers.
  void doRotation();
  /// Decides the released sticker's fate: back to the drawer, refused or accepted.
  void checkDrop();
  /// Records every character's position and caught star for the undo.
  void setAfterDrop();
  /// Plays one of `sticksSound` at random.
  void playStick();
  /// One step of the drop animation; nothing unless `doDrop` or `doBgSize`.
  void stickerD();
  /// The undo button's action: takes back the newest accepted drop. Nothing while
  /// `undoActive` is false.
  void undoOnce();

  /// A sticker that lies refused on the level (a refusal ends when it is picked up again),
  /// or null.
  StickerScript* refusedSticker() const;

  /// Direction from `pos1` to `pos2`, degrees in [0, 360), counter-clockwise from +x.
  float Angle(Vec2 pos1, Vec2 pos2) const;
  /// The shared linear remap; nothing calls it.
  float scale(float OldMin, float OldMax, float NewMin, float NewMax, float OldValue) const;

  Routine showShadow();
  Routine hideButtons();
  Routine showButtons();
  Routine fadeShadow();
  /// Waits 0.2 s, then enables the circle collider of `star`.
  Routine waitToUnlockStar(GameObject* star);

  /// Layer number of placed stickers.
  static constexpr int kPlacedLayer = 9;

 private:
  /// True when the sticker lies where the map capture sees (the level's area).
  bool insideLevel(const GameObject& st) const;
  GameObject* touchedObjectAt(Vec2 screenPoint) const;
  Vec2 worldPointOf(Vec2 screenPoint) const;
  void playOnce(const AssetRef<AudioClip>& clip, float volume);
  void setButtonsColor(Color c);
  void setButtonsActive(bool on);
  void putShadowAway();
  /// Drawing orders of a sticker and its border (first child), and their drawing layer
  /// when given.
  static void setOrders(GameObject& st, int order, int borderOrder,
                        const char* drawingLayer = nullptr);
  /// Starts "showButtons" (in) or "hideButtons", ending the other one first.
  void fadeButtons(bool in);
  void setButtonsInteractable(bool on);

  /// Takes up `hit` when it is a sticker that may be picked up (the touch-down's pick-up).
  void takeUp(GameObject* hit);
  /// The drawer is sliding, open or shut.
  bool drawerSliding() const;
  /// World height of the drawer panel now.
  float drawerHeight() const;
  /// What a touch at `screenPoint` finds; while the drawer slides, a sticker that lay under
  /// it in the frame the player saw counts too.
  GameObject* stickerUnder(Vec2 screenPoint) const;
  /// Lets the held sticker go into the drawer, opening it as the cancel corner does.
  void sendHome();

  std::vector<Ref<StickerScript>> stickers_;  // the level's stickers, found at start
  float drawerHeightSeen_ = 0;  // the drawer's height in the frame last drawn
  bool ignoreCleared_ = false;  // ignorePlayerSticker has been cleared (first frame step)
  bool shadowAttached_ = false;  // the shadow hangs under the held sticker (this hold)
};

}  // namespace hs
