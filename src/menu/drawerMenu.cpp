#include "menu/drawerMenu.h"

#include "common/Interpolation.h"
#include "common/SoundSwitch.h"
#include "platform/core/Clock.h"
#include "platform/storage/Settings.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(drawerMenu)

namespace {

// Where the button rests while the panel is low (DrawerSlide::kButtonFollowLimit).
constexpr float kButtonRestY = -3.64f;
// The button swells while the drawer is open; the icon points down (180 degrees) then.
constexpr float kButtonShownScale = 1.4f;
constexpr float kButtonHiddenScale = 1.1f;
constexpr float kIconShownAngle = 180.0f;
// A level launch slows the close and the opening (the launch closes; the factor for opening
// only matters if something reopens the drawer meanwhile).
constexpr float kLaunchCloseSpeed = 0.7f;
constexpr float kLaunchOpenSpeed = 0.2f;
// The logo stays down until the panel rises above this height, then climbs to kLogoTopY.
constexpr float kLogoRiseFrom = -4.9f;
constexpr float kLogoTopY = 2.4f;
// The logo's scale follows the panel over the default slide range, whatever the position
// fields say.
constexpr float kLogoScaleFrom = 8.5f;
constexpr float kLogoScaleRange = 5.6f;
// The logo's scale with the drawer closed (larger while a level launches) and open.
constexpr Vec3 kLogoClosedScale{1.2f, 1.2f, 1};
constexpr Vec3 kLogoLaunchScale{2, 2, 1};
constexpr Vec3 kLogoOpenScale{0.8f, 0.8f, 1};
// The logo climbs over this much of the panel's rise (world units of panel per unit of lerp).
constexpr float kLogoRiseSpan = 2.0f;

constexpr float kDrawerVolume = 0.7f;

void playSlideSound(int32_t soundOn, const Ref<AudioSource>& source,
                    const AssetRef<AudioClip>& clip) {
  // Without a source the slide still runs: the page buttons and the launcher rely on it.
  if (soundOn == 1 && source) source->playOneShot(clip.shared(), kDrawerVolume);
}

}  // namespace

void drawerMenu::describe(Describer& d) {
  d.field("drawer", drawer);
  d.field("drawerButton", drawerButton);
  d.field("logo", logo);
  d.field("buttonPosition", buttonPosition);
  d.field("logoPosition", logoPosition);
  d.field("transitionTime", transitionTime);
  d.field("hidden", hidden);
  d.field("transitionTimer", transitionTimer);
  d.field("transitionFinished", transitionFinished);
  d.field("startLevel", startLevel);
  d.field("audioSource", audioSource);
  d.field("drawerOut", drawerOut);
  d.field("drawerIn", drawerIn);
  d.field("soundOn", soundOn);
  d.operation("Hide", this, &drawerMenu::Hide);
  d.operation("Show", this, &drawerMenu::Show);
}

void drawerMenu::start() { soundOn = SoundSwitch::read(settings()); }

void drawerMenu::update() {
  if (transitionFinished) return;

  // A level launch closes the drawer more slowly, so the grown logo is seen settling.
  const float speed = startLevel ? (hidden ? kLaunchCloseSpeed : kLaunchOpenSpeed) : 1.0f;
  const DrawerSlide::Pose pose =
      DrawerSlide::step(hidden, transitionTimer, time().deltaTime() * speed, transitionTime,
                        position_hidden, position_unhidden, transitionFinished);
  position.y = pose.panelY;
  const float iconAngle = DrawerSlide::turned(hidden, pose.turn, 0.0f, kIconShownAngle);
  const float buttonScale =
      DrawerSlide::turned(hidden, pose.turn, kButtonHiddenScale, kButtonShownScale);

  if (GameObject* icon = drawerButton->child(0)) {
    // World angles, as the slide means them, whatever the button itself is turned by.
    const Vec3 e = icon->localEulerAngles();
    icon->setLocalEulerAngles(Vec3(0, 0, e.z));
    icon->setRotationZ(iconAngle);
  }
  drawerButton->setLocalScale(Vec3(buttonScale, buttonScale, 0));

  const float y = position.y;
  drawer->setPosition(Vec3(position.x, y, 0));
  buttonPosition.y = DrawerSlide::buttonY(y, kButtonRestY);
  logoPosition.y =
      y <= kLogoRiseFrom ? 0.0f : lerp(0.0f, kLogoTopY, (y - kLogoRiseFrom) / kLogoRiseSpan);
  const Vec3 logoLarge = startLevel ? kLogoLaunchScale : kLogoClosedScale;
  logo->setLocalScale(lerp(logoLarge, kLogoOpenScale, (y + kLogoScaleFrom) / kLogoScaleRange));
  drawerButton->setPosition(Vec3(buttonPosition.x, buttonPosition.y, 0));
  logo->setPosition(Vec3(logoPosition.x, logoPosition.y, 0));
}

void drawerMenu::Hide() {
  playSlideSound(soundOn, audioSource, drawerIn);
  transitionFinished = false;
  hidden = true;
  transitionTimer = 0;
}

void drawerMenu::Show() {
  playSlideSound(soundOn, audioSource, drawerOut);
  hidden = false;
  transitionFinished = false;
  transitionTimer = 0;
}

}  // namespace hs
