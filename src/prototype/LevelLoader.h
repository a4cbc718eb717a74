#pragma once
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "prototype/LevelInfo.h"

namespace hs {

class Engine;

/// Builds a prototype level into the running scene from its record in the level database
/// (the scene object "LevelInfo") and from resources under assets/Resources:
///   "Levels/level_<n>/Graphics/background"   picture (.png or .svg) behind the level
///   "Levels/level_<n>/Graphics/<i>"          sticker pictures 0, 1, ... (the first gap ends them)
///   "player_prefab", "star_prefab", "drawer_prefab"   templates (.json scene-template files)
/// then primes the level state, the drawer controller and the sticker input on "ScriptHolder".
///
/// A plain object, not a behaviour: the level state (GameController) holds one and binds it to
/// its engine when it is created; the character control calls LoadLevel once when it starts.
/// A level that cannot be built (no record for the number, a record whose lists are shorter
/// than its numberOfPlayers, a missing "LevelInfo"/"ScriptHolder" object or behaviour, a
/// missing template or picture) is refused before anything is made, with one error line in the
/// engine's log that names what is missing.
class LevelLoader {
 public:
  /// The record of the level built (a copy of the database entry); a new, empty record before
  /// a build and after a refused one.
  LevelInfo levelInfo;
  /// Root of everything built for the level except the drawer ("gameobjectsHolder").
  Ref<GameObject> gameobjectsHolder;
  /// Holds the background ("levelHolder"; placed stickers join it later).
  Ref<GameObject> levelHolder;
  /// Holds the characters ("playerHolder").
  Ref<GameObject> playerHolder;
  /// Holds the stars ("starsHolder").
  Ref<GameObject> starsHolder;
  /// The characters; entry i is "player_<i>".
  std::vector<Ref<GameObject>> players;
  /// The stars; entry i is "star_<i>", the star of character i.
  std::vector<Ref<GameObject>> stars;
  /// The sticker drawer ("drawer", a clone of "drawer_prefab").
  Ref<GameObject> drawer;
  /// The stickers; entry i ("sticker_<i>") was made from picture i.
  std::vector<Ref<GameObject>> stickers;

  LevelLoader() = default;
  /// A builder that builds into `engine`'s active scene.
  explicit LevelLoader(Engine& engine) : engine_(&engine) {}
  Engine* engine() const { return engine_; }

  /// Builds level `levelNumber` (1 for the first; entry levelNumber - 1 of the database) into
  /// the active scene. Call once per scene, before the characters' and stickers' behaviours
  /// start (they read the names, colours and positions given here when they start). Returns
  /// false, with one log error and nothing built, when the level cannot be built; throws
  /// NullReference (which the engine logs) when no engine is bound.
  bool LoadLevel(int levelNumber);

  /// Destroys "gameobjectsHolder" (with everything under it), then the drawer (with its
  /// stickers), at the end of the frame. The fields keep their references, which then read as
  /// empty. Any time; nothing happens for parts already gone.
  void ClearLevel();

  /// Sticker layout in the drawer, world units, for sticker `i` of `count` (the table of the
  /// level builder: 1, 2, 3, 4 and 5 stickers have places, 6 or more all sit at (0, 0)).
  static Vec2 stickerLayout(int count, int i);
  /// "Levels/level_<n>/Graphics/" + `name`.
  static std::string graphicsPath(int levelNumber, const std::string& name);

  /// Drawing orders the builder gives, back to front.
  static constexpr int kBackgroundOrder = -2;
  static constexpr int kPlayerOrder = 5;
  static constexpr int kDrawerOrder = 6;
  static constexpr int kStickerOrder = 7;
  static constexpr int kStarOrder = 9;
  /// Layer numbers: the background is terrain for the map camera; stickers in the drawer are
  /// on the sticker input's drawer layer.
  static constexpr int kBackgroundLayer = 9;
  static constexpr int kStickerLayer = 5;
  /// Image pixels per world unit of the sprites made from pictures.
  static constexpr float kPixelsPerUnit = 100;

 private:
  Engine* engine_ = nullptr;
};

}  // namespace hs
