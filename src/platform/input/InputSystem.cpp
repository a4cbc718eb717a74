/*
 * Feeds window events or a loaded replay into the input collector and turns each frame's touches
 * into pointer callbacks for the UI and scene objects. pollWindowEvents queues events; beginFrame
 * then adds the replay's share, builds the snapshot and routes its touches, so anything polled
 * after beginFrame shows up one frame later. The list of presses carries over between frames and
 * ties a finger to what it first touched until it ends. Replays and recordings both count frames
 * from the moment they started, and a replay shuts out window input for as long as it is loaded.
 */
#include "platform/input/InputSystem.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/JsonRead.h"
#include "platform/scene/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/input/Input.h"
#include "platform/input/InputCollector.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Renderer.h"
#include "platform/input/Replay.h"
#include "platform/input/SdlInput.h"
#include "platform/scene/FieldCopy.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UiSystem.h"

namespace hs {

namespace {

// Key repeats are refused, so holding the key toggles once. Enter without Alt is not a match and
// goes on to the game as an ordinary key.
bool isFullscreenKey(const SDL_KeyboardEvent& key) {
  if (key.repeat) return false;
  SDL_Keycode k = key.keysym.sym;
  bool enter = k == SDLK_RETURN || k == SDLK_KP_ENTER;
  return k == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT) != 0);
}

// stdio rather than a stream: reading a folder must fail, not give an empty replay.
// A recording grows some 2 MB an hour; anything past this cap is not a replay of ours.
constexpr std::size_t kMaxReplayBytes = 64u << 20;

}  // namespace

InputSystem::InputSystem(Engine& engine)
    : engine_(engine),
      collector_(std::make_unique<InputCollector>()),
      sdl_(std::make_unique<SdlInput>()) {}

// SDL holds a raw pointer to this object while a watch is registered, so it has to be removed
// before the object goes away.
InputSystem::~InputSystem() { watchVisibility(nullptr); }

const Input& InputSystem::input() const { return collector_->input(); }
InputCollector& InputSystem::collector() { return *collector_; }
void InputSystem::setMultiTouchEnabled(bool on) { collector_->input().multiTouchEnabled = on; }

void InputSystem::watchVisibility(std::function<void(bool hidden)> onChange) {
  // Read before the move below overwrites it. SDL is touched only when going from no callback to
  // one or back; swapping one callback for another keeps the single registration, where a second
  // add would make every event arrive twice.
  const bool was = static_cast<bool>(visibilityWatch_);
  visibilityWatch_ = std::move(onChange);
  if (visibilityWatch_ && !was) SDL_AddEventWatch(&InputSystem::watchEvent, this);
  if (!visibilityWatch_ && was) SDL_DelEventWatch(&InputSystem::watchEvent, this);
}

// SDL calls its watches as an event is queued: on the desktop while pollWindowEvents pumps,
// in the browser from the page's own visibility handler, between frames.
int InputSystem::watchEvent(void* self, SDL_Event* ev) {
  // Both flags stay false for unrelated events, so the callback runs only on a real change of
  // visibility.
  bool hide = ev->type == SDL_APP_WILLENTERBACKGROUND, show = ev->type == SDL_APP_DIDENTERFOREGROUND;
  if (ev->type == SDL_WINDOWEVENT) {
    const auto e = ev->window.event;
    hide = e == SDL_WINDOWEVENT_HIDDEN || e == SDL_WINDOWEVENT_MINIMIZED;
    show = e == SDL_WINDOWEVENT_SHOWN || e == SDL_WINDOWEVENT_RESTORED;
  }
  auto& watch = static_cast<InputSystem*>(self)->visibilityWatch_;
  if ((hide || show) && watch) watch(hide);
  // SDL ignores the result of an event watch; the event stays in the queue either way.
  return 1;
}

void InputSystem::pollWindowEvents() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    // Quit and the fullscreen key are handled ahead of the replay check, so both still work while
    // a replay runs.
    if (ev.type == SDL_QUIT) {
      engine_.requestQuit();
      continue;
    }
    if (ev.type == SDL_KEYDOWN && isFullscreenKey(ev.key)) {
      engine_.graphics().toggleFullscreen();
      continue;
    }
    // A replay alone drives the game, so a stray mouse move cannot change what it replays.
    if (replay_) continue;
    sdl_->handleSdlEvent(ev, *collector_, engine_.screenWidth(), engine_.screenHeight());
  }
}

