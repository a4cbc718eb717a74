#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

#include "platform/scene/Behaviour.h"

namespace hs {

class allMenu;
class levelLoader;

/// One thumbnail slot of the levels page: shrinks while pressed and launches the level it
/// shows when the press is released over it, unless the level is locked.
class holderScript : public Behaviour {
  HS_COMPONENT(holderScript)
 public:
  std::string thisTag;      ///< private; the slot object's tag, read at start
  int32_t sel = 0;          ///< private; the tag as a number (0 if it is none)
  Ref<levelLoader> loader;
  Ref<allMenu> infoMenu;    ///< source of the current page
  /// The pointer went down on this slot and has not left it since.
  bool hovering = false;
  /// The slot shows a locked level (set by allMenu::updateThumbs).
  bool blocked = false;
  /// Build index of the level the slot shows (0: none yet); set by allMenu::updateThumbs. A
  /// launch takes this one, not the page number, which a page change moves on before the
  /// pictures change.
  int32_t levelShown = 0;
  /// Played, softly, when a tap on a locked or unbuilt level is let go: the slot shakes too.
  AssetRef<AudioClip> lockedSound;
  float lockedVolume = 0.5f;
  /// Taps on a locked slot answered since start.
  int32_t lockedTaps = 0;

  void describe(Describer& d) override;
  void start() override;
  void onPointerDown() override;
  void onPointerExit() override;
  void onPointerUp() override;
  /// The slot now shows `buildIndex` (locked or not). A press held while the picture changes
  /// launches nothing.
  void show(int32_t buildIndex, bool locked);

  /// A tag read as a decimal integer: optional sign, digits, nothing else. False (and `*out`
  /// set to 0) otherwise.
  static bool parseTag(const std::string& tag, int32_t* out);

 private:
  Routine shake();
  void refuseLocked();
  Vec3 rest_;  // where the slot lies when it does not shake
  Vec2 pressedAt_{0, 0};  // screen point of the latest press on the slot

  /// The slot shakes sideways by this much (world units) when its level is locked.
  static constexpr float kShakeAmplitude = 0.25f;

  static constexpr float kRestScale = 0.15f;
  static constexpr float kPressedScale = 0.145f;
};

}  // namespace hs
