/*
 * Plays sprite sequences chosen by named flags. Attaching registers the animator with the
 * renderer, and step() then does the work: parsed() turns a state's text into conditions, holds()
 * tests them against the current flags, and the first state that passes supplies the frame. The
 * setters only write flags, so several changes between two steps count as one. The current state
 * and its entry time carry the running sequence from step to step.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(Animator)

namespace {

template <class Flags>
auto* findFlag(Flags& flags, std::string_view name) {
  for (auto& f : flags)
    if (f.name == name) return &f;
  return static_cast<decltype(&flags[0])>(nullptr);
}

bool parseInt(const std::string& text, int* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text.c_str(), &end, 10);
  // Trailing characters fail, as in "12x". The range test matters where long is wider than 32
  // bits.
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

void Animator::describe(Describer& d) {
  d.field("states", states);
  d.field("bools", bools);
  d.field("ints", ints);
}

void Animator::onAttached() {
  // The result is dropped; the call is made for its error log and to fill the cache.
  for (std::size_t i = 0; i < states.size(); ++i) parsed(i);  // reports bad conditions now
  engine().renderer().add(this);
}

void Animator::onDetaching() { engine().renderer().remove(this); }

void Animator::onActiveChanged() {
  // With no current state, the next state that holds counts as newly entered, which restarts its
  // sequence.
  if (!isActiveAndEnabled()) current_ = frame_ = -1;
}

void Animator::setBool(std::string_view name, bool value) {
  if (auto* f = findFlag(bools, name)) f->value = value;
  else bools.push_back({std::string(name), value});
}

void Animator::setInteger(std::string_view name, int value) {
  if (auto* f = findFlag(ints, name)) f->value = value;
  else ints.push_back({std::string(name), value});
}

bool Animator::getBool(std::string_view name) const {
  const auto* f = findFlag(bools, name);
  return f && f->value;
}

int Animator::getInteger(std::string_view name) const {
  const auto* f = findFlag(ints, name);
  return f ? f->value : 0;
}

const Animator::Parsed& Animator::parsed(std::size_t state) {
  // The cache is matched to states by index and checked against the text, so states may change at
  // run time. Resizing invalidates references returned earlier.
  if (parsed_.size() != states.size()) parsed_.resize(states.size());
  Parsed& p = parsed_[state];
  const std::string& when = states[state].when;
  if (p.source == when) return p;  // a fresh entry stands for the empty text already
  // Stored before parsing, so a bad condition is logged once per text and not on every step.
  p.source = when;
  p.conditions.clear();
  p.valid = true;
  std::size_t i = 0;
  while (i < when.size()) {
    while (i < when.size() && when[i] == ' ') ++i;
    std::size_t end = when.find(' ', i);
    if (end == std::string::npos) end = when.size();
    if (end == i) break;
    std::string token = when.substr(i, end - i);
    i = end;
    Condition c;
    std::size_t eq = token.find('=');
    if (eq == std::string::npos) {
      bool negated = token[0] == '!';
      c.name = token.substr(negated ? 1 : 0);
      c.value = negated ? 0 : 1;
    } else {
      c.name = token.substr(0, eq);
      std::string value = token.substr(eq + 1);
      if (value == "true" || value == "false") {
        c.value = value == "true";
      } else if (parseInt(value, &c.value)) {
        c.isBool = false;
      } else {
        // An empty name marks failure for the check below, which also catches a lone "!" and "=5".
        c.name.clear();
      }
    }
    if (c.name.empty()) {
      p.valid = false;
      engine().log().error("Animator on \"" + gameObject().path() + "\": state " + std::to_string(state) +
                           ": cannot read condition \"" + token + "\" in \"" + when +
                           "\" (expected name, !name, name=true|false or name=<integer>); the state never holds");
      continue;
    }
    p.conditions.push_back(std::move(c));
  }
  return p;
}

bool Animator::holds(const Parsed& p) const {
  if (!p.valid) return false;
  for (const Condition& c : p.conditions) {
    // A flag set under the other kind still counts (a bool as 0/1, an integer as non-zero).
    int actual;
    if (c.isBool) {
      const auto* b = findFlag(bools, c.name);
      // An integer flag of -1 satisfies "walking=true". A name found in neither list reads as 0,
      // so "!name" holds for it.
      actual = b ? b->value : getInteger(c.name) != 0;
    } else {
      const auto* n = findFlag(ints, c.name);
      actual = n ? n->value : getBool(c.name);
    }
    if (actual != c.value) return false;
  }
  return true;
}

void Animator::step(double time) {
  int chosen = -1;
  for (std::size_t i = 0; i < states.size() && chosen < 0; ++i)
    if (holds(parsed(i))) chosen = static_cast<int>(i);
  // Staying in the same state keeps the entry time, so the sequence runs on.
  if (chosen != current_) {
    current_ = chosen;
    enteredAt_ = time;
  }
  frame_ = -1;
  if (chosen < 0) return;
  const AnimatorState& st = states[chosen];
  const auto n = static_cast<int64_t>(st.frames.size());
  if (n == 0) return;
  int64_t index = 0;
  // At 8 fps, 0.5 s after entry gives index 4; with three frames a loop shows frame 1, otherwise
  // frame 2 stays.
  if (st.fps > 0) {
    // The epsilon keeps a frame boundary that falls on a frame time from landing a frame late
    // when the summed frame times come out a hair short.
    index = static_cast<int64_t>(std::floor((time - enteredAt_) * st.fps + 1e-6));
    // A time before the entry time would give a negative index, which % keeps negative.
    index = std::max<int64_t>(index, 0);
    index = st.loop ? index % n : std::min(index, n - 1);
  }
  frame_ = static_cast<int>(index);
  const AssetRef<Sprite>& next = st.frames[frame_];
  // An unset frame leaves the previous sprite showing, though frame_ already names the new index.
  if (!next) return;
  SpriteRenderer* sr = gameObject().getComponent<SpriteRenderer>();
  if (sr && sr->sprite() != next.get()) sr->setSprite(next.shared());
}

}  // namespace hs
