#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Keys.h"

union SDL_Event;

namespace hs {

class InputCollector;

/// Translates SDL's input events into InputCollector calls: fingers, the left mouse button,
/// the pointer, the wheel and the letter keys. Screen points come out in pixels with (0, 0)
/// at the bottom-left pixel. Keeps the mapping from SDL's finger ids to small ids.
///
/// handleSdlEvent only unpacks the SDL event; the steps below it hold the rules and take
/// plain values, so they can be driven without SDL.
class SdlInput {
 public:
  /// SDL's `which` on mouse events that SDL made up from a touch (SDL_TOUCH_MOUSEID). Such
  /// events are ignored: the touch itself arrives as a finger event.
  static constexpr std::uint32_t kTouchMouseId = 0xFFFFFFFFu;
  /// SDL's number for the left mouse button (SDL_BUTTON_LEFT).
  static constexpr int kLeftButton = 1;

  enum class FingerAction { Down, Move, Up };

  /// Handles one SDL event; events that are not input are ignored. `screenW` x `screenH` is
  /// the drawable size in pixels; mouse coordinates are scaled to it from the window size
  /// when they differ (high-DPI displays). Losing the window focus cancels the fingers and
  /// releases the mouse button and keys, so nothing stays stuck down.
  void handleSdlEvent(const SDL_Event& event, InputCollector& input, int screenW, int screenH);

  // --- the translation steps, SDL-free ---

  /// A finger event; `nx`, `ny` are SDL's normalised coordinates (0..1, y down).
  void onFinger(FingerAction action, std::int64_t touchId, std::int64_t fingerId, float nx,
                float ny, InputCollector& input, int screenW, int screenH);
  /// A mouse button; `x`, `y` are window pixels with y down. Only the left button counts.
  void onMouseButton(std::uint32_t which, int button, bool down, float x, float y,
                     InputCollector& input, int screenH);
  /// A pointer move; `x`, `y` are window pixels with y down.
  void onMouseMotion(std::uint32_t which, float x, float y, InputCollector& input, int screenH);
  /// A wheel turn of `dy` notches, away from the user positive unless `flipped`.
  void onMouseWheel(std::uint32_t which, float dy, bool flipped, InputCollector& input);
  /// A key; `keycode` is SDL's key code (letters are 'a'..'z'). Repeats are ignored.
  void onKey(int keycode, bool down, bool repeat, InputCollector& input);
  /// Cancels every finger and releases the mouse button and the keys held.
  void releaseAll(InputCollector& input);
  /// Cancels the fingers down with SDL's finger number `fingerId` (on any touch device): the
  /// page's own word that the browser took the touch (touchcancel), which SDL would report as
  /// a lift. What SDL says of them afterwards is ignored.
  void cancelFinger(std::int64_t fingerId, InputCollector& input);

  /// Normalised finger coordinates (0..1, y down) to pixels: 0..screenW-1 across and
  /// 0..screenH-1 up, matching the pixel centres the mouse reports.
  static Vec2 fingerToPixels(float nx, float ny, int screenW, int screenH);
  /// Window pixels with y down to pixels with (0, 0) at the bottom-left pixel.
  static Vec2 mouseToPixels(float x, float y, int screenH);

  /// The small id of an SDL finger that is down, or -1.
  int smallIdOf(std::int64_t touchId, std::int64_t fingerId) const;

 private:
  struct Finger {
    std::int64_t touchId, fingerId;
    int id;
    Vec2 position;
  };
  Finger* findFinger(std::int64_t touchId, std::int64_t fingerId);
  int smallestFreeId() const;

  std::vector<Finger> fingers_;
  bool mouseHeld_ = false;
  Vec2 mousePosition_;
  std::array<bool, kKeyCount> keysHeld_{};
};

}  // namespace hs
