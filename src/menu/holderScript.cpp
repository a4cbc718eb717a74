/*
 * Runs one level thumbnail from press to launch. A press shrinks the slot and arms it, leaving the
 * slot disarms it, and a release while armed either counts as a swipe, refuses with shake, sound
 * and buzz, or hands the level to the loader. What a release does depends on the level and lock
 * last passed to show, not on the slot's tag.
 */
#include "menu/holderScript.h"

#include <charconv>

#include "common/SoundSwitch.h"
#include "common/Feedback.h"
#include "menu/allMenu.h"
#include "menu/levelLoader.h"
#include "menu/pageSwipe.h"
#include "platform/input/Input.h"
#include "platform/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/storage/Settings.h"

namespace hs {

HS_REGISTER(holderScript)

void holderScript::describe(Describer& d) {
  d.field("loader", loader);
  d.field("infoMenu", infoMenu);
  d.field("hovering", hovering);
  d.field("blocked", blocked);
  d.field("levelShown", levelShown);
  d.field("lockedSound", lockedSound);
  d.field("lockedVolume", lockedVolume);
  d.field("lockedTaps", lockedTaps);
}

bool holderScript::parseTag(const std::string& tag, int32_t* out) {
  *out = 0;
  const char* first = tag.data();
  const char* last = first + tag.size();
  // from_chars takes a '-' but no '+'; "+-1" stays no number.
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return false;
  }
  int32_t value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  // Parsing stops at the first non-digit, so "12a" leaves end short of last and fails; a number
  // too large for int32_t fails through ec.
  if (first == last || ec != std::errc() || end != last) return false;
  *out = value;
  return true;
}

void holderScript::start() {
  thisTag = gameObject().tag();
  parseTag(thisTag, &sel);
  // Every shake is offset from this point and ends on it.
  rest_ = gameObject().localPosition();
}

void holderScript::onPointerDown() {
  gameObject().setLocalScale(Vec3(kPressedScale, kPressedScale, 1));
  hovering = true;
  pressedAt_ = {-1e6f, -1e6f};  // unknown: never a swipe
  pageSwipe::pointerEdge(engine().input(), true, &pressedAt_);
}

void holderScript::onPointerExit() {
  gameObject().setLocalScale(Vec3(kRestScale, kRestScale, 1));
  hovering = false;
}

void holderScript::onPointerUp() {
  gameObject().setLocalScale(Vec3(kRestScale, kRestScale, 1));
  if (!hovering) return;
  // A swipe that began here turns the page instead.
  Vec2 liftedAt;
  if (pageSwipe::pointerEdge(engine().input(), false, &liftedAt) && pressedAt_.x > -1e5f &&
      pageSwipe::isSwipe(pressedAt_, liftedAt, engine().screenWidth()))
    return;
  const int32_t target = levelShown;
  // A slot that shows no level yet launches nothing; a locked level, or one whose scene is not
  // built yet, says no.
  if (target <= 0) return;
  if (blocked || !engine().sceneExists(target)) {
    refuseLocked();
    return;
  }
  // Must be set first: the loader's fade loads whatever levelToLoad holds when it ends.
  loader->levelToLoad = target;
  loader->loadChosenLevel();
}

void holderScript::refuseLocked() {
  ++lockedTaps;
  // A second tap restarts the shake; offsets count from rest_, so an interrupted shake adds no
  // drift.
  stopRoutine("shake");
  startRoutine("shake", shake());
  GameObject* holder = find("ScriptHolder");
  auto* source = holder ? holder->getComponent<AudioSource>() : nullptr;
  if (source && lockedSound && SoundSwitch::read(settings()) == SoundSwitch::kOn)
    source->playOneShot(lockedSound.shared(), lockedVolume);
  Feedback::buzz(engine(), Feedback::kRefusedMs);
}

Routine holderScript::shake() {
  for (float t = 0; t < Feedback::kShakeSeconds; t += time().deltaTime()) {
    gameObject().setLocalPosition({rest_.x + Feedback::shakeOffset(t, kShakeAmplitude), rest_.y, rest_.z});
    co_await nextFrame();
  }
  gameObject().setLocalPosition(rest_);
}

void holderScript::show(int32_t buildIndex, bool locked) {
  // Redrawing the same level keeps a held press alive. By slotBuildIndex, tag 3 goes from 3 on
  // page 1 to 19 on page 2, which cancels it.
  if (buildIndex != levelShown) hovering = false;
  levelShown = buildIndex;
  blocked = locked;
}

}  // namespace hs
