#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/Fields.h"
#include "platform/core/Math.h"

namespace hs {

/// The description of one prototype level: its characters, their stars and colours.
/// A plain record: a declared field of behaviours (the level database, the editor, the level
/// builder) and the contents of a level's "info.json" (see LevelInfoFile.h).
/// Entry i of every list belongs to character i. Nothing checks that the lists hold at least
/// `numberOfPlayers` entries; longer lists are kept as they are.
struct LevelInfo {
  /// Number of characters, and so of stars. A new record holds 0.
  int32_t numberOfPlayers = 0;
  /// Start position of each character, world units.
  std::vector<Vec2> positions_player;
  /// Position of each character's star, world units.
  std::vector<Vec2> positions_stars;
  /// Colour of each character and its star, channels 0..1.
  std::vector<Color> colors;

  /// Declares the four fields in this order; the order is also the key order of the file.
  void describe(Describer& d);
};

}  // namespace hs
