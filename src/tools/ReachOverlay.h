#pragma once
#include <vector>

#include "platform/scene/Behaviour.h"
#include "tools/ReachExplorer.h"

namespace hs {

/// Draws what the reach explorer found over the world, right after the camera on its object
/// has drawn it: each character's moves as thin lines and its places as small squares in its
/// own colour (its widest jumps fainter), and a ring around its star, green when it was reached and red when not.
class ReachOverlay : public Behaviour {
  HS_COMPONENT(ReachOverlay)
 public:
  struct Character {
    Color colour;
    std::vector<Vec2> places;               ///< world points
    std::vector<std::vector<Vec2>> paths;   ///< the moves that found each place (world)
    std::vector<std::vector<Vec2>> flights; ///< the widest jumps from each place, fainter
    ReachExplorer::Star star;
    bool starReached = false;
  };
  std::vector<Character> characters;

  void onPostRender(Camera& camera) override;
};

}  // namespace hs
