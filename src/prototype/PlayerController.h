#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/Behaviour.h"

namespace hs {

class GameController;
class Player;

/// On "ScriptHolder" of a prototype level: builds the level when it starts, steers one
/// character at a time from the keys ("a", "d", "w", "s") and the on-screen buttons (tags
/// "Button_left", "Button_right", "Button_jump", "Button_switch"), passes control on after a
/// catch, and makes the main camera follow the current character.
class PlayerController : public Behaviour {
  HS_COMPONENT(PlayerController)
 public:
  Ref<GameController> gameController;  ///< private: found on "ScriptHolder" at start
  int32_t levelTolLoad = 0;            ///< level to build, 1 for the first (scene data)
  int32_t choosenPlayer = 0;           ///< index of the character under control
  std::vector<Ref<Player>> player;     ///< the characters by index, made at start
  int32_t numberOfPlayers = 0;         ///< private: from the built level's description
  float x = 0;                         ///< smoothed camera position, world units
  float y = 0;

  void describe(Describer& d) override;
  void start() override;
  void update() override;

  /// Walks the current character right for this frame and logs "walk". After start.
  void walkRight();
  /// Walks the current character left for this frame (mirrored). After start.
  void walkLeft();
  /// Stops the current character and passes control to the next one, wrapping to 0.
  void switchPlayer();

  /// The current character, or null when the list has none at `choosenPlayer`.
  Player* current() const;

 private:
  /// Walks right without the log line (the held on-screen button).
  void goRight(Player& p);
  /// The current character; throws NullReference (logged by the engine) when there is none.
  Player& requireCurrent() const;
  void handleInput();
  void followCurrent();
};

}  // namespace hs
