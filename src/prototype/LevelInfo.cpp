/*
 * Declares the record's fields once, for scene data and the level file alike.
 */
#include "prototype/LevelInfo.h"

namespace hs {

void LevelInfo::describe(Describer& d) {
  d.field("numberOfPlayers", numberOfPlayers);
  d.field("positions_player", positions_player);
  d.field("positions_stars", positions_stars);
  d.field("colors", colors);
}

}  // namespace hs
