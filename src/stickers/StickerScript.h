#pragma once
#include "platform/scene/Behaviour.h"

namespace hs {

class scInputScript;

/// The state of one sticker (a scene object tagged "sticker" with a sprite, a contact-reporting
/// box collider and a border sprite as first child): where it rests in its drawer, whether it is
/// out of the drawer, placed or flying back, and whether it touches a character.
class StickerScript : public Behaviour {
  HS_COMPONENT(StickerScript)
 public:
  /// In contact with a character (tag "Player"); a flag, not a count of contacts.
  bool touchingPlayer = false;
  /// Dragged up out of the drawer area (kept by the sticker input).
  bool outOfDrawer = false;
  /// Has become terrain (set by the drop, cleared by the undo).
  bool isPlaced = false;
  /// The flight back into the drawer is running.
  bool isReturning = false;
  /// The sticker's parent when it started: its drawer.
  Ref<GameObject> drawer;
  /// The level's sticker input on "ScriptHolder"; empty when there is none.
  Ref<scInputScript> inputController;
  /// When true, contacts with characters never count.
  bool ignorePlayerSticker = false;
  /// Local x, y inside the drawer, taken when the sticker starts.
  Vec2 defaultPositionInDrawer{0, 0};
  /// Lies on the level after a refused drop: pickable again even once the character it was
  /// dropped on has walked away (set by the drop, cleared when it is picked up or goes home).
  bool refused = false;
  /// The character (tag "Player") this sticker touched last; the refusal flashes it.
  Ref<GameObject> touchedPlayer;

  void describe(Describer& d) override;
  /// Finds the sticker input, copies its `ignorePlayerSticker` and records the drawer place.
  void start() override;
  void onContactBegin(GameObject& other) override;
  void onContactStay(GameObject& other) override;
  void onContactEnd(GameObject& other) override;

  /// Puts the sticker at rest in its drawer place, unturned, on layer kDrawerLayer, with
  /// `touchingPlayer`, `outOfDrawer`, `refused` and `isReturning` cleared; `isPlaced` is left alone.
  void BackToDrawer();
  /// Flies the sticker from local position `firstPos` (relative to the drawer, which must
  /// already be its parent) and world angle `firstZ` (degrees, 0..360) back to its place over
  /// eleven frames, turning the short way, then calls BackToDrawer(). Start it as "returning".
  Routine returning(Vec3 firstPos, float firstZ);
  /// Shakes the sticker sideways about where it lies now (see Feedback::shakeOffset), then
  /// leaves it exactly there. Start it as "shake"; stop it before moving the sticker.
  Routine shake();
  /// How far a refused sticker swings, world units.
  static constexpr float kShakeAmplitude = 0.18f;

  /// Layer of stickers lying in the drawer or being held.
  static constexpr int kDrawerLayer = 12;

 private:
  void contactNotice(GameObject& other);
};

}  // namespace hs
