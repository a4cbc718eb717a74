#pragma once
#include "menu/drawerMenu.h"
#include "menu/music.h"
#include "platform/scene/Behaviour.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiButton.h"

namespace hs {

/// The sound and music switches. Each button's image shows the stored state ("Sound",
/// "Music": 1 on, 0 off, default 1); a click flips the stored value. A stored value other
/// than 0 or 1 counts as on, as the sounds and the music take it, and turns into 0 on the
/// next click.
class optionsPrefs : public Behaviour {
  HS_COMPONENT(optionsPrefs)
 public:
  Ref<UiButton> soundBtn;  ///< its object's UiImage shows soundOn or soundOff
  AssetRef<Sprite> soundOn;
  AssetRef<Sprite> soundOff;
  Ref<UiButton> musicBtn;  ///< its object's UiImage shows musicOn or musicOff
  AssetRef<Sprite> musicOn;
  AssetRef<Sprite> musicOff;
  /// The colour marks switch ("ColourMarks", default 1); may be absent.
  Ref<UiButton> marksBtn;
  AssetRef<Sprite> marksOn;
  AssetRef<Sprite> marksOff;
  /// The surviving music player; looked up by the tag "Music" when the behaviour starts.
  Ref<music> musicController;
  /// The menu drawer, whose `soundOn` follows the sound switch at once.
  Ref<drawerMenu> drawerController;

  void describe(Describer& d) override;
  /// Shows the stored states, and pauses or resumes the music to match "Music".
  void start() override;
  /// The marks switch sits in the open drawer's tray, where the closed drawer's button rests:
  /// it shows only while the drawer is open.
  void update() override;

  /// Flips "Sound" and the drawer's `soundOn` (any stored value but 0 counts as on). Bound to
  /// the sound button.
  void clickedSound();
  /// Flips "Music", pausing or resuming the music. Bound to the music button. Any stored
  /// value other than 0 counts as on (it plays), so one press always turns the music off.
  void clickedMusic();
  /// Flips "ColourMarks" (anything but 0 counts as on). Bound to the marks button.
  void clickedMarks();

 private:
  /// The music switch's picture and the player, both on or both off.
  void showMusic(bool on);
};

}  // namespace hs
