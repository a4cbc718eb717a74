#pragma once

namespace hs {

/// The slide shared by the game's three drawers (the level's sticker drawer, the menu drawer
/// and the prototype drawer): the panel's two heights, the length of a slide, the button that
/// rides on the panel and when its turn runs. What differs between them (where the button
/// rests, how far it grows) stays with each drawer.
class DrawerSlide {
 public:
  /// Panel height (world y) when hidden: just below the bottom of the screen.
  static constexpr float kHiddenY = -8.5f;
  /// Panel height when shown: its top edge reaches the middle of the screen.
  static constexpr float kShownY = -2.9f;
  /// Seconds one slide lasts; must exceed kCloseTurnLead.
  static constexpr float kTime = 0.3f;
  /// At or below this panel height the button stops riding on the panel and rests.
  static constexpr float kButtonFollowLimit = -6.1f;
  /// How far the button rides above the panel while it follows.
  static constexpr float kButtonAbovePanel = 2.3f;
  /// A close has turned the button fully this many seconds before the panel arrives.
  static constexpr float kCloseTurnLead = 0.1f;
  /// An open waits slideTime / kOpenTurnDelayDivisor before the button starts to turn back.
  static constexpr float kOpenTurnDelayDivisor = 2.7f;

  /// Where one step of a slide leaves the panel.
  struct Pose {
    float panelY;  ///< world height of the panel
    float turn;    ///< progress of the button's turn and resize (unclamped; lerp clamps it)
  };
  /// One step of a slide: adds `dt` to `timer`, sets `finished` once the timer reaches
  /// `slideTime`, and returns the panel's height between `hiddenY` and `shownY` (closing
  /// moves from shown to hidden) with the button's turn progress.
  static Pose step(bool closing, float& timer, float dt, float slideTime, float hiddenY,
                   float shownY, bool& finished);
  /// A value of the button's turn: from `shownValue` to `hiddenValue` while closing, back
  /// while opening.
  static float turned(bool closing, float turn, float hiddenValue, float shownValue);

  /// Progress of the button's turn and resize while closing (unclamped; lerp clamps it).
  static float closeTurn(float timer, float slideTime);
  /// Progress of the button's turn and resize while opening (unclamped): the panel rises a
  /// while before the button starts.
  static float openTurn(float timer, float slideTime);
  /// The button's height for a panel height: kButtonAbovePanel above the panel while it is
  /// above kButtonFollowLimit, else `restY`.
  static float buttonY(float panelY, float restY);
};

}  // namespace hs