void InputSystem::cancelWindowFinger(std::int64_t fingerId) {
  // During a replay the window's fingers are not passed to the collector, so a cancel from the
  // window must not be either.
  if (!replay_) sdl_->cancelFinger(fingerId, *collector_);
}

void InputSystem::beginFrame() {
  // After an error the replay is fed no more but stays loaded, so window input remains shut out
  // while frames continue until the engine quits.
  if (replay_ && replayError_.empty()) {
    // Must run before the collector's beginFrame, so that the fed events land in this very
    // snapshot. With a replay loaded at collector frame 120, the first feed gets frame 0 and the
    // next gets 1.
    ReplayPlayer::FeedResult fed = replay_->feed(
        collector_->frame() - replayStart_, *collector_,
        [this](Vec2 world, int line) { return replayWorldToScreen(world, line); },
        [this](const ReplayWait& w) { return probeReplayWait(w); });
    if (!fed.error.empty()) {
      replayError_ = "replay '" + replayFile_ + "' " + fed.error;
      engine_.log().error(replayError_);
      engine_.requestQuit();
    } else if (fed.quit) {
      engine_.requestQuit();
    }
  }
  collector_->beginFrame();
  routePointers();
}

namespace {

// `seen` against `wanted` as a replay writes it: numbers with a little slack for float fields,
// true/false, or a text.
bool compareReplayValue(const nlohmann::json& seen, const std::string& op, const std::string& wanted,
                        std::string* error) {
  nlohmann::json w;
  // Text that does not parse as JSON is compared as it stands: 12 becomes a number and true a
  // boolean, while Ready stays a string.
  if (!parseJson(wanted, "", JsonLimits{1u << 16, 8}, &w, nullptr)) w = wanted;
  if (seen.is_number() && w.is_number()) {
    const double a = seen.get<double>(), b = w.get<double>();
    // The slack is relative above 1 and absolute below: a wanted 250 allows 0.025, a wanted 0.5
    // allows 0.0001. So 250.02 equals 250, is not greater than it, but does satisfy >=.
    const bool equal = std::fabs(a - b) <= 1e-4 * std::fmax(1.0, std::fabs(b));
    if (op == "=") return equal;
    if (op == "!=") return !equal;
    if (op == "<") return a < b && !equal;
    if (op == "<=") return a < b || equal;
    if (op == ">") return a > b && !equal;
    return a > b || equal;
  }
  if (op != "=" && op != "!=") {
    *error = "'" + op + "' compares numbers, and the value is " + jsonExcerpt(seen, 60);
    return false;
  }
  // The second test lets a string field holding "12" match a wanted 12, which was parsed as a
  // number above.
  const bool equal = seen == w || (seen.is_string() && seen.get<std::string>() == wanted);
  return op == "=" ? equal : !equal;
}

}  // namespace

// Tells "not yet" from "can never hold": a missing object or unset setting only leaves holds
// false, while a missing component, field or array element sets error. The text in seen describes
// the current value for reports.
ReplayPlayer::Probe InputSystem::probeReplayWait(const ReplayWait& w) {
  ReplayPlayer::Probe out;
  nlohmann::json seen;
  if (w.setting) {
    seen = engine_.settings().hasKey(w.key) ? nlohmann::json(engine_.settings().getInt(w.key, 0)) : nlohmann::json();
  } else {
    GameObject* o = engine_.scene().findByPath(w.object);
    if (!o) {  // not yet: a scene load may bring it
      out.seen = "without an object \"" + w.object + "\" in the scene";
      return out;
    }
    Component* comp = nullptr;
    // The first component with that type name wins; a second one of the same type on the object is
    // not looked at.
    for (auto& c : o->components())
      if (c->typeName() == w.component) {
        comp = c.get();
        break;
      }
    if (!comp) {
      out.error = "\"" + w.object + "\" has no component " + w.component;
      return out;
    }
    bool found = false;
    std::string known;
    for (auto& [name, ref] : listFields(*comp)) {
      known += (known.empty() ? "" : ", ") + name;
      if (name != w.field) continue;
      seen = writeField(ref);
      found = true;
    }
    if (!found) {
      out.error = w.component + " has no field " + w.field + " (it has: " + known + ")";
      return out;
    }
    if (w.index >= 0) {
      if (!seen.is_array() || static_cast<int>(seen.size()) <= w.index) {
        // The index picks the letter for the message, so index 2 on a two-element array is
        // reported as having no .z.
        out.error = w.component + "." + w.field + " is " + seen.dump() + ", which has no ." + "xyz"[w.index];
        return out;
      }
      // The element lives inside seen, so it is copied out before seen is overwritten.
      seen = nlohmann::json(seen[static_cast<std::size_t>(w.index)]);
    }
  }
  // Six digits keep a float field readable: 0.1f widened to double would otherwise print as
  // 0.10000000149011612.
  if (seen.is_number_float()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", seen.get<double>());
    out.seen = buf;
  } else {
    out.seen = seen.is_null() ? std::string("unset") : seen.dump();
  }
  // An unset value satisfies no comparison, not even !=.
  if (seen.is_null()) return out;
  out.holds = compareReplayValue(seen, w.op, w.value, &out.error);
  return out;
}

