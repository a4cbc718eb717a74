/*
 * Polls the input script each frame. clock_ counts the seconds of the current refusal and drives
 * both the corner's pulse and the line's fade. When the refusal ends, the corner returns to the
 * scale captured in start() and, if the line was up, the hint counts as done.
 */
#include "flow/refusalHint.h"

#include <algorithm>
#include <cmath>

#include "common/Angles.h"
#include "common/StoredKeys.h"
#include "platform/core/Clock.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/storage/Settings.h"
#include "stickers/scInputScript.h"

namespace hs {

HS_REGISTER(refusalHint)

void refusalHint::describe(Describer& d) {
  d.field("input", input);
  d.field("corner", corner);
  d.field("line", line);
  d.field("settingKey", settingKey);
  d.field("pulseRate", pulseRate);
  d.field("pulseGrowth", pulseGrowth);
  d.field("fadeIn", fadeIn);
  d.field("shown", shown);
  d.field("done", done);
}

void refusalHint::start() {
  done = !settingKey.empty() && settings().getInt(settingKey, stored::kHintNotDone) == stored::kHintDone;
  if (corner) cornerRest_ = corner->localScale();
  if (line) lineColour_ = line->color;
  showLine(false);
}

void refusalHint::showLine(bool on) {
  shown = on;
  if (line) line->gameObject().setActive(on);
}

void refusalHint::update() {
  const bool refused = input && input->refusedSticker();
  if (!refused) {
    if (clock_ > 0 && corner) corner->setLocalScale(cornerRest_);
    clock_ = 0;
    if (shown) {
      // Taken up (or otherwise cleared) after the line was read: the player knows now.
      done = true;
      if (!settingKey.empty()) settings().setInt(settingKey, stored::kHintDone);
      showLine(false);
    }
    return;
  }
  clock_ += time().deltaTime();
  if (corner) {
    // Swings from 0 to 1 and back, starting at rest: at 1.5 pulses a second the peak comes after
    // 1/3 s, where a growth of 0.2 gives 1.2 times the rest scale.
    const float beat = 0.5f - 0.5f * std::cos(2 * kPi * pulseRate * clock_);
    corner->setLocalScale(cornerRest_ * (1 + pulseGrowth * beat));
  }
  if (done || !line) return;
  if (!shown) showLine(true);
  // A fadeIn of 0 skips the division and shows the line at its full alpha at once.
  const float a = fadeIn > 0 ? std::min(1.0f, clock_ / fadeIn) : 1.0f;
  line->color = Color(lineColour_.r, lineColour_.g, lineColour_.b, lineColour_.a * a);
}

}  // namespace hs
