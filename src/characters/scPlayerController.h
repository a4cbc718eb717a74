#pragma once
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace hs {

class indicator;
class scGameController;
class scPlayer;

/// Owns the level's characters and which one is chosen; steers the chosen one from the keys
/// and the held on-screen walk buttons, switches on request or after a catch, and opens the
/// level with its cover fade, level number and gravity set-up.
class scPlayerController : public Behaviour {
  HS_COMPONENT(scPlayerController)
 public:
  // External Stuff
  Ref<scGameController> gameController;
  Ref<indicator> Indicator;
  Ref<UiImage> fader;
  Ref<UiText> levelName;
  /// The level's name, shown under its number while the number fades in and out (scene data);
  /// `titleText` is where it shows (none: the number alone).
  std::string levelTitle;
  Ref<UiText> titleText;
  // Level Info
  int32_t choosenPlayer = 0;
  /// Switches made since the level started (the switch hint watches it).
  int32_t switches = 0;
  int32_t numberOfPlayers = 0;
  // Level Arrays
  std::vector<Ref<scPlayer>> player;
  // Player Booleans
  bool walkLeft = false;
  bool walkRight = false;

  void describe(Describer& d) override;
  void start() override;
  void update() override;

  void switchPlayer();
  void updateLevel();

  Routine startFade();
  Routine fadeLevelName();
  void showName(Color c);
  Routine setKinematic();

  /// The walk or jump key `k` steers the chosen character: it is held, and it was not already
  /// held when the choice last passed on after a star catch (a key held then counts again
  /// once it has been let go and pressed anew).
  bool steeringKey(char k) const;
  /// `k` was let go this frame after steering the chosen character (a key let go that was
  /// held through a hand-over steered nothing).
  bool steeringKeyReleased(char k) const;

  /// The chosen character, or null when the list has none there.
  scPlayer* chosen() const;
  /// The chosen character; throws NullReference (logged by the engine) when the list has
  /// none at `choosenPlayer`, which is an authoring error of the scene.
  scPlayer& requireChosen() const;

 private:
  /// The level's drawer is open (or opening): the level's name lies over it.
  bool drawerOpen() const;
  /// Moves the marker onto the chosen character and restarts its growth.
  void placeMarker();
  /// The choice passes on after a catch: the new character stands until a walk is pressed for
  /// it, so the held walk buttons and keys are let go of (see steeringKey).
  void handOver();

  /// Keys held through the last hand-over; each leaves the list in the frame after its release.
  std::string heldThroughHandOver_;
};

}  // namespace hs