Vec2 InputSystem::replayWorldToScreen(Vec2 world, int line) {
  // World points are taken to lie on the plane z = 0. Without a camera the point passes through
  // unchanged, and the error is logged once per loaded replay.
  if (Camera* cam = engine_.renderer().mainCamera()) {
    Vec3 s = cam->worldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  if (!warnedNoCamera_) {
    warnedNoCamera_ = true;
    engine_.log().error("replay '" + replayFile_ + "' line " + std::to_string(line) +
                        ": no main camera to place a world point; its numbers are used as pixels");
  }
  return world;
}

// --- pointer events ---

void InputSystem::routePointers() {
  // A copy: the calls below may do anything to the scene, but not to this frame's touches.
  const std::vector<Touch> touches = collector_->input().touches();

  // Fingers gone without an end (a made-up finger making way for a real one, single-touch
  // mode switched on) count as canceled; so do presses whose object was destroyed.
  for (std::size_t i = 0; i < presses_.size();) {
    const Press& p = presses_[i];
    bool present = false;
    for (const Touch& t : touches) present = present || t.fingerId == p.fingerId;
    if (present && (p.ui || p.object)) {
      ++i;
      continue;
    }
    // Copied because the erase invalidates p. The index stays put, as the next press moves into
    // this slot. A press whose object is gone while its finger is still down is dropped without a
    // callback.
    Press gone = p;
    presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(i));
    if (!present) fingerUp(gone, gone.position, true);
  }

  for (const Touch& t : touches) {
    Press p;
    switch (t.phase) {
      case TouchPhase::Began:
        // A finger that gave its id away within the frame (the mouse's finger 0 making way
        // for a real finger 0) ends canceled first.
        if (takePress(t.fingerId, p)) fingerUp(p, p.position, true);
        fingerDown(t);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        // Stationary too: the pressed object may move away from a still finger.
        for (Press& held : presses_)
          if (held.fingerId == t.fingerId) {
            fingerHeld(held, t.position);
            break;
          }
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        // The press leaves the list before any callback runs, so it cannot be ended twice.
        if (takePress(t.fingerId, p)) fingerUp(p, t.position, t.phase == TouchPhase::Canceled);
        break;
    }
  }
}

// The UI gets the first claim, and an object is tried only if it declines. A finger that lands on
// neither leaves no press, so sliding onto an object later calls nothing.
void InputSystem::fingerDown(const Touch& t) {
  Press p;
  p.fingerId = t.fingerId;
  p.position = t.position;
  if (engine_.ui().pointerPressed(t.fingerId, t.position)) {
    p.ui = true;
    presses_.push_back(p);
    return;
  }
  GameObject* hit = objectUnder(t.position);
  if (!hit) return;
  p.object = hit;
  presses_.push_back(p);
  notify(*hit, "onPointerDown", &Behaviour::onPointerDown);
}

void InputSystem::fingerHeld(Press& p, Vec2 position) {
  p.position = position;
  // Exit is reported once per press; sliding back on and off again does not repeat it.
  if (p.ui || p.exited || !p.object || isOver(p, position)) return;
  p.exited = true;
  notify(*p.object, "onPointerExit", &Behaviour::onPointerExit);
}

