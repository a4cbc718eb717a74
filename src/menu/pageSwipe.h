#pragma once
#include <cstdint>

#include "platform/scene/Behaviour.h"

namespace hs {

class Input;
class allMenu;

/// On the menu's "ScriptHolder": a sideways swipe across the levels page turns its pages, as
/// the page buttons do (a swipe to the left shows the next page). A swipe never launches the
/// thumbnail it started on (see holderScript).
class pageSwipe : public Behaviour {
  HS_COMPONENT(pageSwipe)
 public:
  Ref<allMenu> menu;
  /// The levels page; swipes count only while it is active.
  Ref<GameObject> levelsObjects;
  int32_t pages = 4;       ///< level pages there are
  int32_t swipes = 0;      ///< pages turned by swipes since start

  void describe(Describer& d) override;
  void update() override;

  /// Whether a finger that went down at `from` and lifted at `to` (screen pixels) swiped
  /// sideways: across at least kMinWidthFraction of the screen width, at least twice as far
  /// across as up or down.
  static bool isSwipe(Vec2 from, Vec2 to, int screenWidth);
  static constexpr float kMinWidthFraction = 0.1f;
  /// Where a pointer went down this frame (`down` true) or lifted (false): the first finger
  /// doing so, else the mouse. False when none did.
  static bool pointerEdge(const Input& in, bool down, Vec2* at);

 private:
  bool tracking_ = false;
  Vec2 from_{0, 0};
};

}  // namespace hs
