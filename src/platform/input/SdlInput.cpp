/*
 * Turns SDL events into calls on the collector. handleSdlEvent unpacks the event, scales mouse
 * points to drawable pixels and hands plain values to the matching step. The steps share a record
 * of what is down: a list of fingers, one mouse flag and one flag per key. A finger enters the
 * list with its down event, and its moves and lift count only while it is there. releaseAll and
 * cancelFinger clear their part of that record early, so a lift arriving afterwards finds nothing
 * left to end.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/InputCollector.h"

namespace hs {

// The header repeats these SDL numbers so that it need not include SDL; a mismatch stops the build
// here. The letter check backs engineKey, which passes SDL's letter codes through as characters.
static_assert(SdlInput::kTouchMouseId == SDL_TOUCH_MOUSEID);
static_assert(SdlInput::kLeftButton == SDL_BUTTON_LEFT);
static_assert(SDLK_a == 'a' && SDLK_z == 'z');

namespace {

// SDL reports mouse coordinates in window units; on high-DPI screens the drawable has more
// pixels than that.
Vec2 windowScale(Uint32 windowId, int screenW, int screenH) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  int w = 0, h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
  // An unknown window leaves both sizes at 0, so this also prevents a division by zero. Otherwise
  // a window 800 wide with a drawable of 1600 gives 2, and x = 100 becomes 200.
  if (w <= 0 || h <= 0) return {1, 1};
  return {static_cast<float>(screenW) / static_cast<float>(w),
          static_cast<float>(screenH) / static_cast<float>(h)};
}

}  // namespace

void SdlInput::handleSdlEvent(const SDL_Event& event, InputCollector& input, int screenW,
                              int screenH) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      FingerAction a = event.type == SDL_FINGERDOWN   ? FingerAction::Down
                       : event.type == SDL_FINGERUP ? FingerAction::Up
                                                    : FingerAction::Move;
      onFinger(a, f.touchId, f.fingerId, f.x, f.y, input, screenW, screenH);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      Vec2 s = windowScale(b.windowID, screenW, screenH);
      onMouseButton(b.which, b.button, event.type == SDL_MOUSEBUTTONDOWN,
                    static_cast<float>(b.x) * s.x, static_cast<float>(b.y) * s.y, input, screenH);
      break;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event.motion;
      Vec2 s = windowScale(m.windowID, screenW, screenH);
      onMouseMotion(m.which, static_cast<float>(m.x) * s.x, static_cast<float>(m.y) * s.y, input,
                    screenH);
      break;
    }
    case SDL_MOUSEWHEEL:
      onMouseWheel(event.wheel.which, event.wheel.preciseY,
                   event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED, input);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      onKey(event.key.keysym.sym, event.type == SDL_KEYDOWN, event.key.repeat != 0, input);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll(input);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      releaseAll(input);
      break;
    default:
      break;
  }
}

void SdlInput::onFinger(FingerAction action, std::int64_t touchId, std::int64_t fingerId,
                        float nx, float ny, InputCollector& input, int screenW, int screenH) {
  Vec2 p = fingerToPixels(nx, ny, screenW, screenH);
  Finger* f = findFinger(touchId, fingerId);
  switch (action) {
    case FingerAction::Down:
      // A second down for a finger already listed keeps its small id instead of adding another
      // entry.
      if (!f) {
        fingers_.push_back({touchId, fingerId, smallestFreeId(), p});
        f = &fingers_.back();
      }
      f->position = p;
      input.touchDown(f->id, p);
      break;
    case FingerAction::Move:
      if (!f) return;  // a finger that went down before we listened
      f->position = p;
      input.touchMove(f->id, p);
      break;
    case FingerAction::Up:
      if (!f) return;
      input.touchUp(f->id, p);
      // Erased only after touchUp, which still reads the id through this pointer; the subtraction
      // turns the pointer into an index.
      fingers_.erase(fingers_.begin() + (f - fingers_.data()));
      break;
  }
}

void SdlInput::onMouseButton(std::uint32_t which, int button, bool down, float x, float y,
                             InputCollector& input, int screenH) {
  if (which == kTouchMouseId || button != kLeftButton) return;
  mousePosition_ = mouseToPixels(x, y, screenH);
  // The button is already in this state, for example on the release that follows releaseAll, so
  // only the position is passed on.
  if (down == mouseHeld_) {
    input.mouseMove(mousePosition_);
    return;
  }
  mouseHeld_ = down;
  if (down)
    input.mouseDown(mousePosition_);
  else
    input.mouseUp(mousePosition_);
}

void SdlInput::onMouseMotion(std::uint32_t which, float x, float y, InputCollector& input,
                             int screenH) {
  if (which == kTouchMouseId) return;
  mousePosition_ = mouseToPixels(x, y, screenH);
  input.mouseMove(mousePosition_);
}

void SdlInput::onMouseWheel(std::uint32_t which, float dy, bool flipped, InputCollector& input) {
  if (which == kTouchMouseId || dy == 0) return;
  input.scroll(flipped ? -dy : dy);
}

namespace {

char engineKey(int keycode) {
  if (keycode >= 'a' && keycode <= 'z') return static_cast<char>(keycode);
  switch (keycode) {
    case SDLK_LEFT: return key::Left;
    case SDLK_RIGHT: return key::Right;
    case SDLK_UP: return key::Up;
    case SDLK_DOWN: return key::Down;
    case SDLK_SPACE: return key::Space;
    case SDLK_TAB: return key::Tab;
    case SDLK_BACKSPACE: return key::Backspace;
    case SDLK_ESCAPE: return key::Escape;
    default: return 0;
  }
}

}  // namespace

void SdlInput::onKey(int keycode, bool down, bool repeat, InputCollector& input) {
  const char k = engineKey(keycode);
  // Must come before the index lookup: keyIndex gives -1 for an unknown key, which as an unsigned
  // index would land far outside keysHeld_.
  if (repeat || k == 0) return;
  auto i = static_cast<std::size_t>(keyIndex(k));
  if (keysHeld_[i] == down) return;
  keysHeld_[i] = down;
  if (down)
    input.keyDown(k);
  else
    input.keyUp(k);
}

// Fingers are cancelled rather than lifted, each at its last known position. The mouse and keys
// have no cancel here, so they get ordinary releases, and only if held.
void SdlInput::releaseAll(InputCollector& input) {
  for (const Finger& f : fingers_) input.touchCancel(f.id, f.position);
  fingers_.clear();
  if (mouseHeld_) input.mouseUp(mousePosition_);
  mouseHeld_ = false;
  for (std::size_t i = 0; i < keysHeld_.size(); ++i) {
    if (keysHeld_[i]) input.keyUp(keyAt(i));
    keysHeld_[i] = false;
  }
}

void SdlInput::cancelFinger(std::int64_t fingerId, InputCollector& input) {
  // Finger numbers are matched without the touch device, so several entries may fit. All are
  // reported before the erase, while their small ids are still stored.
  for (const Finger& f : fingers_)
    if (f.fingerId == fingerId) input.touchCancel(f.id, f.position);
  std::erase_if(fingers_, [fingerId](const Finger& f) { return f.fingerId == fingerId; });
}

Vec2 SdlInput::fingerToPixels(float nx, float ny, int screenW, int screenH) {
  // SDL normalises by (size - 1), so 0 and 1 are the centres of the edge pixels.
  float w = static_cast<float>(std::max(screenW - 1, 0));
  float h = static_cast<float>(std::max(screenH - 1, 0));
  // On an 800 x 600 screen, (1, 0) gives (799, 599) and (0, 1) gives (0, 0).
  return {nx * w, (1.0f - ny) * h};
}

Vec2 SdlInput::mouseToPixels(float x, float y, int screenH) {
  // With a height of 600, y = 0 becomes 599 and y = 599 becomes 0. Nothing is clamped, so a point
  // outside the window stays outside.
  return {x, static_cast<float>(screenH - 1) - y};
}

int SdlInput::smallIdOf(std::int64_t touchId, std::int64_t fingerId) const {
  for (const Finger& f : fingers_)
    if (f.touchId == touchId && f.fingerId == fingerId) return f.id;
  return -1;
}

SdlInput::Finger* SdlInput::findFinger(std::int64_t touchId, std::int64_t fingerId) {
  for (Finger& f : fingers_)
    if (f.touchId == touchId && f.fingerId == fingerId) return &f;
  return nullptr;
}

// With ids 0 and 2 in use this returns 1, so a lifted finger's id goes to the next one down. The
// loop ends because a finite list cannot hold every id.
int SdlInput::smallestFreeId() const {
  for (int id = 0;; ++id)
    if (std::none_of(fingers_.begin(), fingers_.end(),
                     [id](const Finger& f) { return f.id == id; }))
      return id;
}

}  // namespace hs