void InputSystem::fingerUp(const Press& p, Vec2 position, bool canceled) {
  if (p.ui) {
    // Wherever it lifts, so a held button always sees its finger go.
    engine_.ui().pointerReleased(p.fingerId, position);
    return;
  }
  GameObject* obj = p.object.get();
  if (!obj) return;
  // An earlier exit does not rule out onPointerUp: down, slide off, slide back and lift gives
  // down, exit, up. Lifting outside after an exit adds nothing, and a canceled press ends with an
  // exit if none was sent yet.
  if (!canceled && isOver(p, position))
    notify(*obj, "onPointerUp", &Behaviour::onPointerUp);
  else if (!p.exited)
    notify(*obj, "onPointerExit", &Behaviour::onPointerExit);
}

bool InputSystem::takePress(int fingerId, Press& out) {
  for (auto it = presses_.begin(); it != presses_.end(); ++it) {
    if (it->fingerId != fingerId) continue;
    out = *it;
    presses_.erase(it);
    return true;
  }
  return false;
}

GameObject* InputSystem::objectUnder(Vec2 screen) const {
  Camera* cam = engine_.renderer().mainCamera();
  if (!cam) return nullptr;
  Ray ray = cam->screenPointToRay(screen);
  // Only x and y of the ray are passed on, as the physics query is two-dimensional.
  return engine_.physics().rayCastFirst({ray.origin.x, ray.origin.y},
                                        {ray.direction.x, ray.direction.y});
}

bool InputSystem::isOver(const Press& p, Vec2 screen) const {
  GameObject* obj = p.object.get();
  // The object must be the first hit, so one that gets covered by another counts as left even
  // under a still finger.
  return obj && objectUnder(screen) == obj;
}

void InputSystem::notify(GameObject& obj, const char* phase, void (Behaviour::*method)()) {
  // Collected first: a call may add components, destroy the object or load another scene.
  std::vector<Ref<Behaviour>> targets;
  for (const auto& c : obj.components())
    if (c->isBehaviour()) targets.emplace_back(static_cast<Behaviour*>(c.get()));
  for (const Ref<Behaviour>& r : targets) {
    // Checked again before each call, since an earlier target may have destroyed or disabled this
    // one. Components added meanwhile are not called.
    Behaviour* b = r.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    engine_.guarded(*b, phase, [b, method] { (b->*method)(); });
  }
}

// --- replays and recordings ---

bool InputSystem::loadReplay(const std::string& file, std::string* error) {
  std::string text;
  std::string why;
  if (!readTextFile(file, kMaxReplayBytes, &text, &why)) {
    const bool tooBig = why.find("larger than") != std::string::npos;
    if (error)
      *error = tooBig ? "the replay '" + file + "' is" + why.substr(file.size() + 1)
                      : "cannot read the replay '" + file + "'";
    return false;
  }
  // Loaded into a local first, so a failed load leaves the current replay and its state untouched.
  auto player = std::make_unique<ReplayPlayer>();
  if (!player->load(text, &why)) {
    if (error) *error = "replay '" + file + "' " + why;
    return false;
  }
  replay_ = std::move(player);
  replayFile_ = file;
  replayError_.clear();
  replayStart_ = collector_->frame();
  warnedNoCamera_ = false;
  return true;
}

bool InputSystem::hasReplay() const { return replay_ != nullptr; }

bool InputSystem::replayFinished() const {
  return replay_ && replay_->finished(collector_->frame() - replayStart_);
}

bool InputSystem::startRecording(const std::string& file, std::string* error) {
  // Any running recording is closed first, and stays closed even if the new file cannot be opened.
  finishRecording();
  auto recorder = std::make_unique<InputRecorder>();
  if (!recorder->open(file, error)) return false;
  recorder_ = std::move(recorder);
  recordStart_ = collector_->frame();
  // The callback uses recorder_ unchecked, so recorder_ is set before it is installed. Started at
  // frame 300, an event queued for frame 302 is recorded as frame 2.
  collector_->setObserver([this](std::int64_t frame, const InputEvent& event) {
    recorder_->record(frame - recordStart_, event);
  });
  return true;
}

void InputSystem::finishRecording() {
  if (!recorder_) return;
  // Detached before the recorder is destroyed, or the next accepted event would call through a
  // null pointer.
  collector_->setObserver({});
  recorder_->close();
  recorder_.reset();
}

bool InputSystem::isRecording() const { return recorder_ != nullptr; }

}  // namespace hs
