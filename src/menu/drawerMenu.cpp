#include "menu/drawerMenu.h"

#include "common/Interpolation.h"
#include "common/StoredKeys.h"
#include "platform/core/Clock.h"
#include "platform/storage/Settings.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(drawerMenu)

namespace {

// The button follows the panel only while the panel is above this height, and rests at
// kButtonRestY below it.
constexpr float kButtonFollowLimit = -6.1f;
constexpr float kButtonRestY = -3.64f;
constexpr float kButtonAbovePanel = 2.3f;
// The logo stays down until the panel rises above this height, then climbs to kLogoTopY.
constexpr float kLogoRiseFrom = -4.9f;
constexpr float kLogoTopY = 2.4f;
// The logo's scale follows the panel over the default slide range, whatever the position
// fields say.
constexpr float kLogoScaleFrom = 8.5f;
constexpr float kLogoScaleRange = 5.6f;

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

void drawerMenu::start() { soundOn = settings().getInt(stored::kSound, stored::kSoundDefault); }

void drawerMenu::update() {
  if (transitionFinished) return;

  float iconAngle = 0;
  float buttonScale = 0;
  if (hidden) {
    // A level launch closes the drawer more slowly, so the grown logo is seen settling.
    transitionTimer += time().deltaTime() * (startLevel ? 0.7f : 1.0f);
    position.y = lerp(position_unhidden, position_hidden, transitionTimer / transitionTime);
    if (transitionTimer >= transitionTime) transitionFinished = true;
    // The icon turns and the button shrinks over all but the last 0.1 s of the close.
    const float u = transitionTimer / (transitionTime - 0.1f);
    iconAngle = lerp(180.0f, 0.0f, u);
    buttonScale = lerp(1.4f, 1.1f, u);
  } else {
    transitionTimer += time().deltaTime() * (startLevel ? 0.2f : 1.0f);
    position.y = lerp(position_hidden, position_unhidden, transitionTimer / transitionTime);
    if (transitionTimer >= transitionTime) transitionFinished = true;
    // Opening lets the panel rise a while before the icon turns back.
    const float d = transitionTime / 2.7f;
    const float u = (transitionTimer - d) / (transitionTime - d);
    iconAngle = lerp(0.0f, 180.0f, u);
    buttonScale = lerp(1.1f, 1.4f, u);
  }

  if (GameObject* icon = drawerButton->child(0)) {
    // World angles, as the slide means them, whatever the button itself is turned by.
    const Vec3 e = icon->localEulerAngles();
    icon->setLocalEulerAngles(Vec3(0, 0, e.z));
    icon->setRotationZ(iconAngle);
  }
  drawerButton->setLocalScale(Vec3(buttonScale, buttonScale, 0));

  const float y = position.y;
  drawer->setPosition(Vec3(position.x, y, 0));
  buttonPosition.y = y <= kButtonFollowLimit ? kButtonRestY : y + kButtonAbovePanel;
  logoPosition.y = y <= kLogoRiseFrom ? 0.0f : lerp(0.0f, kLogoTopY, (y - kLogoRiseFrom) * 0.5f);
  const Vec3 logoLarge = startLevel ? Vec3(2, 2, 1) : Vec3(1.2f, 1.2f, 1);
  logo->setLocalScale(
      lerp(logoLarge, Vec3(0.8f, 0.8f, 1), (y + kLogoScaleFrom) / kLogoScaleRange));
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
